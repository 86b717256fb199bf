#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's time to ready beside a plain page of the same five controls without WebAssembly
(bench/page/floor/), in Debian's headless Chromium through Selenium and the DevTools protocol.

Ready is the mark `tolvarix-ready` that both pages set when their field shows 0 with the focus
and its text selected, their style sheet loaded, read as its time from the navigation's start:
nothing polls. A mark set before the sheet has come is an error, as the page could not show yet.
The page is ready with the form its markup holds, before its program runs; the page's second
mark, `tolvarix-started`, is the moment its program has taken the page over, printed for
information beside the floor's ready, and never the target. Each setting loads the two pages in
turn, `loads` times each, and takes the medians:
  cold  the browser's HTTP cache, its compiled code and the origin's storage (the page's service
        worker and its cache) cleared before every load;
  warm  a returning visitor: the page visited before, its worker in control;
at 1x and at 4x CPU throttling (Emulation.setCPUThrottlingRate). It prints each median, the ratio
of the page to the floor, and MET or NOT MET for ratio <= 1.25; and the page's size gzipped, the
files a served page loads, MET or NOT MET for <= 55 kB. Run it on cores of its own:
`taskset -c 10,11 /usr/bin/python3 bench/page/ready.py build/web/page`.

Usage: bench/page/ready.py PAGE_DIR [LOADS]
  PAGE_DIR  build/web/page
  LOADS     loads of each page per setting (default 60: single warm loads at 4x spread from
            15 to 55 ms for both pages, and medians of 20 moved by up to 0.2 between runs)
Exits 0 whatever the figures, 2 on a usage error."""
import functools
import gzip
import http.server
import os
import shutil
import statistics
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

RATIO_TARGET = 1.25
SIZE_TARGET = 55_000
FLOOR_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "floor")
TIMEOUT = 30 * float(os.environ.get("TOLVARIX_TIMEOUT_SCALE", "1"))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *_):
        pass


def serve(directory):
    """A static server on 127.0.0.1 with http.server's headers (Last-Modified, no Cache-Control)."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = os.environ.get("TOLVARIX_CHROMIUM", "/usr/bin/chromium")
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-extensions", f"--user-data-dir={profile}",
                     "--window-size=800,600"]:
        options.add_argument(argument)
    service = Service(os.environ.get("TOLVARIX_CHROMEDRIVER", "/usr/bin/chromedriver"))
    return webdriver.Chrome(service=service, options=options)


READY = {"text": "0", "focused": True, "selected": True, "styled": True}


def mark_times(driver, url, names):
    """Loads `url` and returns the time in ms of each mark of `names`, once all are there."""
    driver.get(url)
    deadline = time.monotonic() + TIMEOUT
    marks = None
    while marks is None:
        marks = driver.execute_script(
            "var found = arguments[0].map(function(name) {"
            "  var m = performance.getEntriesByName(name)[0];"
            "  return m ? [m.startTime, m.detail] : null; });"
            "return found.indexOf(null) < 0 ? found : null", names)
        if marks is None and time.monotonic() > deadline:
            raise RuntimeError(f"{url} set not all of the marks {names} within {TIMEOUT:.0f} s")
        if marks is None:
            time.sleep(0.01)
    for name, (_, detail) in zip(names, marks):
        if detail != READY:
            raise RuntimeError(f"{url} set {name} with its field as {detail!r}")
    return [when for when, _ in marks]


def controlled(driver, url):
    """Returns once a load of `url` is controlled by the page's worker. A worker whose install
    the last clearing of the origin's storage cut short is not there for the next visit: the page
    is visited again, every 2 s, until one is."""
    deadline = time.monotonic() + TIMEOUT
    visited = time.monotonic()
    while not driver.execute_script("return !!(navigator.serviceWorker && "
                                    "navigator.serviceWorker.controller)"):
        if time.monotonic() > deadline:
            raise RuntimeError("the page's service worker never took control")
        if time.monotonic() - visited > 2:
            mark_times(driver, url, MARKS["page"])
            visited = time.monotonic()
        time.sleep(0.05)


def forget(driver, origin):
    """Leaves the page and clears what a first visit finds empty."""
    driver.get("about:blank")
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    driver.execute_cdp_cmd("Storage.clearDataForOrigin",
                           {"origin": origin.rstrip("/"), "storageTypes": "all"})


MARKS = {"floor": ["tolvarix-ready"], "page": ["tolvarix-ready", "tolvarix-started"]}


def measure(driver, pages, warm, loads):
    """The medians of each page's marks, as {page: {mark: ms}}."""
    times = {name: {mark: [] for mark in MARKS[name]} for name in pages}
    if warm:
        for name, url in pages.items():
            for _ in range(2):  # the first visit installs the worker; the second is controlled
                mark_times(driver, url, MARKS[name])
            if name == "page":
                controlled(driver, url)
    for _ in range(loads):
        for name, url in pages.items():
            if not warm:
                forget(driver, url)
            for mark, when in zip(MARKS[name], mark_times(driver, url, MARKS[name])):
                times[name][mark].append(when)
    return {name: {mark: statistics.median(values) for mark, values in marks.items()}
            for name, marks in times.items()}


def served_size(page_dir):
    """The files a served page loads, each gzipped at level 9, summed; the file-only form apart."""
    sizes = {}
    for name in sorted(os.listdir(page_dir)):
        with open(os.path.join(page_dir, name), "rb") as file:
            sizes[name] = len(gzip.compress(file.read(), 9))
    return sizes


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and not sys.argv[2].isdigit()):
        print(__doc__)
        return 2
    page_dir = os.path.abspath(sys.argv[1])
    loads = int(sys.argv[2]) if len(sys.argv) == 3 else 60
    page_server, page_url = serve(page_dir)
    floor_server, floor_url = serve(FLOOR_DIR)
    pages = {"floor": floor_url, "page": page_url}
    profile = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"tolvarix-bench-{os.getpid()}")
    driver = start_browser(profile)
    results = []
    try:
        for rate in (1, 4):
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": rate})
            for warm in (False, True):
                forget(driver, page_url)
                forget(driver, floor_url)
                medians = measure(driver, pages, warm, loads)
                results.append((f"{'warm' if warm else 'cold'} {rate}x", medians))
    finally:
        driver.quit()
        page_server.shutdown()
        floor_server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)

    print(f"tolvarix-ready: the field shows 0, focused and selected; median of {loads} loads "
          "(ms from the navigation's start)")
    print(f"{'setting':10} {'floor':>8} {'page':>8} {'ratio':>7}")
    for setting, medians in results:
        floor, page = medians["floor"]["tolvarix-ready"], medians["page"]["tolvarix-ready"]
        ratio = page / floor
        verdict = "MET" if ratio <= RATIO_TARGET else "NOT MET"
        print(f"{setting:10} {floor:8.1f} {page:8.1f} {ratio:7.2f}  {verdict} (<= {RATIO_TARGET})")
    print("tolvarix-started: the program has taken the page over, against the floor's ready; "
          "for information, no target")
    print(f"{'setting':10} {'floor':>8} {'page':>8} {'ratio':>7}")
    for setting, medians in results:
        floor, page = medians["floor"]["tolvarix-ready"], medians["page"]["tolvarix-started"]
        print(f"{setting:10} {floor:8.1f} {page:8.1f} {page / floor:7.2f}")
    sizes = served_size(page_dir)
    served = sum(size for name, size in sizes.items() if name != "tolvarix-wasm.js")
    print("size gzipped: " + ", ".join(f"{name} {size}" for name, size in sizes.items()))
    print(f"served page {served} bytes gzipped: "
          f"{'MET' if served <= SIZE_TARGET else 'NOT MET'} (<= {SIZE_TARGET})")
    return 0


if __name__ == "__main__":
    sys.exit(main())

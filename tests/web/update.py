#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A returning visitor after a new release: the page is served from 127.0.0.1 as release A and
visited; then the files of release B are copied over A's, as a release is copied onto a static
server, and the page is visited again, up to three times. Each visit is a new navigation that
waits for the page to be ready and for its service worker to settle.

A and B are two builds of the page's folder (cmake/MakeWebPage.cmake), made here from the built
page with every one of their files marked as A's or B's: a comment in the scripts, the style sheet
and the pictures, a custom section in the WebAssembly. B has the same version as A, so that only
the release stamp's hash tells them apart.

It checks, in each of two runs (headers as http.server sends them, Last-Modified and no
Cache-Control, with both releases' files dated a month back, on the same date; and
Cache-Control: max-age=600 with files dated now):
- every visit's page is one release, never a mix: its HTML, its start script, the program's
  script and the style sheet all A's or all B's;
- B's page comes by the second visit after the copy at the latest, and stays;
- then every file the page gets through its worker is B's, the worker keeps exactly B's files
  under B's release, and no cache of A is left;
- with the server gone, the page opens and converts, as B.
It prints the timeline: which visit after the copy brought B.

In an engine without service workers on http://127.0.0.1 the runs are counted skips.

Usage: update.py [--engine chromium|webkit|firefox] PAGE_DIR UI_WEB_DIR MAKE_WEB_PAGE_CMAKE CMAKE
                 BASE64 NODE"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from engines import poll
from served import HeaderServer
from session import Checks, Page, engine_argument, start_browser, stop_browser, window_facts

checks = Checks()
MONTH = 30 * 24 * 3600
VISITS_AFTER_COPY = 3


# ---- The two releases

def wasm_with_section(data, name, payload):
    """The module with a custom section appended, which every engine ignores."""
    def leb(value):
        out = bytearray()
        while True:
            byte = value & 0x7F
            value >>= 7
            out.append(byte | (0x80 if value else 0))
            if not value:
                return bytes(out)
    body = leb(len(name)) + name + payload
    return data + b"\x00" + leb(len(body)) + body


def make_release(label, page_dir, ui_web, make_page, cmake, base64, node, work):
    """Builds release `label` of the page into work/<label>/page and returns its folder."""
    root = os.path.join(work, label)
    sources = os.path.join(root, "ui-web")
    module_dir = os.path.join(root, "module")
    icons_dir = os.path.join(root, "icons")
    for folder in (sources, module_dir, icons_dir):
        os.makedirs(folder)
    marks = {
        ".html.in": f"<!-- release {label} -->\n",
        ".js.in": f"// release {label}\n",
        ".webmanifest.in": None,
        "tolvarix-page.js": "self.tolvarixRelease = Object.assign(self.tolvarixRelease || {}, "
                            f"{{start: '{label}'}});\n",
    }
    for name in os.listdir(ui_web):
        with open(os.path.join(ui_web, name), "rb") as file:
            data = file.read()
        suffix = next((s for s in marks if name.endswith(s)), None)
        if name == "form-markup.js":
            pass  # the tool that writes the program's form into the page, as it is
        elif suffix is None:
            continue  # not a file of the page (CMakeLists.txt)
        elif marks[suffix] is None:  # JSON: a member of its own, which browsers ignore
            data = data.replace(b"{", f'{{"tolvarix_release": "{label}",'.encode(), 1)
        else:
            data += marks[suffix].encode()
        with open(os.path.join(sources, name), "wb") as file:
            file.write(data)

    def copy(name, folder, change):
        with open(os.path.join(page_dir, name), "rb") as file:
            data = file.read()
        with open(os.path.join(folder, name), "wb") as file:
            file.write(change(data))
        return os.path.join(folder, name)

    program = ("self.tolvarixRelease = Object.assign(self.tolvarixRelease || {}, "
               f"{{program: '{label}'}});\n").encode()
    module = copy("tolvarix.js", module_dir, lambda data: data + program)
    copy("tolvarix.wasm", module_dir,
         lambda data: wasm_with_section(data, b"tolvarix-release", label.encode()))
    style = copy("tolvarix.css", root,
                 lambda data: data + f':root {{ --tolvarix-release: "{label}"; }}\n'.encode())
    icons = [copy("tolvarix.svg", icons_dir,
                  lambda data: data + f"<!-- release {label} -->\n".encode())]
    for name in sorted(os.listdir(page_dir)):
        if name.endswith(".png"):  # bytes after the picture's end, which every reader ignores
            icons.append(copy(name, icons_dir, lambda data: data + label.encode()))

    with open(os.path.join(page_dir, "index.html"), encoding="utf-8") as file:
        html = file.read()
    release = re.search(r'data-release="([^"]+)"', html).group(1)
    version = release.rsplit("-", 1)[0]
    description = re.search(r'<meta name="description" content="([^"]*)"', html).group(1)
    out = os.path.join(root, "page")
    subprocess.run([cmake, f"-DSOURCE_DIR={sources}", f"-DOUTPUT_DIR={out}",
                    f"-DMODULE={module}", f"-DSTYLE={style}", f"-DICONS={'|'.join(icons)}",
                    f"-DVERSION={version}", f"-DDESCRIPTION={description}",
                    f"-DBASE64={base64}", f"-DNODE={node}", "-P", make_page], check=True)
    return out


def stamp_of(folder):
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as file:
        return re.search(r'data-release="([^"]+)"', file.read()).group(1)


def digests(folder):
    found = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as file:
            found[name] = hashlib.sha256(file.read()).hexdigest()
    return found


def copy_release(source, served, when):
    """Copies the release's files over the served folder's, each dated `when`."""
    for name in os.listdir(source):
        target = os.path.join(served, name)
        shutil.copyfile(os.path.join(source, name), target)
        os.utime(target, (when, when))


# ---- What a visit sees

RELEASE_OF_PAGE = """
  var marks = self.tolvarixRelease || {};
  var html = new XMLSerializer().serializeToString(document).match(/<!-- release (\\w+) -->/);
  return {
    stamp: document.documentElement.dataset.release,
    html: html ? html[1] : null,
    start: marks.start || null,
    program: marks.program || null,
    style: getComputedStyle(document.documentElement)
               .getPropertyValue('--tolvarix-release').trim().replace(/"/g, '') || null,
  };"""

WORKER_STATE = """
  return (async () => {
    var registration = await navigator.serviceWorker.getRegistration();
    return {
      caches: (await caches.keys()).sort(),
      controlled: !!navigator.serviceWorker.controller,
      installing: !!(registration && registration.installing),
      waiting: !!(registration && registration.waiting),
    };
  })();"""

FETCHED_THROUGH_WORKER = """
  var names = arguments[0];
  async function digest(response) {
    var bytes = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
    return Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, '0')).join('');
  }
  return (async () => {
    var fetched = {};
    for (var name of names) fetched[name] = await digest(await fetch(name));
    var kept = {};
    for (var cacheName of await caches.keys()) {
      var cache = await caches.open(cacheName);
      for (var request of await cache.keys()) {
        var path = new URL(request.url).pathname.replace(/^\\//, '') || './';
        kept[cacheName + ' ' + path] = await digest(await cache.match(request));
      }
    }
    return {fetched: fetched, kept: kept};
  })();"""


def visit(browser, page, stamp):
    """One visit: the page, ready; then its worker settled on the served release `stamp` (its
    cache alone, nothing installing or waiting), or not within the deadline. Gives the visit's
    release marks and whether the worker settled."""
    browser.open("about:blank")
    page.open(timeout=20)
    marks = browser.run(RELEASE_OF_PAGE)
    settled, state = poll(
        lambda: browser.run(WORKER_STATE),
        lambda s: s["caches"] == [f"tolvarix-{stamp}"] and s["controlled"] and
        not s["installing"] and not s["waiting"], 15)
    return marks, settled, state


def one_release(marks):
    """The label of the visit's release if every part of the page is of it, else None."""
    labels = {marks["html"], marks["start"], marks["program"], marks["style"]}
    return labels.pop() if len(labels) == 1 and None not in labels else None


def run(engine, name, headers, dated, releases, facts):
    print(f"== {name}")
    a, b = releases
    served = tempfile.mkdtemp(prefix="tolvarix-served-")
    now = time.time()
    when = now - MONTH if dated else now
    copy_release(a, served, when)
    server = HeaderServer(served, headers)
    browser = start_browser(engine)
    timeline = []
    try:
        page = Page(browser, facts, server.url)
        if not browser.run("return 'serviceWorker' in navigator && isSecureContext"):
            checks.skip(f"{name}: a new release", f"{engine} has no service workers on "
                        f"{server.url}")
            return None
        marks, settled, state = visit(browser, page, stamp_of(a))
        checks.check(f"{name}: the first visit is A's, whole", one_release(marks), "A")
        checks.require(f"{name}: the worker keeps A", settled, f"last seen {state}")

        copy_release(b, served, when)
        stamp_b = stamp_of(b)
        for number in range(1, VISITS_AFTER_COPY + 1):
            marks, settled, state = visit(browser, page, stamp_b)
            release = one_release(marks)
            checks.require(f"{name}: visit {number} after the copy is one release",
                           release is not None, f"its parts are {marks}")
            timeline.append(release)
        first_b = timeline.index("B") + 1 if "B" in timeline else None
        print(f"      timeline after the copy: {', '.join(str(r) for r in timeline)}; "
              f"B from visit {first_b}")
        checks.require(f"{name}: B by the second visit after the copy, and from then on",
                       first_b is not None and first_b <= 2 and
                       all(r == "B" for r in timeline[first_b - 1:]), f"timeline {timeline}")
        checks.check(f"{name}: the page's release stamp is B's", marks["stamp"], stamp_b)
        checks.require(f"{name}: the worker settles on B", settled, f"last seen {state}")

        expected = digests(b)
        names = sorted(expected)
        seen = browser.run(FETCHED_THROUGH_WORKER, names + ["./"])
        wrong = [n for n in names if seen["fetched"][n] != expected[n]]
        if seen["fetched"]["./"] != expected["index.html"]:
            wrong.append("./")
        checks.check(f"{name}: every file fetched through the worker is B's", wrong, [])
        kept_files = [n for n in names if n not in ("service-worker.js", "tolvarix-wasm.js")]
        want = {f"tolvarix-{stamp_b} {n}": expected[n] for n in kept_files}
        want[f"tolvarix-{stamp_b} ./"] = expected["index.html"]
        checks.check(f"{name}: the worker keeps B's files and only those",
                     sorted(k for k in seen["kept"] if seen["kept"][k] != want.get(k)) +
                     sorted(k for k in want if k not in seen["kept"]), [])

        server.stop()
        browser.open("about:blank")
        page.open(timeout=20)
        checks.check(f"{name}: offline, the page is B's, whole",
                     one_release(browser.run(RELEASE_OF_PAGE)), "B")
        row = next(r for r in facts["scenarios"] if r["action"] == "click" and not r["message"]
                   and r["before"] == facts["start_button"])
        page.type(row["typed"])
        page.click(row["button"])
        checks.check(f"offline: {row['name']}", (page.text(), page.down()),
                     (row["field"], [row["down"]]))
    finally:
        stop_browser(browser)
        server.stop()
        shutil.rmtree(served, ignore_errors=True)
    return timeline


def main():
    engine, arguments = engine_argument(__doc__)
    if len(arguments) != 6:
        print(__doc__)
        return 2
    page_dir, ui_web, make_page, cmake, base64, node = arguments
    facts = window_facts()
    work = tempfile.mkdtemp(prefix="tolvarix-releases-")
    try:
        releases = [make_release(label, os.path.abspath(page_dir), ui_web, make_page, cmake,
                                 base64, node, work) for label in "AB"]
        differ = [n for n in os.listdir(releases[0])
                  if digests(releases[0])[n] == digests(releases[1]).get(n)]
        checks.check("every file of B differs from A's", differ, [])
        checks.require("B's release stamp differs from A's",
                       stamp_of(releases[0]) != stamp_of(releases[1]))
        runs = [("http.server's headers, files a month old", {}, True),
                ("Cache-Control: max-age=600", {"Cache-Control": "max-age=600"}, False)]
        timelines = [(name, run(engine, name, headers, dated, releases, facts))
                     for name, headers, dated in runs]
        for name, timeline in timelines:
            if timeline is not None:
                print(f"timeline in {engine}, {name}: visits after the copy: "
                      f"{', '.join(str(r) for r in timeline)}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Copies of the page, each with one difference, against the floor (bench/page/floor/), to find
what makes the page slower than the floor: ready.py's four settings, each page in a browser of its
own beside the floor, in turn, `rounds` times (the order reversed every other round), and the
median over the rounds of each page's ratio to its floor.

One browser per page because in one browser the pages are not alike: all of them are served from
127.0.0.1, one site, and with three or four of them in one browser a returning visit took up to
twice as long as with the page alone beside the floor, most of all for the later origins. Rounds
because the floor itself moves from run to run: only a ratio measured beside its floor in one run
means anything, and a difference of a few hundredths is within one run's noise. Run it on cores
of its own:
`taskset -c 10,11 /usr/bin/python3 bench/page/compare.py 20 3 build/web/page /tmp/variant ...`.

Usage: bench/page/compare.py LOADS ROUNDS PAGE_DIR...
  LOADS     loads of each page per setting
  ROUNDS    browsers per page
  PAGE_DIR  a page's folder, as build/web/page
Exits 0 whatever the figures, 2 on a usage error."""
import os
import shutil
import statistics
import sys

import ready


def session(page_dir, loads):
    """ready.py's four settings for `page_dir` beside the floor in a new browser: {setting: (floor
    ms, page ms)} of tolvarix-ready's medians."""
    page_server, page_url = ready.serve(page_dir)
    floor_server, floor_url = ready.serve(ready.FLOOR_DIR)
    pages = {"floor": floor_url, "page": page_url}
    profile = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"tolvarix-compare-{os.getpid()}")
    driver = ready.start_browser(profile)
    results = {}
    try:
        for rate in (1, 4):
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": rate})
            for warm in (False, True):
                ready.forget(driver, page_url)
                ready.forget(driver, floor_url)
                medians = ready.measure(driver, pages, warm, loads)
                results[f"{'warm' if warm else 'cold'} {rate}x"] = (
                    medians["floor"]["tolvarix-ready"], medians["page"]["tolvarix-ready"])
    finally:
        driver.quit()
        page_server.shutdown()
        floor_server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return results


def main():
    arguments = sys.argv[1:]
    if len(arguments) < 3 or not arguments[0].isdigit() or not arguments[1].isdigit():
        print(__doc__)
        return 2
    loads, rounds = int(arguments[0]), int(arguments[1])
    page_dirs = [os.path.abspath(page_dir) for page_dir in arguments[2:]]
    names = [os.path.basename(page_dir.rstrip("/")) for page_dir in page_dirs]
    runs = {page_dir: [] for page_dir in page_dirs}
    for turn in range(rounds):
        for page_dir, name in list(zip(page_dirs, names))[::1 if turn % 2 == 0 else -1]:
            results = session(page_dir, loads)
            runs[page_dir].append(results)
            print(f"round {turn + 1} {name}: " + ", ".join(
                f"{setting} {page / floor:.2f}" for setting, (floor, page) in results.items()),
                flush=True)
    print(f"tolvarix-ready against the floor, median of {rounds} rounds of {loads} loads each "
          "(in brackets, the page's median ms)")
    settings = list(runs[page_dirs[0]][0])
    print(f"{'page':20}" + "".join(f"{setting:>16}" for setting in settings))
    for page_dir, name in zip(page_dirs, names):
        cells = []
        for setting in settings:
            ratio = statistics.median(page / floor for floor, page in
                                      (run[setting] for run in runs[page_dir]))
            ms = statistics.median(run[setting][1] for run in runs[page_dir])
            cells.append(f"{ratio:7.2f} ({ms:5.1f})")
        print(f"{name:20}" + "".join(f"{cell:>16}" for cell in cells))
    return 0


if __name__ == "__main__":
    sys.exit(main())

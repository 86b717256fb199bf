#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's actions timed in a browser engine: a conversion (a unit button's click), an
operation (Enter on "12.5*4") and a fault (Enter on "1/0", its box opened and closed by its OK),
each repeated inside the page, from the event to the page's answer, in one script so that no
driver's round trip is counted. Prints the mean time of each, in microseconds, over `rounds`
runs of `count` actions each (their median), and the page's size, gzipped.

Usage: actions.py [--engine chromium|webkit|firefox] PAGE_DIR [COUNT]
The environment passes on to the engine: JSC_useWasmIPInt=0, say, runs WebKit without its
in-place WebAssembly interpreter.
"""
import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "web"))
from session import (Page, Server, engine_argument, start_browser,  # noqa: E402
                     stop_browser, window_facts)

TIME = """
    var field = arguments[0], kind = arguments[1], count = arguments[2];
    var buttons = Array.prototype.slice.call(arguments, 3);
    var enter = function() {
      field.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', code: 'Enter',
                                                        bubbles: true, cancelable: true}));
    };
    var started = performance.now();
    for (var i = 0; i < count; ++i) {
      if (kind === 'conversion') {
        field.value = '5';
        buttons[i % buttons.length].click();
      } else if (kind === 'operation') {
        field.value = '12.5*4';
        enter();
      } else {
        field.value = '1/0';
        enter();
        var box = document.querySelector('dialog[open]');
        if (!box) return 'no box after ' + i + ' faults';
        box.querySelector('button').click();
      }
    }
    return (performance.now() - started) * 1000 / count;"""


def main():
    engine, arguments = engine_argument(__doc__)
    if len(arguments) not in (1, 2):
        print(__doc__)
        return 2
    page_dir = os.path.abspath(arguments[0])
    count = int(arguments[1]) if len(arguments) == 2 else 2000
    packed = sum(len(gzip.compress(open(os.path.join(page_dir, name), "rb").read(), 9))
                 for name in os.listdir(page_dir))
    facts = window_facts()
    server = Server(page_dir)
    browser = start_browser(engine)
    try:
        page = Page(browser, facts, server.url)
        tier = os.environ.get("JSC_useWasmIPInt")
        tier = f" (JSC_useWasmIPInt={tier})" if engine == "webkit" and tier else ""
        print(f"{engine}{tier}: the page {packed} bytes gzipped")
        for kind, times in (("conversion", count), ("operation", count), ("fault", count // 10)):
            runs = []
            for _ in range(5):
                result = browser.run(TIME, page.field, kind, times, *page.buttons)
                if isinstance(result, str):
                    print(f"  {kind}: {result}")
                    break
                runs.append(result)
            else:
                print(f"  {kind}: {statistics.median(runs):.1f} us (median of 5 runs of {times})")
    finally:
        stop_browser(browser)
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())

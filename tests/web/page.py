#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page in a real browser, used as a person uses it: every row of the window's scenario table
through real keys and clicks, the buttons' down state written once a click, each kind of fault
first thing on a fresh page, the error box, the keys that reach the page and the keys a tab gets, a
phone's screen, the page opened from a file, and the page offline once its service worker has
taken control. Every control is
found by its role and accessible name. Prints ok/FAIL/skip lines and the times to a ready field;
ends non-zero on a failure.

Usage: page.py [--engine chromium|webkit|firefox] PAGE_DIR [SCREENSHOT_DIR]
"""
import os
import statistics
import sys

from session import (Checks, Page, Server, Unsupported, engine_argument, find, find_all, is_role,
                     start_browser, stop_browser, wait_for, window_facts)

checks = Checks()
log_errors = []


def collect_log(browser, where):
    log_errors.extend(f"{where}: {message}" for message in browser.errors())


def unselected(page, text):
    """The selection a failed or blank command leaves: none, the caret after the typed text."""
    return page.selection() == (len(text), len(text))


def run_row(page, facts, row):
    """One row of the scenario table on a freshly loaded page."""
    name = row["name"]
    page.open()
    if row["before"] != facts["start_button"]:
        page.click(row["before"])
    page.type(row["typed"])
    action = row["action"]
    if action == "click":
        page.click(row["button"])
    elif action == "shortcut":
        page.shortcut(facts["buttons"][row["button"]]["digit"], row["number_pad"])
    elif action == "enter":
        page.press("Enter")
    boxes = page.boxes()
    if row["message"]:
        if checks.check(f"{name}: one error box", len(boxes), 1):
            box = boxes[0]
            checks.require(f"{name}: box named by the caption",
                           is_role(page.browser, box, "alertdialog", facts["caption"]))
            checks.check(f"{name}: box message", page.box_message(box), row["message"])
            page.browser.click(find(page.browser, "button", "OK", within=box))
            checks.check(f"{name}: OK closes the box", len(page.boxes()), 0)
    else:
        checks.check(f"{name}: no error box", len(boxes), 0)
    checks.check(f"{name}: field", page.text(), row["field"])
    if row["field"] != row["typed"]:
        checks.check(f"{name}: the result selected", page.selection(), (0, len(row["field"])))
    else:
        checks.require(f"{name}: the text left unselected", unselected(page, row["typed"]),
                       page.selection())
    checks.require(f"{name}: the field keeps the focus", page.field_has_focus())
    checks.check(f"{name}: the one button down", page.down(), [row["down"]])


# Records every write of a unit button's aria-pressed, from now on, by the button's place.
WATCH_DOWN_STATE = """
  var buttons = Array.prototype.slice.call(arguments);
  window.tolvarixDownWrites = [];
  window.tolvarixDownWatch = new MutationObserver(function(records) {
    records.forEach(function(r) { window.tolvarixDownWrites.push(buttons.indexOf(r.target)); });
  });
  buttons.forEach(function(b) {
    window.tolvarixDownWatch.observe(b, {attributes: true, attributeFilter: ['aria-pressed']});
  });"""
# The places of the buttons whose aria-pressed was written, once for each write, in order.
DOWN_STATE_WRITES = """
  var buttons = Array.prototype.slice.call(arguments);
  window.tolvarixDownWatch.takeRecords().forEach(function(r) {
    window.tolvarixDownWrites.push(buttons.indexOf(r.target));
  });
  window.tolvarixDownWatch.disconnect();
  return window.tolvarixDownWrites.sort();"""


def down_state_writes(page, facts):
    """Every click and shortcut row again, watching the buttons' aria-pressed: a click writes the
    down state of the button that goes up and of the one that goes down, each once, and of no
    other; one that changes nothing, a failed conversion among them, writes none."""
    print("== the down state, written once a click")
    for row in facts["scenarios"]:
        if row["action"] not in ("click", "shortcut"):
            continue
        page.open()
        if row["before"] != facts["start_button"]:
            page.click(row["before"])
        page.type(row["typed"])
        page.browser.run(WATCH_DOWN_STATE, *page.buttons)
        if row["action"] == "click":
            page.click(row["button"])
        else:
            page.shortcut(facts["buttons"][row["button"]]["digit"], row["number_pad"])
        written = page.browser.run(DOWN_STATE_WRITES, *page.buttons)
        changed = sorted([row["before"], row["down"]]) if row["before"] != row["down"] else []
        checks.check(f"{row['name']}: the buttons whose down state is written", written, changed)


def start_state(page, facts):
    print("== the page at start")
    browser = page.browser
    page.find_controls(by_name=True)
    checks.check("title", browser.run("return document.title"), facts["caption"])
    checks.require("the field found by its role and name", page.field is not None)
    checks.check("buttons found by their role and names", sum(b is not None for b in page.buttons),
                 len(facts["buttons"]))
    if page.field is None or None in page.buttons:
        return False
    checks.check("the field shows the start text", page.text(), facts["field_start_text"])
    checks.require("the field has the focus", page.field_has_focus())
    checks.check("its text is selected", page.selection(), (0, len(facts["field_start_text"])))
    checks.check("the start unit's button is down", page.down(), [facts["start_button"]])
    for button, design in zip(page.buttons, facts["buttons"]):
        checks.check(f"{design['full_name']}: caption", button.text, design["caption"])
        checks.check(f"{design['full_name']}: tooltip", button.attribute("title"),
                     design["tooltip"])
        checks.check(f"{design['full_name']}: its key for assistive technology",
                     button.attribute("aria-keyshortcuts"), f"Control+{design['digit']}")
        checks.check(f"{design['full_name']}: aria-pressed", button.attribute("aria-pressed") in
                     ("true", "false"), True)
    checks.check("the field has no tooltip", page.field.attribute("title"), None)
    form = find(browser, "region", facts["caption"])
    checks.require("the form is a region named by the caption", form is not None)
    if form is None:
        return True
    # The 96-DPI design in CSS pixels: the client area, the field across its top, the buttons in
    # one row below it, in the bar's order, alike, down to the bottom edge.
    area = form.rect
    checks.check("client area", (area["width"], area["height"]),
                 (facts["client_width"], facts["client_height"]))
    field = page.field.rect
    checks.check("the field at the top left, as wide as the window",
                 (field["x"] - area["x"], field["y"] - area["y"], field["width"]),
                 (0, 0, facts["client_width"]))
    rects = [b.rect for b in page.buttons]
    checks.check("the buttons in one row under the field",
                 len({r["y"] for r in rects}) == 1 and rects[0]["y"] >= field["y"] +
                 field["height"], True)
    checks.check("the buttons left to right, alike in size",
                 all(rects[i]["x"] + rects[i]["width"] == rects[i + 1]["x"] and
                     (rects[i]["width"], rects[i]["height"]) ==
                     (rects[i + 1]["width"], rects[i + 1]["height"])
                     for i in range(len(rects) - 1)), True)
    checks.check("the buttons end at the window's bottom edge",
                 rects[0]["y"] + rects[0]["height"], area["y"] + area["height"])
    checks.require("the buttons fit the window's width",
                   rects[-1]["x"] + rects[-1]["width"] <= area["x"] + area["width"])
    font = browser.run(
        "var s = getComputedStyle(arguments[0]); return [s.fontSize, s.fontWeight]", page.field)
    checks.check("the field's font: 16 pixels, bold", font, ["16px", "700"])
    return True


def error_box(page, facts):
    print("== the error box")
    fault = next(r for r in facts["scenarios"] if r["action"] == "enter" and r["message"])
    product = next(r for r in facts["scenarios"] if r["action"] == "enter" and not r["message"]
                   and r["field"] != r["typed"])
    browser = page.browser
    page.open()
    page.type(fault["typed"])
    page.press("Enter")
    page.settle()
    boxes = page.boxes()
    if not checks.check("Enter opens one box, and the same key press leaves it open", len(boxes),
                        1):
        return
    box = boxes[0]
    checks.require("the box: role alertdialog, named by its caption",
                   is_role(browser, box, "alertdialog", facts["caption"]))
    checks.check("the box: the message", page.box_message(box), fault["message"])
    buttons = find_all(browser, "button", within=box)
    checks.check("the box: one button, OK", (len(buttons), find(browser, "button", "OK", box)
                                            in buttons), (1, True))
    checks.require("the box has the focus", buttons and browser.focused() == buttons[0])
    checks.check("the box is modal", browser.run("return arguments[0].matches(':modal')", box),
                 True)
    before = page.down()
    page.click((before[0] + 1) % len(page.buttons))
    page.press("7")
    checks.check("a click behind the box goes nowhere", (page.down(), len(page.boxes())),
                 (before, 1))
    checks.check("a key goes to the box, not to the field", page.text(), fault["typed"])
    page.press("Escape")
    checks.check("Esc closes the box", len(page.boxes()), 0)
    checks.require("the focus is back in the field", page.field_has_focus())
    checks.check("the text kept", page.text(), fault["typed"])
    checks.require("the text left unselected, the caret after it",
                   unselected(page, fault["typed"]), page.selection())
    page.press("x")
    checks.check("typing goes on where it was", page.text(), fault["typed"] + "x")

    page.type(fault["typed"])
    page.press("Enter")
    checks.check("the next fault opens a box of its own", len(page.boxes()), 1)
    page.press("Enter")
    checks.check("Enter closes it (its OK)", len(page.boxes()), 0)
    checks.require("the focus is back in the field", page.field_has_focus())

    page.press("Enter")
    boxes = page.boxes()
    if checks.check("Enter on the text kept opens one more", len(boxes), 1):
        browser.click(find(browser, "button", "OK", within=boxes[0]))
        checks.check("a click on OK closes it", len(page.boxes()), 0)
        checks.require("the focus is back in the field", page.field_has_focus())
    keys_as_the_box_closes(page, facts, fault)
    page.type(product["typed"])
    page.press("Enter")
    checks.check("the next command works", (page.text(), page.selection()),
                 (product["field"], (0, len(product["field"]))))


def keys_as_the_box_closes(page, facts, fault):
    """A key typed the moment the box closes, before the browser's close event comes a task
    later, goes where it would once the box is gone: Enter on a fault opens the next box at once,
    and a shortcut goes to the form, not to the browser. A person's key lands in that moment only
    now and then; a script puts it there every time."""
    browser = page.browser
    before = page.down()[0]
    other = (before + 1) % len(page.buttons)
    keys = {"Enter": {"key": "Enter", "code": "Enter"},
            "a shortcut": {"key": str(facts["buttons"][other]["digit"]),
                           "code": f"Digit{facts['buttons'][other]['digit']}", "ctrlKey": True}}
    for name, key in keys.items():
        page.type(fault["typed"])
        page.press("Enter")
        boxes = page.boxes()
        if not checks.check(f"{name} as OK closes the box: a box to close", len(boxes), 1):
            return
        ok = find(browser, "button", "OK", within=boxes[0])
        taken, open_boxes = browser.run("""
            var ok = arguments[0], field = arguments[1], init = arguments[2];
            ok.click();
            init.bubbles = true;
            init.cancelable = true;
            var event = new KeyboardEvent('keydown', init);
            field.dispatchEvent(event);
            return [event.defaultPrevented, document.querySelectorAll('dialog[open]').length];""",
                                        ok, page.field, key)
        if name == "Enter":
            checks.check("Enter as OK closes the box: the page takes it, the next box at once",
                         (taken, open_boxes), (True, 1))
            page.press("Escape")
        else:
            checks.check("a shortcut as OK closes the box: the form takes it, its button down",
                         (taken, open_boxes, page.down()), (True, 0, [other]))
        checks.check(f"{name} as OK closes the box: no box left", len(page.boxes()), 0)
        checks.require(f"{name} as OK closes the box: the focus in the field",
                       page.field_has_focus())


def faults_first(page, facts):
    """Each kind of fault as the first thing a freshly loaded page does (the first on the
    browser's first page), then again: the box every time, from the first one on."""
    print("== faults first thing on a fresh page")
    rows = [next(r for r in facts["scenarios"] if r["action"] == "enter" and
                 r["message"] and "zero" in r["message"] and r["before"] == facts["start_button"]),
            next(r for r in facts["scenarios"] if r["action"] == "enter" and
                 r["message"] and "overflow" in r["message"]),
            next(r for r in facts["scenarios"] if r["action"] == "click" and
                 r["message"] and "overflow" in r["message"] and
                 r["before"] == facts["start_button"])]
    for i, row in enumerate(rows):
        if i:
            page.open()
        for attempt in ("first", "second", "third"):
            page.type(row["typed"])
            if row["action"] == "enter":
                page.press("Enter")
            else:
                page.click(row["button"])
            boxes = page.boxes()
            if checks.check(f"{row['name']}, the {attempt} time on a fresh page: the box",
                            [page.box_message(b) for b in boxes], [row["message"]]):
                page.press("Escape")
            checks.check(f"{row['name']}, the {attempt} time: the field kept", page.text(),
                         row["field"])
    collect_log(page.browser, "faults first")


# The keys a person uses on the page, as (key, Ctrl held): what the page's window must hear.
KEYS_USED = [("Enter", False), ("Escape", False), ("x", False), ("a", True), ("c", True),
             ("x", True), ("v", True), ("z", True)] + \
    [(str(d), True) for d in range(1, 5)] + [(f"Numpad{d}", True) for d in range(1, 5)]


def keys_reach(page):
    """Each key a person uses, sent by the engine's driver, reaches the page's window: the keydown
    it hears, by its code, with Ctrl or without."""
    print("== the keys that reach the page")
    browser = page.browser
    page.open()
    browser.run("""
        window.tolvarixKeys = [];
        addEventListener('keydown', function(e) {
          if (e.key !== 'Control') window.tolvarixKeys.push((e.ctrlKey ? 'Ctrl+' : '') + e.code);
        }, true);""")
    for key, ctrl in KEYS_USED:
        page.type("1")
        browser.run("window.tolvarixKeys = []")
        browser.press(key, ctrl=ctrl)
        code = key if len(key) > 1 else f"Key{key.upper()}" if key.isalpha() else f"Digit{key}"
        name = ("Ctrl+" if ctrl else "") + key
        checks.check(f"{name} reaches the page", browser.run("return window.tolvarixKeys"),
                     [("Ctrl+" if ctrl else "") + code])
        if page.boxes():
            page.press("Escape")


def keys_in_a_tab(page, facts):
    """The page in the second of two tabs: a shortcut converts and the tab stays the one shown,
    where a browser that kept the key would have gone to the first tab."""
    print("== the keys a tab gets")
    browser = page.browser
    try:
        browser.new_tab()
    except Unsupported as why:
        checks.skip("the keys a second tab gets", str(why))
        return
    page.open()
    for row in facts["scenarios"]:
        if row["action"] != "shortcut" or row["message"] or row["before"] != facts["start_button"]:
            continue
        page.type(row["typed"])
        page.shortcut(facts["buttons"][row["button"]]["digit"], row["number_pad"])
        checks.check(f"in a tab, {row['name']}", page.text(), row["field"])
        checks.check(f"in a tab, {row['name']}: the tab still shown",
                     browser.run("return document.visibilityState"), "visible")
        page.open()
    collect_log(browser, "keys in a tab")
    browser.close_tab()
    page.open()


def phone(page, facts, screenshots):
    print("== on a phone: 390 x 844 CSS pixels, 3 device pixels each, touch")
    browser = page.browser
    touch = True
    try:
        browser.viewport(390, 844, scale=3, touch=True)
    except Unsupported as why:
        checks.skip("a phone's 3 device pixels to a CSS pixel and its touch screen", str(why))
        touch = False
        try:
            browser.viewport(390, 844)
        except Unsupported as why:
            checks.skip("a phone's screen", str(why))
            return
    press = browser.tap if touch else browser.click
    try:
        page.open()
        width = browser.run("return document.documentElement.clientWidth")
        checks.check("the viewport", width, 390)
        form = find(browser, "region", facts["caption"]).rect
        checks.require("the form fills the width", form["width"] >= width - 2 * 16,
                       f"{form['width']} of {width}")
        checks.check("the field as wide as the form", page.field.rect["width"], form["width"])
        for button, design in zip(page.buttons, facts["buttons"]):
            rect = button.rect
            checks.require(f"{design['full_name']}: at least 44 x 44",
                           rect["width"] >= 44 and rect["height"] >= 44,
                           f"{rect['width']} x {rect['height']}")
        size = browser.run("return parseFloat(getComputedStyle(arguments[0]).fontSize)",
                           page.field)
        checks.require("the field's text at least 16 pixels", size >= 16, f"{size}px")
        checks.check("nothing scrolls sideways", browser.run(
            "return document.documentElement.scrollWidth <= document.documentElement.clientWidth"
            " && document.body.scrollWidth <= document.documentElement.clientWidth"), True)
        row = next(r for r in facts["scenarios"] if r["action"] == "click" and not r["message"]
                   and r["before"] == facts["start_button"])
        page.type(row["typed"])
        press(page.buttons[row["button"]])
        checks.check(f"a {'tap' if touch else 'click'}: {row['name']}",
                     (page.text(), page.down()), (row["field"], [row["down"]]))
        checks.require("the field keeps the focus after it", page.field_has_focus())
        if screenshots:
            save_screenshot(browser, os.path.join(screenshots, "web-phone.png"), 390, 260)
        fault = next(r for r in facts["scenarios"] if r["action"] == "enter" and r["message"])
        page.type(fault["typed"])
        page.press("Enter")
        boxes = page.boxes()
        if checks.check("the box on the phone", len(boxes), 1):
            ok = find(browser, "button", "OK", within=boxes[0])
            rect, box = ok.rect, boxes[0].rect
            checks.require("its OK at least 44 x 44", rect["width"] >= 44 and rect["height"] >= 44,
                           f"{rect['width']} x {rect['height']}")
            checks.require("the box within the width", box["x"] >= 0 and
                           box["x"] + box["width"] <= width)
            press(ok)
            checks.check(f"a {'tap' if touch else 'click'} on OK closes it", len(page.boxes()), 0)
        collect_log(browser, "phone")
    finally:
        browser.viewport(None)


def save_screenshot(browser, path, width, height):
    """The top left `width` x `height` CSS pixels of the page, at the device's pixel ratio (the
    whole viewport where the engine cannot cut a part of it)."""
    try:
        browser.screenshot(path, clip=(0, 0, width, height))
    except Unsupported:
        browser.screenshot(path)
    print(f"saved {path}")


def desktop_screenshots(page, facts, screenshots):
    browser = page.browser
    try:
        browser.viewport(640, 200)
    except Unsupported as why:
        checks.skip("the desktop screenshots", str(why))
        return
    try:
        page.open()
        row = next(r for r in facts["scenarios"] if r["action"] == "click" and not r["message"]
                   and r["before"] == facts["start_button"])
        page.type(row["typed"])
        page.click(row["button"])
        save_screenshot(browser, os.path.join(screenshots, "web-desktop.png"), 640, 200)
        fault = next(r for r in facts["scenarios"] if r["action"] == "enter" and r["message"])
        page.type(fault["typed"])
        page.press("Enter")
        page.settle()
        save_screenshot(browser, os.path.join(screenshots, "web-error.png"), 640, 200)
        page.press("Escape")
    finally:
        browser.viewport(None)


def times_to_ready(page, count=5):
    """The median time from navigation to the field with the focus over `count` loads."""
    return statistics.median(page.open() for _ in range(count))


def works(page, facts, where):
    row = next(r for r in facts["scenarios"] if r["action"] == "click" and not r["message"]
               and r["before"] == facts["start_button"])
    page.type(row["typed"])
    page.click(row["button"])
    checks.check(f"{where}: {row['name']}", (page.text(), page.down()),
                 (row["field"], [row["down"]]))


def sizes(page_dir):
    """The page's files total at most 300 kB; their sizes as they are and gzipped."""
    import gzip
    print("== the page's files")
    total = packed = 0
    for name in sorted(os.listdir(page_dir)):
        with open(os.path.join(page_dir, name), "rb") as file:
            data = file.read()
        zipped = len(gzip.compress(data, 9))
        print(f"      {name}: {len(data)} bytes, {zipped} gzipped")
        total += len(data)
        packed += zipped
    print(f"      all: {total} bytes, {packed} gzipped")
    checks.require("the page's files total at most 300 kB", total <= 300_000, f"{total} bytes")


def controlled(browser):
    return browser.run("return !!(navigator.serviceWorker && navigator.serviceWorker.controller)")


def main():
    engine, arguments = engine_argument(__doc__)
    if len(arguments) not in (1, 2):
        print(__doc__)
        return 2
    page_dir = os.path.abspath(arguments[0])
    screenshots = arguments[1] if len(arguments) == 2 else None
    facts = window_facts()
    print(f"== {engine}")
    sizes(page_dir)
    server = Server(page_dir)
    browser = start_browser(engine)
    try:
        page = Page(browser, facts, server.url)
        first = page.wait_ready()
        faults_first(page, facts)
        page.open()
        if not start_state(page, facts):
            return checks.finish()
        loaded = browser.run(
            "return performance.getEntriesByType('resource').map(function(e) { return e.name; })")
        checks.check("nothing loaded from another origin",
                     [url for url in loaded if not url.startswith(server.url)], [])
        collect_log(browser, "start")

        print(f"== the scenario table: {len(facts['scenarios'])} rows")
        for row in facts["scenarios"]:
            run_row(page, facts, row)
        collect_log(browser, "scenarios")
        down_state_writes(page, facts)
        collect_log(browser, "down state")

        error_box(page, facts)
        collect_log(browser, "error box")
        keys_reach(page)
        keys_in_a_tab(page, facts)
        phone(page, facts, screenshots)
        if screenshots:
            desktop_screenshots(page, facts, screenshots)
        served = times_to_ready(page)

        print("== from a file")
        page.url = "file://" + os.path.join(page_dir, "index.html")
        opened = times_to_ready(page)
        works(page, facts, "from a file")
        checks.check("from a file: no service worker", controlled(browser), False)
        collect_log(browser, "from a file")

        print("== offline, once the service worker has the page")
        page.url = server.url
        page.open()
        try:
            wait_for("the service worker to control the page", lambda: controlled(browser), 15)
            checks.require("the service worker controls the page", True)
        except TimeoutError as why:
            checks.require("the service worker controls the page", False, str(why))
        missing = [path for path, status in server.requests() if status >= 400]
        checks.check("no request failed", missing, [])
        checks.require("nothing asked for but the page's own files", all(
            not path.startswith("http") for path, _ in server.requests()))
        server.stop()
        offline = page.open()
        works(page, facts, "offline")
        collect_log(browser, "offline")

        print("== the browser's log")
        if not browser.load_errors_heard:
            checks.skip("errors logged while a page loads",
                        f"{engine}'s driver hears the console only once a page has loaded")
        checks.check("no error in the browser's log", log_errors, [])
        how = "" if browser.watches_ready else " (as a poll first saw it)"
        print(f"time to a ready field{how}: first load {first:.0f} ms; then, the median of 5 "
              f"loads, served {served:.0f} ms, from a file {opened:.0f} ms, offline "
              f"{offline:.0f} ms")
    finally:
        stop_browser(browser)
        server.stop()
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())

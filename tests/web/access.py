#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page for everyone, in a real browser: axe-core's WCAG 2.2 A and AA and best-practice rules
(and the rule that a control's name holds its visible caption) on the ready page, with the error
box open and on a phone's screen; the down button and the box's stop icon under forced colours
(a high-contrast theme); the box opened where the text that failed stays in sight, its OK drawn
like the page's own buttons; the field and the OK showing that they have the focus. Prints
ok/FAIL/skip lines; ends non-zero on a failure.

Usage: access.py [--engine chromium|webkit|firefox] PAGE_DIR
"""
import os
import sys

from session import (Checks, Page, Server, Unsupported, engine_argument, find, start_browser,
                     stop_browser, window_facts)

checks = Checks()

AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"]
# Off by default in axe (it is marked experimental), and the one that a voice-control user needs:
# "click mm" finds the button whose name holds "mm".
AXE_RULES = ["label-content-name-mismatch"]

AXE_RUN = """
    return axe.run(document, {runOnly: {type: 'tag', values: arguments[0]},
                              rules: arguments[1], resultTypes: ['violations']})
      .then(function(results) {
        return results.violations.map(function(v) {
          return v.id + ' (' + v.impact + '): ' +
                 v.nodes.map(function(n) { return n.target.join(' '); }).join(', ');
        });
      });"""


def axe_source():
    modules = os.environ.get("TOLVARIX_NODE_MODULES", "")
    with open(os.path.join(modules, "axe-core", "axe.min.js"), encoding="utf-8") as source:
        return source.read()


def axe(page, where, source):
    """axe-core's violations on the page as it is now."""
    browser = page.browser
    if not browser.run("return !!window.axe"):
        browser.run(source + "\nreturn true")
    rules = {rule: {"enabled": True} for rule in AXE_RULES}
    found = browser.run(AXE_RUN, AXE_TAGS, rules)
    checks.check(f"axe on {where}: no violation", found, [])


def open_box(page, facts):
    fault = next(r for r in facts["scenarios"] if r["action"] == "enter" and r["message"])
    page.type(fault["typed"])
    page.press("Enter")
    boxes = page.boxes()
    checks.check("a fault opens its box", len(boxes), 1)
    return boxes[0] if boxes else None


def axe_checks(page, facts, source):
    print("== axe-core " + ", ".join(AXE_TAGS + AXE_RULES))
    browser = page.browser
    page.open()
    landmarks = find(browser, "main") is not None and find(browser, "heading") is not None
    checks.require("a main landmark and a heading", landmarks)
    axe(page, "the ready page", source)
    if open_box(page, facts):
        axe(page, "the page with the error box open", source)
        page.press("Escape")
    try:
        browser.viewport(390, 844, scale=3, touch=True)
    except Unsupported as why:
        try:
            browser.viewport(390, 844)
        except Unsupported as narrower:
            checks.skip("axe on a phone's screen", f"{why}; {narrower}")
            return
    try:
        page.open()
        axe(page, "a phone's screen", source)
        if open_box(page, facts):
            axe(page, "a phone's screen with the error box open", source)
            page.press("Escape")
    finally:
        browser.viewport(None)


# The computed look of an element, or of one of its pseudo-elements.
LOOK = """
    var s = getComputedStyle(arguments[0], arguments[1]);
    return {background: s.backgroundColor, image: s.backgroundImage, color: s.color,
            border: [s.borderTopColor, s.borderRightColor, s.borderBottomColor,
                     s.borderLeftColor].join(' '),
            borderWidth: s.borderTopWidth, radius: s.borderTopLeftRadius, shadow: s.boxShadow,
            outline: s.outlineStyle, outlineWidth: parseFloat(s.outlineWidth),
            outlineColor: s.outlineColor};"""


def look(browser, element, pseudo=None):
    return browser.run(LOOK, element, pseudo)


def drawn(style):
    """What tells a button from its neighbours to the eye: its fill, text colour and edge."""
    return (style["background"], style["image"], style["color"], style["border"],
            style["borderWidth"])


def forced_colours(page, facts):
    print("== forced colours")
    browser = page.browser
    try:
        browser.forced_colors(True)
    except Unsupported as why:
        checks.skip("forced colours", str(why))
        return
    try:
        page.open()
        checks.check("forced-colors: active matches", browser.run(
            "return matchMedia('(forced-colors: active)').matches"), True)
        down = page.down()
        if not checks.check("one button down", len(down), 1):
            return
        styles = [drawn(look(browser, b)) for b in page.buttons]
        up = [s for i, s in enumerate(styles) if i != down[0]]
        checks.check("the up buttons drawn alike", len(set(up)), 1)
        checks.require("the down button drawn unlike the up ones", styles[down[0]] not in up,
                       f"{styles[down[0]]} among {up}")
        box = open_box(page, facts)
        if box:
            icon = browser.query(".tolvarix-box-icon", box)
            if checks.check("the box has its stop icon", len(icon), 1):
                disc = look(browser, icon[0])["background"]
                behind = look(browser, browser.query(".tolvarix-box-body", box)[0])["background"]
                cross = look(browser, icon[0], "::before")["background"]
                checks.require("the stop icon's disc unlike the box behind it", disc != behind,
                               f"{disc} on {behind}")
                checks.require("the stop icon's cross unlike its disc", cross != disc,
                               f"{cross} on {disc}")
            page.press("Escape")
    finally:
        browser.forced_colors(False)


def overlap(a, b):
    return a["x"] < b["x"] + b["width"] and b["x"] < a["x"] + a["width"] and \
        a["y"] < b["y"] + b["height"] and b["y"] < a["y"] + a["height"]


def box_and_focus(page, facts):
    print("== the box's place and look, and the focus")
    browser = page.browser
    for width, height in [(1280, 800), (800, 600), (640, 420)]:
        try:
            browser.viewport(width, height)
        except Unsupported as why:
            checks.skip(f"the box on a {width} x {height} desktop", str(why))
            continue
        try:
            page.open()
            box = open_box(page, facts)
            if not box:
                continue
            field, area = page.field.rect, box.rect
            checks.require(f"{width} x {height}: the box leaves the field in sight",
                           not overlap(field, area), f"the field {field}, the box {area}")
            checks.require(f"{width} x {height}: the box within the viewport",
                           area["x"] >= 0 and area["y"] >= 0 and
                           area["x"] + area["width"] <= width and
                           area["y"] + area["height"] <= height, f"{area}")
            page.press("Escape")
        finally:
            browser.viewport(None)

    page.open()
    field = look(browser, page.field)
    checks.require("the field has the focus", page.field_has_focus())
    checks.require("the field shows the focus: an outline at least 2 pixels wide",
                   field["outline"] != "none" and field["outlineWidth"] >= 2, f"{field}")
    unfocused = browser.run("""
        var field = arguments[0];
        field.blur();
        var outline = getComputedStyle(field).outlineStyle;
        field.focus();
        return outline;""", page.field)
    checks.check("the field without the focus: no outline", unfocused, "none")
    button = look(browser, page.buttons[(page.down()[0] + 1) % len(page.buttons)])
    box = open_box(page, facts)
    if box:
        ok = find(browser, "button", "OK", within=box)
        checks.require("the OK has the focus", browser.focused() == ok)
        style = look(browser, ok)
        checks.check("the OK drawn like the page's up buttons",
                     {k: style[k] for k in ("background", "border", "borderWidth", "radius",
                                            "shadow")},
                     {k: button[k] for k in ("background", "border", "borderWidth", "radius",
                                             "shadow")})
        checks.require("the OK shows the focus", style["outline"] != "none" and
                       style["outlineWidth"] >= 1, f"{style}")
        page.press("Escape")


def main():
    engine, arguments = engine_argument(__doc__)
    if len(arguments) != 1:
        print(__doc__)
        return 2
    facts = window_facts()
    source = axe_source()
    print(f"== {engine}")
    server = Server(os.path.abspath(arguments[0]))
    browser = start_browser(engine)
    try:
        page = Page(browser, facts, server.url)
        axe_checks(page, facts, source)
        forced_colours(page, facts)
        box_and_focus(page, facts)
        errors = browser.errors()
        checks.check("no error in the browser's log", errors, [])
    finally:
        stop_browser(browser)
        server.stop()
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())

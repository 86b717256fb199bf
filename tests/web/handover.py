#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page before its program runs, in a real browser, with the program held back: served, by a
server that answers tolvarix.wasm only when the run releases it; from a file and offline (through
the page's service worker), by a script run before the page's own that holds the module's
instantiation until then (where the engine runs one).

It checks:
- the form as index.html serves it is the program's own: once the program has taken over, its
  form has the same elements with the same names, captions, hints, pressed state and text, each
  in the same place;
- the page is ready (the mark tolvarix-ready: the field shows its text, focused and selected,
  with the style sheet loaded) before the program runs, and the program then takes over (tolvarix-started);
- typing, Enter, clicks and shortcuts sent before the program has started give exactly what the
  same input gives once it has: the field's text and selection, the buttons down, the boxes and
  where the focus is, for each sequence of a small table, compared with the same sequence on a
  started page;
- axe-core finds nothing on the page before the program starts and after;
- without JavaScript the page shows its noscript text alone.
Prints ok/FAIL/skip lines; ends non-zero on a failure.

Usage: handover.py [--engine chromium|webkit|firefox] PAGE_DIR
"""
import html.parser
import os
import sys

from access import AXE_RULES, AXE_RUN, AXE_TAGS, axe_source
from served import HeaderServer
from session import (Checks, Page, Unsupported, engine_argument, start_browser, stop_browser,
                     wait_for, window_facts)

checks = Checks()
HELD = "#tolvarix-held"

# Run before a page's own scripts: a page opened with HELD as its fragment gets its program's
# module instantiated only once window.tolvarixRelease() is called.
HOLD_MODULE = """
    if (location.hash === '#tolvarix-held') {
      var release;
      var gate = new Promise(function(resolve) { release = resolve; });
      window.tolvarixRelease = release;
      var instantiate = WebAssembly.instantiate;
      WebAssembly.instantiate = function() {
        var self = this, args = arguments;
        return gate.then(function() { return instantiate.apply(self, args); });
      };
    }"""

# Each element of the page's form, in the document's order: what assistive technology and the eye
# get of it. A field's text is its value.
FORM_PARTS = """
    var form = document.querySelector('main > .tolvarix-form');
    if (!form) return null;
    return [form].concat(Array.prototype.slice.call(form.querySelectorAll('*'))).map(function(e) {
      var attributes = {};
      Array.prototype.forEach.call(e.attributes, function(a) {
        if (a.name !== 'style' && a.name.indexOf('data-tolvarix-') !== 0 &&
            !(e.tagName === 'INPUT' && a.name === 'value'))
          attributes[a.name] = a.value;
      });
      var r = e.getBoundingClientRect();
      return {tag: e.tagName.toLowerCase(), attributes: attributes,
              text: e.tagName === 'INPUT' ? e.value : e.textContent,
              place: [r.x, r.y, r.width, r.height]};
    });"""


class FormMarkup(html.parser.HTMLParser):
    """The form inside <main> of index.html as served: each element, in order, as FORM_PARTS
    gives it (without its place)."""

    VOID = {"input", "br", "img", "meta", "link"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []
        self.open = []  # the parts whose text is still being read
        self.depth = 0  # inside the form

    def handle_starttag(self, tag, attrs):
        attributes = dict((name, value if value is not None else "") for name, value in attrs)
        if not self.depth and not (tag == "section" and "tolvarix-form" in
                                   attributes.get("class", "").split()):
            return
        part = {"tag": tag, "text": attributes.get("value", "") if tag == "input" else "",
                "attributes": {n: v for n, v in attributes.items() if n != "style" and not
                               n.startswith("data-tolvarix-") and not
                               (tag == "input" and n == "value")}}
        self.parts.append(part)
        if tag not in self.VOID:
            self.depth += 1
            self.open.append(part)

    def handle_endtag(self, tag):
        if self.depth and tag not in self.VOID:
            self.depth -= 1
            self.open.pop()

    def handle_data(self, data):
        for part in self.open:
            part["text"] += data


def served_markup(page_dir):
    parser = FormMarkup()
    with open(os.path.join(page_dir, "index.html"), encoding="utf-8") as file:
        parser.feed(file.read())
    return parser.parts


def without_place(parts):
    return [{k: v for k, v in part.items() if k != "place"} for part in parts or []]


def axe(page, where, source):
    """axe-core's violations, as access.py asks for them; from a file without the style sheets
    axe fetches for itself, which a browser refuses to a page opened from a file."""
    browser = page.browser
    if not browser.run("return !!window.axe"):
        browser.run(source + "\nreturn true")
    rules = {rule: {"enabled": True} for rule in AXE_RULES}
    run = AXE_RUN
    if page.url.startswith("file:"):
        run = AXE_RUN.replace("resultTypes: ['violations']", "resultTypes: ['violations'], preload: false")
    checks.check(f"axe {where}: no violation", browser.run(run, AXE_TAGS, rules), [])


# ---- What a person does, and what the page shows after it

def steps_table(facts):
    """Sequences of input, each sent once before the program has started and once after."""
    rows = facts["scenarios"]
    start = facts["start_button"]
    enter = next(r for r in rows if r["action"] == "enter" and not r["message"] and
                 r["field"] != r["typed"])
    fault = next(r for r in rows if r["action"] == "enter" and r["message"])
    click = next(r for r in rows if r["action"] == "click" and not r["message"] and
                 r["before"] == start and r["button"] != start)
    other = (start + 1) % len(facts["buttons"])
    digit = facts["buttons"][other]["digit"]
    third = facts["buttons"][2]["digit"]
    return [
        ("typed text", [("type", "12.5")]),
        ("typed text, then Enter", [("type", enter["typed"]), ("enter",)]),
        ("typed text, then a click", [("type", click["typed"]), ("click", click["button"])]),
        (f"typed text, then Ctrl+{third}", [("type", "25.4"), ("shortcut", third, False)]),
        (f"typed text, then Ctrl+Numpad{digit}", [("type", "0.5"), ("shortcut", digit, True)]),
        ("a click, then typing and Enter after it",
         [("type", click["typed"]), ("click", click["button"]), ("keys", "*2"),
          ("press", "Backspace"), ("keys", "3"), ("enter",)]),
        ("Enter, then a click and a shortcut",
         [("type", enter["typed"]), ("enter",), ("click", other), ("shortcut", third, False)]),
        ("a fault on Enter, the box closed with Esc, typing after it",
         [("type", fault["typed"]), ("enter",), ("press", "Escape"), ("keys", "1")]),
        ("a fault on Enter, then Enter on the box's OK", [("type", fault["typed"]), ("enter",),
                                                         ("enter",)]),
    ]


def send(page, steps):
    for step in steps:
        if step[0] == "type":
            page.type(step[1])
        elif step[0] == "keys":
            page.browser.type(step[1])
        elif step[0] == "enter":
            page.press("Enter")
        elif step[0] == "press":
            page.press(step[1])
        elif step[0] == "click":
            page.browser.click(page.buttons[step[1]])
        elif step[0] == "shortcut":
            page.shortcut(step[1], step[2])


SHOWN = """
    var form = document.querySelector('main > .tolvarix-form');
    var field = form.querySelector('input');
    var focused = document.activeElement;
    return {text: field.value, selection: [field.selectionStart, field.selectionEnd],
            down: Array.prototype.map.call(form.querySelectorAll('button'), function(b) {
              return b.getAttribute('aria-pressed'); }),
            boxes: Array.prototype.map.call(document.querySelectorAll('dialog[open]'),
                                            function(d) { return d.innerText; }),
            focus: focused === field ? 'field' : focused ? focused.tagName + ':' +
                   focused.textContent : null,
            forms: document.querySelectorAll('.tolvarix-form').length};"""


def shown(page):
    page.settle()
    return page.browser.run(SHOWN)


class Held:
    """The page with its program held back, opened afresh: `release()` lets it start."""

    def __init__(self, page, where, url, release):
        self.page, self.where, self.url, self._release = page, where, url, release

    def open(self):
        self.page.url = self.url()
        self.page.open(started=False)
        return not self.page.has_started()

    def release(self):
        self._release()
        self.page.wait_started(20)
        self.page.find_controls()


def held_served(page, page_dir):
    servers = []

    def url():
        # A server of its own each time: another origin, with no worker and nothing cached.
        servers.append(HeaderServer(page_dir, held=("tolvarix.wasm",)))
        return servers[-1].url

    def release():
        servers[-1].release()

    return Held(page, "served", url, release), servers


def held_by_script(page, where, url):
    def opened():
        page.browser.open("about:blank")
        return url + HELD

    return Held(page, where, opened, lambda: page.browser.run("window.tolvarixRelease()"))


def before_and_after(held, facts, page_dir, source, live_url, table):
    page = held.page
    where = held.where
    print(f"== {where}: before the program starts and after")
    if not checks.require(f"{where}: the program held back", held.open()):
        return
    ready = page.marked("tolvarix-ready")
    checks.check(f"{where}: ready before the program starts",
                 (ready, page.has_started()),
                 ({"text": facts["field_start_text"], "focused": True, "selected": True,
                   "styled": True}, False))
    before = page.browser.run(FORM_PARTS)
    checks.check(f"{where}: the form shown is index.html's", without_place(before),
                 served_markup(page_dir))
    axe(page, f"{where}, before the program starts", source)
    held.release()
    after = page.browser.run(FORM_PARTS)
    checks.check(f"{where}: the program's form is the one index.html served",
                 without_place(after), without_place(before))
    checks.check(f"{where}: each of its elements where the served one was",
                 [p["place"] for p in after or []], [p["place"] for p in before or []])
    checks.check(f"{where}: one form on the page", shown(page)["forms"], 1)
    axe(page, f"{where}, the program started", source)
    collect(page, where)

    for name, steps in table:
        page.url = live_url
        page.open()
        send(page, steps)
        expected = shown(page)
        if not checks.require(f"{where}, {name}: the program held back", held.open()):
            continue
        send(page, steps)
        checks.require(f"{where}, {name}: sent before the program started", not page.has_started())
        held.release()
        checks.check(f"{where}, {name}: as once the program has started", shown(page), expected)
        if expected["boxes"]:
            page.press("Escape")
    collect(page, where)


log_errors = []


def collect(page, where):
    log_errors.extend(f"{where}: {message}" for message in page.browser.errors())


def without_scripts(page, url):
    print("== without JavaScript")
    browser = page.browser
    try:
        browser.javascript(False)
    except Unsupported as why:
        checks.skip("the page without JavaScript", str(why))
        return
    try:
        browser.open(url)
        seen = browser.run("""
            var main = document.querySelector('main');
            var heading = main.querySelector('h1');
            var noscript = document.querySelector('noscript');
            var controls = Array.prototype.filter.call(
              document.querySelectorAll('input, button, section'),
              function(e) { return e.getClientRects().length > 0; });
            return {shown: main.innerText.trim() === heading.innerText.trim() ?
                           'only the heading for assistive technology' : main.innerText,
                    unseen: getComputedStyle(heading).clipPath,
                    noscript: document.body.innerText.replace(main.innerText, '').trim() ===
                              noscript.textContent.trim(),
                    controls: controls.length,
                    marks: performance.getEntriesByType('mark').length};""")
        checks.check("without JavaScript: the form hidden, the noscript text alone shown", seen,
                     {"shown": "only the heading for assistive technology",
                      "unseen": "inset(50%)", "noscript": True, "controls": 0, "marks": 0})
    finally:
        browser.javascript(True)


def main():
    engine, arguments = engine_argument(__doc__)
    if len(arguments) != 1:
        print(__doc__)
        return 2
    page_dir = os.path.abspath(arguments[0])
    facts = window_facts()
    source = axe_source()
    table = steps_table(facts)
    print(f"== {engine}")
    browser = start_browser(engine)
    live = HeaderServer(page_dir)
    servers = []
    try:
        try:
            browser.init_script(HOLD_MODULE)
            scripted = True
        except Unsupported as why:
            scripted = str(why)
        page = Page(browser, facts, live.url)
        held, servers = held_served(page, page_dir)
        before_and_after(held, facts, page_dir, source, live.url, table)

        file_url = "file://" + os.path.join(page_dir, "index.html")
        offline = [table[2], table[7]]
        if scripted is True:
            before_and_after(held_by_script(page, "from a file", file_url), facts, page_dir,
                             source, file_url, offline)
            print("== offline, once the service worker has the page")
            page.url = live.url
            page.open()
            wait_for("the service worker to control the page", lambda: browser.run(
                "return !!(navigator.serviceWorker && navigator.serviceWorker.controller)"), 15)
            live.stop()
            before_and_after(held_by_script(page, "offline", live.url), facts, page_dir, source,
                             live.url, offline)
        else:
            checks.skip("from a file and offline with the program held back", scripted)
        without_scripts(page, file_url)
        checks.check("no error in the browser's log", log_errors, [])
    finally:
        stop_browser(browser)
        live.stop()
        for server in servers:
            server.stop()
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())

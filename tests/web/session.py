# SPDX-License-Identifier: MIT
"""What the runs of the page share: the page served from 127.0.0.1 by python3 -m http.server, a
browser engine of engines.py, the page's controls found as a screen reader finds them (by role and
accessible name), real keys and clicks, the window's design and scenario table, the engine named
by --engine, and the ok/FAIL/skip lines of a run."""
import json
import os
import re
import subprocess
import sys
import tempfile

import engines
from engines import Unsupported, scaled, wait_for


class Checks:
    """The run's checks: one line each, counted; a check that cannot run is a skip, never a pass."""

    def __init__(self):
        self.failures = 0
        self.skips = 0

    def check(self, what, actual, expected):
        if actual == expected:
            print(f"ok    {what}")
            return True
        print(f"FAIL  {what}: got {actual!r}, expected {expected!r}")
        self.failures += 1
        return False

    def require(self, what, condition, detail=""):
        return self.check(what + (f" ({detail})" if detail and not condition else ""),
                          bool(condition), True)

    def skip(self, what, why):
        print(f"skip  {what}: {why}")
        self.skips += 1

    def finish(self):
        print(f"{self.failures} failed, {self.skips} skipped")
        return 1 if self.failures else 0


def engine_argument(usage):
    """The engine named by --engine NAME at the front of the arguments (chromium when none), and
    the arguments left."""
    arguments = sys.argv[1:]
    engine = "chromium"
    if arguments[:1] == ["--engine"] and len(arguments) >= 2:
        engine, arguments = arguments[1], arguments[2:]
    if engine not in engines.ENGINES:
        print(usage)
        sys.exit(2)
    return engine, arguments


# ---- The window's design and scenario table, written once in tests/scenarios

def window_facts():
    """The design facts and every scenario row, as `tolvarix-window-facts --json` of a native
    build gives them (the program named by TOLVARIX_WINDOW_FACTS): the one reader of
    tests/scenarios, which every run of a window shares."""
    program = os.environ.get("TOLVARIX_WINDOW_FACTS")
    if not program or not os.access(program, os.X_OK):
        raise RuntimeError("TOLVARIX_WINDOW_FACTS does not name tolvarix-window-facts of a native "
                           f"build: {program!r}")
    return json.loads(subprocess.run([program, "--json"], check=True, capture_output=True,
                                     text=True).stdout)


# ---- The server and the browser

class Server:
    """python3 -m http.server on 127.0.0.1, on a port the system picks, serving `directory`; every
    request it logs is kept."""

    def __init__(self, directory):
        self.log = tempfile.NamedTemporaryFile("w+", prefix="tolvarix-http-", suffix=".log")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-u", "-m", "http.server", "--bind", "127.0.0.1",
             "--directory", directory, "0"],
            stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"port (\d+)", line)
        if not match:
            self.stop()
            raise RuntimeError(f"http.server did not start: {line!r}")
        self.url = f"http://127.0.0.1:{match.group(1)}/"

    def requests(self):
        """(path, status) of every request so far."""
        self.log.flush()
        with open(self.log.name, encoding="utf-8", errors="replace") as log:
            return [(m.group(1), int(m.group(2))) for m in
                    re.finditer(r'"GET (\S+) HTTP/[\d.]+" (\d{3})', log.read())]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=scaled(10))


# The time from the navigation's start to the field's first focus, as window.tolvarixReadyAt.
WATCH_READY = """
    document.addEventListener('focusin', function(event) {
      if (event.target.tagName === 'INPUT' && window.tolvarixReadyAt === undefined)
        window.tolvarixReadyAt = performance.now();
    }, true);"""


def start_browser(engine):
    """The engine's browser on a fresh profile, watching for the field's first focus where the
    engine can run a script before the page's own."""
    browser = engines.start(engine)
    try:
        browser.init_script(WATCH_READY)
        browser.watches_ready = True
    except Unsupported:
        browser.watches_ready = False
    return browser


def stop_browser(browser):
    browser.quit()


# ---- The page, as assistive technology sees it

def find_all(browser, role, name=None, within=None):
    """The elements of `role` (and of the accessible name `name`), in the order of the page."""
    return browser.by_role(role, name, within)


def find(browser, role, name=None, within=None):
    found = find_all(browser, role, name, within)
    return found[0] if len(found) == 1 else None


def is_role(browser, element, role, name=None):
    """Whether assistive technology finds `element` as `role` named `name`."""
    return element in browser.by_role(role, name)


class Page:
    """The page opened at `url`: its field, its unit buttons in the bar's order and its box."""

    def __init__(self, browser, facts, url):
        self.browser = browser
        self.facts = facts
        self.url = url
        self.paths = None
        self.open()

    def open(self, timeout=10, started=True):
        """Loads the page and waits for the field to take the focus, and then, unless `started`
        is False, for the program to take the page over from its markup (the mark
        tolvarix-started). The time to the field's focus, in ms: where the engine runs no script
        before the page's, the moment a poll saw it (a bound)."""
        self.browser.open(self.url)
        return self.wait_ready(timeout, started)

    def wait_ready(self, timeout=10, started=True):
        browser = self.browser
        if browser.watches_ready:
            ready = wait_for(f"the field of {self.url} to take the focus",
                             lambda: browser.run("return window.tolvarixReadyAt"), timeout)
        else:
            ready = wait_for(f"the field of {self.url} to take the focus", lambda: browser.run(
                "var f = document.activeElement;"
                "return f && f.tagName === 'INPUT' ? performance.now() : null"), timeout)
        if started:
            self.wait_started(timeout)
        self.find_controls()
        return ready

    def marked(self, name):
        """The detail of the page's performance mark `name`, or None while it has none."""
        return self.browser.run("var m = performance.getEntriesByName(arguments[0])[0];"
                                " return m ? m.detail : null", name)

    def has_started(self):
        return self.marked("tolvarix-started") is not None

    def wait_started(self, timeout=10):
        wait_for(f"the program of {self.url} to take the page over (tolvarix-started)",
                 self.has_started, timeout)

    PATH = """
        var path = [];
        for (var e = arguments[0]; e && e !== document.documentElement; e = e.parentElement)
          path.unshift(e.tagName + ':nth-child(' +
                       (Array.prototype.indexOf.call(e.parentElement.children, e) + 1) + ')');
        return path.join(' > ');"""

    def find_controls(self, by_name=False):
        """The field and the buttons: by role and name on the first page, as assistive technology
        finds them; on later loads of the same page, where the first were in the document (a
        tenth of the time, in an engine whose accessibility queries are slow)."""
        browser = self.browser
        if not by_name and self.paths and self.paths[0] == self.url:
            found = [browser.query(path) for path in self.paths[1]]
            if all(len(f) == 1 for f in found):
                self.field, *self.buttons = [f[0] for f in found]
                return
        self.field = find(browser, "textbox", self.facts["field_name"])
        self.buttons = [find(browser, "button", b["accessible_name"])
                        for b in self.facts["buttons"]]
        if self.field is not None and None not in self.buttons:
            self.paths = (self.url, [browser.run(self.PATH, e) for e in
                                     [self.field] + self.buttons])

    def text(self):
        return self.browser.run("return arguments[0].value", self.field)

    def selection(self):
        return tuple(self.browser.run(
            "var f = arguments[0]; return [f.selectionStart, f.selectionEnd]", self.field))

    def field_has_focus(self):
        return self.browser.focused() == self.field

    def down(self):
        """The places of the buttons shown down (aria-pressed="true")."""
        return [i for i, b in enumerate(self.buttons) if b.attribute("aria-pressed") == "true"]

    def type(self, text):
        """Types `text` in place of the field's whole text: Ctrl+A, Backspace, then each key."""
        self.browser.press("a", ctrl=True)
        self.browser.press("Backspace")
        if text:
            self.browser.type(text)

    def click(self, index):
        self.browser.click(self.buttons[index])

    def shortcut(self, digit, number_pad=False):
        self.browser.press(f"Numpad{digit}" if number_pad else str(digit), ctrl=True)

    def press(self, key):
        self.browser.press(key)

    def boxes(self):
        """The open boxes: the page's open dialogs whose role is alertdialog."""
        dialogs = self.browser.query("dialog[open]")
        if not dialogs:
            return []
        boxes = self.browser.by_role("alertdialog")
        return [dialog for dialog in dialogs if dialog in boxes]

    def settle(self):
        """Returns once the page has drawn two frames since the call: what an input set going in
        a task or a frame of its own has then happened."""
        self.browser.run("window.tolvarixFrames = 0; requestAnimationFrame(function() {"
                         " requestAnimationFrame(function() { window.tolvarixFrames = 2; }); })")
        wait_for("two frames drawn", lambda: self.browser.run("return window.tolvarixFrames"))

    def box_message(self, box):
        """The box's message: the text that describes it."""
        return self.browser.run(
            "return document.getElementById(arguments[0].getAttribute('aria-describedby'))"
            ".innerText", box)


__all__ = ["Checks", "Page", "Server", "Unsupported", "engine_argument", "find", "find_all",
           "is_role", "scaled", "start_browser", "stop_browser", "wait_for", "window_facts"]

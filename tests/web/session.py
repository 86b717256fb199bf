# SPDX-License-Identifier: MIT
"""What the runs of the page share: the page served from 127.0.0.1 by python3 -m http.server,
Debian's Chromium in headless mode driven through chromium-driver, the page's controls found as a
screen reader finds them (by role and accessible name), real keys and clicks, the window's design
and scenario table, and the ok/FAIL lines of a run."""
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.common.exceptions import StaleElementReferenceException, WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

CHROMIUM = os.environ.get("TOLVARIX_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("TOLVARIX_CHROMEDRIVER", "/usr/bin/chromedriver")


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
            self.process.wait(timeout=10)


def start_browser():
    """Debian's Chromium, headless, on a fresh profile, with the browser's log kept."""
    profile = tempfile.mkdtemp(prefix="tolvarix-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", f"--user-data-dir={profile}", "--window-size=800,600"]:
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.tolvarix_profile = profile
    watch_ready(driver)
    return driver


def watch_ready(driver):
    """In the current tab, from its next page on: records when the field first takes the focus,
    in milliseconds from the navigation's start, as window.tolvarixReadyAt."""
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        document.addEventListener('focusin', function(event) {
          if (event.target.tagName === 'INPUT' && window.tolvarixReadyAt === undefined)
            window.tolvarixReadyAt = performance.now();
        }, true);"""})


def stop_browser(driver):
    driver.quit()
    shutil.rmtree(driver.tolvarix_profile, ignore_errors=True)


def browser_errors(driver):
    """The browser log's errors since the last call."""
    return [entry["message"] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]


# ---- The page, as assistive technology sees it

def accessible_elements(driver, within=None):
    """(element, role, accessible name) of every element of the page (or of `within`), in the
    order of the page, as the browser's accessibility tree tells them."""
    found = []
    for element in (within or driver).find_elements(By.CSS_SELECTOR, "*" if within else "body *"):
        try:
            if element.tag_name in ("script", "style", "noscript"):
                continue
            found.append((element, element.aria_role, element.accessible_name))
        except StaleElementReferenceException:
            continue  # gone from the page while it was looked at
    return found


def find_all(driver, role, name=None, within=None, elements=None):
    """The elements of `role` (and of the accessible name `name`), in the order of the page."""
    return [element for element, r, n in (elements or accessible_elements(driver, within))
            if r == role and (name is None or n == name)]


def find(driver, role, name=None, within=None, elements=None):
    found = find_all(driver, role, name, within, elements)
    return found[0] if len(found) == 1 else None


class Page:
    """The page opened at `url`: its field, its unit buttons in the bar's order and its box."""

    def __init__(self, driver, facts, url):
        self.driver = driver
        self.facts = facts
        self.url = url
        self.open()

    def open(self, timeout=10):
        """Loads the page and waits for the field to take the focus. The time to that, in ms."""
        self.driver.get(self.url)
        return self.wait_ready(timeout)

    def wait_ready(self, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            ready = self.driver.execute_script("return window.tolvarixReadyAt")
            if ready is not None:
                elements = accessible_elements(self.driver)
                self.field = find(self.driver, "textbox", self.facts["field_name"],
                                  elements=elements)
                self.buttons = [find(self.driver, "button", b["accessible_name"], elements=elements)
                                for b in self.facts["buttons"]]
                return ready
            time.sleep(0.01)
        raise RuntimeError(f"the field of {self.url} never took the focus")

    def text(self):
        return self.field.get_attribute("value")

    def selection(self):
        return tuple(self.driver.execute_script(
            "var f = arguments[0]; return [f.selectionStart, f.selectionEnd]", self.field))

    def field_has_focus(self):
        return self.driver.switch_to.active_element == self.field

    def down(self):
        """The places of the buttons shown down (aria-pressed="true")."""
        return [i for i, b in enumerate(self.buttons) if b.get_attribute("aria-pressed") == "true"]

    def type(self, text):
        """Types `text` in place of the field's whole text: Ctrl+A, Backspace, then each key."""
        actions(self.driver).key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL) \
            .send_keys(Keys.BACKSPACE).perform()
        if text:
            self.field.send_keys(text)  # each character a key, as actions give it, but faster

    def click(self, index):
        actions(self.driver).move_to_element(self.buttons[index]).click().perform()

    def shortcut(self, digit, number_pad=False):
        key = getattr(Keys, f"NUMPAD{digit}") if number_pad else str(digit)
        actions(self.driver).key_down(Keys.CONTROL).send_keys(key).key_up(Keys.CONTROL) \
            .perform()

    def press(self, key):
        actions(self.driver).send_keys(key).perform()

    def boxes(self):
        """The open boxes: the page's open dialogs whose role is alertdialog. (Only dialogs are
        asked for their role: asking every element takes a tenth of a second.)"""
        found = []
        for dialog in self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"):
            try:
                if dialog.aria_role == "alertdialog":
                    found.append(dialog)
            except StaleElementReferenceException:
                continue
        return found

    def box_message(self, box):
        """The box's message: its text between the caption and the OK button."""
        lines = box.text.split("\n")
        return "\n".join(lines[1:-1])


def actions(driver):
    """Real input as WebDriver gives it, without the quarter second each pointer move takes by
    default."""
    return ActionChains(driver, duration=0)


__all__ = ["Checks", "Page", "Server", "WebDriverException", "browser_errors",
           "accessible_elements", "find", "find_all", "start_browser", "stop_browser",
           "watch_ready", "window_facts", "Keys", "actions", "By"]

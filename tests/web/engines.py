# SPDX-License-Identifier: MIT
"""The three browser engines the page's tests drive, behind one small interface.

    chromium  Debian's Chromium, headless, through chromium-driver and Selenium.
    webkit    Debian's WebKitGTK MiniBrowser through WebKitWebDriver and Selenium, on an Xvfb
              display of its own with openbox as its window manager. Its environment passes on
              (JSC_useWasmIPInt=0, say, for the engine without its in-place interpreter).
    firefox   Debian's firefox-esr over WebDriver BiDi, through npm's puppeteer-core, driven by
              bidi-bridge.js under node (NODE_PATH: the node_modules that `npm ci` filled from
              package-lock.json; TOLVARIX_NODE_MODULES names it).

    browser = engines.start(name, width=800, height=600)   a fresh profile, one tab
    browser.name                   the engine's name
    browser.open(url)              loads url in the tab, returns once it has loaded
    browser.run(script, *args)     a function body run in the page, as WebDriver runs one: its
                                   arguments as `arguments`, each a JSON value or an element (not
                                   a list of elements); it returns a JSON value, an element or a
                                   list of elements, or a promise of one, which it awaits
    browser.query(css, within=None)              elements by a CSS selector
    browser.by_role(role, name=None, within=None)
                                   elements by role and accessible name, as assistive technology
                                   finds them, in the order of the page
    browser.focused()              the element with the focus (or None)
    browser.click(element)         a real mouse click in the element's middle
    browser.tap(element)           a real touch in the element's middle
    browser.type(text)             each character a key press, to the element with the focus
    browser.press(key, ctrl=False) one key: a character, or one of KEYS' names
    browser.errors()               console errors and uncaught exceptions since the last call
    browser.load_errors_heard      False where errors() misses what a page logs while loading
    browser.init_script(source)    runs before the page's own scripts in every later document
    browser.viewport(width, height, scale=1, touch=False), browser.viewport(None)
                                   sets the page's viewport (None: back to the window's)
    browser.forced_colors(on)      emulates `forced-colors: active` (or stops)
    browser.javascript(on)         the page's JavaScript off (False) or back on; the driver's own
                                   scripts still run
    browser.screenshot(path, clip=None)
                                   the viewport, or its (x, y, width, height) CSS pixels, as PNG
    browser.new_tab(), browser.close_tab()      a tab to the front, closed back to the last
    browser.quit()

    element.rect                   {x, y, width, height} in CSS pixels, from the document's top
    element.text                   its rendered text
    element.attribute(name)        the attribute's value, or None
    element == other               the same element of the page

A request that an engine cannot do raises Unsupported, with the reason: the caller counts it as a
skip. A missing browser or driver raises Unavailable, naming the Debian package. `scaled(seconds)`
is a deadline scaled by TOLVARIX_TIMEOUT_SCALE; `wait_for(what, probe, timeout)` polls probe()
until it returns something true, and raises TimeoutError saying what was awaited and what was last
seen."""
import json
import os
import shutil
import subprocess
import tempfile
import time

ENGINES = ("chromium", "webkit", "firefox")

# Key names of press(), as KeyboardEvent.key or .code gives them.
KEYS = ("Enter", "Escape", "Backspace", "Tab", "Delete", "Home", "End", "ArrowLeft", "ArrowRight") \
    + tuple(f"Numpad{d}" for d in range(10))

CHROMIUM = os.environ.get("TOLVARIX_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("TOLVARIX_CHROMEDRIVER", "/usr/bin/chromedriver")
WEBKIT_DRIVER = os.environ.get("TOLVARIX_WEBKIT_DRIVER", "/usr/bin/WebKitWebDriver")
MINIBROWSER = os.environ.get("TOLVARIX_MINIBROWSER",
                             "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser")
FIREFOX = os.environ.get("TOLVARIX_FIREFOX", "/usr/bin/firefox-esr")
NODE = os.environ.get("TOLVARIX_NODE", "/usr/bin/node")
# What each engine needs, and the Debian package that has it.
NEEDS = {
    "chromium": [(CHROMIUM, "chromium"), (CHROMEDRIVER, "chromium-driver")],
    "webkit": [(WEBKIT_DRIVER, "webkit2gtk-driver"), (MINIBROWSER, "webkit2gtk-driver"),
               ("/usr/bin/Xvfb", "xvfb"), ("/usr/bin/openbox", "openbox")],
    "firefox": [(FIREFOX, "firefox-esr"), (NODE, "nodejs")],
}


class Unsupported(Exception):
    """What the engine cannot do; its message is the reason."""


class Unavailable(Exception):
    """A browser or driver that is not installed; its message names the package."""


def scale():
    return float(os.environ.get("TOLVARIX_TIMEOUT_SCALE") or 1)


def scaled(seconds):
    return seconds * scale()


def poll(probe, done=bool, timeout=10):
    """Polls probe() until done holds of its answer, within the scaled timeout: (held, last seen)."""
    deadline = time.monotonic() + scaled(timeout)
    seen = probe()
    while not done(seen):
        if time.monotonic() > deadline:
            return False, seen
        time.sleep(0.02)
        seen = probe()
    return True, seen


def wait_for(what, probe, timeout=10):
    """probe()'s first true answer within the scaled timeout."""
    held, seen = poll(probe, bool, timeout)
    if not held:
        raise TimeoutError(f"{what}: not within {scaled(timeout):.0f} s; last seen {seen!r}")
    return seen


def start(name, width=800, height=600):
    if name not in ENGINES:
        raise ValueError(f"no engine {name!r}: one of {', '.join(ENGINES)}")
    for path, package in NEEDS[name]:
        if not os.access(path, os.X_OK):
            raise Unavailable(f"{name}: {path} is missing (Debian's {package})")
    return {"chromium": Chromium, "webkit": WebKit, "firefox": Firefox}[name](width, height)


# The middle of an element, in whole CSS pixels of the viewport, where pointer actions go.
MIDDLE = """var r = arguments[0].getBoundingClientRect();
            return [Math.floor(r.x + r.width / 2), Math.floor(r.y + r.height / 2)]"""


# ---- Chromium and WebKit, through Selenium

RECT = """var r = arguments[0].getBoundingClientRect();
          return {x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height}"""


class SeleniumElement:
    def __init__(self, element):
        self.element = element

    @property
    def rect(self):
        return self.element.parent.execute_script(RECT, self.element)

    @property
    def text(self):
        return self.element.text

    def attribute(self, name):
        return self.element.parent.execute_script(
            "return arguments[0].getAttribute(arguments[1])", self.element, name)

    def __eq__(self, other):
        return isinstance(other, SeleniumElement) and self.element == other.element

    def __hash__(self):
        return hash(self.element.id)


class SeleniumBrowser:
    def __init__(self, driver):
        self.driver = driver
        driver.set_script_timeout(scaled(60))
        driver.set_page_load_timeout(scaled(60))

    def _wrap(self, value):
        from selenium.webdriver.remote.webelement import WebElement
        if isinstance(value, WebElement):
            return SeleniumElement(value)
        if isinstance(value, list):
            return [self._wrap(v) for v in value]
        if isinstance(value, dict):
            return {k: self._wrap(v) for k, v in value.items()}
        return value

    @staticmethod
    def _unwrap(value):
        return value.element if isinstance(value, SeleniumElement) else value

    def open(self, url):
        self.driver.get(url)

    def run(self, script, *args):
        return self._wrap(self.driver.execute_script(script, *map(self._unwrap, args)))

    def query(self, css, within=None):
        from selenium.webdriver.common.by import By
        root = within.element if within else self.driver
        return [SeleniumElement(e) for e in root.find_elements(By.CSS_SELECTOR, css)]

    def by_role(self, role, name=None, within=None):
        from selenium.common.exceptions import StaleElementReferenceException
        found = []
        for element in self.query("*" if within else "body *", within):
            try:
                if element.element.tag_name in ("script", "style", "noscript"):
                    continue
                if element.element.aria_role == role and \
                        (name is None or element.element.accessible_name == name):
                    found.append(element)
            except StaleElementReferenceException:
                continue  # gone from the page while it was looked at
        return found

    def focused(self):
        return self.run("return document.activeElement")

    def _press_at(self, element, kind):
        """A pointer pressed and let go at the element's middle, wherever it is: on what is
        drawn there, as a person's click lands (a dialog's backdrop, say), not on the element."""
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.pointer_input import PointerInput
        actions = ActionBuilder(self.driver, mouse=PointerInput(kind, kind), duration=0)
        x, y = self.run(MIDDLE, element)
        actions.pointer_action.move_to_location(x, y)
        actions.pointer_action.pointer_down().pointer_up()
        actions.perform()

    def click(self, element):
        from selenium.webdriver.common.actions import interaction
        self._press_at(element, interaction.POINTER_MOUSE)

    def tap(self, element):
        from selenium.webdriver.common.actions import interaction
        self._press_at(element, interaction.POINTER_TOUCH)

    def type(self, text):
        self._actions().send_keys(text).perform()

    def press(self, key, ctrl=False):
        from selenium.webdriver.common.keys import Keys
        names = {"Enter": Keys.RETURN, "Escape": Keys.ESCAPE, "Backspace": Keys.BACKSPACE,
                 "Tab": Keys.TAB, "Delete": Keys.DELETE, "Home": Keys.HOME, "End": Keys.END,
                 "ArrowLeft": Keys.LEFT, "ArrowRight": Keys.RIGHT}
        names.update({f"Numpad{d}": getattr(Keys, f"NUMPAD{d}") for d in range(10)})
        code = names.get(key, key)
        chain = self._actions()
        if ctrl:
            chain.key_down(Keys.CONTROL).send_keys(code).key_up(Keys.CONTROL)
        else:
            chain.send_keys(code)
        chain.perform()

    def screenshot(self, path, clip=None):
        if clip:
            raise Unsupported(f"{self.name}'s driver takes only the whole viewport")
        self.driver.get_screenshot_as_file(path)

    def new_tab(self):
        self.driver.switch_to.new_window("tab")

    def close_tab(self):
        self.driver.close()
        self.driver.switch_to.window(self.driver.window_handles[-1])

    def _actions(self):
        """Real input, without the quarter second each pointer move takes by default."""
        from selenium.webdriver.common.action_chains import ActionChains
        return ActionChains(self.driver, duration=0)


class Chromium(SeleniumBrowser):
    name = "chromium"
    load_errors_heard = True

    def __init__(self, width, height):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self.profile = tempfile.mkdtemp(prefix="tolvarix-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", f"--user-data-dir={self.profile}",
                         f"--window-size={width},{height}"]:
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        super().__init__(webdriver.Chrome(service=Service(CHROMEDRIVER), options=options))
        self.scripts = []

    def errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE"]

    def init_script(self, source):
        self.scripts.append(source)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def new_tab(self):
        super().new_tab()
        self.driver.execute_cdp_cmd("Page.bringToFront", {})
        for source in self.scripts:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": source})

    def viewport(self, width, height=None, scale=1, touch=False):
        if width is None:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            return
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                    {"enabled": touch, "maxTouchPoints": 5})

    def screenshot(self, path, clip=None):
        if not clip:
            return super().screenshot(path)
        import base64
        x, y, width, height = clip
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": {
            "x": x, "y": y, "width": width, "height": height, "scale": 1}})
        with open(path, "wb") as out:
            out.write(base64.b64decode(shot["data"]))

    def forced_colors(self, on):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "forced-colors", "value": "active" if on else ""}]})

    def javascript(self, on):
        self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": not on})

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


class WebKit(SeleniumBrowser):
    """MiniBrowser in automation mode writes no console to its output (its
    --enable-write-console-messages-to-stdout holds only outside it): errors() hears the page's
    console.error calls, uncaught exceptions and rejections from the moment open() returns, through
    listeners it adds then. What a page logs while it loads is not heard (`load_errors_heard` is
    False)."""
    name = "webkit"

    def __init__(self, width, height):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.service import Service
        self.display = Display()
        self.heard = []
        try:
            options = webdriver.WebKitGTKOptions()
            options.binary_location = MINIBROWSER
            options.add_argument("--automation")
            self.service = Service(WEBKIT_DRIVER, env=dict(os.environ, DISPLAY=self.display.name))
            self.service.start()
            super().__init__(webdriver.Remote(command_executor=self.service.service_url,
                                              desired_capabilities=options.to_capabilities()))
            self.driver.set_window_rect(0, 0, width, height)
            self.width, self.height = width, height
        except Exception:
            self.display.stop()
            raise

    load_errors_heard = False
    LISTEN = """
        if (!window.tolvarixErrors) {
          window.tolvarixErrors = [];
          var keep = function(text) { window.tolvarixErrors.push(String(text)); };
          var error = console.error;
          console.error = function() {
            keep(Array.prototype.join.call(arguments, ' '));
            return error.apply(console, arguments);
          };
          addEventListener('error', function(e) { keep(e.message || e); });
          addEventListener('unhandledrejection', function(e) { keep(e.reason); });
        }"""

    def _take(self):
        try:
            self.heard += self.run("var e = window.tolvarixErrors || [];"
                                   " window.tolvarixErrors = []; return e") or []
        except Exception:  # a page that is gone: nothing more to hear from it
            pass

    def open(self, url):
        self._take()
        super().open(url)
        self.run(self.LISTEN)

    def new_tab(self):
        raise Unsupported("MiniBrowser keeps a tab that WebDriver opens hidden behind the first")

    def close_tab(self):
        self._take()
        super().close_tab()

    def errors(self):
        self._take()
        found, self.heard = self.heard, []
        return found

    def init_script(self, source):
        raise Unsupported("WebKitWebDriver runs no script before a page's own")

    def viewport(self, width, height=None, scale=1, touch=False):
        if scale != 1 or touch:
            raise Unsupported("WebKitWebDriver sets no device pixel ratio and no touch screen")
        if width is None:
            width, height = self.width, self.height
            self.driver.set_window_rect(0, 0, width, height)
            return
        # The window is sized until its viewport is: the frame and the tool bar take their share.
        def inner():
            return self.run("return [window.innerWidth, window.innerHeight]")
        for _ in range(3):
            seen = inner()
            if seen == [width, height]:
                return
            window = self.driver.get_window_rect()
            self.driver.set_window_rect(0, 0, window["width"] + width - seen[0],
                                        window["height"] + height - seen[1])
            try:
                wait_for(f"a {width} x {height} viewport", lambda: inner() == [width, height], 2)
            except TimeoutError:
                pass
        seen = inner()
        if seen != [width, height]:
            raise Unsupported(f"MiniBrowser's window gives a {seen[0]} x {seen[1]} viewport at the "
                              f"closest to {width} x {height}: the window has a least size")

    def forced_colors(self, on):
        raise Unsupported("WebKitGTK cannot emulate forced-colors, and has no forced-colours mode")

    def javascript(self, on):
        raise Unsupported("WebKitWebDriver cannot turn a page's JavaScript off")

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self.service.stop()
            self.display.stop()



class Display:
    """An Xvfb display of its own, on a number Xvfb picks (-displayfd), with openbox managing it."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["/usr/bin/Xvfb", "-displayfd", str(write), "-screen", "0",
                                        "1280x1024x24", "-nolisten", "tcp"], pass_fds=(write,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number:
            self.server.wait(timeout=scaled(10))
            raise RuntimeError(f"Xvfb did not start (status {self.server.returncode})")
        self.name = f":{number}"
        self.manager = subprocess.Popen(["/usr/bin/openbox"], env=dict(os.environ,
                                        DISPLAY=self.name), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

    def stop(self):
        for process in (self.manager, self.server):
            if process.poll() is None:
                process.terminate()
                process.wait(timeout=scaled(10))


# ---- Firefox, over WebDriver BiDi through bidi-bridge.js

class FirefoxElement:
    def __init__(self, browser, wire):
        self.browser = browser
        self.wire = wire

    @property
    def rect(self):
        return self.browser.run(RECT, self)

    @property
    def text(self):
        return self.browser.run("return arguments[0].innerText", self)

    def attribute(self, name):
        return self.browser.run("return arguments[0].getAttribute(arguments[1])", self, name)

    def __eq__(self, other):
        return isinstance(other, FirefoxElement) and (
            self.wire == other.wire or self.browser.run("return arguments[0] === arguments[1]",
                                                        self, other))

    def __hash__(self):
        return 0


class Firefox:
    name = "firefox"
    load_errors_heard = True

    def __init__(self, width, height):
        modules = os.environ.get("TOLVARIX_NODE_MODULES")
        if not modules or not os.path.isdir(os.path.join(modules, "puppeteer-core")):
            raise Unavailable("firefox: TOLVARIX_NODE_MODULES does not name the node_modules "
                              f"that npm ci filled from tests/web/package-lock.json: {modules!r}")
        self.profile = tempfile.mkdtemp(prefix="tolvarix-firefox-")
        self.modules = modules
        self.width, self.height = width, height
        self.scripts = []
        self._launch({})

    def _launch(self, prefs):
        self.bridge = subprocess.Popen(
            [NODE, os.path.join(os.path.dirname(os.path.abspath(__file__)), "bidi-bridge.js")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
            env=dict(os.environ, NODE_PATH=self.modules))
        self.next_id = 0
        try:
            self._call("launch", executable=FIREFOX, profile=self.profile, width=self.width,
                       height=self.height, prefs=prefs, timeout=scaled(60) * 1000)
            for source in self.scripts:
                self._call("initScript", source=source)
        except Exception:
            self.bridge.kill()
            raise

    def _call(self, op, **request):
        self.next_id += 1
        request.update(id=self.next_id, op=op)
        self.bridge.stdin.write(json.dumps(request, default=self._unwrap) + "\n")
        self.bridge.stdin.flush()
        line = self.bridge.stdout.readline()
        if not line:
            raise RuntimeError(f"bidi-bridge.js ended during {op}")
        reply = json.loads(line)
        if "error" in reply:
            raise RuntimeError(f"firefox, {op}: {reply['error']}")
        return self._wrap(reply.get("value"))

    def _wrap(self, value):
        if isinstance(value, dict):
            if set(value) == {"element"}:
                return FirefoxElement(self, value)
            return {k: self._wrap(v) for k, v in value.items()}
        if isinstance(value, list):
            return [self._wrap(v) for v in value]
        return value

    @staticmethod
    def _unwrap(value):
        if isinstance(value, FirefoxElement):
            return value.wire
        raise TypeError(f"{value!r} cannot go to the page")

    def open(self, url):
        self._call("open", url=url)

    def run(self, script, *args):
        return self._call("run", script=script, args=list(args))

    def query(self, css, within=None):
        return self.run("return Array.from((arguments[1] || document).querySelectorAll("
                        "arguments[0]))", css, within) or []

    def by_role(self, role, name=None, within=None):
        return self._call("byRole", role=role, name=name, within=within)

    def focused(self):
        return self.run("return document.activeElement")

    def click(self, element):
        x, y = self.run(MIDDLE, element)
        self._call("click", x=x, y=y)

    def tap(self, element):
        x, y = self.run(MIDDLE, element)
        self._call("tap", x=x, y=y)

    def type(self, text):
        self._call("type", text=text)

    def press(self, key, ctrl=False):
        self._call("press", key=key, modifiers=["Control"] if ctrl else [])

    def errors(self):
        return self._call("errors")

    def init_script(self, source):
        self.scripts.append(source)
        self._call("initScript", source=source)

    def viewport(self, width, height=None, scale=1, touch=False):
        if width is None:
            width, height = self.width, self.height
        self._call("viewport", width=width, height=height, scale=scale, touch=touch)

    def forced_colors(self, on):
        """WebDriver BiDi here emulates no forced colours: Firefox itself is started again, on
        its profile, told to use the system's colours over the page's (as a high-contrast theme
        makes it), or back as it was."""
        self._call("quit")
        self.bridge.wait(timeout=scaled(30))
        self._launch({"browser.display.document_color_use": 2} if on else {})

    def javascript(self, on):
        """Firefox itself is started again, on its profile, with the page's JavaScript off (its
        preference javascript.enabled), or back as it was."""
        self._call("quit")
        self.bridge.wait(timeout=scaled(30))
        self._launch({} if on else {"javascript.enabled": False})

    def screenshot(self, path, clip=None):
        self._call("screenshot", path=path, clip=clip and dict(zip(("x", "y", "width", "height"),
                                                                    clip)))

    def new_tab(self):
        self._call("newTab")

    def close_tab(self):
        self._call("closeTab")

    def quit(self):
        try:
            self._call("quit")
        finally:
            self.bridge.wait(timeout=scaled(30))
            shutil.rmtree(self.profile, ignore_errors=True)

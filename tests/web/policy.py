#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page under a strict content policy.

- index.html holds no script and no style of its own (no inline <script>, no <style>, no style
  or on... attribute, no javascript: URL), and declares in a <meta> element a policy no weaker
  than REQUIRED;
- served from 127.0.0.1 with that policy also sent as a header, with frame-ancestors 'none'
  added, the page starts, converts, shows its error box, is installable, its worker takes
  control, and it works offline;
- opened from a file, it starts and converts;
- and all the while the page raises no securitypolicyviolation event, and the browser's log has
  no error. The events are counted from before the page's first script where the engine runs a
  script before the page's own, else from the moment the page has loaded (a counted skip says
  so); served, the header's policy also has the browser report every violation to the server
  (report-uri), from the first byte on. A script put into the page inline by the run itself must
  raise an event and, served, a report: the policy is in force, and the counts see it.

Usage: policy.py [--engine chromium|webkit|firefox] PAGE_DIR"""
import html.parser
import os
import sys

from engines import poll
from served import HeaderServer
from session import Checks, Page, Unsupported, engine_argument, start_browser, stop_browser, \
    window_facts

checks = Checks()
REPORTS = "/tolvarix-policy-report"
REQUIRED = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
            "img-src 'self' data:; manifest-src 'self'; worker-src 'self'; connect-src 'self'; "
            "base-uri 'none'; form-action 'none'")
# Directives that do not fall back to default-src: a policy without them allows everything.
NO_FALLBACK = ("base-uri", "form-action", "frame-ancestors")

COUNT_VIOLATIONS = """
  if (!window.tolvarixViolations) window.tolvarixViolations = [];
  document.addEventListener('securitypolicyviolation', function(event) {
    window.tolvarixViolations.push(event.effectiveDirective + ' ' + event.blockedURI);
  }, true);"""


def directives(policy):
    parsed = {}
    for part in policy.split(";"):
        words = part.split()
        if words:
            parsed[words[0].lower()] = set(words[1:])
    return parsed


def weaker_than(policy, required):
    """The directives in which `policy` allows what `required` does not."""
    mine, theirs = directives(policy), directives(required)
    weaker = []
    for name in sorted(set(mine) | set(theirs)):
        allowed = theirs.get(name, theirs["default-src"] if name not in NO_FALLBACK else None)
        if name not in mine:
            if name in NO_FALLBACK and allowed is not None:
                weaker.append(f"{name} missing")
            continue
        sources = mine[name] - {"'none'"}
        if allowed is not None and not sources <= (allowed - {"'none'"}):
            weaker.append(f"{name} {' '.join(sorted(sources))}")
    return weaker


class Markup(html.parser.HTMLParser):
    """What index.html runs or styles by itself, and its policy."""

    def __init__(self):
        super().__init__()
        self.inline = []
        self.policies = []
        self.in_script = False

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "style":
            self.inline.append("<style>")
        if tag == "script":
            self.in_script = True
            if not attributes.get("src"):
                self.inline.append("<script> without src")
        for name, value in attrs:
            if name == "style" or name.startswith("on"):
                self.inline.append(f"<{tag} {name}=...>")
            if value and value.strip().lower().startswith("javascript:"):
                self.inline.append(f"<{tag} {name}=javascript:...>")
        if tag == "meta" and (attributes.get("http-equiv") or "").lower() == \
                "content-security-policy":
            self.policies.append(attributes.get("content") or "")

    def handle_endtag(self, tag):
        if tag == "script":
            self.in_script = False

    def handle_data(self, data):
        if self.in_script and data.strip():
            self.inline.append("script text")


def violations(browser):
    return browser.run("return window.tolvarixViolations || null")


def count_from_load(browser):
    """Where the engine runs no script before the page's own: the count from now on."""
    if not browser.counts_from_start:
        browser.run(COUNT_VIOLATIONS)


def check_quiet(browser, where, server=None):
    checks.check(f"{where}: no policy violation", violations(browser), [])
    checks.check(f"{where}: no error in the browser's log", browser.errors(), [])
    if server:
        checks.check(f"{where}: no violation reported to the server", server.reported(), [])


def settled(probe, timeout):
    """probe()'s first true answer within the scaled timeout, or its last answer."""
    return poll(probe, bool, timeout)[1]


def converts(page, facts, where):
    row = next(r for r in facts["scenarios"] if r["action"] == "click" and not r["message"]
               and r["before"] == facts["start_button"])
    page.type(row["typed"])
    page.click(row["button"])
    checks.check(f"{where}: {row['name']}", (page.text(), page.down()),
                 (row["field"], [row["down"]]))


def shows_box(page, facts, where):
    fault = next(r for r in facts["scenarios"] if r["action"] == "enter" and r["message"])
    page.type(fault["typed"])
    page.press("Enter")
    boxes = settled(page.boxes, 5) or []
    if checks.check(f"{where}: {fault['name']} opens its box", len(boxes), 1):
        checks.check(f"{where}: the box's message", page.box_message(boxes[0]), fault["message"])
        page.press("Enter")
        checks.require(f"{where}: Enter closes the box", settled(lambda: not page.boxes(), 5))


def policy_in_force(browser, where, server=None):
    """An inline script, put in by the run, is refused, and the counts see it."""
    browser.run("""
      var script = document.createElement('script');
      script.textContent = 'window.tolvarixInlineRan = true;';
      document.head.append(script);""")
    seen = settled(lambda: violations(browser), 5)
    # Once for each policy that refuses it: the <meta> element's, and the header's when served.
    checks.check(f"{where}: an inline script is refused and counted",
                 (browser.run("return !!window.tolvarixInlineRan"),
                  sorted({v.split()[0] for v in seen or []})), (False, ["script-src-elem"]))
    if server:
        reports = settled(server.reported, 5) or []
        checks.check(f"{where}: the refusal is reported to the server",
                     sorted({path for path, _ in reports}), [REPORTS])
    browser.run("window.tolvarixViolations = []")
    browser.errors()  # the refusal's own log line


def main():
    engine, arguments = engine_argument(__doc__)
    if len(arguments) != 1:
        print(__doc__)
        return 2
    page_dir = os.path.abspath(arguments[0])
    facts = window_facts()

    print("== index.html")
    markup = Markup()
    with open(os.path.join(page_dir, "index.html"), encoding="utf-8") as file:
        markup.feed(file.read())
    checks.check("no script or style of its own", markup.inline, [])
    if not checks.check("one policy in a <meta> element", len(markup.policies), 1):
        return checks.finish()
    policy = markup.policies[0]
    print(f"      {policy}")
    checks.check("the policy is no weaker than the required one", weaker_than(policy, REQUIRED),
                 [])
    checks.check("the check sees a weaker policy", weaker_than(
        REQUIRED.replace("style-src 'self'", "style-src 'self' 'unsafe-inline'")
        .replace("; base-uri 'none'", ""), REQUIRED), ["base-uri missing", "style-src 'self' "
                                                       "'unsafe-inline'"])

    header = f"{policy}; frame-ancestors 'none'; report-uri {REPORTS}"
    server = HeaderServer(page_dir, {"Content-Security-Policy": header})
    browser = start_browser(engine)
    try:
        try:
            browser.init_script(COUNT_VIOLATIONS)
            browser.counts_from_start = True
        except Unsupported as reason:
            browser.counts_from_start = False
            checks.skip("violations counted from before the page's first script",
                        f"{reason}; counted from the page's load, and reported from its first "
                        "byte when served")
        print("== served, with the policy also as a header")
        page = Page(browser, facts, server.url)
        count_from_load(browser)
        check_quiet(browser, "served: started", server)
        converts(page, facts, "served")
        shows_box(page, facts, "served")
        check_quiet(browser, "served: converted and showed its box", server)
        if not browser.run("return 'serviceWorker' in navigator && isSecureContext"):
            checks.skip("served: installed and offline",
                        f"{engine} has no service workers on {server.url}")
        else:
            checks.require("served: its worker takes control", settled(lambda: browser.run(
                "return !!navigator.serviceWorker.controller"), 15))
            if engine == "chromium":
                errors = browser.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
                checks.check("served: installable", [e["errorId"] for e in
                                                     errors.get("installabilityErrors", [])], [])
            else:
                checks.skip("served: installable", f"{engine}'s driver cannot tell")
            page.open()
            count_from_load(browser)
            check_quiet(browser, "served again, through its worker", server)
            policy_in_force(browser, "served", server)
            server.stop()
            page.open()
            count_from_load(browser)
            converts(page, facts, "offline")
            check_quiet(browser, "offline")

        print("== from a file")
        page.url = "file://" + os.path.join(page_dir, "index.html")
        page.open()
        count_from_load(browser)
        converts(page, facts, "from a file")
        shows_box(page, facts, "from a file")
        check_quiet(browser, "from a file")
        policy_in_force(browser, "from a file")
    finally:
        stop_browser(browser)
        server.stop()
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())

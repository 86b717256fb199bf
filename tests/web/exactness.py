#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The same bits in the page as in the Linux program: feeds cases of the core's vectors through the
page's field and buttons, typed and clicked, and the same actions through the Linux build's
tolvarix-cli, and requires the same text after every click and every Enter, or the same error
message. The cases come from the generator of tests/core/CoreVectors.cpp (its number and operation
texts, the units of its conversions), written again here with the same splitmix64 sequence.

Usage: exactness.py [--engine chromium|webkit|firefox] PAGE_DIR TOLVARIX_CLI [CASES]
"""
import subprocess
import sys
import time

from session import Checks, Page, Server, engine_argument, start_browser, stop_browser, window_facts

MASK = (1 << 64) - 1
UNIT_WORDS = {0: "mm", 1: "inch", 2: "um", 3: "mil"}  # LengthUnit's codes as tolvarix-cli's words
BUTTON_OF = {2: 0, 0: 1, 1: 2, 3: 3}  # LengthUnit's code -> the button's place on the bar


class Random:
    """splitmix64, as CoreVectors.cpp has it."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def between(self, low, high):
        return low + self.below(high - low + 1)

    def one_in(self, n):
        return self.below(n) == 0

    def pick(self, choices):
        return choices[self.below(len(choices))]


def digits(random, count):
    return "".join(chr(ord("0") + random.below(10)) for _ in range(count))


def decimal(random, count):
    point = random.between(-1, count)
    text = ""
    for i in range(count):
        if i == point:
            text += "."
        text += chr((ord("1") if i == 0 else ord("0")) + random.below(9 if i == 0 else 10))
    return text + ("." if point == count else "")


def exponent(random, value):
    text = "E" if random.one_in(4) else "e"
    if value >= 0 and random.one_in(3):
        text += "+"
    return text + str(value)


def number_text(random):
    text = ""
    kind = random.below(9)
    if kind not in (6, 8):
        if random.one_in(8):
            text += " " * random.between(1, 3)
        sign = random.below(4)
        text += "-" if sign == 0 else "+" if sign == 1 else ""
        if random.one_in(6):
            text += "0" * random.between(1, 4)
    if kind in (0, 1):
        text += decimal(random, random.between(1, 25))
    elif kind == 2:
        text += decimal(random, random.between(1, 21))
        scale = random.below(4)
        if scale == 0:
            value = random.between(-330, 330)
        elif scale == 1:
            value = random.between(-5000, 5000)
        elif scale == 2:
            value = random.between(4920, 4940)
            value *= -1 if random.one_in(3) else 1
        else:
            value = random.between(-40, 40)
        text += exponent(random, value)
        if random.one_in(20):
            text += digits(random, 20)
    elif kind == 3:
        text += decimal(random, random.between(20, 400))
        if random.one_in(2):
            text += exponent(random, -random.between(0, 400))
    elif kind == 4:
        leads = ["1.797693134862315", "1.7976931348623", "9.", "8.98846567431158", "3.40282",
                 "3.4028234663852886", "2.", "1.7014118346046923", "1.18973149535723",
                 "1.18973149535723176", "0.11", "11.897314953572317"]
        exponents = [308, 308, 307, 307, 38, 38, 38, 38, 4932, 4932, 4933, 4931]
        which = random.below(12)
        text += leads[which] + digits(random, random.between(0, 22))
        text += exponent(random, exponents[which])
    elif kind == 5:
        text += decimal(random, random.between(1, 20))
        text += exponent(random, random.between(-345, -300) if random.one_in(2)
                         else random.between(-60, -36))
    elif kind == 6:
        text += random.pick(["+INF", "-INF", "+NAN", "-NAN", "INF", "NAN", "inf", "+inf", "+IN",
                             "-NA", "-", "+", ".", "", "Infinity"])
    elif kind == 7:
        text += decimal(random, random.between(1, 19))
        text += exponent(random, random.between(299, 309))
    else:
        for _ in range(random.below(12)):
            text += "\0" if random.one_in(40) else random.pick(" \t0123456789.eE+-INFA")
    return text


def operation_text(random):
    if random.one_in(10):
        return number_text(random)
    text = ""
    for operand in range(2):
        if operand == 1:
            text += random.pick(" x.e,=") if random.one_in(10) else random.pick("+-*/")
            if random.one_in(30):
                break
        kind = random.below(4)
        if kind == 0:
            text += decimal(random, random.between(1, 12))
        elif kind == 1:
            if random.one_in(2):
                text += "-"
            text += decimal(random, random.between(1, 9))
            text += exponent(random, random.between(-50, 40))
        elif kind == 2:
            text += random.pick(["0", "-0", "+INF", "-INF", "+NAN", "-NAN", "1e39", "3.4e38"])
        else:
            text += number_text(random)
    if random.one_in(10):
        text += " rest"
    return text


def typeable(text):
    """A text a person can type into the field, which tolvarix-cli takes as a text."""
    return "\0" not in text and "\t" not in text and \
        text not in ("um", "µm", "mm", "inch", "mil", "=")


def cases(count):
    """The actions of `count` cases: half conversions (the field set to 0 and clicked into the
    case's unit first, then the case's text typed and its button clicked), half operations (the
    text typed, then Enter). Each action is tolvarix-cli's word: a text, a unit or =."""
    actions, skipped = [], 0
    convert, evaluate = Random(4), Random(5)
    for i in range(count):
        if i % 2 == 0:
            start = convert.below(4)
            target = convert.below(4)
            text = number_text(convert)
            case = ["0", UNIT_WORDS[start], text, UNIT_WORDS[target]]
        else:
            text = operation_text(evaluate)
            case = [text, "="]
        if typeable(text):
            actions.extend(case)
        else:
            skipped += 1
    return actions, skipped


def through_cli(cli, actions):
    """tolvarix-cli's line after each click and each Enter."""
    run = subprocess.run([cli], input="".join(a + "\n" for a in actions).encode(),
                         capture_output=True, check=True)
    return run.stdout.decode("utf-8").split("\n")[:-1]


def through_page(page, actions):
    """The page's answer to each click and each Enter: the field's text, or "error: " and the
    box's message, the box then closed with Esc."""
    answers = []
    for number, action in enumerate(actions):
        try:
            answer = one_action(page, action)
        except Exception as error:
            raise RuntimeError(f"action {number + 1} of {len(actions)}, {action!r}, after "
                               f"{actions[max(0, number - 3):number]!r}: {error}") from error
        if answer is not None:
            answers.append(answer)
    return answers


def one_action(page, action):
    """The page's answer to a click or Enter (None to typing)."""
    if action in ("um", "mm", "inch", "mil"):
        code = next(c for c, w in UNIT_WORDS.items() if w == action)
        page.click(BUTTON_OF[code])
    elif action == "=":
        page.press("Enter")
    else:
        page.type(action)
        return None
    boxes = page.boxes()
    if boxes:
        answer = "error: " + page.box_message(boxes[0])
        page.press("Escape")
        return answer
    return page.text()


def main():
    engine, arguments = engine_argument(__doc__)
    if len(arguments) not in (2, 3):
        print(__doc__)
        return 2
    count = int(arguments[2]) if len(arguments) == 3 else 300
    checks = Checks()
    actions, skipped = cases(count)
    expected = through_cli(arguments[1], actions)
    facts = window_facts()
    server = Server(arguments[0])
    browser = start_browser(engine)
    try:
        page = Page(browser, facts, server.url)
        started = time.monotonic()
        answers = through_page(page, actions)
        seconds = time.monotonic() - started
    finally:
        stop_browser(browser)
        server.stop()
    steps = [a for a in actions if a in ("um", "mm", "inch", "mil", "=")]
    checks.check("one answer for every click and Enter", (len(answers), len(expected)),
                 (len(steps), len(steps)))
    typed = iter([a for a in actions])
    last_text = ""
    differ = 0
    for step, page_answer, cli_answer in zip(steps, answers, expected):
        for action in typed:
            if action == step:
                break
            if action not in ("um", "mm", "inch", "mil", "="):
                last_text = action
        if page_answer != cli_answer:
            differ += 1
            checks.check(f"{last_text!r} then {step}", page_answer, cli_answer)
    print(f"{engine}: {len(answers)} clicks and Enters of {count - skipped} cases through the page "
          f"in "
          f"{seconds:.1f} s, {differ} differing from tolvarix-cli")
    if skipped:
        checks.skip(f"{skipped} cases", "a zero byte or a tab cannot be typed into a field, or the "
                    "text is one of tolvarix-cli's action words")
    checks.check("the page's answers are tolvarix-cli's", differ, 0)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The tool that writes the program's form into the page (ui/web/form-markup.js), under node: on
the built program it writes the form index.html holds, the same bytes each time; on a program it
cannot run, or one that makes the page's elements in a way its stand-in does not know, it fails
with the reason, so that no page is built with a form that is not the program's. Prints ok/FAIL
lines; ends non-zero on a failure.

Usage: markup.py NODE FORM_MARKUP_JS PROGRAM_JS PAGE_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from session import Checks

checks = Checks()


def run(node, tool, program, wasm):
    return subprocess.run([node, tool, program, wasm], capture_output=True, text=True)


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    node, tool, program, page_dir = sys.argv[1:]
    wasm = os.path.splitext(program)[0] + ".wasm"
    first, second = run(node, tool, program, wasm), run(node, tool, program, wasm)
    if not checks.check("the built program: its form written", (first.returncode, first.stderr),
                        (0, "")):
        return checks.finish()
    checks.check("the same bytes each time", second.stdout, first.stdout)
    form = json.loads(first.stdout)
    with open(os.path.join(page_dir, "index.html"), encoding="utf-8") as file:
        page = file.read()
    checks.require("index.html holds that form inside <main>",
                   f"{form['html']}</main>" in page)
    checks.require("the page's title is the form's caption",
                   f"<title>{form['title']}</title>" in page)
    with open(os.path.join(page_dir, "tolvarix.css"), encoding="utf-8") as file:
        checks.require("the style sheet ends with the form's style", file.read().endswith(
            form["css"]))

    work = tempfile.mkdtemp(prefix="tolvarix-markup-")
    try:
        with open(program, encoding="utf-8") as file:
            script = file.read()
        with open(wasm, "rb") as file:
            module = file.read()
        cut = os.path.join(work, "cut.wasm")
        with open(cut, "wb") as file:
            file.write(module[:len(module) // 2])
        failed = run(node, tool, program, cut)
        checks.check("half a module: fails, saying why",
                     (failed.returncode, "cannot be written" in failed.stderr and
                      "CompileError" in failed.stderr, failed.stdout), (1, True, ""))
        # A property of an element the stand-in does not know, as a change of the backend would
        # set it: the markup would miss it.
        marker = "element.spellcheck=false"
        if checks.require("the program sets the field's spellcheck", marker in script):
            changed = os.path.join(work, "changed.js")
            with open(changed, "w", encoding="utf-8") as file:
                file.write(script.replace(marker, 'element.inputMode="decimal"'))
            shutil.copy(wasm, os.path.join(work, "changed.wasm"))
            failed = run(node, tool, changed, os.path.join(work, "changed.wasm"))
            checks.check("an element's property the stand-in does not know: fails, naming it",
                         (failed.returncode, "inputMode" in failed.stderr, failed.stdout),
                         (1, True, ""))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks a built Tolvarix.exe by its headers, as Windows and Explorer read them: the machine and
format, the program kind, the version record, the application icon MAINICON, the form description
TWINFORM (byte for byte the one in the sources), and the manifest. Needs neither Windows nor Wine,
so the 32-bit exe, which cannot run here, is checked this way.

Usage: check-exe.py EXE {i386|amd64} FORM-DESCRIPTION FILE-VERSION PRODUCT-VERSION
(the versions as the build states them, such as 1.1.1.16 and 1.0.0.0)
Prints one line per check and "N passed, M failed"; ends non-zero on any failure.
"""
import re
import struct
import sys

import pefile

exe, machine, form_path, file_version, product_version = sys.argv[1:6]
failures = 0
checks = 0


def check(ok, what, detail=""):
    global failures, checks
    checks += 1
    if not ok:
        failures += 1
    print(("ok - " if ok else "FAILED - ") + what + ("" if ok or not detail else f": {detail}"))


pe = pefile.PE(exe)

# Format and machine: PE32 for i386, PE32+ for x86-64; a Windows (GUI) program.
expected_magic, expected_machine = {"i386": (0x10B, 0x14C), "amd64": (0x20B, 0x8664)}[machine]
check(pe.OPTIONAL_HEADER.Magic == expected_magic, f"{'PE32' if expected_magic == 0x10B else 'PE32+'} format",
      hex(pe.OPTIONAL_HEADER.Magic))
check(pe.FILE_HEADER.Machine == expected_machine, f"machine {machine}", hex(pe.FILE_HEADER.Machine))
check(pe.OPTIONAL_HEADER.Subsystem == 2, "a Windows program (GUI subsystem), no console",
      str(pe.OPTIONAL_HEADER.Subsystem))

# The version record: fixed part and texts. The company name holds the maker's name; the other
# text entries are empty.
fixed = pe.VS_FIXEDFILEINFO[0] if hasattr(pe, "VS_FIXEDFILEINFO") else None


def version(ms, ls):
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"


check(fixed is not None and version(fixed.FileVersionMS, fixed.FileVersionLS) == file_version,
      f"fixed file version {file_version}")
check(fixed is not None and version(fixed.ProductVersionMS, fixed.ProductVersionLS) == product_version,
      f"fixed product version {product_version}")
texts = {}
for info in getattr(pe, "FileInfo", [[]])[0]:
    for table in getattr(info, "StringTable", []):
        for key, value in table.entries.items():
            texts[key.decode()] = value.decode()
expected_texts = {"FileDescription": "Tolvarix", "FileVersion": file_version, "ProductVersion": product_version,
                  "InternalName": "", "LegalCopyright": "", "LegalTrademarks": "", "OriginalFilename": "",
                  "ProductName": "", "Comments": ""}
for key, value in expected_texts.items():
    check(texts.get(key) == value, f"version text {key} = '{value}'", repr(texts.get(key)))
check(bool(texts.get("CompanyName")), "version text CompanyName holds the maker's name",
      repr(texts.get("CompanyName")))


def resource(type_id, name):
    """The bytes of the resource `name` (a string or an id) of type `type_id`, first language."""
    for entry_type in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry_type.id != type_id:
            continue
        for entry in entry_type.directory.entries:
            entry_name = str(entry.name) if entry.name is not None else entry.id
            if entry_name == name:
                data = entry.directory.entries[0].data.struct
                return pe.get_data(data.OffsetToData, data.Size)
    return None


RT_ICON, RT_RCDATA, RT_GROUP_ICON, RT_MANIFEST = 3, 10, 14, 24

# MAINICON: one picture, 32 x 32 in 16 colours.
group = resource(RT_GROUP_ICON, "MAINICON")
check(group is not None, "the icon MAINICON")
if group is not None:
    _, kind, count = struct.unpack_from("<HHH", group)
    width, height, colours, _, planes, bits, size, icon_id = struct.unpack_from("<BBBBHHIH", group, 6)
    check(kind == 1 and count == 1, "MAINICON holds one picture", f"type {kind}, {count} pictures")
    check((width, height, colours) == (32, 32, 16), "MAINICON is 32 x 32 in 16 colours",
          f"{width} x {height}, {colours} colours")
    check(resource(RT_ICON, icon_id) is not None, "MAINICON's picture is there")

# TWINFORM: the form description, exactly as the build writes it.
form = resource(RT_RCDATA, "TWINFORM")
with open(form_path, "rb") as source:
    check(form is not None and form == source.read(), "RCDATA TWINFORM is the form description")

# The manifest: common controls 6, and the DPI behaviour stated.
manifest = resource(RT_MANIFEST, 1)
check(manifest is not None, "a manifest")
manifest = (manifest or b"").decode("utf-8", "replace")
check('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' in manifest,
      "the manifest asks for the common controls of version 6")
check("<dpiAware" in manifest, "the manifest states the DPI behaviour")
# Aware of each screen's resolution (version 2, else 1), and of the one screen's on older systems.
check(re.search(r"<dpiAwareness[^>]*>\s*PerMonitorV2, PerMonitor\s*</dpiAwareness>", manifest) is not None,
      "the manifest declares per-monitor awareness v2, then v1")
check(re.search(r"<dpiAware [^>]*>\s*true/pm\s*</dpiAware>", manifest) is not None,
      "the manifest declares per-monitor awareness to older systems")

print(f"{checks - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)

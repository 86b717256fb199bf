#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""make-zip.py ZIP FOLDER DATE FILE...: packs FILEs into ZIP under one folder FOLDER.

The same files give the same bytes whatever the machine's clock, time zone, locale, umask, user
or the order of a folder on disk: the entries in byte order of their names, each dated DATE
(yyyy-mm-dd, the release's, at midnight as the zip's local time has no zone), mode 0755 for a
file anyone may run and 0644 for any other, no extra fields (no Unix times, no user or group
ids), deflated at level 9.
"""

import os
import stat
import sys
import zipfile


def entry(name, date, mode):
    info = zipfile.ZipInfo(name, date_time=date)
    info.create_system = 3
    info.external_attr = mode << 16
    if stat.S_ISDIR(mode):
        info.external_attr |= 0x10
    else:
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main(argv):
    if len(argv) < 5:
        sys.exit("usage: make-zip.py ZIP FOLDER DATE FILE...")
    zip_path, folder, day = argv[1], argv[2], argv[3]
    date = tuple(int(part) for part in day.split("-")) + (0, 0, 0)
    files = {}
    for path in argv[4:]:
        name = os.path.basename(path)
        if name in files:
            sys.exit(f"make-zip.py: two files named {name}")
        files[name] = path
    partial = zip_path + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        archive.writestr(entry(folder + "/", date, stat.S_IFDIR | 0o755), b"")
        for name in sorted(files, key=lambda text: text.encode()):
            runnable = os.stat(files[name]).st_mode & 0o111
            mode = stat.S_IFREG | (0o755 if runnable else 0o644)
            with open(files[name], "rb") as source:
                archive.writestr(entry(f"{folder}/{name}", date, mode), source.read(),
                                 compresslevel=9)
    os.replace(partial, zip_path)


if __name__ == "__main__":
    main(sys.argv)

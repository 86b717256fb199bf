#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The texts that name the version or the release date take them from CMakeLists.txt (templates
# with @PROJECT_VERSION@ and @TOLVARIX_RELEASE_DATE@, README.md with <version>): none may write
# either out, where the next release would leave it behind.
#
# Usage: check-no-literal-version.sh VERSION DATE FILE...
set -uo pipefail
version=$1
date=$2
shift 2
found=0
for file in "$@"; do
  if grep -nF -e "$version" -e "$date" "$file"; then
    echo "FAIL  $file writes out the version $version or the date $date"
    found=1
  fi
done
[ "$found" -eq 0 ] && echo "ok    $# texts take the version and the date from CMakeLists.txt"
exit "$found"

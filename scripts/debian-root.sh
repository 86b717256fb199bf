# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The throwaway Debian 12 root the packages are built, linted and installed in, never the host.
# Sourced by scripts/release and scripts/package-test, from the top of the source tree.
#
# mmdebstrap makes it once from the archive apt uses on this machine (read from apt's own index
# targets, so no host name is written here): build-essential, the cross compiler for arm64, the
# package's build dependencies for amd64 and for arm64 (multiarch inside the root: the host's dpkg
# keeps its architectures), man-db for the install check, faketime and an unprivileged user
# `builder`. The root is kept as a tarball in ~/.cache/tolvarix/debian-root/, named by a digest
# of the sources, the packages and the code that makes it, so a change of any of them makes a new
# one. Each use unpacks it afresh (mmdebstrap again: as root directly, as a user in a user
# namespace) and throws it away when the hooks are done.

root_cache=${XDG_CACHE_HOME:-$HOME/.cache}/tolvarix/debian-root
root_suite=bookworm
# faketime: scripts/reproduce's later build runs under it, and its preloaded library follows the
# build into the root.
root_packages=(build-essential crossbuild-essential-arm64 debhelper man-db faketime)

# One line per suite of Debian 12 apt reads from, in sources.list form: Debian's own suites whose
# code name is bookworm, -updates or -security, whatever name (stable, oldstable) apt has them by.
root_sources() {
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(CODENAME) $(ORIGIN)' \
      'Created-By: Packages' \
    | awk -v suite="$root_suite" '$5 == "Debian" &&
        ($4 == suite || $4 == suite "-updates" || $4 == suite "-security") { print $1, $2, $3 }' \
    | sort -u \
    | awk '{ key = $1 " " $2; components[key] = components[key] " " $3 }
           END { for (key in components) print "deb " key components[key] }' \
    | sort
}

# The build dependencies as debian/control lists them: a new one needs a new root.
root_build_depends() {
  sed -n '/^Build-Depends:/,/^[^ ]/p' debian/control
}

root_make() {
  local tarball=$1 sources=$2 log=$1.log
  mkdir -p "$(dirname "$tarball")"
  mmdebstrap --quiet --variant=buildd --architectures=amd64,arm64 \
    --include="$(IFS=,; echo "${root_packages[*]}")" \
    --customize-hook='mkdir -p "$1/tmp/tolvarix/debian"' \
    --customize-hook='copy-in debian/control /tmp/tolvarix/debian' \
    --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get -y -q build-dep /tmp/tolvarix' \
    --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get -y -q --host-architecture arm64 -P cross,nocheck build-dep /tmp/tolvarix' \
    --customize-hook='rm -rf "$1/tmp/tolvarix"' \
    --customize-hook='chroot "$1" useradd --create-home --shell /bin/bash builder' \
    "$root_suite" - "$sources" 2>"$log" \
    | mmtarfilter --path-exclude='/dev/*' >"$tarball.part"
  local status=("${PIPESTATUS[@]}")
  if [ "${status[0]}" -ne 0 ] || [ "${status[1]}" -ne 0 ]; then
    tail -n 30 "$log" >&2
    echo "$me: mmdebstrap could not make the root (log: $log)" >&2
    return 1
  fi
  mv "$tarball.part" "$tarball"
}

# Sets root_tarball to the cached root, making it first when there is none for this key.
root_prepare() {
  local sources key started
  for tool in mmdebstrap mmtarfilter; do
    command -v "$tool" >/dev/null \
      || { echo "$me: $tool is missing: apt-get install mmdebstrap" >&2; return 1; }
  done
  sources=$(mktemp)
  root_sources >"$sources"
  if ! [ -s "$sources" ]; then
    echo "$me: apt reads no $root_suite suite of Debian here (apt-get indextargets)" >&2
    rm -f "$sources"
    return 1
  fi
  key=$( { cat "$sources"; echo "${root_packages[*]}"; root_build_depends; declare -f root_make; } \
         | sha256sum | cut -c1-16)
  root_tarball=$root_cache/$root_suite-amd64-arm64-$key.tar
  if ! [ -f "$root_tarball" ]; then
    echo "$me: making the Debian root $root_tarball (once; a few minutes)"
    started=$SECONDS
    root_make "$root_tarball" "$sources" || { rm -f "$sources" "$root_tarball.part"; return 1; }
    echo "$me: root made in $((SECONDS - started)) s, $(du -m "$root_tarball" | cut -f1) MB;" \
         "older roots removed"
    find "$root_cache" -maxdepth 1 \( -name '*.tar' -o -name '*.tar.log' \) \
      ! -name "$(basename "$root_tarball")*" -delete
  fi
  rm -f "$sources"
}

# root_run HOOK...: unpacks the cached root, runs mmdebstrap's customize hooks in it (a hook's $1
# is the root) and throws the root away.
root_run() {
  local hooks=()
  for hook in "$@"; do hooks+=(--customize-hook="$hook"); done
  mmdebstrap --quiet --variant=custom --skip=update,cleanup/apt,cleanup/tmp \
    --setup-hook="tar-in $root_tarball /" "${hooks[@]}" "$root_suite" /dev/null ""
}

# root_source_tar TARBALL FOLDER: the sources as git sees them (uncommitted changes included,
# without builds or other ignored files) in TARBALL under FOLDER, packed the same way whoever
# cloned them where, when and under which umask: names sorted, owned by root, the release's time
# (SOURCE_DATE_EPOCH), modes 0644 and 0755.
root_source_tar() {
  local tarball=$1 folder=$2
  git ls-files -z --cached --others --exclude-standard \
    | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done \
    | LC_ALL=C sort -z \
    | tar --create --file="$tarball" --owner=0 --group=0 --numeric-owner \
        --mode='u+rw,go+r,go-w,a+X' --mtime="@$SOURCE_DATE_EPOCH" --transform="s|^|$folder/|" \
        --no-recursion --null --files-from=-
}

# The version and the release date as CMakeLists.txt holds them, and the release's one time:
# midnight UTC of that date, which SOURCE_DATE_EPOCH gives every tool that dates its output.
release_facts() {
  version=$(sed -n 's/^project(Tolvarix VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
  release_date=$(sed -n 's/^set(TOLVARIX_RELEASE_DATE \([0-9-]*\))$/\1/p' CMakeLists.txt)
  if [ -z "$version" ] || [ -z "$release_date" ]; then
    echo "$me: no version or release date in CMakeLists.txt" >&2
    return 1
  fi
  SOURCE_DATE_EPOCH=$(date -u -d "$release_date 00:00:00" +%s)
  export SOURCE_DATE_EPOCH
}

# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154
# Wine prefixes for scripts/wine-run and scripts/wine32-run, which source this file: the settings
# every run has, a template prefix per user made once and kept, and a copy of it for each run.
#
# The sourcing script sets, before calling anything here:
#   me          its name, for messages (scripts/wine-run);
#   wine        the command that runs a program under its Wine;
#   wineserver  the wineserver that serves it;
#   base        the folder that holds the template prefixes and their lock;
# and defines wine_installed (whether its Wine is ready to use, at the version that made the
# templates in $base) and wine_install (makes it so, removing the templates of another version),
# which run with the lock held, alone.
#
# A run's settings:
#   - WINEDEBUG=-all: no debug channels on standard error;
#   - mscoree and mshtml disabled (no Mono or Gecko installer prompts), winemenubuilder disabled
#     (no menu entries or file associations written to the desktop);
#   - no crash debugger: winedbg is disabled and AeDebug's Auto is 1, so Wine asks nothing and a
#     crashing program just ends, with a non-zero exit code (the exception code's low byte);
#   - the X11 driver's Managed and Decorated are N: windows are mapped without a window manager's
#     frame and never wait for one.
# The registry settings are made once, in the template; settings asked for by a run's environment
# are made in its copy alone (wine_apply_run_settings). wine_run runs the program in such a copy.

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"

# The folders of Wine's builtin DLLs and assemblies in a prefix: Wine reads them and never writes
# them (it loads the DLLs from its own installation), so a run's copy links their files to the
# template's rather than copying them (about 670 MB for 64-bit Wine, 570 MB for 32-bit).
wine_linked_folders=(drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs)

# The template's registry settings.
wine_setup_reg() {
  cat <<'EOF'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Auto"="1"
"Debugger"=-

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"
EOF
}

# Creates a prefix in the folder $1 and sets it up for unattended runs. Wine's own messages are
# kept in a log and shown only if that fails.
wine_make_prefix() {
  local prefix=$1 log=$1.log attempt
  mkdir -p "$prefix"
  # Creating a prefix has been seen to fail at random on a loaded machine ("could not load
  # kernel32.dll, status c0000135"), with the next attempt fine: a failed attempt is reported and
  # made again from an empty prefix, up to three times in all.
  for attempt in 1 2 3; do
    if WINEPREFIX=$prefix "$wine" wineboot --init >"$log" 2>&1; then
      break
    fi
    echo "$me: creating the Wine prefix failed (attempt $attempt of 3):" >&2
    cat "$log" >&2
    WINEPREFIX=$prefix "$wineserver" -k >/dev/null 2>&1 || true
    WINEPREFIX=$prefix "$wineserver" -w >/dev/null 2>&1 || true
    [ "$attempt" -lt 3 ] || return 1
    rm -rf "$prefix"
    mkdir "$prefix"
  done
  wine_setup_reg >"$prefix.reg"
  if ! WINEPREFIX=$prefix "$wine" regedit /S "$prefix.reg" >"$log" 2>&1; then
    echo "$me: setting up the Wine prefix failed:" >&2
    cat "$log" >&2
    return 1
  fi
  # The registry is on disk once the prefix's wineserver has ended.
  WINEPREFIX=$prefix "$wineserver" -w
  rm -f "$prefix.reg" "$log" "$prefix/wineserver"
}

# The user's template prefix. Wine uses a prefix only if it belongs to the user running it.
wine_template() {
  echo "$base/prefix-$(id -u)"
}

# Whether the template exists (wine_install removes the templates of another version of Wine).
wine_template_current() {
  [ -d "$(wine_template)" ]
}

# Makes the template again, in a temporary folder of its own for its wineserver's socket folder.
wine_make_template() {
  local template started=$SECONDS tmp
  template=$(wine_template)
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/tolvarix-wine.XXXXXX")
  rm -rf "$template" "$template.new"
  if ! TMPDIR=$tmp wine_make_prefix "$template.new"; then
    rm -rf "$tmp" "$template.new" "$template.new.log" "$template.new.reg"
    return 1
  fi
  rm -rf "$tmp"
  mv "$template.new" "$template"
  echo "$me: Wine prefix made in $((SECONDS - started)) s" >&2
}

# Makes ready what is missing (Wine, then the template; ends the script with 125 if the template
# cannot be made) and leaves file descriptor 9 holding a shared lock on $base/lock: copies of the
# template are made under a shared lock and the template under an exclusive one, so runs started
# together wait for the first to make it, and it is never made again while being copied.
wine_prepare() {
  mkdir -p "$base"
  exec 9>"$base/lock"
  flock -s 9
  if wine_installed && wine_template_current; then
    return 0
  fi
  flock -x 9
  # Another run may have made it all while this one waited.
  if ! wine_installed; then
    wine_install
  fi
  if ! wine_template_current; then
    wine_make_template || exit 125
  fi
  flock -s 9
}

# Copies the template into the empty folder $1, then lets go of the lock. The folders of
# wine_linked_folders have their files linked when the copy is on the template's file system, and
# copied otherwise; everything else (the registry, win.ini, the user's folders) is copied, so that
# a run never changes the template.
wine_copy_template() {
  local prefix=$1 template folder excludes=()
  template=$(wine_template)
  for folder in "${wine_linked_folders[@]}"; do
    excludes+=("--exclude=./$folder")
  done
  (cd "$template" && tar -c "${excludes[@]}" .) | tar -x -C "$prefix"
  local link=(--link)
  [ "$(stat -c %d "$template")" = "$(stat -c %d "$prefix")" ] || link=()
  for folder in "${wine_linked_folders[@]}"; do
    if [ -d "$template/$folder" ]; then
      cp -a "${link[@]}" "$template/$folder" "$prefix/$(dirname "$folder")/"
    fi
  done
  exec 9>&-
}

# The registry settings a run's environment asks for, printed as sections of Wine's user.reg
# (nothing when none is asked for):
#   TOLVARIX_LOGPIXELS  the screen's resolution in pixels per inch (96, 120, 144 or 192 for a
#                       scaling of 100, 125, 150 or 200 %); Wine's default of 96 when unset.
wine_run_settings() {
  if [ -n "${TOLVARIX_LOGPIXELS:-}" ]; then
    if ! [[ "$TOLVARIX_LOGPIXELS" =~ ^[1-9][0-9]{1,3}$ ]]; then
      echo "$me: TOLVARIX_LOGPIXELS must be a number of pixels per inch" >&2
      return 2
    fi
    printf '\n[Control Panel\\\\Desktop] 0\n"LogPixels"=dword:%08x\n' "$TOLVARIX_LOGPIXELS"
  fi
}

# Makes the settings of the run's environment in the prefix $1 (a run's copy, never the template):
# written into its user.reg, which its wineserver reads when it starts. A key's section given again
# adds its values to the key, or replaces them. Costs no Wine process (seconds under qemu-i386).
wine_apply_run_settings() {
  local prefix=$1 settings
  settings=$(wine_run_settings) || return
  [ -z "$settings" ] || printf '%s\n' "$settings" >>"$prefix/user.reg"
}

# Runs the program and arguments "$@" under $wine in a fresh copy of the template, in a temporary
# folder with its own wineserver, both gone afterwards, and ends the script with the program's exit
# code. Called after wine_prepare, which holds the lock that the copy lets go of.
wine_run() {
  wine_work=$(mktemp -d "${TMPDIR:-/tmp}/tolvarix-${me##*/}.XXXXXX")
  mkdir "$wine_work/prefix" "$wine_work/tmp"
  export WINEPREFIX=$wine_work/prefix
  # wineserver puts its socket folder under TMPDIR: inside the work folder, it goes with it.
  export TMPDIR=$wine_work/tmp
  trap wine_cleanup EXIT
  wine_copy_template "$WINEPREFIX"
  wine_apply_run_settings "$WINEPREFIX" || exit
  local status=0
  "$wine" "$@" || status=$?
  exit "$status"
}

# shellcheck disable=SC2317  # run by the trap
wine_cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  rm -rf "$wine_work"
}

#!/usr/bin/env bash
# Installs the build into fresh prefixes and checks the installed desktop entry: Exec names the
# installed program, Icon the installed icon, and desktop-file-validate accepts the entry.
# usage: desktop_install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() { echo "desktop entry ($1): $2" >&2; failed=1; }

# value KEY FILE: the value of KEY in the entry's main group.
value() { sed -n "s/^$1=//p" "$2" | head -n 1; }

# check NAME PREFIX EXPECTED_EXEC
check() {
  local name=$1 prefix=$2 expected=$3
  cmake --install "$build" --prefix "$prefix" >/dev/null || { fail "$name" "cmake --install failed"; return; }
  local entry="$prefix/share/applications/scoutline.desktop"
  [ -f "$entry" ] || { fail "$name" "no entry at $entry"; return; }
  local exec icon
  exec=$(value Exec "$entry")
  icon=$(value Icon "$entry")
  [ "$exec" = "$expected" ] || fail "$name" "Exec is '$exec', expected '$expected'"
  [ -x "$prefix/bin/scoutline" ] || fail "$name" "no program at $prefix/bin/scoutline"
  [ -f "$prefix/share/icons/hicolor/256x256/apps/$icon.png" ] || fail "$name" "Icon '$icon' names no installed icon"
  desktop-file-validate "$entry" >&2 || fail "$name" "desktop-file-validate refuses the entry"
}

check "plain prefix" "$work/plain" "$work/plain/bin/scoutline"
check "prefix with a space" "$work/with space" "\"$work/with space/bin/scoutline\""
exit "$failed"

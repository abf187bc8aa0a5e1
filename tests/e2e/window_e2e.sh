#!/usr/bin/env bash
# End-to-end run of the built program inside the private network namespace: an X server of its own,
# simulated cameras, a click on Search, the window opened in English on a Chinese system, screenshots
# in both languages, then the close button.
# usage: window_e2e.sh SCOUTLINE CAMSIM OUTDIR
set -euo pipefail
scoutline=$1 camsim=$2 out=$3
cameras=3
# Every wait ends at the event it waits for; a busy machine may take long, so only this is a failure.
limit=60
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "window_e2e: $*" >&2; [ -f "$work/program.log" ] && cat "$work/program.log" >&2; exit 1; }

# wait_for WHAT COMMAND...: polls COMMAND until it succeeds; after $limit seconds fails with WHAT.
wait_for() {
  local what=$1
  shift
  local until=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || fail "$what"
    sleep 0.1
  done
}

# Inside the namespace only lo exists; refuse to run anywhere else.
[ "$(ip -o link show | awk -F": " "{print \$2}")" = "lo" ] || fail "not inside the private network namespace"

# An X server on a display number it finds free: the sockets' folder is shared with other namespaces,
# where other runs have X servers of their own. It writes the number when it accepts connections.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
display_up() { grep -qx '[0-9]\+' "$work/display"; }
wait_for "Xvfb did not start" display_up
export DISPLAY=":$(cat "$work/display")"

"$camsim" "$cameras" >"$work/cameras.txt" &
pids+=($!)
cameras_up() { [ "$(wc -l <"$work/cameras.txt")" -ge "$cameras" ]; }
wait_for "the simulated cameras did not start" cameras_up

# A Chinese system: Qt takes the language from LC_ALL and LANG itself, so the C library's locale
# need not be installed. The window must still open in English.
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="*.debug=false;default.debug=true"
# The window draws no OpenGL: without the GLX integration, Mesa's software driver is never loaded
# (it unloads itself with an allocation still held, which LeakSanitizer reports without a module).
export QT_XCB_GL_INTEGRATION=none
unset DBUS_SESSION_BUS_ADDRESS
LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 "$scoutline" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)
running() { kill -0 "$program" 2>/dev/null || fail "scoutline ended early"; }

window=""
window_shown() {
  running
  window=$(xdotool search --onlyvisible --name "^Scoutline$" 2>/dev/null | head -n 1) && [ -n "$window" ]
}
wait_for "no window appeared" window_shown
full_size() {
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  [ "$WIDTH" = 600 ] && [ "$HEIGHT" = 500 ]
}
wait_for "the window did not take its size 600x500" full_size

# Clicks at the centres of the form's buttons, in window coordinates.
click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; }
click 217 81  # Search: group box at 10,40, button at 170,30 sized 75x23

# The search writes the list it made to the debug output, then the window the list it shows: the
# same line twice. The text search's own lists before it grow with each reply, so none repeats.
shown_list() { grep '^(' "$work/program.log" | sort | uniq -d | sed -n 1p; }
listed() { running && [ -n "$(shown_list)" ]; }
wait_for "the window listed nothing" listed
list=$(shown_list)
for i in $(seq 2 $((cameras + 1))); do
  grep -qF "IP=127.0.0.$i\\n" <<<"$list" || fail "camera 127.0.0.$i was not listed"
done

# The pixels of the "Language" label (81x21 at 110,20), one of the texts the form's language sets;
# raw RGB, so that equal pictures are equal files.
label() { import -window root -crop 81x21+$((X + 110))+$((Y + 20)) rgb:"$work/$1.rgb"; }
painted() { label start && [ "$(od -An -v -tx1 -w3 "$work/start.rgb" | sort -u | wc -l)" -gt 1 ]; }
differs() { label now && ! cmp -s "$work/now.rgb" "$work/start.rgb"; }
same() { label now && cmp -s "$work/now.rgb" "$work/start.rgb"; }
shot() { import -window root -crop 600x500+"$X"+"$Y" "$out/window-$1.png"; }

wait_for "the window shows no text" painted
click 250 33  # the Chinese flag at 237,20, 26x26
wait_for "the Chinese flag changed no text: the window opened in Chinese" differs
shot zh
click 220 33  # the English flag at 207,20, 26x26
wait_for "the English flag changed the texts: the window did not open in English" same
shot en

click 561 35  # close button at 550,30, 22x11
ended() { ! kill -0 "$program" 2>/dev/null; }
wait_for "the close button did not end the program" ended
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "scoutline exited with $status"
echo "window_e2e: $cameras cameras listed, the window opened in English, screenshots in $out"

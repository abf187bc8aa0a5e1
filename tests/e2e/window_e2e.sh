#!/usr/bin/env bash
# End-to-end run of the built program inside the private network namespace: an X server of its own,
# simulated cameras, a click on Search, screenshots in both languages, then the close button.
# usage: window_e2e.sh SCOUTLINE CAMSIM OUTDIR
set -euo pipefail
scoutline=$1 camsim=$2 out=$3
cameras=3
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

# Inside the namespace only lo exists; refuse to run anywhere else.
[ "$(ip -o link show | awk -F": " "{print \$2}")" = "lo" ] || fail "not inside the private network namespace"

# A display number of our own; the namespace has no other X server.
display=:97
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start"

"$camsim" "$cameras" >"$work/cameras.txt" &
pids+=($!)
for _ in $(seq 50); do [ "$(wc -l <"$work/cameras.txt")" -ge "$cameras" ] && break; sleep 0.1; done

export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="*.debug=false;scoutline.ui.debug=true"
unset DBUS_SESSION_BUS_ADDRESS
"$scoutline" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)

window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name "^Scoutline$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
[ "$WIDTH" = 600 ] && [ "$HEIGHT" = 500 ] || fail "window is ${WIDTH}x${HEIGHT}, not 600x500"

# Clicks at the centres of the form's buttons, in window coordinates.
click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; }
click 217 81  # Search: group box at 10,40, button at 170,30 sized 75x23

# The window writes the list it shows to its debug channel.
for _ in $(seq 600); do
  grep -q '^scoutline.ui: (' "$work/program.log" && break
  sleep 0.1
done
for i in $(seq 2 $((cameras + 1))); do
  grep -q "IP=127.0.0.$i\\\\n" "$work/program.log" || fail "camera 127.0.0.$i was not listed"
done
sleep 0.5
import -window root -crop 600x500+"$X"+"$Y" "$out/window-en.png"

click 250 33  # the Chinese flag at 237,20, 26x26
sleep 0.5
import -window root -crop 600x500+"$X"+"$Y" "$out/window-zh.png"
click 220 33  # back to English

click 561 35  # close button at 550,30, 22x11
status=0
for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the close button did not end the program"
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "scoutline exited with $status"
echo "window_e2e: $cameras cameras listed, screenshots in $out"

#!/usr/bin/env bash
# Fullscreen in a real window on a virtual X display: --fullscreen and
# --window choose at the start, F11 and Alt+Enter toggle, and every choice is
# stored for the next start, which opens as the last one left it.
# Usage: window_fullscreen.sh FROSTLINE
set -euo pipefail
frostline=$1
source "$(dirname "$0")/xvfb.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

stored() { sed -n 's/^fullscreen=//p' "$work/data/settings.txt"; }
expect() {
  local what=$1 want=$2 got
  got=$(stored)
  [[ "$got" == "$want" ]] || { echo "FAIL: $what: stored fullscreen=$got, expected $want"; exit 1; }
  echo "$what: fullscreen=$got"
}

timeout 20 "$frostline" --data-dir "$work/data" --fullscreen --exit-after-first-frame >/dev/null 2>&1
expect "--fullscreen" 1
timeout 20 "$frostline" --data-dir "$work/data" --exit-after-first-frame >/dev/null 2>&1
expect "a start without a choice" 1

# The window opens as it was left; each toggle is stored at once.
"$frostline" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game=$!
win=$(timeout 20 xdotool search --sync --name '^Frostline$' | head -1)
sleep 1
xdotool key --window "$win" F11
sleep 0.5
expect "F11 from fullscreen" 0
xdotool key --window "$win" alt+Return
sleep 0.5
expect "Alt+Enter" 1
xdotool key --window "$win" F11
sleep 0.5
expect "F11 again" 0
kill "$game"
wait "$game" 2>/dev/null || true
game=

timeout 20 "$frostline" --data-dir "$work/data" --fullscreen --exit-after-first-frame >/dev/null 2>&1
timeout 20 "$frostline" --data-dir "$work/data" --window --exit-after-first-frame >/dev/null 2>&1
expect "--window" 0

"$frostline" --headless --fullscreen --seconds 1 >/dev/null 2>&1 && { echo "FAIL: --fullscreen was taken headless"; exit 1; }
echo "ok"

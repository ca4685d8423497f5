#!/usr/bin/env bash
# The game in a real window played with the keyboard alone, from the logo of
# a fresh data folder: Return starts, Space goes through the save notice, the
# opening and the first tutorial, Space, Return and the arrows turn the skier, P
# pauses and P resumes, Escape asks to quit and Escape again says no. The
# session is recorded and replayed headless, where the trace shows which
# button each key pressed.
# Usage: keys_smoke.sh FROSTLINE WM_CLOSE
set -euo pipefail
frostline=$1
wm_close=$2
source "$(dirname "$0")/xvfb.sh"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$frostline" --data-dir "$work/data" --ads ready \
  --record "$work/session.rec" --trace "$work/window.jsonl" >"$work/game.log" 2>&1 &
game=$!
win=$(timeout 20 xdotool search --sync --name '^Frostline$' | head -1)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
press() { xdotool key --window "$win" "$@"; }

# Presses KEY until the game's trace shows it reached TARGET: a loaded
# machine may take its time over a scene, and a key too early only turns a
# skier who isn't riding yet, or skips a picture of the opening.
until_pressed() {
  local key=$1 target=$2
  for _ in $(seq 20); do
    press "$key"
    sleep 0.5
    grep -q "\"target\":\"$target\"" "$work/window.jsonl" 2>/dev/null && return 0
  done
  echo "FAIL: $key never pressed $target"; cat "$work/game.log"; exit 1
}
sleep 1
until_pressed Return LogoButton
until_pressed space Warning
until_pressed space ButtonGo   # through the opening, then the first tutorial's OK
sleep 3.5        # the count
for k in space Up Down Left Right Return; do press "$k"; sleep 0.6; done
press p
sleep 0.8
press p          # the resume counts down, then the ride goes on
sleep 3.5
press Escape
sleep 0.8
press Escape
sleep 0.5

"$wm_close" "$win"
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
wait "$game" && status=0 || status=$?
game=
(( status == 0 )) || { echo "FAIL: the game exited with $status"; cat "$work/game.log"; exit 1; }
grep -q '"tap"' "$work/session.rec" && { echo "FAIL: a key was recorded as a pointer tap"; exit 1; }

"$frostline" --headless --replay "$work/session.rec" --trace "$work/replay.jsonl"
pressed=$(grep '"event":"input"' "$work/replay.jsonl" |
  sed -n 's/.*"kind":"\([a-z]*\)".*"target":"\([A-Za-z]*\)".*/\1:\2/p' | grep -v TapArea | tr '\n' ' ')
echo "keys pressed: $pressed"
want="confirm:LogoButton confirm:Warning (confirm:Tap )+confirm:ButtonGo pause:PauseButton pause:ButtonResume $"
[[ "$pressed" =~ ^$want ]] || { echo "FAIL: expected $want"; exit 1; }
turns=$(grep -c '"clip":"skiturn"' "$work/replay.jsonl" || true)
(( turns >= 4 )) || { echo "FAIL: the keys did not turn the skier ($turns turns)"; exit 1; }
grep -q '"kind":"back"' "$work/replay.jsonl" || { echo "FAIL: Escape was not the back key"; exit 1; }
quits=$(grep -c '"event":"pause","op":"pause"' "$work/replay.jsonl" || true)
(( quits == 2 )) || { echo "FAIL: P and Escape paused $quits times, expected 2"; exit 1; }
echo "ok"

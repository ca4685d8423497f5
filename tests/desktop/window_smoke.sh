#!/usr/bin/env bash
# The game in a real window on a virtual X display: the window opens portrait
# with the game's icon and the desktop entry's class, the sound device opens
# (said only with --verbose), mouse clicks reach the game as taps (the tutorial
# button, then turns), a hidden window runs nothing and costs next to no CPU,
# the session is recorded, hiding the window pauses the game as recorded
# input, closing the window quits cleanly, and the recording replays headless
# to the very same trace.
# Usage: window_smoke.sh FROSTLINE WM_CLOSE APP_ID
set -euo pipefail
frostline=$1
wm_close=$2
app_id=$3
source "$(dirname "$0")/xvfb.sh"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$frostline" --scene game --data-dir "$work/data" \
  --record "$work/session.rec" --trace "$work/window.jsonl" >"$work/game.log" 2>&1 &
game=$!
win=$(timeout 20 xdotool search --sync --name '^Frostline$' | head -1)
read -r w h < <(xdotool getwindowgeometry "$win" | awk '/Geometry/ {split($2, a, "x"); print a[1], a[2]}')
echo "window $win: ${w}x${h}"
(( h > w )) || { echo "FAIL: the window is not portrait (${w}x${h})"; exit 1; }
class=$(xprop -id "$win" WM_CLASS)
echo "$class"
[[ $class == *"\"$app_id\""* ]] || { echo "FAIL: the window's class is not $app_id"; exit 1; }
# xprop draws _NET_WM_ICON's pixels as shaded blocks: an icon that is there
# and not blank has some.
xprop -id "$win" _NET_WM_ICON >"$work/icon.txt"
read -r iw ih < <(sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1 \2/p' "$work/icon.txt" | head -1) || true
(( ${iw:-0} >= 32 && ${ih:-0} >= 32 )) || { echo "FAIL: the window has no icon"; head -c 200 "$work/icon.txt"; exit 1; }
shaded=$(grep -c '▓' "$work/icon.txt" || true)
(( shaded > ih / 2 )) || { echo "FAIL: the window's ${iw}x${ih} icon is blank"; exit 1; }
echo "icon ${iw}x${ih}"

# The stage title shows for a moment, then the tutorial panel with its OK
# button a little below the middle; then two taps on the slope.
sleep 3
xdotool mousemove --window "$win" $((w / 2)) $((h * 70 / 100)) click 1
sleep 4.5
xdotool mousemove --window "$win" $((w / 2)) $((h / 2)) click 1
sleep 0.8
xdotool mousemove --window "$win" $((w / 3)) $((h / 2)) click 1
sleep 0.5

# Hidden, the game pauses (one frame tells it so) and then must neither step
# nor spin: no frame is recorded and the process mostly sleeps. Shown again,
# it goes on, paused.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
# The recording grows under a temporary name and takes its own when the game ends.
recorded() { cat "$work"/session.rec.tmp.* | wc -l; }
xdotool windowunmap "$win"
sleep 0.5
frames0=$(recorded); cpu0=$(cpu_ticks)
sleep 2
frames1=$(recorded); cpu1=$(cpu_ticks)
echo "hidden for 2 s: $((frames1 - frames0)) frames, $((cpu1 - cpu0)) CPU ticks"
(( frames1 == frames0 )) || { echo "FAIL: $((frames1 - frames0)) frames ran while hidden"; exit 1; }
(( cpu1 - cpu0 < 40 )) || { echo "FAIL: the hidden game used $((cpu1 - cpu0)) CPU ticks in 2 s"; exit 1; }
xdotool windowmap "$win"
sleep 1
frames2=$(recorded)
(( frames2 > frames1 + 20 )) || { echo "FAIL: the game did not resume when shown ($((frames2 - frames1)) frames)"; exit 1; }

"$wm_close" "$win"
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then echo "FAIL: closing the window did not quit"; exit 1; fi
wait "$game" && status=0 || status=$?
game=
(( status == 0 )) || { echo "FAIL: the game exited with $status"; cat "$work/game.log"; exit 1; }
ls "$work"/session.rec.tmp.* >/dev/null 2>&1 && { echo "FAIL: the recording's temporary is left"; exit 1; }
# A player's start says nothing about a sound device that works.
! grep -q 'sound on' "$work/game.log" || { echo "FAIL: a start without --verbose said 'sound on'"; exit 1; }

taps=$(grep -c '"tap"' "$work/session.rec" || true)
(( taps == 3 )) || { echo "FAIL: recorded $taps taps, expected 3"; exit 1; }
lost=$(grep -c '"focus-lost"' "$work/session.rec" || true)
(( lost >= 1 )) || { echo "FAIL: hiding the window recorded no focus-lost"; exit 1; }

"$frostline" --headless --replay "$work/session.rec" --trace "$work/replay.jsonl"
states=$({ grep '"event":"state"' "$work/replay.jsonl" || true; } | sed 's/.*"value":\([0-9]*\).*/\1/' | tr '\n' ' ')
echo "replayed states: $states"
[[ "$states" == "13 1 2 " ]] || { echo "FAIL: the replay did not start the run"; exit 1; }
turns=$(grep -c '"clip":"skiturn"' "$work/replay.jsonl" || true)
(( turns >= 2 )) || { echo "FAIL: the taps did not turn the skier ($turns turns)"; exit 1; }
grep -q '"event":"pause","op":"pause"' "$work/replay.jsonl" ||
  { echo "FAIL: hiding the window did not pause the game"; exit 1; }
diff -q "$work/window.jsonl" "$work/replay.jsonl" >/dev/null ||
  { echo "FAIL: the replay's trace differs from the window's"; diff "$work/window.jsonl" "$work/replay.jsonl" | head -20; exit 1; }

# Timing the start (scripts/coldstart.sh) relies on the window quitting by
# itself after its first frame, saying when that frame was shown.
shown=$(SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy timeout 20 "$frostline" --data-dir "$work/data" \
  --exit-after-first-frame --verbose 2>"$work/first.log") ||
  { echo "FAIL: --exit-after-first-frame did not quit cleanly"; exit 1; }
grep -q '^frostline: sound on' "$work/first.log" || { echo "FAIL: no sound device opened"; cat "$work/first.log"; exit 1; }
[[ "$shown" =~ ^first\ frame\ shown\ at\ [0-9]+\.[0-9]{6}$ ]] ||
  { echo "FAIL: --exit-after-first-frame printed '$shown'"; exit 1; }
echo "ok"

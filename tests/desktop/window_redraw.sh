#!/usr/bin/env bash
# A window that is away (another program has the focus, so the game is
# paused) and is resized there is drawn again at its new size, not left with
# unpainted areas until the player comes back.
# Usage: window_redraw.sh FROSTLINE RESIZE_AWAY
set -euo pipefail
frostline=$1
resize_away=$2
source "$(dirname "$0")/xvfb.sh"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$frostline" --scene game --data-dir "$work/data" \
  --window --trace "$work/trace.jsonl" >"$work/game.log" 2>&1 &
game=$!
win=$(timeout 20 xdotool search --sync --name '^Frostline$' | head -1)
sleep 3
# Wider than tall, so the new shape frames the game as well as growing it.
unpainted=$("$resize_away" "$win" 1000 700)
echo "resized while away: ${unpainted}% of the window unpainted"
# SIGTERM ends the game after its frame, the trace finished.
kill "$game"
wait "$game" 2>/dev/null || true
game=
grep -q '"kind":"focus-lost"' "$work/trace.jsonl" || { echo "FAIL: the game never lost the focus"; exit 1; }
(( unpainted < 2 )) || { echo "FAIL: the window was not drawn again after the resize"; exit 1; }
echo "ok"

# Sourced by the window tests. Gives them a scratch folder, $work, and a
# virtual X display exported as DISPLAY and ready for xdotool; at exit the
# game the test started ($game), Xvfb and the folder go.
work=$(mktemp -d)
game=
xvfb=
cleanup() {
  [[ -n "$game" ]] && kill "$game" 2>/dev/null || true
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a display no one else uses and writes its number once it is
# ready; a number of our own choosing could be another run's display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do grep -q . "$work/display" 2>/dev/null && break; sleep 0.1; done
display=$(head -1 "$work/display")
[[ $display =~ ^[0-9]+$ ]] || { echo "FAIL: Xvfb gave no display"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

#!/usr/bin/env bash
# The kill campaign on a stage advance: a headless autoplay clears stage 10,
# the last of cycle 1, and is killed (SIGKILL, by strace's fault injection)
# at its first rename, then in a fresh run at its second, and so on, until a
# run gets through every rename alive. After each kill the data folder must
# hold a whole settings file whose position is the old one (cycle 1, stage 10)
# or the new one (cycle 2, stage 1): never a mix such as cycle 2 with stage
# 11, which would start the player ten stages on. Every file the game keeps
# is replaced by a rename, so killing at each rename is killing between every
# two writes.
#
#   scripts/killsaves.sh [FROSTLINE]     default: build/default/app/frostline
#
# strace is a Debian package; as root the script installs it when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/default/app/frostline}
if ! command -v strace >/dev/null; then
  if [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends strace >/dev/null
  else
    echo "killsaves: strace is missing; install it with: sudo apt-get install -y strace" >&2
    exit 1
  fi
fi
[[ -x $game ]] || { echo "killsaves: no program at $game" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# FILE: "gamecycle stageadd" as the game would read them (1 for a key not
# there), or "unreadable" for a file that is not whole.
position() {
  awk -F= '
    /^#/ || /^[[:space:]]*$/ { next }
    NF != 2 { bad = 1 }
    $1 == "gamecycle" { c = $2 } $1 == "stageadd" { s = $2 }
    END { if (bad) print "unreadable"; else print (c ? c : 1), (s ? s : 1) }' "$1"
}

kills=0 bad=0
for ((n = 1; ; n++)); do
  data=$work/$n
  mkdir -p "$data"
  printf 'gamecycle=1\nstageadd=10\n' >"$data/settings.txt"
  # Through a shell of its own, whose "Killed" line goes nowhere.
  status=$(bash -c '"$@" >/dev/null 2>&1; echo $?' killsaves \
    strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \
    -e inject=rename,renameat,renameat2:signal=KILL:when=$n \
    "$game" --headless --autoplay --from 10 --to 10 --seed 1 --data-dir "$data" 2>/dev/null)
  if ((status == 0)); then break; fi
  if ((status != 137)); then
    echo "killsaves: the run killed at rename $n ended with status $status, not by the kill" >&2
    exit 1
  fi
  kills=$((kills + 1))
  got=$(position "$data/settings.txt")
  case $got in
    "1 10" | "2 1") echo "killed at rename $n: cycle ${got% *}, stage ${got#* }" ;;
    *)
      echo "killed at rename $n: the settings read '$got', neither the old stage nor the new" >&2
      bad=$((bad + 1))
      ;;
  esac
  if ((n > 50)); then
    echo "killsaves: still killed at rename 50; the run makes more writes than a stage" >&2
    exit 1
  fi
done
got=$(position "$work/$n/settings.txt")
echo "unkilled run: cycle ${got% *}, stage ${got#* } after $kills kills"
if [[ $got != "2 1" ]]; then
  echo "killsaves: the run that was not killed ended at '$got', not cycle 2 stage 1" >&2
  exit 1
fi
if ((kills == 0)); then
  echo "killsaves: no run was killed: the injection never met a rename" >&2
  exit 1
fi
((bad == 0)) || { echo "killsaves: $bad of $kills kills left a mixed position" >&2; exit 1; }
echo "killsaves: every kill left the old stage or the new one"

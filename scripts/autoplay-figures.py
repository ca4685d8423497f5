#!/usr/bin/env python3
"""Sums up the reports scripts/autoplay.sh leaves (seedN-from-S.json) as a
Markdown table: per stage, over the seeds, the attempts (mean and most),
the seeds that did not clear it within the attempts, the mean time of a
clearing attempt, and the hits, grabs and snowball traps survived.

    scripts/autoplay-figures.py [DIR]      (default build/autoplay)
"""
import collections
import glob
import json
import os
import re
import sys

folder = sys.argv[1] if len(sys.argv) > 1 else "build/autoplay"
stages = collections.defaultdict(list)  # stage -> [(seed, stage report)]
seeds = set()
for path in sorted(glob.glob(os.path.join(folder, "seed*-from-*.json"))):
    seed = int(re.search(r"seed(\d+)-from-", path).group(1))
    seeds.add(seed)
    with open(path) as f:
        for s in json.load(f)["stages"]:
            stages[s["stage"]].append((seed, s))
if not stages:
    sys.exit(f"no reports in {folder}")

print(f"Seeds: {', '.join(map(str, sorted(seeds)))}; stages played: {len(stages)}.\n")
print("| stage | attempts (mean / most) | not cleared (seeds) | time of the clear, s | "
      "hits | grabs survived | traps survived | how lost attempts ended |")
print("|---|---|---|---|---|---|---|---|")
hardest = []
for n in sorted(stages):
    runs = stages[n]
    attempts = [s["attempts"] for _, s in runs]
    missed = [seed for seed, s in runs if not s["cleared"]]
    clears = [s["attempt_log"][-1] for _, s in runs if s["cleared"]]
    ends = collections.Counter(a["ended"] for _, s in runs for a in s["attempt_log"]
                               if not a["cleared"])
    mean = lambda xs: sum(xs) / len(xs) if xs else 0
    t = mean([a["seconds"] for a in clears])
    hardest.append((len(missed), mean(attempts), n))
    print(f"| {n} | {mean(attempts):.1f} / {max(attempts)} | "
          f"{', '.join(map(str, missed)) or '-'} | {t:.0f} | "
          f"{mean([a['hits'] for a in clears]):.1f} | "
          f"{mean([a['grabs_survived'] for a in clears]):.1f} | "
          f"{mean([a['snowball_traps_survived'] for a in clears]):.1f} | "
          f"{'; '.join(f'{k} ×{v}' for k, v in ends.most_common()) or '-'} |")
hardest.sort(reverse=True)
print("\nHardest (seeds not clearing within the attempts, then mean attempts): " +
      ", ".join(f"stage {n} ({m} missed, {a:.1f} attempts)" for m, a, n in hardest[:10]))

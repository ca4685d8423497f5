#!/usr/bin/env python3
"""The difficulty curve per cycle from scripts/autoplay.sh's reports, for one
or more players side by side (the perfect hands and the human ones, say):
per cycle the first-attempt clears, the mean attempts, the plays not cleared
within the attempts and how the lost attempts ended; the snowball slides'
balls a minute, counted in the traces (a ball launched rolls into the view
from above); and a chart of the mean attempts per cycle, one line a player.

    scripts/autoplay-curve.py [--chart FILE.svg] NAME=DIR [NAME=DIR ...]
"""
import collections
import glob
import json
import os
import re
import sys

SMALL_SLIDE, BIG_SLIDE = 9, 7  # layout of the odd cycles' / even cycles' slide
# Run states that start and end the riding (the trace's "state" events).
RUNNING, STOPPED = 2, (3, 5, 9, 12)


def slide_kind(stage):
    cycle, at = (stage - 1) // 10 + 1, (stage - 1) % 10 + 1
    if cycle % 2 == 1 and at == SMALL_SLIDE:
        return "smball"
    if cycle % 2 == 0 and at == BIG_SLIDE:
        return "sball"
    return None


def stage_order(report_path):
    """The stages a report played, in order, to follow a trace by."""
    with open(report_path) as f:
        return [s["stage"] for s in json.load(f)["stages"]]


def traced_balls(trace_path, order):
    """Balls of each slide stage's own kind launched per minute of riding,
    by stage: {stage: [balls, seconds]}. A trace names no stage, so the
    stages are followed by the report's order: a play ends at its clear (run
    state 9) or with the run."""
    out = collections.defaultdict(lambda: [0, 0.0])
    plays = iter(order)
    stage = next(plays, None)
    start = None
    with open(trace_path) as f:
        for line in f:
            e = json.loads(line)
            ev = e.get("event")
            if ev == "state":
                v = e["value"]
                if v == RUNNING and start is None:
                    start = e["time"]
                elif v in STOPPED and start is not None:
                    if stage is not None and slide_kind(stage):
                        out[stage][1] += e["time"] - start
                    start = None
                if v == 9:
                    stage = next(plays, None)
            elif ev == "spawn" and start is not None and stage is not None:
                if e.get("tag") == slide_kind(stage):
                    out[stage][0] += 1
    return out


def gather(folder):
    plays = collections.defaultdict(list)  # cycle -> [stage report]
    balls = collections.defaultdict(lambda: [0, 0.0])  # cycle -> [balls, seconds]
    seeds = set()
    for path in sorted(glob.glob(os.path.join(folder, "seed*-from-*.json"))):
        seeds.add(int(re.search(r"seed(\d+)-from-", path).group(1)))
        with open(path) as f:
            report = json.load(f)
        for s in report["stages"]:
            plays[(s["stage"] - 1) // 10 + 1].append(s)
        trace = path[: -len(".json")] + ".jsonl"
        if os.path.exists(trace):
            for stage, (n, t) in traced_balls(trace, stage_order(path)).items():
                c = (stage - 1) // 10 + 1
                balls[c][0] += n
                balls[c][1] += t
    return plays, balls, seeds


def chart(path, players):
    """An SVG: cycles 1-10 across, mean attempts up, one line a player."""
    w, h, left, right, top, bottom = 640, 360, 60, 140, 40, 50
    pw, ph = w - left - right, h - top - bottom
    most = max([2.0] + [a for _, curve in players for a in curve.values()])
    most = float(int(most + 0.999))
    x = lambda c: left + pw * (c - 1) / 9
    y = lambda a: top + ph - ph * (a - 1) / (most - 1)
    colours = ["#3E8ED0", "#D9434B", "#2F7D5B", "#8A5CB8"]
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
           f'font-family="sans-serif" font-size="12">',
           f'<rect width="{w}" height="{h}" fill="white"/>',
           f'<text x="{w / 2 - right / 2}" y="22" text-anchor="middle" font-size="15" '
           f'fill="#22334F">Mean attempts per stage, by cycle</text>']
    steps = int(round((most - 1) / 0.25))
    for i in range(steps + 1):
        a = 1 + i * 0.25
        out.append(f'<line x1="{left}" y1="{y(a):.1f}" x2="{left + pw}" y2="{y(a):.1f}" '
                   f'stroke="#D4E1EE"/>')
        out.append(f'<text x="{left - 8}" y="{y(a) + 4:.1f}" text-anchor="end" '
                   f'fill="#22334F">{a:.2f}</text>')
    for c in range(1, 11):
        out.append(f'<text x="{x(c):.1f}" y="{top + ph + 18}" text-anchor="middle" '
                   f'fill="#22334F">{c}</text>')
    out.append(f'<text x="{left + pw / 2}" y="{h - 10}" text-anchor="middle" '
               f'fill="#22334F">cycle</text>')
    for i, (name, curve) in enumerate(players):
        col = colours[i % len(colours)]
        pts = " ".join(f"{x(c):.1f},{y(a):.1f}" for c, a in sorted(curve.items()))
        out.append(f'<polyline points="{pts}" fill="none" stroke="{col}" stroke-width="2.5"/>')
        for c, a in sorted(curve.items()):
            out.append(f'<circle cx="{x(c):.1f}" cy="{y(a):.1f}" r="3.5" fill="{col}"/>')
        ly = top + 20 + 22 * i
        out.append(f'<line x1="{left + pw + 16}" y1="{ly}" x2="{left + pw + 40}" y2="{ly}" '
                   f'stroke="{col}" stroke-width="2.5"/>')
        out.append(f'<text x="{left + pw + 46}" y="{ly + 4}" fill="#22334F">{name}</text>')
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main(argv):
    chart_path = None
    if len(argv) >= 2 and argv[0] == "--chart":
        chart_path, argv = argv[1], argv[2:]
    if not argv or any("=" not in a for a in argv):
        sys.exit(__doc__)
    players = []
    for arg in argv:
        name, folder = arg.split("=", 1)
        plays, balls, seeds = gather(folder)
        if not plays:
            sys.exit(f"no reports in {folder}")
        print(f"{name}: seeds {', '.join(map(str, sorted(seeds)))}\n")
        print("| cycle | first-attempt clears | mean attempts | not cleared within the attempts | "
              "slide's balls a minute | how lost attempts ended |")
        print("|---|---|---|---|---|---|")
        curve = {}
        for c in sorted(plays):
            ss = plays[c]
            first = sum(1 for s in ss if s["cleared"] and s["attempts"] == 1)
            mean = sum(s["attempts"] for s in ss) / len(ss)
            missed = sorted(s["stage"] for s in ss if not s["cleared"])
            ends = collections.Counter(a["ended"] for s in ss for a in s["attempt_log"]
                                       if not a["cleared"])
            n, t = balls[c]
            rate = f"{n / t * 60:.1f}" if t > 0 else "-"
            curve[c] = mean
            print(f"| {c} | {first}/{len(ss)} ({100 * first / len(ss):.0f}%) | {mean:.2f} | "
                  f"{len(missed)}{' (stages ' + ', '.join(map(str, missed)) + ')' if missed else ''} | "
                  f"{rate} | {'; '.join(f'{k} ×{v}' for k, v in ends.most_common()) or '-'} |")
        print()
        players.append((name, curve))
    if chart_path:
        chart(chart_path, players)


if __name__ == "__main__":
    main(sys.argv[1:])

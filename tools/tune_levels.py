#!/usr/bin/env python3
"""Tunes the generated levels with the level checker: generate, let the bot play every level,
give the levels it could not clear more balls, and again, until the bot clears them all.
Keeps the factors in tools/level_tuning.json and writes the final report to
docs/level_check.md.

Usage: tools/tune_levels.py [build-dir] [rounds]
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def write_curve(results, path):
    """The difficulty curve: turns the bot needed per catalogue entry, normal, special and boss
    levels in their own colours, with a running mean over nine entries."""
    w, h, pad = 1060, 320, 40
    top = max(x["turns"] for x in results) + 1
    bar = (w - 2 * pad) / len(results)
    colour = {"normal": "#3d7bfd", "special": "#ffc83d", "boss": "#ff4f8b"}
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" font-size="12">' % (w, h),
           '<rect width="100%" height="100%" fill="#0b1026"/>',
           '<text x="%d" y="20" fill="#f4f6ff" font-size="14">Turns the bot needs per level (catalogue order); line: mean over 9</text>' % pad]
    for t in range(0, top + 1, 2):
        y = h - pad - t * (h - 2 * pad) / top
        out.append('<line x1="%d" x2="%d" y1="%.1f" y2="%.1f" stroke="#2c3a7a"/>' % (pad, w - pad, y, y))
        out.append('<text x="%d" y="%.1f" fill="#9aa6d6" text-anchor="end">%d</text>' % (pad - 4, y + 4, t))
    for i, x in enumerate(results):
        bh = x["turns"] * (h - 2 * pad) / top
        fill = colour.get(x["kind"], "#59618a") if x["cleared"] else "#ff4b5c"
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (pad + i * bar, h - pad - bh, bar * 0.8, bh, fill))
    pts = []
    for i in range(len(results)):
        win = [x["turns"] for x in results[max(0, i - 4):i + 5]]
        pts.append("%.1f,%.1f" % (pad + (i + 0.4) * bar, h - pad - sum(win) / len(win) * (h - 2 * pad) / top))
    out.append('<polyline points="%s" fill="none" stroke="#f4f6ff" stroke-width="2"/>' % " ".join(pts))
    for k, (name, c) in enumerate(colour.items()):
        out.append('<rect x="%d" y="%d" width="10" height="10" fill="%s"/><text x="%d" y="%d" fill="#f4f6ff">%s</text>' % (w - 260 + k * 80, 10, c, w - 246 + k * 80, 19, name))
    out.append('<text x="%d" y="%d" fill="#9aa6d6">catalogue index 0 .. %d</text>' % (pad, h - 12, len(results) - 1))
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    tuning_path = os.path.join(HERE, "level_tuning.json")
    tuning = {}
    if os.path.exists(tuning_path):
        with open(tuning_path) as f:
            tuning = json.load(f)
    report = os.path.join(ROOT, "docs", "level_check.md")
    for r in range(rounds):
        subprocess.run([sys.executable, os.path.join(HERE, "level_gen.py")], check=True)
        # Two seeds must both clear a level: a level that only just clears with one seed would
        # fall over at the next change to the physics or the bot.
        failed, results = {}, []
        for seed in (2, 1):
            run = subprocess.run([os.path.join(build, "rowbreaker"), "--check-levels", "--seed", str(seed),
                                  "--check-out", report], capture_output=True, text=True)
            results = [json.loads(line) for line in run.stdout.splitlines() if line.startswith('{"index"')]
            for x in results:
                if not x["cleared"]:
                    failed[x["index"]] = x
        failed = list(failed.values())
        print("round %d: %d of %d cleared" % (r + 1, len(results) - len(failed), len(results)))
        if not failed:
            write_curve(results, os.path.join(ROOT, "docs", "level_curve.svg"))
            break
        for x in failed:
            key = "%s%d" % ("special" if x["kind"] == "special" else "normal", x["number"])
            tuning[key] = round(tuning.get(key, 1.0) * 1.3, 3)
            print("  more balls for", key, "->", tuning[key], "(%s after %d turns)" % (x["end"], x["turns"]))
        with open(tuning_path, "w") as f:
            json.dump(dict(sorted(tuning.items())), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()

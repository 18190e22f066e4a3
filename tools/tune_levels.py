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

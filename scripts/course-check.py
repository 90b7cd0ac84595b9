#!/usr/bin/env python3
"""Plays many headless runs of the game's scene and checks the course of every level in their
traces: no level is decided within 3 s of the level operation that started it, no thrower
passes a section within 1.5 s of a level start (both can only come from the attempt before),
and no level is decided twice (a win turned into a loss, or a loss raised again).
It also counts what a level designer tunes by: wins, fever fills, the player's points.

    scripts/course-check.py [--seeds N] [--first-seed S] [--levels M] [--jobs J] [--binary PATH]
                            [--keep DIR]

Exits 1 when any level breaks a rule, naming the seed, the frame and the event."""

import argparse
import collections
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tempfile

FPS = 60
DECISIONS = ("SectionCompleted", "GameOver")
EARLIEST_DECISION_FRAMES = 3 * FPS
EARLIEST_SECTION_FRAMES = int(1.5 * FPS)


def play(binary, seed, levels, trace):
    run = subprocess.run(
        [binary, "--headless", "--levels", str(levels), "--seed", str(seed), "--trace", str(trace)],
        capture_output=True, text=True, check=False)
    if run.returncode != 0:
        raise RuntimeError(f"seed {seed}: exit {run.returncode}: {run.stderr.strip()}")
    return run.stdout


def check(seed, trace):
    """The rule breaks of one run, and its counts."""
    breaks = []
    counts = collections.Counter()
    level_start = None
    decided = None
    with open(trace, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            entry = json.loads(line)
            event = entry.get("event")
            if event is None:
                continue
            frame = entry["frame"]
            value = entry.get("value", "")
            counts[event] += 1
            if event == "SectionStart":
                level_start = frame
                decided = None
            elif level_start is None:
                continue
            elif event in DECISIONS and decided is not None:
                breaks.append(f"seed {seed}: line {number}: {event} at frame {frame}, "
                              f"after {decided[0]} at frame {decided[1]} decided the level")
            elif event in DECISIONS and frame - level_start < EARLIEST_DECISION_FRAMES:
                breaks.append(f"seed {seed}: line {number}: {event} at frame {frame}, "
                              f"{frame - level_start} frames after the level started")
            if event in DECISIONS and decided is None:
                decided = (event, frame)
            elif event == "SECTIONDONE" and frame - level_start < EARLIEST_SECTION_FRAMES:
                breaks.append(f"seed {seed}: line {number}: SECTIONDONE {value} at frame {frame}, "
                              f"{frame - level_start} frames after the level started")
    return breaks, counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seeds", type=int, default=100)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--levels", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--binary", default="build/release/skythrow")
    parser.add_argument("--keep", help="keep the traces in this folder")
    args = parser.parse_args()

    folder = pathlib.Path(args.keep) if args.keep else pathlib.Path(tempfile.mkdtemp())
    folder.mkdir(parents=True, exist_ok=True)
    seeds = range(args.first_seed, args.first_seed + args.seeds)
    breaks = []
    totals = collections.Counter()
    results = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = {pool.submit(play, args.binary, s, args.levels, folder / f"seed{s}.jsonl"): s
                for s in seeds}
        for done, future in enumerate(concurrent.futures.as_completed(runs), 1):
            seed = runs[future]
            for line in future.result().splitlines():
                if line.startswith("level "):
                    results["won" if ": won " in line else "lost"] += 1
                    results["points"] += int(line.split(" score ")[1].split()[0])
            run_breaks, counts = check(seed, folder / f"seed{seed}.jsonl")
            breaks += run_breaks
            totals += counts
            print(f"\r{done} of {args.seeds} seeds", end="", file=sys.stderr, flush=True)
    print(file=sys.stderr)
    if not args.keep:
        for trace in folder.glob("seed*.jsonl"):
            trace.unlink()
        folder.rmdir()

    levels = results["won"] + results["lost"]
    print(f"{args.seeds} seeds x {args.levels} levels: {levels} levels played, "
          f"{results['won']} won, {results['lost']} lost, {results['points']} points")
    print(f"level starts {totals['SectionStart']}, decisions "
          f"{totals['SectionCompleted']} won / {totals['GameOver']} lost, "
          f"sections passed {totals['SECTIONDONE']}, fever updates {totals['FEVERUPDATE']}")
    for line in sorted(breaks):
        print(line)
    print(f"{len(breaks)} rule breaks")
    return 1 if breaks else 0


if __name__ == "__main__":
    sys.exit(main())

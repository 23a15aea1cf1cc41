#!/usr/bin/env python3
"""Finds an input script that takes the ninja from a spawn point of a racing map to its goal.

It plays the map alone (`ninja --headless --map MAP --spawn X,Y --trace`: the start line is open,
a failure puts the ninja back at its spawn point, the goal logs when it is reached), holding right
from frame 30 (the ninja stands by then). Where the trace shows the ninja fail or come to a stop,
it tries a jump at each frame of the 1.5 s before, then a kunai throw followed by two jumps (the
climb of a kunai wall), and keeps the press that carries it furthest, until the goal is reached.
A press counts only when it works at each of the six start frames a route may meet in a match (a
physics step is 1.2 frames), so the route does not depend on how its first line falls on the steps.

usage: find_route.py NINJA MAP X,Y OUTPUT [--from PARTIAL]
  run from the source folder; OUTPUT gets the route as an input script with a "# spawn:" line.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

START_FRAME = 30  # the first line: right held
PHASES = range(6)  # start frames a route must work at: every offset against the 0.02 s steps
STALL_FRAMES = 90  # no progress for this long is a stop
LOOK_BACK = 90  # frames before a failure or stop where a press is tried
MAX_FRAMES = 6000


def play(ninja, map_path, spawn, events, frames):
    """The trace's (frame, x) steps, the frame of the first failure and of the goal (or None)."""
    with tempfile.NamedTemporaryFile('w', suffix='.jsonl', delete=False) as script:
        for frame, key, down in sorted(events):
            script.write(json.dumps({"frame": frame, "key": key, "down": down}) + "\n")
    try:
        out = subprocess.run([ninja, '--headless', '--map', map_path, '--spawn', spawn, '--input', script.name,
                              '--frames', str(frames), '--trace'], capture_output=True, text=True, check=True).stdout
    finally:
        os.unlink(script.name)
    steps, failed, goal = [], None, None
    for text in out.splitlines():
        line = json.loads(text)
        if line['type'] == 'ninja' and line.get('at') == 'step':
            steps.append((line['frame'], line['position'][0]))
        elif line['type'] == 'log' and line['text'].startswith('The ninja failed') and failed is None:
            failed = line['frame']
        elif line['type'] == 'log' and line['text'].startswith('Goal reached') and goal is None:
            goal = line['frame']
    return steps, failed, goal


def progress(steps, failed):
    """The furthest x before the first failure or stop, and the frame the trouble began."""
    best, best_frame = -1e9, 0
    for frame, x in steps:
        if failed is not None and frame >= failed:
            return best, failed
        if x > best + 0.05:
            best, best_frame = x, frame
        elif frame - best_frame > STALL_FRAMES:
            return best, best_frame
    return best, best_frame


def trial(ninja, map_path, spawn, events, frames):
    """Over every phase: (all reached the goal, the least progress, the earliest trouble, the latest goal)."""
    reached, bests, troubles, goals = True, [], [], []
    for phase in PHASES:
        moved = [(frame + phase, key, down) for frame, key, down in events]
        steps, failed, goal = play(ninja, map_path, spawn, moved, frames + phase)
        best, trouble = progress(steps, failed)
        reached = reached and goal is not None
        bests.append(best)
        troubles.append(trouble - phase)
        goals.append(goal - phase if goal is not None else None)
    return reached, min(bests), min(troubles), (max(goals) if reached else None)


def press(key, frame):
    return [(frame, key, True), (frame + 4, key, False)]


def find(ninja, map_path, spawn, events):
    while True:
        reached, best, trouble, goal = trial(ninja, map_path, spawn, events, MAX_FRAMES)
        if reached:
            return events, goal
        print('stuck at x %.2f in frame %d' % (best, trouble), file=sys.stderr)
        first = max(max(frame for frame, _, _ in events) + 5, trouble - LOOK_BACK)
        jumps = [press('space', f) for f in range(first, trouble + 1, 2)]
        climbs = [press('a', f) + press('space', f + up) + press('space', f + up + on)
                  for f in range(first, trouble + 1, 4) for up in (20, 30, 40) for on in (24, 30, 36)]
        horizon = min(MAX_FRAMES, trouble + 400)
        tried = []
        for group in (jumps, climbs):
            for extra in group:
                result = trial(ninja, map_path, spawn, events + extra, horizon)
                tried.append(((result[0], round(result[1], 1), -(result[3] or result[2])), extra))
                if result[0]:
                    break
            if max(score[1] for score, _ in tried) > best + 2.0:
                break  # a press well past the trouble is enough
        score, extra = max(tried, key=lambda item: item[0])
        if not score[0] and score[1] <= round(best, 1):
            sys.exit('no press gets past x %.2f' % best)
        events = events + extra


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('ninja')
    parser.add_argument('map')
    parser.add_argument('spawn', help='X,Y')
    parser.add_argument('output')
    parser.add_argument('--from', dest='partial', help='a route to go on from')
    args = parser.parse_args()
    events = [(START_FRAME, 'right', True)]
    if args.partial:
        events = [(line['frame'], line['key'], line['down'])
                  for line in map(json.loads, (text for text in open(args.partial) if text.startswith('{')))
                  if 'key' in line]
    events, goal = find(args.ninja, args.map, args.spawn, events)
    with open(args.output, 'w') as out:
        out.write('# %s from %s: made by find_route.py; the goal in frame %d at the latest, %.2f s after the first line.\n'
                  % (args.map, args.spawn, goal, (goal - START_FRAME) / 60))
        out.write('# spawn: %s\n' % args.spawn)
        for frame, key, down in sorted(events):
            out.write(json.dumps({"frame": frame, "key": key, "down": down}) + '\n')
        out.write(json.dumps({"frame": goal + 30, "end": True}) + '\n')


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Writes the game's music and sound effects as 16-bit mono 22050 Hz WAV files.

  assets/Audio/Music/{Main,Peace,Dark,Speed}.wav   seamless loops rendered from scores.py
  assets/Audio/Sounds/{Attack,Jump,Slide,Click}.wav from the parameters of effects.py
Each loop is checked at its seam: the step from its last sample to its first must be no larger
than the steps inside the track, or the tool stops with an error. Same sources, same bytes.
Run: python3 tools/sound/make_sound.py
"""
import os
import sys

import effects
import music
import synth
from scores import TRACKS

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def quantised(samples):
    return [max(-32767, min(32767, int(round(v * 32767)))) for v in samples]


def check_seam(name, samples):
    """The jump from the end back to the start must look like any step inside the track."""
    q = quantised(samples)
    steps = sorted(abs(b - a) for a, b in zip(q, q[1:]))
    typical = steps[int(len(steps) * 0.999)]  # all but the sharpest 0.1 %
    seam = abs(q[0] - q[-1])
    if seam > typical:
        raise SystemExit("%s: the loop clicks: %d at the seam against %d inside" % (name, seam, typical))
    return seam, typical


def main():
    music_dir = os.path.join(ROOT, "assets", "Audio", "Music")
    sounds_dir = os.path.join(ROOT, "assets", "Audio", "Sounds")
    os.makedirs(music_dir, exist_ok=True)
    os.makedirs(sounds_dir, exist_ok=True)
    for name, track in TRACKS.items():
        samples = music.render(track)
        seam, typical = check_seam(name, samples)
        synth.write_wav(os.path.join(music_dir, name + ".wav"), samples)
        print("%s: %.1f s, seam step %d (inside up to %d)" % (name, len(samples) / synth.RATE, seam, typical))
    for name in effects.EFFECTS:
        samples = effects.render(name)
        synth.write_wav(os.path.join(sounds_dir, name + ".wav"), samples)
        print("%s: %.3f s" % (name, len(samples) / synth.RATE))
    return 0


if __name__ == "__main__":
    sys.exit(main())

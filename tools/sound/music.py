"""Renders a score of scores.py into one seamless loop."""
import synth
from scores import parse

# How each voice sounds: a function of (pitch list, seconds, seed) -> samples, and its gain.
INSTRUMENTS = {
    "lead": (lambda p, s, seed: chord(p, s, lambda f, d: synth.tone(f, d, "square", duty=0.25, release=0.1,
                                                                      vibrato=0.006)), 0.16),
    "harmony": (lambda p, s, seed: chord(p, s, lambda f, d: synth.tone(f, d, "triangle", attack=0.03,
                                                                         sustain=0.6, release=0.2)), 0.09),
    "bass": (lambda p, s, seed: chord(p, s, lambda f, d: synth.tone(f, d * 0.9, "triangle", sustain=0.8,
                                                                      release=0.05)), 0.34),
    "pluck": (lambda p, s, seed: chord(p, s, lambda f, d: synth.pluck(f, d + 0.6, 0.4, seed)), 0.36),
    "echo": (lambda p, s, seed: chord(p, s, lambda f, d: synth.pluck(f, d + 0.5, 0.2, seed + 7)), 0.16),
    "pad": (lambda p, s, seed: chord(p, s, lambda f, d: synth.lowpass(
        synth.tone(f, d, "saw", attack=0.6, sustain=0.8, release=0.8), 900)), 0.07),
    "drone": (lambda p, s, seed: chord(p, s, lambda f, d: synth.lowpass(
        synth.tone(f, d, "saw", attack=1.0, sustain=0.9, release=1.0, vibrato=0.003), 500)), 0.12),
    "bell": (lambda p, s, seed: chord(p, s, lambda f, d: [a + 0.4 * b for a, b in zip(
        synth.decay_env(synth.tone(f, d + 1.2, "sine", attack=0.002, sustain=1.0, release=0.5), 0.8),
        synth.decay_env(synth.tone(f * 2.76, d + 1.2, "sine", attack=0.002, sustain=1.0, release=0.5), 0.3))]), 0.2),
    "arp": (lambda p, s, seed: chord(p, s, lambda f, d: synth.tone(f, d * 0.8, "square", duty=0.5, decay=0.04,
                                                                     sustain=0.4, release=0.03)), 0.07),
}


def chord(pitches, seconds, voice):
    parts = [voice(synth.frequency(p), seconds) for p in pitches]
    out = [0.0] * max(len(part) for part in parts)
    for part in parts:
        for i, v in enumerate(part):
            out[i] += v / len(parts) ** 0.5
    return out


def drum(name, seed):
    if name == "k":
        return synth.kick(), 0.6
    if name == "s":
        return synth.snare(seed), 0.32
    return synth.hat(seed), 0.12


def render(track):
    beat = 60.0 / track["bpm"]
    beats = track["bars"] * 4
    loop = synth.Loop(beats * beat)
    seed = 0
    for voice, text in track["voices"].items():
        events, length = parse(text)
        if abs(length - beats) > 1e-6:
            raise ValueError("voice %s lasts %g beats, not the track's %d" % (voice, length, beats))
        for pitches, start, duration in events:
            seed += 1
            at = int(round(start * beat * synth.RATE))
            if voice == "drums":
                for name in pitches:
                    samples, gain = drum(name, seed)
                    loop.add(at, samples, gain)
            else:
                make, gain = INSTRUMENTS[voice]
                loop.add(at, make(pitches, duration * beat, seed), gain)
    return synth.normalise(loop.data, 0.8)

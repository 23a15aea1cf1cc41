"""The instruments of the game's music and effects, synthesised sample by sample.

Every voice writes into a shared float buffer; `Loop` buffers wrap a note's tail from the end
round to the start, so a track played in a loop has no seam. Noise comes from seeded
`random.Random` objects, so the same sources give the same bytes on every run.
"""
import math
import random
import struct
import wave

RATE = 22050  # samples per second
TAU = 2 * math.pi
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def frequency(note):
    """'A4' -> 440 Hz; sharps as 'C#4', flats as 'Bb3'."""
    name, octave = note[:-1], int(note[-1])
    semitone = NOTE_NAMES[name[0]] + (1 if name[1:] == "#" else -1 if name[1:] == "b" else 0)
    return 440.0 * 2 ** ((semitone - 9) / 12 + octave - 4)


class Loop:
    """A buffer of `length` samples; writes past the end wrap round to the start."""

    def __init__(self, seconds, wrap=True):
        self.length = int(round(seconds * RATE))
        self.wrap = wrap
        self.data = [0.0] * self.length

    def add(self, start, samples, gain=1.0):
        n = self.length
        for i, value in enumerate(samples):
            j = start + i
            if j >= n:
                if not self.wrap:
                    break
                j %= n
            self.data[j] += value * gain


def envelope(n, attack, decay, sustain, release, hold):
    """ADSR gains for `n` samples; `hold` samples until the release begins (all in samples)."""
    out = []
    for i in range(n):
        if i < attack:
            g = i / max(1, attack)
        elif i < attack + decay:
            g = 1 - (1 - sustain) * (i - attack) / max(1, decay)
        elif i < hold:
            g = sustain
        else:
            g = sustain * max(0.0, 1 - (i - hold) / max(1, release))
        out.append(g)
    return out


def tone(freq, seconds, wave_kind="square", duty=0.5, attack=0.01, decay=0.08, sustain=0.7, release=0.12,
         vibrato=0.0, slide_to=None):
    """One pitched note: square/pulse, triangle, saw or sine, with an ADSR and optional vibrato."""
    hold = int(seconds * RATE)
    rel = int(release * RATE)
    n = hold + rel
    env = envelope(n, int(attack * RATE), int(decay * RATE), sustain, rel, hold)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if slide_to is None else freq + (slide_to - freq) * min(1.0, i / max(1, hold))
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5.5 * t) * min(1.0, t / 0.2)
        phase = (phase + f / RATE) % 1.0
        if wave_kind == "square":
            v = 1.0 if phase < duty else -1.0
        elif wave_kind == "triangle":
            v = 4 * abs(phase - 0.5) - 1
        elif wave_kind == "saw":
            v = 2 * phase - 1
        else:
            v = math.sin(TAU * phase)
        out.append(v * env[i])
    return out


def pluck(freq, seconds, brightness=0.5, seed=1):
    """A plucked string (a koto-like tone): a short delay line fed with noise, gently damped."""
    rnd = random.Random(seed)
    period = max(2, int(round(RATE / freq)))
    line = [rnd.uniform(-1, 1) for _ in range(period)]
    out = []
    n = int(seconds * RATE)
    previous = 0.0
    for i in range(n):
        v = line[i % period]
        damped = (v * (0.5 + brightness * 0.5) + previous * (0.5 - brightness * 0.5)) * 0.996
        previous = v
        line[i % period] = damped
        # a 2 ms onset and a 50 ms fade keep the pluck from clicking at either end
        out.append(v * min(1.0, i / (0.002 * RATE), (n - i) / (0.05 * RATE)))
    return out


def lowpass(samples, cutoff_start, cutoff_end=None):
    """A one-pole low-pass filter whose cutoff (Hz) may sweep over the sound."""
    cutoff_end = cutoff_start if cutoff_end is None else cutoff_end
    out, y, n = [], 0.0, len(samples)
    for i, x in enumerate(samples):
        fc = cutoff_start + (cutoff_end - cutoff_start) * i / max(1, n - 1)
        a = 1 - math.exp(-TAU * fc / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def noise(seconds, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def decay_env(samples, seconds):
    return [v * math.exp(-i / (seconds * RATE)) for i, v in enumerate(samples)]


def kick(seed=0):
    out, phase = [], 0.0
    for i in range(int(0.3 * RATE)):
        t = i / RATE
        phase += (50 + 110 * math.exp(-t * 30)) / RATE
        out.append(math.sin(TAU * phase) * math.exp(-t * 12))
    return out


def snare(seed):
    body = tone(190, 0.05, "triangle", attack=0.001, decay=0.05, sustain=0.0, release=0.05)
    hiss = decay_env(highpass(noise(0.2, seed), 1500), 0.05)
    return [b * 0.5 + h * 0.8 for b, h in zip(body + [0.0] * len(hiss), hiss)]


def hat(seed, seconds=0.04):
    return decay_env(highpass(noise(seconds * 2, seed), 6000), seconds * 0.5)


def normalise(samples, peak=0.85):
    top = max(1e-9, max(abs(v) for v in samples))
    return [v * peak / top for v in samples]


def write_wav(path, samples):
    """16-bit mono PCM at RATE."""
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)

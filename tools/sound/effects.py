"""The four sound effects (SettingManager.PlaySound names), from their parameters."""
import math

import synth

EFFECTS = {
    # a throw: a falling band of noise (the swish) and a short metallic hit at its end
    "Attack": dict(seconds=0.2, swish=(3200, 700), swish_decay=0.06, hit=1400, hit_at=0.12, hit_decay=0.025),
    # a jump: a square blip rising from 380 to 920 Hz
    "Jump": dict(seconds=0.14, start=380, end=920, duty=0.25, decay=0.07),
    # a slide: noise whose low-pass cutoff sweeps down, a soft scrape
    "Slide": dict(seconds=0.32, cutoff=(2600, 300), seed=5),
    # a click: a very short high tick
    "Click": dict(seconds=0.035, tick=2200, decay=0.006, seed=9),
}


def attack(p):
    swish = synth.lowpass(synth.highpass(synth.noise(p["seconds"], 3), 400), *p["swish"])
    swish = [v * math.sin(math.pi * min(1.0, i / (p["seconds"] * synth.RATE))) for i, v in enumerate(swish)]
    hit = synth.decay_env(synth.tone(p["hit"], 0.05, "triangle", attack=0.0005, sustain=1.0, release=0.02),
                          p["hit_decay"])
    out = [v * 2.2 for v in swish]
    start = int(p["hit_at"] * synth.RATE)
    for i, v in enumerate(hit):
        if start + i < len(out):
            out[start + i] += v * 0.5
    return out


def jump(p):
    blip = synth.tone(p["start"], p["seconds"], "square", duty=p["duty"], attack=0.003, sustain=1.0, release=0.02,
                      slide_to=p["end"])
    return synth.decay_env(blip, p["decay"] * 2)


def slide(p):
    scrape = synth.lowpass(synth.noise(p["seconds"], p["seed"]), *p["cutoff"])
    n = len(scrape)
    return [v * 3.0 * min(1.0, i / (0.02 * synth.RATE)) * (1 - i / n) for i, v in enumerate(scrape)]


def click(p):
    tick = synth.tone(p["tick"], p["seconds"], "sine", attack=0.0005, sustain=1.0, release=0.005)
    crack = synth.highpass(synth.noise(p["seconds"], p["seed"]), 3000)
    return synth.decay_env([a + 0.3 * b for a, b in zip(tick, crack)], p["decay"])


MAKERS = {"Attack": attack, "Jump": jump, "Slide": slide, "Click": click}


def render(name):
    samples = MAKERS[name](EFFECTS[name])
    # fade the last 5 ms so every effect ends on silence
    fade = int(0.005 * synth.RATE)
    n = len(samples)
    samples = [v * min(1.0, (n - i) / fade) for i, v in enumerate(samples)]
    return synth.normalise(samples, 0.7)

#!/usr/bin/env python3
"""Draws the backgrounds and the stage icons from the themes of scenery.py.

  assets/Backgrounds/Map<code>.png   360 x 740, one per stage code 1-1 .. 2-6 (shown at 3x)
  assets/Backgrounds/Main.png        480 x 1400, the main screen's tall panning picture (3x)
  assets/UI/StageIcons/Map<code>.png 128 x 128, each a 64 x 64 thumbnail doubled
The pixels are big on purpose: the engine scales with the nearest texel, which keeps the
pixel style and the files small. Run: python3 tools/art/backgrounds.py
"""
import os
import random

from pixelart import ROOT, WHITE, Canvas, mix, scaled, shade
import scenery

SEED = 7


def main_screen(width=480, height=1400):
    """Dawn over a tall land: stars fading into sunrise, frost peaks, cliffs, a forest and a dojo."""
    rnd = random.Random(SEED)
    c = Canvas(width, height)
    scenery.sky(c, (20, 26, 70), (110, 90, 160), 0, int(height * 0.2), bands=10)
    scenery.sky(c, (110, 90, 160), (246, 170, 140), int(height * 0.2), int(height * 0.34), bands=8)
    scenery.sky(c, (246, 170, 140), (252, 226, 180), int(height * 0.34), height, bands=6)
    scenery.stars(c, rnd, 160, int(height * 0.18))
    scenery.disc_glow(c, width * 0.72, height * 0.06, 20, (240, 240, 220), (200, 200, 255))
    c.disc(width * 0.72 + 9, height * 0.06 - 4, 17, c.get(int(width * 0.72 + 40), int(height * 0.06))[:3])
    scenery.disc_glow(c, width * 0.32, height * 0.335, 30, (255, 240, 200), (255, 210, 150))
    for _ in range(6):
        scenery.clouds(c, rnd, 1, height * 0.2, height * 0.34, (255, 214, 200))
    # far snowy peaks round the rising sun, then ever nearer and darker hills down to the forest
    layers = [((170, 150, 196), 0.38, 0.07, 1.0, True), ((140, 120, 176), 0.47, 0.06, 1.4, True),
              ((180, 130, 150), 0.58, 0.05, 1.2), ((136, 100, 124), 0.68, 0.05, 1.7),
              ((96, 120, 100), 0.80, 0.04, 2.0), ((60, 94, 70), 0.90, 0.03, 2.4)]
    ridges = []
    for color, base, amplitude, roughness, *snow in layers:
        ridge = scenery.Ridge(rnd, width, height * base, height * amplitude, roughness)
        ridges.append(ridge)
        scenery.mountains(c, ridge, color, snow=(height * base - height * amplitude * 0.2, 14) if snow else None)
        scenery.mist(c, height * base + 20, 40, mix(color, WHITE, 0.6), alpha=70)
    scenery.pines(c, rnd, ridges[4], (70, 100, 80), 16, 44)
    scenery.dojo(c, width * 0.35, ridges[3](width * 0.35) + 2, 1.5, (200, 150, 130), (80, 50, 70), (255, 210, 120))
    scenery.pines(c, rnd, ridges[5], (36, 70, 50), 22, 60)
    scenery.cliffs(c, rnd, (86, 80, 96), 0.28)
    return c


def main():
    backgrounds = os.path.join(ROOT, "assets", "Backgrounds")
    icons = os.path.join(ROOT, "assets", "UI", "StageIcons")
    for code in scenery.CODES:
        scenery.render(code, 360, 740, SEED).save(os.path.join(backgrounds, "Map" + code + ".png"))
        scaled(scenery.framed_icon(code, 64, SEED), 2).save(os.path.join(icons, "Map" + code + ".png"))
    main_screen().save(os.path.join(backgrounds, "Main.png"))


if __name__ == "__main__":
    main()

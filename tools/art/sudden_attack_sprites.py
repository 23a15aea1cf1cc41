#!/usr/bin/env python3
"""Draws the sudden attacks' pictures, in the sizes their templates were laid out for (100 px =
1 unit, centred pivot; the templates stretch them with their scale):
  assets/SuddenAttacks/Sprites/Warning.png       100 x 100, the blinking band, tinted by its renderer
  assets/SuddenAttacks/Sprites/FlameWarning.png   50 x 50, the flame about to leave its end, pointing right
  assets/SuddenAttacks/Sprites/Thorn.png         100 x 25, the row of thorns (shown 3 x 0.5 units)
  assets/SuddenAttacks/Sprites/Block.png         100 x 100, the hurting block (shown 2 x 1 units)
Run: python3 tools/art/sudden_attack_sprites.py
"""
import math
import os

from pixelart import INK, ROOT, STEEL, STEEL_SHADE, FIRE, FIRE_LIGHT, WHITE, Canvas, shade

BAYER = ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))
EMBER = (200, 50, 30)


def warning():
    """A white band the renderer tints (red, orange) and blinks. Its templates stretch it up to
    28 times one way, so it is a flat fill whose last two pixels on every side are dithered
    out, a soft edge that stays narrow at any stretch. No outline: like a halo it is light,
    not a thing."""
    c = Canvas(100, 100)
    for y in range(100):
        for x in range(100):
            edge = min(x, y, 99 - x, 99 - y)  # pixels from the nearest side
            if edge >= 2 or (edge + 1) * 6 > BAYER[y % 4][x % 4]:
                c.put(x, y, WHITE + (255,))
    return c


def flame_warning():
    """The flame about to leave the band's end, heading right (the renderer flips it for the
    other end): a round glowing head at the right, its tongues trailing back to the left. It
    is drawn head-left and mirrored at the end."""
    c = Canvas(50, 50)

    def flame(scale, col):
        def inside(u, v):
            head = math.hypot(u - 15, v - 27) <= 13 * scale
            t = (u - 15) / (33 * scale)  # 0 at the head's centre, 1 at the tip
            if not 0 <= t <= 1:
                return head
            ripple = 3.0 * math.sin(t * 9.0) * t  # the tongues waver as they thin out
            half = 13 * scale * (1 - t) ** 0.8
            return head or abs(v - 27 + 5 * t * t + ripple) <= half
        c.shape(inside, col)

    flame(1.0, EMBER)
    flame(0.78, FIRE)
    flame(0.52, FIRE_LIGHT)
    c.disc(13, 27, 4, (255, 250, 220))  # the white-hot core
    for x, y, r in ((44, 12, 1.5), (38, 8, 1)):  # sparks left behind
        c.disc(x, y, r, FIRE_LIGHT)
    c.outline(INK)
    heading_right = Canvas(50, 50)
    heading_right.blit(c, 0, 0, flip=True)
    return heading_right


def thorn():
    """Steel thorns on a dark iron bar; each thorn lit on its left face, dark on its right. The
    template stretches the picture 3 x 2, so the thorns are drawn narrow and tall."""
    c = Canvas(100, 25)
    bar_top = 19
    c.rect(1, bar_top, 99, 24, shade(STEEL_SHADE, 0.6))
    c.rect(1, bar_top, 99, bar_top + 1, STEEL_SHADE)
    count = 14
    width = 98 / count
    for i in range(count):
        x0 = 1 + i * width
        mid = x0 + width / 2
        tall = 17 if i % 2 == 0 else 13
        tip = bar_top - tall
        c.polygon([(x0 + 0.5, bar_top), (mid, tip), (mid, bar_top)], STEEL)
        c.polygon([(mid, tip), (x0 + width - 0.5, bar_top), (mid, bar_top)], STEEL_SHADE)
        c.line(mid - 1, tip + 4, x0 + 2, bar_top - 1, shade(STEEL, 1.3), 1)  # the lit left edge
    c.outline(INK)
    return c


def block():
    """A spiked iron-bound stone block: lit top-left bevel, shadowed bottom-right, spikes on
    every side. The template shows it 2 x 1 units, so the picture is drawn for a 2:1 stretch
    (spikes half as wide as they are tall)."""
    c = Canvas(100, 100)
    stone = (112, 104, 120)
    inset = 14
    c.rect(inset, inset, 100 - inset, 100 - inset, stone)
    c.rect(inset, inset, 100 - inset, inset + 6, shade(stone, 1.3))   # lit top
    c.rect(inset, inset, inset + 3, 100 - inset, shade(stone, 1.2))   # lit left
    c.rect(inset, 100 - inset - 6, 100 - inset, 100 - inset, shade(stone, 0.7))
    c.rect(100 - inset - 3, inset, 100 - inset, 100 - inset, shade(stone, 0.75))
    band = shade(STEEL_SHADE, 0.8)  # the iron straps, studded
    for x in (inset + 12, 100 - inset - 16):
        c.rect(x, inset, x + 4, 100 - inset, band)
        for y in range(inset + 10, 100 - inset - 4, 14):
            c.rect(x + 1, y, x + 3, y + 3, STEEL)
    c.line(40, 36, 50, 50, shade(stone, 0.6), 2)  # cracks
    c.line(50, 50, 46, 64, shade(stone, 0.6), 2)
    c.line(56, 70, 62, 78, shade(stone, 0.6), 1.5)
    c.rect(36, 46, 64, 56, (60, 20, 30))  # a red danger mark across the face
    c.rect(38, 48, 62, 54, (230, 56, 56))
    c.rect(38, 48, 62, 49, (255, 140, 130))
    for i in range(6):  # spikes: top and bottom rows, left and right columns
        x = inset + 4 + i * 12
        c.polygon([(x, inset), (x + 3, 1), (x + 6, inset)], STEEL)
        c.polygon([(x + 3, 1), (x + 6, inset), (x + 3, inset)], STEEL_SHADE)
        c.polygon([(x, 100 - inset), (x + 3, 98), (x + 6, 100 - inset)], STEEL_SHADE)
    for i in range(5):
        y = inset + 6 + i * 14
        c.polygon([(inset, y), (2, y + 4), (inset, y + 8)], STEEL)
        c.polygon([(100 - inset, y), (98, y + 4), (100 - inset, y + 8)], STEEL_SHADE)
    c.outline(INK)
    return c


def main():
    folder = os.path.join(ROOT, "assets", "SuddenAttacks", "Sprites")
    for name, picture in (("Warning", warning()), ("FlameWarning", flame_warning()), ("Thorn", thorn()),
                          ("Block", block())):
        picture.save(os.path.join(folder, name + ".png"))


if __name__ == "__main__":
    main()

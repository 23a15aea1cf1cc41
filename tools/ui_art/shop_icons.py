#!/usr/bin/env python3
"""Draws the shop's currency and goods icons and the leaderboard medals, in the game's pixel style.

Writes assets/Sprites/GD.png (gold coin), SV.png (silver coin), change_name.png, exchange.png,
remove_ads.png, the jump charm Jump.png and assets/UI/Medals/{Gold,Silver,Bronze,Steel,Crown}.png, each 64 x 64 with a
one-pixel ink outline and light from the top left. Run: python3 tools/ui_art/shop_icons.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from pixelart import (INK, ROOT, star, GOLD, GOLD_SHADE, WHITE, WOOD, Canvas, shade)  # noqa: E402

SIZE = 64
SILVER = (214, 220, 232)
SILVER_SHADE = (132, 140, 160)
BRONZE = (214, 140, 80)
BRONZE_SHADE = (140, 80, 42)
STEEL_BLUE = (150, 166, 186)
STEEL_BLUE_SHADE = (86, 98, 118)


def coin(c, cx, cy, r, face, edge, mark):
    """A round coin seen face-on: rim, face, a shine at the top left and its mark."""
    c.disc(cx, cy + 1, r, edge)
    c.disc(cx, cy, r, face)
    c.disc(cx, cy, r - 3, shade(face, 0.88))
    c.disc(cx, cy, r - 4, face)
    mark(c, cx, cy, r, edge)
    c.shape(lambda u, v: (u - cx + r * 0.45) ** 2 + (v - cy + r * 0.45) ** 2 <= (r * 0.22) ** 2, shade(face, 1.6))


def gold_mark(c, cx, cy, r, edge):
    # a four-pointed star: the gold of the game
    s = r * 0.5
    c.polygon([(cx, cy - s), (cx + s * 0.3, cy - s * 0.3), (cx + s, cy), (cx + s * 0.3, cy + s * 0.3), (cx, cy + s),
               (cx - s * 0.3, cy + s * 0.3), (cx - s, cy), (cx - s * 0.3, cy - s * 0.3)], edge)


def silver_mark(c, cx, cy, r, edge):
    # a square hole, as an old coin
    s = r * 0.28
    c.rect(cx - s, cy - s, cx + s, cy + s, edge)
    c.rect(cx - s + 2, cy - s + 2, cx + s - 2, cy + s - 2, shade(edge, 0.6))


def finish(c):
    c.outline(INK)
    return c


def gold_coin():
    c = Canvas(SIZE, SIZE)
    coin(c, 32, 31, 27, GOLD, GOLD_SHADE, gold_mark)
    return finish(c)


def silver_coin():
    c = Canvas(SIZE, SIZE)
    coin(c, 32, 31, 27, SILVER, SILVER_SHADE, silver_mark)
    return finish(c)


def medal(face, edge, ribbon):
    c = Canvas(SIZE, SIZE)
    c.polygon([(18, 2), (30, 2), (36, 26), (26, 28)], ribbon)
    c.polygon([(34, 2), (46, 2), (38, 28), (28, 26)], shade(ribbon, 0.75))
    coin(c, 32, 40, 20, face, edge, lambda cv, cx, cy, r, e: star(cv, cx, cy, r * 0.55, e))
    return finish(c)


def crown():
    c = Canvas(SIZE, SIZE)
    c.polygon([(6, 50), (8, 18), (20, 32), (32, 10), (44, 32), (56, 18), (58, 50)], GOLD)
    c.rect(6, 44, 59, 54, GOLD_SHADE)
    c.rect(6, 44, 59, 46, shade(GOLD, 1.3))
    for x, col in ((18, (220, 50, 60)), (32, (60, 150, 240)), (46, (60, 190, 90))):
        c.disc(x, 49, 3, col)
    for x, y in ((8, 17), (32, 9), (56, 17)):
        c.disc(x, y, 3.5, shade(GOLD, 1.3))
    return finish(c)


def change_name():
    """A name tag with a brush writing on it."""
    c = Canvas(SIZE, SIZE)
    c.rect(4, 18, 50, 48, (246, 236, 210))
    c.rect(4, 18, 12, 48, (222, 60, 60))
    c.disc(8, 33, 2, WHITE)
    for y in (26, 33, 40):
        c.rect(17, y, 42 if y != 40 else 32, y + 3, (80, 72, 90))
    c.line(58, 6, 36, 40, WOOD, 5)
    c.line(58, 6, 54, 12, (222, 60, 60), 5)
    c.polygon([(33, 38), (39, 42), (32, 48)], INK)
    return finish(c)


def exchange():
    """A gold coin turning into silver coins: two arrows between them."""
    c = Canvas(SIZE, SIZE)
    coin(c, 20, 20, 15, GOLD, GOLD_SHADE, gold_mark)
    coin(c, 44, 44, 15, SILVER, SILVER_SHADE, silver_mark)
    green = (80, 200, 110)
    c.line(40, 12, 52, 24, green, 4)
    c.polygon([(46, 26), (56, 28), (54, 18)], green)
    c.line(24, 52, 12, 40, green, 4)
    c.polygon([(18, 38), (8, 36), (10, 46)], green)
    return finish(c)


def remove_ads():
    """An "AD" board struck through."""
    c = Canvas(SIZE, SIZE)
    c.rect(6, 14, 58, 50, (250, 248, 240))
    c.rect(6, 14, 58, 18, (200, 200, 210))
    ink = (60, 70, 110)
    # A
    c.polygon([(14, 44), (20, 22), (26, 22), (32, 44), (27, 44), (23, 30), (19, 44)], ink)
    c.rect(18, 36, 28, 39, ink)
    # D
    c.rect(34, 22, 39, 44, ink)
    c.shape(lambda u, v: ((u - 40) / 11) ** 2 + ((v - 33) / 11) ** 2 <= 1 and u >= 36 and
            not (((u - 40) / 6) ** 2 + ((v - 33) / 6.5) ** 2 <= 1 and u >= 38.5), ink)
    return finish(remove_ads_compose(c, (226, 48, 48)))


def remove_ads_compose(board, red):
    """The board inside a red 'no' ring: the ring is drawn over a clean board."""
    c = Canvas(SIZE, SIZE)
    c.shape(lambda u, v: 24 <= math.hypot(u - 32, v - 32) <= 29, red)
    for y in range(SIZE):
        for x in range(SIZE):
            if math.hypot(x + 0.5 - 32, y + 0.5 - 32) < 24:
                col = board.get(x, y)
                if col[3]:
                    c.put(x, y, col)
    c.line(13, 13, 51, 51, red, 5)
    return c


def jump_charm():
    """The jump charm: a glowing blue bead on a cord, an upward arrow inside."""
    c = Canvas(SIZE, SIZE)
    c.line(32, 2, 32, 12, (200, 60, 60), 3)
    c.disc(32, 36, 24, (70, 130, 230))
    c.disc(32, 36, 19, (110, 170, 245))
    c.polygon([(32, 18), (46, 34), (38, 34), (38, 50), (26, 50), (26, 34), (18, 34)], WHITE)
    c.disc(22, 25, 4, (220, 236, 255))
    return finish(c)


def main():
    sprites = os.path.join(ROOT, "assets", "Sprites")
    medals = os.path.join(ROOT, "assets", "UI", "Medals")
    for name, picture in {"GD": gold_coin(), "SV": silver_coin(), "change_name": change_name(),
                          "exchange": exchange(), "remove_ads": remove_ads(), "Jump": jump_charm()}.items():
        picture.save(os.path.join(sprites, name + ".png"))
    for name, picture in {"Gold": medal(GOLD, GOLD_SHADE, (220, 50, 60)),
                          "Silver": medal(SILVER, SILVER_SHADE, (60, 120, 220)),
                          "Bronze": medal(BRONZE, BRONZE_SHADE, (60, 160, 90)),
                          "Steel": medal(STEEL_BLUE, STEEL_BLUE_SHADE, (110, 110, 130)),
                          "Crown": crown()}.items():
        picture.save(os.path.join(medals, name + ".png"))


if __name__ == "__main__":
    main()

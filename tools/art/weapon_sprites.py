#!/usr/bin/env python3
"""Draws the twelve thrown weapons: assets/Sprites/<id>.png, 40 x 10 pixels each.

Each picture is both the weapon flying (tip to the right, 100 px = 1 unit, so it covers the
weapon's 0.4 x 0.1 collider) and its icon in the shop and the inventory. Every weapon has its
own silhouette so it reads at a glance when small. "BlueRose" (the kunai jump assistant's
weapon) is the same picture as "Bluerose". Run: python3 tools/art/weapon_sprites.py
"""
import math
import os

from pixelart import (INK, ROOT, STEEL, STEEL_SHADE, WOOD, WOOD_SHADE, LEAF, LEAF_SHADE, GOLD, GOLD_SHADE, WHITE,
                      FIRE, FIRE_LIGHT, Canvas, shade)

W, H = 40, 10
MID = 4.5  # the centre line of the sprite


def blade(c, x0, x1, half, color, tip=None):
    """A straight blade from x0 to x1 of half-height `half`, pointed over `tip` pixels."""
    tip = tip if tip is not None else half * 2
    c.polygon([(x0, MID - half), (x1 - tip, MID - half), (x1, MID + 0.5), (x1 - tip, MID + half + 1),
               (x0, MID + half + 1)], color)
    c.line(x0, MID + 0.5, x1 - tip * 0.6, MID + 0.5, shade(color, 1.25), 1)  # the edge catching the light


def grip(c, x0, x1, color, wrap):
    c.rect(x0, 3, x1, 7, color)
    for x in range(int(x0) + 1, int(x1), 3):
        c.rect(x, 3, x + 1, 7, wrap)


def kunai():
    c = Canvas(W, H)
    c.shape(lambda u, v: math.hypot(u - 4, v - 5) <= 3.5 and math.hypot(u - 4, v - 5) >= 1.6, STEEL_SHADE)
    grip(c, 7, 20, (60, 50, 70), (200, 50, 50))
    c.polygon([(20, 1), (26, 0.5), (38, 5), (26, 9.5), (20, 9)], STEEL)
    c.line(21, 5, 35, 5, WHITE, 1)
    return c


def sword():
    c = Canvas(W, H)
    grip(c, 1, 9, (40, 50, 100), (220, 200, 120))
    c.rect(9, 1, 12, 9, GOLD)
    blade(c, 12, 39, 1.5, STEEL, tip=4)
    return c


def curtana():
    c = Canvas(W, H)
    grip(c, 1, 8, (150, 30, 40), GOLD)
    c.rect(0, 3, 2, 7, GOLD)
    c.rect(8, 0, 11, 10, GOLD)
    # broad, ending square and blunt: the sword of mercy
    c.polygon([(11, 2), (35, 2), (38, 4), (38, 8), (11, 8)], STEEL)
    c.rect(11, 4, 33, 5, shade(STEEL, 1.2))
    return c


def bamboo():
    c = Canvas(W, H)
    c.polygon([(0, 3), (31, 3), (39, 5), (31, 7), (0, 7)], LEAF)
    c.rect(0, 3, 31, 4, shade(LEAF, 1.25))
    for x in (7, 16, 25):
        c.rect(x, 2, x + 1, 8, LEAF_SHADE)
    c.line(10, 3, 13, 0, LEAF, 1)  # a leaf sprouting from a node
    c.put(14, 0, LEAF)
    return c


def chochi():
    c = Canvas(W, H)
    c.rect(0, 4, 22, 6, WOOD)
    c.ellipse(30, 5, 8, 4.6, FIRE)
    c.ellipse(30, 5, 5, 3, FIRE_LIGHT)
    for x in (25, 30, 35):
        c.rect(x, 1, x + 1, 9, shade(FIRE, 0.75))
    c.rect(21, 2, 23, 8, (60, 40, 40))
    c.rect(37, 3, 39, 7, (60, 40, 40))
    return c


def moon():
    c = Canvas(W, H)
    c.rect(0, 4, 10, 6, WOOD_SHADE)
    c.shape(lambda u, v: ((u - 22) / 17) ** 2 + ((v - 10) / 9) ** 2 <= 1 and
            ((u - 22) / 15) ** 2 + ((v - 13) / 9) ** 2 > 1, (236, 236, 200))
    c.shape(lambda u, v: ((u - 22) / 17) ** 2 + ((v - 10) / 9) ** 2 <= 0.86 and
            ((u - 22) / 15) ** 2 + ((v - 13) / 9) ** 2 > 1, (255, 255, 235))
    return c


def solas():
    c = Canvas(W, H)
    grip(c, 1, 9, (170, 110, 30), WHITE)
    c.disc(10, 5, 3.5, GOLD)
    blade(c, 12, 39, 2, (255, 236, 150), tip=6)
    c.line(13, 5, 33, 5, WHITE, 1)
    for x in (17, 25, 31):
        c.put(x, 1, (255, 250, 200, 160)), c.put(x + 1, 8, (255, 250, 200, 160))
    return c


def hootz():
    c = Canvas(W, H)
    brown, cream = (136, 96, 60), (236, 220, 190)
    c.polygon([(0, 0), (9, 3), (9, 7), (0, 10), (3, 5)], brown)
    c.polygon([(2, 2), (9, 4), (9, 6), (2, 8), (4, 5)], cream)
    c.rect(9, 4, 28, 6, WOOD_SHADE)
    c.polygon([(27, 1), (39, 5), (27, 9), (29, 5)], STEEL)
    return c


def ice():
    c = Canvas(W, H)
    ice_blue, ice_light = (150, 210, 245), (220, 244, 255)
    c.polygon([(0, 2), (4, 0), (10, 1), (39, 5), (10, 9), (3, 9)], ice_blue)
    c.polygon([(3, 2), (10, 2), (34, 5), (10, 4)], ice_light)
    c.rect(12, 6, 20, 7, shade(ice_blue, 0.8))
    return c


def rose(petal):
    c = Canvas(W, H)
    c.rect(0, 4, 30, 6, LEAF_SHADE)
    for x in (6, 14, 22):
        c.put(x, 3, LEAF_SHADE), c.put(x + 3, 6, LEAF_SHADE)  # thorns
    c.ellipse(11, 3, 3, 2, LEAF)  # a leaf
    c.disc(34, 5, 5, petal)
    c.disc(34, 4.5, 3, shade(petal, 1.25))
    c.line(32, 3, 36, 6, shade(petal, 0.7), 1)
    c.line(33, 6, 36, 3, shade(petal, 0.7), 1)
    return c


def gun():
    c = Canvas(W, H)
    dark, grey = (62, 62, 74), (140, 144, 156)
    c.rect(14, 1, 39, 5, grey)
    c.rect(14, 1, 39, 2, shade(grey, 1.3))
    c.polygon([(4, 2), (16, 2), (16, 6), (10, 10), (3, 10)], dark)
    c.rect(17, 5, 21, 8, dark)  # trigger guard
    c.rect(37, 0, 39, 1, dark)  # the front sight
    return c


WEAPONS = {"Kunai": kunai, "Sword": sword, "Curtana": curtana, "Bamboo": bamboo, "Chochi": chochi, "Moon": moon,
           "Solas": solas, "Hootz": hootz, "Ice": ice, "Redrose": lambda: rose((220, 40, 60)),
           "Bluerose": lambda: rose((60, 110, 240)), "Gun": gun}


def draw(weapon):
    c = WEAPONS[weapon]()
    c.outline(INK)
    return c


def main():
    for weapon in WEAPONS:
        picture = draw(weapon)
        picture.save(os.path.join(ROOT, "assets", "Sprites", weapon + ".png"))
        if weapon == "Bluerose":
            picture.save(os.path.join(ROOT, "assets", "Sprites", "BlueRose.png"))


if __name__ == "__main__":
    main()

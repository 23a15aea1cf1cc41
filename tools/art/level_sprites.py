#!/usr/bin/env python3
"""Draws the level objects: traps (in-game pictures and shop icons), enemies, the boss and hazards.

Every picture keeps the pixel size the templates were laid out for (100 px = 1 unit, centred
pivot), so colliders and pictures still match:
  assets/Sprites/Traps/{Plant,Gas,Cloud,Bow,Arrow,Bomb}.png, assets/Sprites/{Light,LightOff}.png
  assets/Sprites/{Plant,Cloud,Bow,Bomb}.png (64 x 64 icons; "Sprites/Light" is its own icon)
  assets/Sprites/Enemies/{Wandering,SwordThrower,Elder,Thief,Boss,FlyingSword}.png
  assets/Sprites/Hazards/{Fire,Stone}.png
Enemies face left, as the thrower's unflipped sprite does. Run: python3 tools/art/level_sprites.py
"""
import math
import os
import random

from pixelart import (INK, ROOT, STEEL, STEEL_SHADE, WOOD, WOOD_SHADE, LEAF, LEAF_SHADE, GOLD, WHITE, FIRE,
                      FIRE_LIGHT, SKIN, Canvas, shade, mix)

SEED = 20261223


def finish(c):
    c.outline(INK)
    return c


# -- traps ------------------------------------------------------------------------------------------

def plant():
    """A biting plant: a leafy stem from the ground up to a red pod with teeth (the head collider)."""
    c = Canvas(100, 150)
    c.rect(44, 38, 56, 150, LEAF_SHADE)
    c.rect(46, 38, 50, 150, LEAF)
    for y, side in ((70, -1), (100, 1), (126, -1)):
        x = 50 + side * 6
        c.polygon([(x, y), (x + side * 34, y - 16), (x + side * 40, y - 4), (x + side * 14, y + 8)], LEAF)
        c.line(x, y, x + side * 34, y - 10, LEAF_SHADE, 2)
    c.ellipse(50, 22, 27, 20, (200, 36, 56))
    c.ellipse(46, 16, 16, 9, (236, 70, 86))
    for x in (36, 58):
        c.disc(x, 12, 3, (250, 230, 120))
    c.rect(24, 27, 77, 32, (90, 10, 30))  # the mouth
    for x in range(27, 76, 6):
        c.polygon([(x, 27), (x + 4, 27), (x + 2, 31)], WHITE)
    c.rect(38, 148, 62, 150, WOOD_SHADE)
    return finish(c)


def gas():
    """The poison cloud: green puffs merged into one, in flat bands that fade outwards; the
    top-left rim of every puff is lit."""
    c = Canvas(160, 160)
    rnd = random.Random(SEED + 1)
    puffs = [(80 + ring * math.cos(a) + rnd.uniform(-4, 4), 82 + ring * 0.9 * math.sin(a) + rnd.uniform(-4, 4), r)
             for ring, count, r in ((0, 1, 26), (30, 6, 19), (56, 12, 14))
             for a in (i * 2 * math.pi / count + ring for i in range(count))]
    colors = [(104, 180, 76), (130, 204, 90), (160, 224, 110), (200, 242, 150)]

    def field(u, v):
        return sum(math.exp(-((u - px) ** 2 + (v - py) ** 2) / (r * r)) for px, py, r in puffs)

    for y in range(160):
        for x in range(160):
            f = field(x + 0.5, y + 0.5)
            if f > 0.4:
                band = min(2, int((f - 0.4) * 2.2))
                lit = field(x + 4.5, y + 4.5) > f + 0.12  # facing the light: the field rises away from it
                c.put(x, y, colors[band + (1 if lit else 0)] + (100 + band * 36,))
    return c


def cloud(width=200, height=50):
    """The hard cloud: a white bank on a flat grey-blue underside (its collider)."""
    c = Canvas(width, height)
    base = (206, 214, 232)
    for cx, cy, r in ((34, 28, 18), (66, 20, 20), (100, 16, 16), (132, 20, 20), (166, 28, 18)):
        c.disc(cx * width / 200, cy * height / 50, r * height / 50, WHITE)
    c.rect(12 * width / 200, 26 * height / 50, 188 * width / 200, 44 * height / 50, WHITE)
    c.rect(12 * width / 200, 38 * height / 50, 188 * width / 200, 46 * height / 50, base)
    for cx, cy, r in ((62, 16, 9), (98, 12, 8), (130, 16, 9)):  # the lit tops of the puffs
        c.ellipse(cx * width / 200, cy * height / 50, r * width / 200, 3 * height / 50, (255, 255, 255))
    c.rect(12 * width / 200, 34 * height / 50, 188 * width / 200, 38 * height / 50, (234, 238, 248))
    return finish(c)


def bow():
    """A bow on a post, arrow nocked, aiming right."""
    c = Canvas(60, 60)
    c.rect(24, 40, 30, 58, WOOD_SHADE)
    c.rect(14, 56, 40, 59, WOOD)
    c.shape(lambda u, v: 24 <= math.hypot(u - 18, v - 30) <= 28 and u > 28, WOOD)
    c.shape(lambda u, v: 25 <= math.hypot(u - 18, v - 30) <= 26.2 and u > 30, shade(WOOD, 1.3))
    c.line(33, 6, 33, 54, (236, 230, 210), 1)
    c.rect(33, 29, 56, 31, WOOD_SHADE)
    c.polygon([(54, 26), (59, 30), (54, 34)], STEEL)
    c.polygon([(33, 27), (38, 29), (38, 31), (33, 33)], (220, 60, 60))
    return finish(c)


def arrow():
    c = Canvas(50, 10)
    c.rect(6, 4, 42, 6, WOOD)
    c.polygon([(41, 1), (49, 5), (41, 9)], STEEL)
    c.polygon([(0, 1), (9, 4), (9, 6), (0, 9), (3, 5)], (220, 60, 60))
    return finish(c)


def bomb():
    """A ground mine: a black dome with rivets, a fuse and a red lamp."""
    c = Canvas(100, 50)
    c.rect(4, 42, 96, 49, (70, 70, 80))
    c.shape(lambda u, v: ((u - 50) / 42) ** 2 + ((v - 44) / 36) ** 2 <= 1 and v < 44, (50, 48, 60))
    c.shape(lambda u, v: ((u - 42) / 26) ** 2 + ((v - 30) / 14) ** 2 <= 1 and v < 36, (80, 78, 96))
    for x in (20, 36, 64, 80):
        c.disc(x, 40, 1.6, STEEL_SHADE)
    c.disc(50, 10, 6, (230, 40, 40))
    c.disc(48, 8, 2.4, (255, 170, 160))
    return finish(c)


def light(lit):
    """The lamp trap: a paper lantern, glowing with a halo when lit, dark when not."""
    c = Canvas(80, 80)
    if lit:
        for r, a in ((38, 50), (32, 80), (26, 110)):
            c.disc(40, 42, r, (255, 220, 120, a))
    paper = (255, 200, 90) if lit else (120, 100, 90)
    inner = (255, 244, 190) if lit else (92, 76, 72)
    c.rect(34, 8, 46, 14, (60, 44, 40))
    c.ellipse(40, 42, 19, 26, paper)
    c.ellipse(40, 42, 11, 18, inner)
    for y in (28, 42, 56):
        c.shape(lambda u, v, y=y: abs(v - y) < 1 and ((u - 40) / 19) ** 2 + ((v - 42) / 26) ** 2 <= 1,
                shade(paper, 0.75))
    c.rect(33, 66, 47, 72, (60, 44, 40))
    out = Canvas(80, 80)
    out.blit(c, 0, 0)
    body = Canvas(80, 80)  # the outline goes round the lantern, not round the halo
    for y in range(80):
        for x in range(80):
            col = c.get(x, y)
            if col[3] == 255:
                body.put(x, y, col)
    body.outline(INK)
    out.blit(body, 0, 0)
    return out


def icon(picture, size=64, margin=4):
    """A trap's square shop icon: its in-game picture shrunk (area average) into the square."""
    scale = min((size - 2 * margin) / picture.width, (size - 2 * margin) / picture.height)
    w, h = max(1, int(picture.width * scale)), max(1, int(picture.height * scale))
    out = Canvas(size, size)
    ox, oy = (size - w) // 2, (size - h) // 2
    for y in range(h):
        for x in range(w):
            x0, x1 = int(x / scale), max(int(x / scale) + 1, int((x + 1) / scale))
            y0, y1 = int(y / scale), max(int(y / scale) + 1, int((y + 1) / scale))
            acc = [0, 0, 0, 0]
            n = 0
            for sy in range(y0, min(y1, picture.height)):
                for sx in range(x0, min(x1, picture.width)):
                    col = picture.get(sx, sy)
                    for k in range(3):
                        acc[k] += col[k] * col[3]
                    acc[3] += col[3]
                    n += 1
            if acc[3] > n * 100:
                out.put(ox + x, oy + y, tuple(int(acc[k] / acc[3]) for k in range(3)) + (255,))
    out.outline(INK)
    return out


# -- enemies --------------------------------------------------------------------------------------------

def eyes(c, x, y, gap, color=WHITE, pupil=INK, look=-1):
    for ex in (x, x + gap):
        c.rect(ex, y, ex + 4, y + 4, color)
        c.rect(ex + (0 if look < 0 else 2), y + 1, ex + 2 + (0 if look < 0 else 2), y + 3, pupil)


def wandering():
    """The patrolling oni: a round horned body on two stubby feet."""
    c = Canvas(64, 48)
    body = (120, 70, 170)
    c.rect(16, 40, 26, 47, shade(body, 0.7))
    c.rect(38, 40, 48, 47, shade(body, 0.7))
    c.ellipse(32, 27, 26, 17, body)
    c.ellipse(26, 20, 14, 7, shade(body, 1.25))
    c.polygon([(14, 14), (18, 2), (24, 12)], (240, 230, 200))
    c.polygon([(40, 12), (46, 2), (50, 14)], (240, 230, 200))
    eyes(c, 17, 22, 10)
    c.rect(18, 33, 36, 36, (60, 20, 60))
    c.polygon([(20, 33), (23, 33), (21, 37)], WHITE)
    c.polygon([(31, 33), (34, 33), (32, 37)], WHITE)
    return finish(c)


def humanoid(c, cx, top, suit, accent, height):
    """A standing figure facing left: head at `top`, feet on the bottom row."""
    bottom = c.height - 1
    head_r = 9
    hy = top + head_r
    c.rect(cx - 9, bottom - 14, cx - 3, bottom, shade(suit, 0.75))
    c.rect(cx + 2, bottom - 14, cx + 8, bottom, shade(suit, 0.75))
    c.rect(cx - 11, hy + 7, cx + 11, bottom - 12, suit)
    c.rect(cx - 11, bottom - 22, cx + 11, bottom - 19, accent)
    c.disc(cx, hy, head_r, suit)
    c.rect(cx - 9, hy - 3, cx + 2, hy + 2, SKIN)
    c.rect(cx - 7, hy - 2, cx - 5, hy + 1, INK)
    c.rect(cx - 2, hy - 2, cx, hy + 1, INK)
    return hy


def sword_thrower():
    c = Canvas(64, 80)
    suit, accent = (70, 40, 90), (200, 60, 60)
    hy = humanoid(c, 34, 10, suit, accent, 70)
    c.rect(24, hy - 6, 44, hy - 4, accent)
    c.line(43, hy - 5, 54, hy - 1, accent, 2)
    c.line(54, hy - 1, 60, hy + 4, accent, 2)
    c.line(26, hy + 12, 14, hy + 20, suit, 5)  # the throwing arm, sword ready
    c.line(14, hy + 20, 4, hy + 8, STEEL, 3)
    c.rect(12, hy + 18, 17, hy + 22, GOLD)
    c.line(42, hy + 12, 46, hy + 28, shade(suit, 0.8), 5)
    return finish(c)


def elder():
    """The old master: white beard, straw hat, a long robe and a cane."""
    c = Canvas(56, 80)
    robe = (150, 110, 70)
    c.rect(14, 30, 42, 79, robe)
    c.rect(14, 52, 42, 55, (90, 60, 40))
    c.disc(28, 22, 9, SKIN)
    c.rect(20, 18, 25, 20, INK)
    c.polygon([(18, 26), (30, 26), (26, 46), (22, 46)], WHITE)  # the beard
    c.rect(17, 17, 22, 18, WHITE)
    c.polygon([(6, 16), (50, 16), (28, 4)], (216, 182, 112))
    c.rect(6, 15, 50, 17, shade((216, 182, 112), 0.8))
    c.line(8, 36, 6, 79, WOOD, 3)
    c.disc(8, 36, 3, WOOD_SHADE)
    c.line(16, 38, 8, 44, robe, 5)
    return finish(c)


def thief():
    """The thief: a low, masked figure with a loot sack over the shoulder."""
    c = Canvas(56, 72)
    suit = (40, 50, 80)
    c.disc(44, 34, 12, (200, 180, 130))  # the sack
    c.rect(40, 22, 48, 25, (150, 120, 80))
    hy = humanoid(c, 26, 4, suit, (230, 200, 60), 68)
    c.rect(16, hy - 3, 30, hy + 2, (30, 30, 40))  # the bandit mask over the eyes
    c.rect(18, hy - 2, 20, hy + 1, WHITE)
    c.rect(23, hy - 2, 25, hy + 1, WHITE)
    c.line(32, hy + 12, 42, hy + 6, suit, 5)
    return finish(c)


def boss():
    """The demon lord: a great horned red oni with glowing eyes and fangs."""
    c = Canvas(128, 128)
    red, dark = (196, 44, 44), (120, 20, 30)
    c.polygon([(18, 40), (8, 4), (40, 28)], (240, 226, 196))
    c.polygon([(110, 40), (120, 4), (88, 28)], (240, 226, 196))
    c.ellipse(64, 70, 54, 54, red)
    c.ellipse(50, 50, 30, 18, shade(red, 1.2))
    c.ellipse(64, 104, 40, 16, dark)
    c.polygon([(22, 40), (54, 54), (22, 58)], (255, 220, 80))  # the glowing eyes, slanted
    c.polygon([(106, 40), (74, 54), (106, 58)], (255, 220, 80))
    c.rect(30, 48, 40, 56, INK)
    c.rect(88, 48, 98, 56, INK)
    c.polygon([(20, 36), (56, 48), (54, 52), (20, 42)], INK)  # the brows
    c.polygon([(108, 36), (72, 48), (74, 52), (108, 42)], INK)
    c.rect(34, 82, 94, 96, (60, 10, 20))  # the mouth
    for x in (38, 80):
        c.polygon([(x, 82), (x + 10, 82), (x + 5, 100)], WHITE)
    for x in range(50, 78, 8):
        c.polygon([(x, 96), (x + 6, 96), (x + 3, 90)], WHITE)
    c.rect(56, 14, 72, 24, GOLD)  # a gold crest between the horns
    c.disc(64, 19, 3, (230, 40, 40))
    return finish(c)


def flying_sword():
    """The thrown sword of the sword thrower, tip to the left."""
    c = Canvas(48, 12)
    c.polygon([(1, 6), (6, 3), (36, 3), (36, 8), (6, 8)], STEEL)
    c.rect(6, 5, 34, 6, WHITE)
    c.rect(36, 1, 39, 11, GOLD)
    c.rect(39, 4, 47, 8, (90, 40, 50))
    return finish(c)


# -- hazards ------------------------------------------------------------------------------------------

def fire():
    c = Canvas(60, 60)
    for r, col in ((27, (200, 50, 30)), (22, FIRE), (15, FIRE_LIGHT), (8, (255, 250, 220))):
        c.shape(lambda u, v, r=r: math.hypot(u - 30, (v - 34) * (1.0 if v > 34 else 0.7)) <= r, col)
    for x, h in ((18, 14), (30, 22), (42, 14)):
        c.polygon([(x - 6, 20), (x, 20 - h), (x + 6, 20)], FIRE)
    return finish(c)


def stone():
    c = Canvas(50, 50)
    rock = (130, 120, 110)
    points = [(25 + 21 * math.cos(a) * (1 - 0.1 * (i % 2)), 26 + 20 * math.sin(a) * (1 - 0.1 * (i % 3 == 0)))
              for i, a in enumerate(k * math.pi / 5 for k in range(10))]
    c.polygon(points, rock)
    c.ellipse(19, 18, 10, 6, shade(rock, 1.25))
    c.line(28, 24, 36, 34, shade(rock, 0.7), 2)
    c.line(14, 32, 22, 36, shade(rock, 0.7), 2)
    return finish(c)


def main():
    sprites = os.path.join(ROOT, "assets", "Sprites")
    traps = {"Plant": plant(), "Gas": gas(), "Cloud": cloud(), "Bow": bow(), "Arrow": arrow(), "Bomb": bomb()}
    for name, picture in traps.items():
        picture.save(os.path.join(sprites, "Traps", name + ".png"))
    for name in ("Plant", "Cloud", "Bow", "Bomb"):
        icon(traps[name]).save(os.path.join(sprites, name + ".png"))
    light(True).save(os.path.join(sprites, "Light.png"))
    light(False).save(os.path.join(sprites, "LightOff.png"))
    enemies = {"Wandering": wandering(), "SwordThrower": sword_thrower(), "Elder": elder(), "Thief": thief(),
               "Boss": boss(), "FlyingSword": flying_sword()}
    for name, picture in enemies.items():
        picture.save(os.path.join(sprites, "Enemies", name + ".png"))
    fire().save(os.path.join(sprites, "Hazards", "Fire.png"))
    stone().save(os.path.join(sprites, "Hazards", "Stone.png"))


if __name__ == "__main__":
    main()

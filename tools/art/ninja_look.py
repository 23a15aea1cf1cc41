"""How each of the nine skins looks, and the drawing of one pose in one skin.

A skin is a suit colour, an accent colour (cloth tails, sash, trims) and a headgear/accessory
drawn on top of the same body, so every skin keeps the same silhouette size and pivot.
"""
import math

from pixelart import (INK, star, NIGHT, SKIN, SKIN_SHADE, STEEL, STEEL_SHADE, WOOD, GOLD, GOLD_SHADE, WHITE, Canvas,
                      shade)

SIZE = 48  # frame side in pixels; 48 px = 1 world unit

SKINS = {
    # suit colour, accent colour, headgear / accessory
    "Yusung": dict(suit=NIGHT, accent=(222, 52, 52), gear="headband"),
    "Geumbyeol": dict(suit=(34, 40, 72), accent=(250, 200, 50), gear="star"),
    "Mina": dict(suit=(66, 42, 70), accent=(242, 112, 172), gear="ponytail"),
    "NoName": dict(suit=(104, 104, 112), accent=(176, 176, 184), gear="straw_hat"),
    "Mir": dict(suit=(28, 42, 78), accent=(64, 164, 238), gear="horns"),
    "General": dict(suit=(46, 104, 58), accent=(232, 186, 64), gear="helmet"),
    "Nene": dict(suit=(70, 40, 32), accent=(250, 142, 44), gear="fox"),
    "TheL": dict(suit=(52, 30, 84), accent=(160, 92, 232), gear="hood"),
    "Alphago": dict(suit=(88, 100, 118), accent=(40, 214, 204), gear="visor"),
}


def draw_frame(skin_name, p):
    look = SKINS[skin_name]
    suit, accent = look["suit"], look["accent"]
    back_suit = shade(suit, 0.72)
    c = Canvas(SIZE, SIZE)
    hip, neck, (hx, hy) = p["hip"], p["neck"], p["head"]
    shoulder = (neck[0], neck[1] + 2)
    gear = look["gear"]

    if p.get("rope"):
        c.line(25, 0, 25, 11, WOOD, 2)  # the rope above the grip; the game draws the rest
    behind(c, gear, p, accent, suit)
    limb(c, shoulder, p["back_arm"], 3, back_suit, hand=True)
    limb(c, hip, p["back_leg"], 4, back_suit, foot=shade(back_suit, 0.8))
    # torso, sash
    c.line(hip[0], hip[1], neck[0], neck[1] + 1, suit, 10)
    sash_y = hip[1] - 2
    c.line(hip[0] - 5 + (neck[0] - hip[0]) * 0.15, sash_y, hip[0] + 5 + (neck[0] - hip[0]) * 0.15, sash_y, accent, 2)
    if gear == "helmet":  # shoulder plates and a chest trim of the armour
        c.rect(neck[0] - 5, neck[1] + 2, neck[0] + 5, neck[1] + 4, accent)
    if gear == "visor":
        c.rect(neck[0] - 2, neck[1] + 4, neck[0] + 2, neck[1] + 7, shade(suit, 1.3))
        c.put(neck[0], neck[1] + 5, accent)
    limb(c, hip, p["front_leg"], 4, suit, foot=shade(suit, 0.8))
    head(c, gear, hx, hy, suit, accent, p)
    limb(c, shoulder, p["front_arm"], 3, suit, hand=True)
    if p.get("rope"):  # the gripping hands stay in front of the headgear and the rope
        for hand in (p["front_arm"][1], p["back_arm"][1]):
            c.disc(hand[0], hand[1], 1.8, SKIN)
    if p.get("thrown"):
        hand = p["front_arm"][1]
        c.line(hand[0] + 1, hand[1] - 1, hand[0] + 7, hand[1] - 2, STEEL, 2)
        c.put(hand[0] + 8, hand[1] - 2, STEEL)
    c.outline(INK)
    light_from_top_left(c)
    if p.get("dust"):
        for x, y in ((38, 46), (41, 45), (40, 47), (44, 46)):
            c.put(x, y, (220, 214, 200, 200))
    if p.get("stars") is not None:
        stars(c, hx, hy - 9, p["stars"])
    return c


def limb(c, start, joints, width, color, hand=False, foot=None):
    (kx, ky), (ex, ey) = joints
    c.line(start[0], start[1], kx, ky, color, width)
    c.line(kx, ky, ex, ey, color, width)
    if hand:
        c.disc(ex, ey, 1.6, SKIN)
    if foot is not None:
        c.line(ex - 1, ey + 1, ex + 2, ey + 1, foot, 2)


def head(c, gear, hx, hy, suit, accent, p):
    hood = suit
    if gear == "hood":
        c.polygon([(hx - 7, hy + 2), (hx - 9, hy - 12), (hx + 7, hy - 4), (hx + 7, hy + 3)], suit)
    c.disc(hx, hy, 6.6, hood)
    # the eye slit of the mask
    face = (230, 240, 255) if gear == "visor" else SKIN
    c.rect(hx - 1, hy - 2, hx + 7, hy + 2, face)
    c.put(hx - 1, hy + 1, SKIN_SHADE if gear != "visor" else face)
    eye = INK
    if gear == "hood":
        eye = (236, 200, 255)
        c.rect(hx - 1, hy - 2, hx + 7, hy + 2, (30, 18, 44))
    if gear == "visor":
        c.rect(hx - 1, hy - 2, hx + 7, hy + 1, accent)
        c.rect(hx + 2, hy - 1, hx + 6, hy, WHITE)
    elif p.get("dizzy"):
        for ex in (hx + 2, hx + 5):
            c.put(ex - 1, hy - 1, eye), c.put(ex + 1, hy - 1, eye), c.put(ex, hy, eye)
            c.put(ex - 1, hy + 1, eye), c.put(ex + 1, hy + 1, eye)
    else:
        c.rect(hx + 2, hy - 1, hx + 3, hy + 1, eye)
        c.rect(hx + 5, hy - 1, hx + 6, hy + 1, eye)
    headgear(c, gear, hx, hy, suit, accent, p)


def tails(c, x, y, accent, p, length=9, count=2):
    wind, wave = p["wind"]
    for i in range(count):
        end_x = x - length - wind * 0.6 - i * 2
        end_y = y + 2 + wave * 0.6 + i * 2 + max(0, 9 - wind) * 0.7  # slack cloth hangs down
        mid = ((x + end_x) / 2, (y + end_y) / 2 + (1 if i else -1) * (wave % 2))
        c.line(x, y + i, mid[0], mid[1], accent, 2)
        c.line(mid[0], mid[1], end_x, end_y, accent, 2)


def headgear(c, gear, hx, hy, suit, accent, p):
    if gear in ("headband", "star"):
        c.rect(hx - 6, hy - 4, hx + 7, hy - 2, accent)
        tails(c, hx - 6, hy - 3, accent, p, length=10 if gear == "headband" else 6)
        if gear == "star":
            star(c, hx + 3, hy - 4, 3.2, GOLD)
            c.rect(hx - 5, hy + 4, hx + 6, hy + 6, accent)  # the scarf
    elif gear == "ponytail":
        c.disc(hx - 1, hy - 4, 5, (76, 44, 44))
        c.rect(hx - 6, hy - 6, hx + 6, hy - 3, (76, 44, 44))
        wind, wave = p["wind"]
        c.line(hx - 5, hy - 6, hx - 10 - wind * 0.4, hy - 3 + wave * 0.5, (76, 44, 44), 3)
        c.line(hx - 10 - wind * 0.4, hy - 3 + wave * 0.5, hx - 13 - wind * 0.7, hy + 3 + wave, (76, 44, 44), 2)
        c.disc(hx - 4, hy - 7, 1.8, accent)
        c.put(hx - 4, hy - 7, WHITE)
        c.rect(hx - 6, hy - 3, hx + 7, hy - 2, accent)
    elif gear == "straw_hat":
        straw = (216, 182, 112)
        c.polygon([(hx - 11, hy - 3), (hx + 12, hy - 3), (hx + 1, hy - 10)], straw)
        c.rect(hx - 11, hy - 4, hx + 12, hy - 2, shade(straw, 0.8))
        c.line(hx - 3, hy - 7, hx + 4, hy - 7, shade(straw, 0.85), 1)
        tails(c, hx - 6, hy + 3, accent, p, length=7, count=1)  # the ragged scarf
    elif gear == "horns":
        horn = (238, 226, 196)
        c.line(hx - 3, hy - 5, hx - 6, hy - 11, horn, 2)
        c.line(hx + 2, hy - 5, hx + 4, hy - 11, horn, 2)
        c.rect(hx - 6, hy - 4, hx + 7, hy - 2, accent)
        c.rect(hx - 5, hy + 4, hx + 6, hy + 6, accent)
        tails(c, hx - 5, hy + 4, accent, p, length=8, count=1)
    elif gear == "helmet":
        dark = shade(suit, 0.7)
        c.ellipse(hx, hy - 3, 7.5, 5, dark)
        c.rect(hx - 8, hy - 2, hx + 8, hy, dark)
        c.rect(hx - 8, hy - 1, hx - 5, hy + 4, dark)  # neck guard
        c.polygon([(hx - 5, hy - 12), (hx, hy - 6), (hx + 5, hy - 12), (hx, hy - 8)], GOLD)
        c.rect(hx - 7, hy - 2, hx + 8, hy - 1, GOLD_SHADE)
        c.rect(hx - 1, hy - 10, hx + 1, hy - 14, (210, 50, 50))
    elif gear == "fox":
        white = WHITE
        for ex in (hx - 4, hx + 3):
            c.polygon([(ex - 3, hy - 4), (ex + 3, hy - 4), (ex, hy - 12)], accent)
            c.polygon([(ex - 1, hy - 5), (ex + 1, hy - 5), (ex, hy - 9)], white)
        c.rect(hx - 6, hy - 4, hx + 7, hy - 2, accent)
        hip = p["hip"]
        wind, wave = p["wind"]
        tip = (hip[0] - 12 - wind * 0.3, hip[1] - 6 + wave)
        c.line(hip[0] - 3, hip[1], hip[0] - 8, hip[1] - 2 + wave * 0.5, accent, 5)
        c.line(hip[0] - 8, hip[1] - 2 + wave * 0.5, tip[0], tip[1], accent, 4)
        c.disc(tip[0], tip[1], 2, white)
    elif gear == "hood":
        c.line(hx - 7, hy - 8, hx - 9, hy - 12, suit, 2)
        c.rect(hx - 6, hy + 4, hx + 5, hy + 6, accent)
    elif gear == "visor":
        c.line(hx - 2, hy - 6, hx - 4, hy - 12, STEEL_SHADE, 1)
        c.disc(hx - 4, hy - 12, 1.4, accent)
        c.rect(hx - 7, hy - 1, hx - 4, hy + 2, STEEL)  # ear plate


def behind(c, gear, p, accent, suit):
    """What hangs behind the body: the capes."""
    if gear == "hood":
        neck, hip = p["neck"], p["hip"]
        wind, wave = p["wind"]
        c.polygon([(neck[0] - 3, neck[1]), (neck[0] + 2, neck[1]), (hip[0] - 2 - wind * 0.5, hip[1] + 8 + wave * 0.3),
                   (hip[0] - 9 - wind * 0.8, hip[1] + 5 + wave)], shade(accent, 0.55))
    elif gear == "helmet":
        neck, hip = p["neck"], p["hip"]
        c.polygon([(neck[0] - 4, neck[1] + 1), (neck[0] + 1, neck[1] + 1), (hip[0] - 1, hip[1] + 4),
                   (hip[0] - 7 - p["wind"][0] * 0.4, hip[1] + 2)], (170, 40, 40))


def stars(c, cx, cy, spin):
    for i in range(3):
        a = spin * math.pi / 3 + i * 2 * math.pi / 3
        x, y = cx + 7 * math.cos(a), cy + 2.5 * math.sin(a)
        star(c, x, y, 2.6, (255, 232, 70) if i != 1 else WHITE)


def light_from_top_left(c):
    """Lightens the top-left edge of every shape by one pixel: the light comes from the top left."""
    lit = []
    for y in range(1, c.height):
        for x in range(1, c.width):
            col = c.get(x, y)
            if col[3] == 255 and col[:3] != INK and (c.get(x, y - 1)[:3] == INK or c.get(x - 1, y)[:3] == INK):
                lit.append((x, y, col))
    for x, y, col in lit:
        c.put(x, y, shade(col, 1.22))


def portrait(skin_name, idle_frame):
    """The square inventory icon: head and shoulders of the idle frame, twice the size, on a disc."""
    look = SKINS[skin_name]
    icon = Canvas(64, 64)
    icon.disc(32, 32, 30, shade(look["accent"], 0.5))
    icon.disc(32, 32, 27, shade(look["accent"], 0.75))
    x0, y0 = 9, 2  # the crop: head and shoulders of the idle pose
    for y in range(y0, y0 + 30):
        for x in range(x0, x0 + 30):
            col = idle_frame.get(x, y)
            if col[3]:
                for dy in range(2):
                    for dx in range(2):
                        px, py = 2 + (x - x0) * 2 + dx, 4 + (y - y0) * 2 + dy
                        # keep the bust inside the disc
                        if (px - 32) ** 2 + (py - 32) ** 2 <= 30 * 30:
                            icon.put(px, py, col)
    return icon

#!/usr/bin/env python3
"""Draws the placeholder ninja sprites and animation controllers of every skin.

For each skin it writes assets/Sprites/Characters/<skin>.png with its atlas <skin>.json
(frames Idle_0-1, Run_0-3, Jump_0, Slide_0, Throw_0, Rope_0, Stunned_0, 48 px = 1 unit,
pivot where the ninja's box has its feet) and the controller
assets/Animations/Characters/<skin>/<skin>.json driven by IsJumping, IsSliding, IsRope,
IsThrow, VelocityX and IsStunned. Run it from anywhere: python3 tools/art/ninja_sprites.py
"""
import json
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SKINS = {  # headband and sash colour of each skin
    "Yusung": (220, 40, 40), "Geumbyeol": (240, 190, 30), "Mina": (240, 110, 180),
    "NoName": (150, 150, 150), "Mir": (40, 160, 230), "General": (40, 140, 60),
    "Nene": (250, 140, 40), "TheL": (130, 70, 200), "Alphago": (30, 200, 190),
}
SIZE = 48          # pixels per frame side and per world unit
PIVOT_Y = 0.55     # the box's bottom lies 0.55 units below the object's origin
FRAMES = ["Idle_0", "Idle_1", "Run_0", "Run_1", "Run_2", "Run_3", "Jump_0", "Slide_0", "Throw_0", "Rope_0",
          "Stunned_0"]
BODY = (30, 30, 40)
SKIN_TONE = (250, 215, 175)
STEEL = (200, 200, 215)


class Frame:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def rect(self, x0, y0, x1, y1, rgb):
        """Fills [x0, x1) x [y0, y1), y counted upwards from the frame's bottom."""
        for y in range(max(0, y0), min(SIZE, y1)):
            for x in range(max(0, x0), min(SIZE, x1)):
                self.px[SIZE - 1 - y][x] = rgb + (255,)


def draw(name, band):
    f = Frame()
    cx = SIZE // 2
    if name == "Slide_0":  # low and long: the slide box is 0.6 high and 1 / 0.6 wide
        f.rect(cx - 19, 0, cx + 17, 10, BODY)
        f.rect(cx + 9, 8, cx + 20, 21, BODY)
        f.rect(cx + 12, 13, cx + 20, 18, SKIN_TONE)
        f.rect(cx + 9, 18, cx + 21, 21, band)
        f.rect(cx - 23, 18, cx + 9, 20, band)
        return f
    lean = {"Run_0": -2, "Run_1": 0, "Run_2": 2, "Run_3": 0}.get(name, 0)
    lift = 3 if name in ("Jump_0", "Rope_0") else (1 if name == "Idle_1" else 0)
    # legs
    if name.startswith("Run"):
        step = {"Run_0": 5, "Run_1": 0, "Run_2": -5, "Run_3": 0}[name]
        f.rect(cx - 5 + step, 0, cx - 1 + step, 12, BODY)
        f.rect(cx + 1 - step, 0, cx + 5 - step, 12, BODY)
    elif name == "Jump_0":
        f.rect(cx - 7, 4, cx - 2, 12, BODY)
        f.rect(cx + 2, 6, cx + 7, 12, BODY)
    else:
        f.rect(cx - 5, lift, cx - 1, 12, BODY)
        f.rect(cx + 1, lift, cx + 5, 12, BODY)
    # torso, sash, head, eyes, headband with tails
    f.rect(cx - 7 + lean, 11, cx + 7 + lean, 27, BODY)
    f.rect(cx - 7 + lean, 16, cx + 7 + lean, 18, band)
    f.rect(cx - 6 + lean, 26, cx + 6 + lean, 38, BODY)
    f.rect(cx - 3 + lean, 30, cx + 6 + lean, 34, SKIN_TONE)
    if name == "Stunned_0":
        f.rect(cx - 1 + lean, 31, cx + 1 + lean, 33, BODY)
        f.rect(cx + 3 + lean, 31, cx + 5 + lean, 33, BODY)
        for i, (x, y) in enumerate([(-8, 42), (0, 44), (8, 42)]):
            f.rect(cx + x - 1, y - 1, cx + x + 2, y + 2, (255, 230, 60) if i % 2 == 0 else (255, 255, 255))
    else:
        f.rect(cx + 1 + lean, 31, cx + 3 + lean, 33, BODY)
        f.rect(cx + 4 + lean, 31, cx + 6 + lean, 33, BODY)
    f.rect(cx - 6 + lean, 35, cx + 6 + lean, 37, band)
    f.rect(cx - 12 + lean, 33, cx - 6 + lean, 35, band)
    # arms
    if name == "Throw_0":
        f.rect(cx + 7, 21, cx + 18, 25, BODY)
        f.rect(cx + 18, 22, cx + 23, 24, STEEL)
    elif name == "Rope_0":
        f.rect(cx - 2, 25, cx + 2, 44, BODY)
        f.rect(cx - 1, 44, cx + 1, 48, (150, 110, 60))
    elif name == "Jump_0":
        f.rect(cx - 11, 23, cx - 7, 31, BODY)
        f.rect(cx + 7, 23, cx + 11, 31, BODY)
    else:
        swing = {"Run_0": 3, "Run_2": -3}.get(name, 0)
        f.rect(cx - 9 + lean, 14 + swing, cx - 6 + lean, 25, BODY)
        f.rect(cx + 6 + lean, 14 - swing, cx + 9 + lean, 25, BODY)
    return f


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def controller(skin):
    sheet = "Sprites/Characters/" + skin + "#"

    def frames(*names):
        return [sheet + n for n in names]

    def go(to, *conditions, **extra):
        return dict({"to": to, "conditions": list(conditions)}, **extra)

    def flag(name, value=True):
        return {"parameter": name} if value else {"parameter": name, "equals": False}

    ground = [go("Stunned", flag("IsStunned")), go("Rope", flag("IsRope")), go("Slide", flag("IsSliding")),
              go("Jump", flag("IsJumping"))]
    return {
        "parameters": [
            {"name": "IsJumping", "type": "bool", "default": False},
            {"name": "IsSliding", "type": "bool", "default": False},
            {"name": "IsRope", "type": "bool", "default": False},
            {"name": "IsStunned", "type": "bool", "default": False},
            {"name": "IsThrow", "type": "trigger"},
            {"name": "VelocityX", "type": "float", "default": 0.0},
        ],
        "entry": "Idle",
        "states": [
            {"name": "Idle", "frames": frames("Idle_0", "Idle_1"), "frameRate": 2, "loop": True,
             "transitions": ground + [go("Run", {"parameter": "VelocityX", "greater": 0.1})]},
            {"name": "Run", "frames": frames("Run_0", "Run_1", "Run_2", "Run_3"), "frameRate": 10, "loop": True,
             "transitions": ground + [go("Idle", {"parameter": "VelocityX", "less": 0.1})]},
            {"name": "Jump", "frames": frames("Jump_0"), "frameRate": 10, "loop": True,
             "transitions": [go("Stunned", flag("IsStunned")), go("Rope", flag("IsRope")),
                             go("Idle", flag("IsJumping", False))]},
            {"name": "Slide", "frames": frames("Slide_0"), "frameRate": 10, "loop": True,
             "transitions": [go("Stunned", flag("IsStunned")), go("Idle", flag("IsSliding", False))]},
            {"name": "Rope", "frames": frames("Rope_0"), "frameRate": 10, "loop": True,
             "transitions": [go("Stunned", flag("IsStunned")), go("Jump", flag("IsRope", False))]},
            {"name": "Throw", "frames": frames("Throw_0"), "frameRate": 8, "loop": False,
             "transitions": [go("Idle", hasExitTime=True, exitTime=1.0)]},
            {"name": "Stunned", "frames": frames("Stunned_0"), "frameRate": 10, "loop": True,
             "transitions": [go("Idle", flag("IsStunned", False))]},
        ],
        "anyState": [go("Throw", {"parameter": "IsThrow"}, canTransitionToSelf=True)],
    }


def main():
    sprites_dir = os.path.join(ROOT, "assets", "Sprites", "Characters")
    os.makedirs(sprites_dir, exist_ok=True)
    for skin, band in SKINS.items():
        drawn = [draw(name, band) for name in FRAMES]
        rows = [sum((f.px[y] for f in drawn), []) for y in range(SIZE)]
        write_png(os.path.join(sprites_dir, skin + ".png"), SIZE * len(FRAMES), SIZE, rows)
        atlas = {"image": skin + ".png", "pixelsPerUnit": SIZE,
                 "sprites": [{"name": n, "x": i * SIZE, "y": 0, "w": SIZE, "h": SIZE, "pivot": [0.5, PIVOT_Y]}
                             for i, n in enumerate(FRAMES)]}
        with open(os.path.join(sprites_dir, skin + ".json"), "w") as out:
            json.dump(atlas, out, indent=1)
            out.write("\n")
        anim_dir = os.path.join(ROOT, "assets", "Animations", "Characters", skin)
        os.makedirs(anim_dir, exist_ok=True)
        with open(os.path.join(anim_dir, skin + ".json"), "w") as out:
            json.dump(controller(skin), out, indent=1, ensure_ascii=False)
            out.write("\n")


if __name__ == "__main__":
    main()

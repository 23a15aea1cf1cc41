#!/usr/bin/env python3
"""Draws the simple art of the on-screen controls and the visual check scene.

Every picture is made from shapes in code (no source images), written as PNG with the
standard library only, into assets/ui/. Run it again after changing a shape:

    python3 tools/ui_art/generate_ui_art.py [--out assets/ui]
"""

import argparse
import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
import pixelart  # noqa: E402
from pixelart import inside_polygon  # noqa: E402

SAMPLES = 4  # per axis, for smooth edges


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) tuples of 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                  chunk(b"IEND", b""))


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rgba = [[(0.0, 0.0, 0.0, 0.0) for _ in range(width)] for _ in range(height)]

    def paint(self, inside, color, x0=0, y0=0, x1=None, y1=None):
        """Paints `color` (r, g, b, a floats 0..1) where inside(u, v) holds; u, v in pixels
        from the top-left, sampled SAMPLES x SAMPLES times per pixel."""
        x1 = self.width if x1 is None else x1
        y1 = self.height if y1 is None else y1
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                            hits += 1
                if hits:
                    coverage = hits / (SAMPLES * SAMPLES)
                    self.over(x, y, color, coverage)

    def over(self, x, y, color, coverage=1.0):
        r, g, b, a = color
        a *= coverage
        dr, dg, db, da = self.rgba[y][x]
        out_a = a + da * (1 - a)
        if out_a <= 0:
            return
        blend = lambda s, d: (s * a + d * da * (1 - a)) / out_a
        self.rgba[y][x] = (blend(r, dr), blend(g, dg), blend(b, db), out_a)

    def save(self, path):
        to_byte = lambda v: max(0, min(255, int(round(v * 255))))
        rows = [[(to_byte(r), to_byte(g), to_byte(b), to_byte(a)) for r, g, b, a in row] for row in self.rgba]
        write_png(path, self.width, self.height, rows)


def disc(cx, cy, radius):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= radius * radius


def ring(cx, cy, inner, outer):
    return lambda u, v: inner * inner <= (u - cx) ** 2 + (v - cy) ** 2 <= outer * outer


def polygon(points):
    return lambda u, v: inside_polygon(points, u, v)


def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u < x1 and y0 <= v < y1


WHITE = (1.0, 1.0, 1.0, 1.0)
INK = (0.15, 0.16, 0.2, 1.0)


def button(size=256):
    c = Canvas(size, size)
    h = size / 2
    c.paint(disc(h, h, h - 2), (1.0, 1.0, 1.0, 1.0))
    c.paint(ring(h, h, h - 14, h - 2), (0.75, 0.75, 0.78, 1.0))
    c.paint(disc(h - size * 0.12, h - size * 0.14, size * 0.18), (1.0, 1.0, 1.0, 0.35))
    return c


def joystick(size=512):
    c = Canvas(size, size)
    h = size / 2
    c.paint(disc(h, h, h - 3), (1.0, 1.0, 1.0, 0.22))
    c.paint(ring(h, h, h - 16, h - 3), (1.0, 1.0, 1.0, 0.85))
    for angle in range(0, 360, 90):
        a = math.radians(angle)
        tip = (h + math.cos(a) * (h - 40), h + math.sin(a) * (h - 40))
        side = lambda s: (h + math.cos(a) * (h - 80) + math.cos(a + math.pi / 2) * s,
                          h + math.sin(a) * (h - 80) + math.sin(a + math.pi / 2) * s)
        c.paint(polygon([tip, side(26), side(-26)]), (1.0, 1.0, 1.0, 0.8))
    return c


def handle(size=256):
    c = Canvas(size, size)
    h = size / 2
    c.paint(disc(h, h, h - 2), (0.92, 0.93, 0.97, 1.0))
    c.paint(ring(h, h, h - 12, h - 2), (0.55, 0.58, 0.66, 1.0))
    c.paint(disc(h - 30, h - 34, 40), (1.0, 1.0, 1.0, 0.6))
    return c


def annulus(size=256, width=22):
    c = Canvas(size, size)
    h = size / 2
    c.paint(ring(h, h, h - width, h - 2), WHITE)
    return c


def spinner(size=128):
    """The loading circle: a pixel-art shuriken in a ring of fading dots (the screen turns it)."""
    half = size // 4  # drawn at half size, then doubled for the game's pixel look
    c = pixelart.Canvas(half * 2, half * 2)
    h = half
    for k in range(8):  # the trail: brightest just behind the turning direction
        a = -k * math.pi / 4
        c.disc(h + (h - 6) * math.cos(a), h + (h - 6) * math.sin(a), 3.2, (245, 245, 250, 255 - k * 28))
    light, dark = (236, 238, 246), (150, 156, 176)
    star = pixelart.Canvas(half * 2, half * 2)
    for k in range(4):
        a = k * math.pi / 2
        tip = (h + 20 * math.cos(a), h + 20 * math.sin(a))
        left = (h + 7 * math.cos(a - 0.9), h + 7 * math.sin(a - 0.9))
        right = (h + 7 * math.cos(a + 0.9), h + 7 * math.sin(a + 0.9))
        star.polygon([left, tip, (h, h)], light)
        star.polygon([(h, h), tip, right], dark)
    star.disc(h, h, 3, pixelart.INK)
    star.outline(pixelart.INK)
    c.blit(star, 0, 0)
    return pixelart.scaled(c, 2)


def knob(size=128):
    c = Canvas(size, size)
    h = size / 2
    c.paint(disc(h, h, h - 2), (0.55, 0.6, 0.7, 1.0))
    c.paint(disc(h, h, h - 10), WHITE)
    return c


def arrow(left, size=128):
    c = Canvas(size, size)
    points = [(size * 0.68, size * 0.2), (size * 0.68, size * 0.8), (size * 0.25, size * 0.5)]
    if not left:
        points = [(size - x, y) for x, y in points]
    c.paint(polygon(points), INK)
    return c


def icon_jump(size=128):
    c = Canvas(size, size)
    s = size
    c.paint(polygon([(s * 0.5, s * 0.12), (s * 0.85, s * 0.52), (s * 0.64, s * 0.52), (s * 0.64, s * 0.86),
                     (s * 0.36, s * 0.86), (s * 0.36, s * 0.52), (s * 0.15, s * 0.52)]), INK)
    return c


def icon_slide(size=128):
    c = Canvas(size, size)
    s = size
    c.paint(polygon([(s * 0.12, s * 0.62), (s * 0.62, s * 0.62), (s * 0.62, s * 0.44), (s * 0.9, s * 0.72),
                     (s * 0.62, s * 0.98), (s * 0.62, s * 0.8), (s * 0.12, s * 0.8)]), INK)
    c.paint(disc(s * 0.26, s * 0.34, s * 0.13), INK)
    return c


def icon_weapon(size=128):
    c = Canvas(size, size)
    s = size
    blade = [(s * 0.5, s * 0.06), (s * 0.63, s * 0.42), (s * 0.5, s * 0.6), (s * 0.37, s * 0.42)]
    c.paint(polygon(blade), INK)
    c.paint(rect(s * 0.45, s * 0.6, s * 0.55, s * 0.86), INK)
    c.paint(ring(s * 0.5, s * 0.9, s * 0.04, s * 0.09), INK)
    return c


def icon_chat(size=128):
    c = Canvas(size, size)
    s = size
    bubble = lambda u, v: ((u - s * 0.5) / (s * 0.4)) ** 2 + ((v - s * 0.44) / (s * 0.3)) ** 2 <= 1
    c.paint(bubble, INK)
    c.paint(polygon([(s * 0.3, s * 0.62), (s * 0.46, s * 0.7), (s * 0.22, s * 0.88)]), INK)
    for x in (0.32, 0.5, 0.68):
        c.paint(disc(s * x, s * 0.44, s * 0.05), WHITE)
    return c


def sky(width=64, height=256):
    c = Canvas(width, height)
    top, bottom = (0.33, 0.55, 0.86), (0.78, 0.88, 0.97)
    for y in range(height):
        t = y / (height - 1)
        color = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3)) + (1.0,)
        for x in range(width):
            c.rgba[y][x] = color
    return c


# The check scene's sprite sheet: (name, x, y, w, h, pivot, drawer) in a 256 x 256 image.
def sheet():
    c = Canvas(256, 256)
    sprites = []

    def add(name, x, y, w, h, pivot, draw):
        draw(lambda shape, color: c.paint(lambda u, v: shape(u - x, v - y), color, x, y, x + w, y + h))
        sprites.append({"name": name, "x": x, "y": y, "w": w, "h": h, "pivot": pivot})

    def ninja(paint):
        paint(rect(20, 34, 44, 80), (0.16, 0.2, 0.38, 1))          # body
        paint(disc(32, 22, 14), (0.96, 0.82, 0.66, 1))             # face
        paint(rect(17, 8, 47, 19), (0.16, 0.2, 0.38, 1))           # hood
        paint(rect(17, 17, 47, 23), (0.85, 0.15, 0.2, 1))          # headband
        paint(polygon([(46, 18), (60, 12), (58, 24)]), (0.85, 0.15, 0.2, 1))
        paint(rect(26, 22, 30, 26), INK)                           # eyes
        paint(rect(34, 22, 38, 26), INK)
        paint(rect(20, 80, 30, 96), (0.12, 0.14, 0.26, 1))         # legs
        paint(rect(34, 80, 44, 96), (0.12, 0.14, 0.26, 1))
        paint(rect(10, 40, 20, 64), (0.16, 0.2, 0.38, 1))          # arms
        paint(rect(44, 40, 54, 64), (0.16, 0.2, 0.38, 1))
    add("Ninja", 0, 0, 64, 96, [0.5, 0.0], ninja)

    def kunai(paint):
        paint(polygon([(0, 8), (26, 2), (38, 8), (26, 14)]), (0.75, 0.78, 0.84, 1))
        paint(rect(38, 6, 56, 10), (0.3, 0.22, 0.18, 1))
        paint(ring(59, 8, 2, 5), (0.3, 0.22, 0.18, 1))
    add("Kunai", 64, 0, 64, 16, [0.5, 0.5], kunai)

    def tile(paint):
        paint(rect(0, 0, 64, 64), (0.55, 0.38, 0.22, 1))
        paint(rect(0, 0, 64, 14), (0.35, 0.7, 0.3, 1))
        for sx, sy in ((12, 30), (40, 44), (24, 54), (50, 24)):
            paint(disc(sx, sy, 4), (0.45, 0.3, 0.17, 1))
    add("Tile", 128, 0, 64, 64, [0.5, 0.5], tile)

    def crate(paint):
        paint(rect(0, 0, 64, 64), (0.6, 0.42, 0.2, 1))
        paint(rect(4, 4, 60, 60), (0.75, 0.55, 0.3, 1))
        paint(polygon([(4, 10), (10, 4), (60, 54), (54, 60)]), (0.6, 0.42, 0.2, 1))
    add("Crate", 192, 0, 64, 64, [0.5, 0.5], crate)

    def boss(paint):
        paint(lambda u, v: ((u - 48) / 44) ** 2 + ((v - 54) / 40) ** 2 <= 1, (0.45, 0.2, 0.6, 1))
        paint(disc(34, 44, 9), WHITE)
        paint(disc(62, 44, 9), WHITE)
        paint(disc(36, 46, 4), INK)
        paint(disc(60, 46, 4), INK)
        paint(polygon([(30, 70), (66, 70), (48, 82)]), (0.9, 0.3, 0.35, 1))
        paint(polygon([(20, 24), (30, 2), (38, 20)]), (0.45, 0.2, 0.6, 1))
        paint(polygon([(58, 20), (66, 2), (76, 24)]), (0.45, 0.2, 0.6, 1))
    add("Boss", 0, 96, 96, 96, [0.5, 0.0], boss)

    def star(paint):
        points = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = 30 if i % 2 == 0 else 12
            points.append((32 + math.cos(a) * r, 32 + math.sin(a) * r))
        paint(polygon(points), (1.0, 0.85, 0.2, 1))
    add("Star", 96, 96, 64, 64, [0.5, 0.5], star)
    return c, sprites


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--out", default=os.path.join(root, "assets", "ui"))
    out = parser.parse_args().out
    os.makedirs(out, exist_ok=True)
    pictures = {
        "button.png": button(), "joystick.png": joystick(), "handle.png": handle(), "ring.png": annulus(),
        "spinner.png": spinner(), "knob.png": knob(), "arrow_left.png": arrow(True), "arrow_right.png": arrow(False),
        "icon_jump.png": icon_jump(), "icon_slide.png": icon_slide(), "icon_weapon.png": icon_weapon(),
        "icon_chat.png": icon_chat(), "sky.png": sky(),
    }
    for name, picture in pictures.items():
        picture.save(os.path.join(out, name))
    image, sprites = sheet()
    image.save(os.path.join(out, "CheckSprites.png"))
    with open(os.path.join(out, "CheckSprites.json"), "w", encoding="utf-8") as atlas:
        json.dump({"image": "CheckSprites.png", "pixelsPerUnit": 64, "sprites": sprites}, atlas, indent=2)
        atlas.write("\n")
    print("wrote", len(pictures) + 2, "files to", out)


if __name__ == "__main__":
    main()

"""Pixel canvas, shapes, the outline and shading passes, and the PNG and atlas writers shared
by every art tool (ninja sheets, items, level objects, UI pictures, backgrounds).

Coordinates are in pixels with y counted downwards from the top-left, as the PNG stores them.
Colours are (r, g, b) or (r, g, b, a) tuples of 0..255. Everything is deterministic: the only
randomness comes from `random.Random(seed)` objects the callers create.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The palette every picture draws from (docs/art.md shows it).
INK = (26, 20, 32)            # outlines and the darkest shadow
NIGHT = (38, 34, 52)          # ninja suits
NIGHT_LIGHT = (66, 60, 86)    # lit edge of a suit
SKIN = (244, 204, 164)
SKIN_SHADE = (214, 164, 128)
STEEL = (196, 204, 220)
STEEL_SHADE = (120, 128, 148)
WOOD = (150, 98, 56)
WOOD_SHADE = (104, 64, 36)
LEAF = (92, 170, 72)
LEAF_SHADE = (48, 110, 52)
GOLD = (250, 200, 60)
GOLD_SHADE = (196, 128, 30)
WHITE = (250, 248, 240)
FIRE = (250, 120, 40)
FIRE_LIGHT = (255, 210, 90)


def shade(rgb, factor):
    """Darker (factor < 1) or lighter (factor > 1, towards white) version of a colour."""
    if factor <= 1:
        return tuple(int(c * factor) for c in rgb[:3])
    t = factor - 1
    return tuple(int(c + (255 - c) * t) for c in rgb[:3])


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Canvas:
    def __init__(self, width, height, fill=None):
        self.width, self.height = width, height
        self.px = bytearray(width * height * 4)
        if fill is not None:
            self.rect(0, 0, width, height, fill)

    # -- single pixels ------------------------------------------------------------------------
    def get(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.px[i:i + 4])

    def put(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            x, y = int(x), int(y)
            i = (y * self.width + x) * 4
            a = color[3] if len(color) > 3 else 255
            if a >= 255:
                self.px[i:i + 4] = bytes((color[0], color[1], color[2], 255))
            elif a > 0:
                da = self.px[i + 3] / 255
                sa = a / 255
                out = sa + da * (1 - sa)
                for k in range(3):
                    self.px[i + k] = int(round((color[k] * sa + self.px[i + k] * da * (1 - sa)) / out))
                self.px[i + 3] = int(round(out * 255))

    def filled(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height and self.px[(y * self.width + x) * 4 + 3] > 0

    # -- shapes -------------------------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, color):
        """Fills [x0, x1) x [y0, y1)."""
        for y in range(max(0, int(y0)), min(self.height, int(y1))):
            for x in range(max(0, int(x0)), min(self.width, int(x1))):
                self.put(x, y, color)

    def shape(self, inside, color, box=None):
        """Fills every pixel whose centre satisfies inside(x, y)."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.width, int(math.ceil(x1)))):
                if inside(x + 0.5, y + 0.5):
                    self.put(x, y, color)

    def ellipse(self, cx, cy, rx, ry, color):
        self.shape(lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1.0, color,
                   (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1))

    def disc(self, cx, cy, r, color):
        self.ellipse(cx, cy, r, r, color)

    def polygon(self, points, color):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(lambda u, v: inside_polygon(points, u, v), color, (min(xs), min(ys), max(xs) + 1, max(ys) + 1))

    def line(self, x0, y0, x1, y1, color, width=1.0):
        """A segment of the given width (pixels), round ends."""
        half = width / 2.0
        box = (min(x0, x1) - half - 1, min(y0, y1) - half - 1, max(x0, x1) + half + 1, max(y0, y1) + half + 1)
        self.shape(lambda u, v: segment_distance(u, v, x0, y0, x1, y1) <= half, color, box)

    def blit(self, other, dx, dy, flip=False):
        for y in range(other.height):
            for x in range(other.width):
                c = other.get(other.width - 1 - x if flip else x, y)
                if c[3]:
                    self.put(dx + x, dy + y, c)

    # -- passes -------------------------------------------------------------------------------
    def outline(self, color=INK, box=None):
        """Adds a one-pixel outline on the empty pixels next to filled ones (4-neighbourhood)."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        edge = []
        for y in range(y0, y1):
            for x in range(x0, x1):
                if self.filled(x, y):
                    continue
                if (x > x0 and self.filled(x - 1, y)) or (x < x1 - 1 and self.filled(x + 1, y)) or \
                        (y > y0 and self.filled(x, y - 1)) or (y < y1 - 1 and self.filled(x, y + 1)):
                    edge.append((x, y))
        for x, y in edge:
            self.put(x, y, color)

    def rim_light(self, factor=1.25, box=None):
        """Lightens filled pixels whose upper-left neighbour is empty: light comes from the top left."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        lit = []
        for y in range(y0, y1):
            for x in range(x0, x1):
                c = self.get(x, y)
                if c[3] == 255 and c[:3] != INK and (not (y > y0 and self.filled(x, y - 1)) or
                                                     not (x > x0 and self.filled(x - 1, y))):
                    lit.append((x, y, c))
        for x, y, c in lit:
            self.put(x, y, shade(c, factor))

    def save(self, path):
        write_png(path, self.width, self.height, bytes(self.px))


def star(c, cx, cy, r, color, inner=0.45):
    """A five-pointed star of outer radius r, pointing up."""
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * inner
        points.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.polygon(points, color)


def inside_polygon(points, u, v):
    hit = False
    for i in range(len(points)):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
        if (ay > v) != (by > v) and u < ax + (v - ay) * (bx - ax) / (by - ay):
            hit = not hit
    return hit


def segment_distance(u, v, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / length))
    return math.hypot(u - (x0 + t * dx), v - (y0 + t * dy))


def write_png(path, width, height, rgba):
    """Writes 8-bit RGBA rows (bytes of width * height * 4) as a PNG with zlib level 9."""
    stride = width * 4
    raw = b"".join(b"\x00" + rgba[y * stride:(y + 1) * stride] for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def write_json(path, document):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, indent=1, ensure_ascii=False)
        out.write("\n")


def write_single_sprite(path_without_ext, canvas, pixels_per_unit, pivot=(0.5, 0.5)):
    """Writes <path>.png and the one-sprite atlas <path>.json that fixes its world size."""
    canvas.save(path_without_ext + ".png")
    name = os.path.basename(path_without_ext)
    write_json(path_without_ext + ".json", {
        "image": name + ".png", "pixelsPerUnit": pixels_per_unit,
        "sprites": [{"name": name, "x": 0, "y": 0, "w": canvas.width, "h": canvas.height, "pivot": list(pivot)}]})


def read_png(path):
    """Reads an 8-bit RGBA or RGB PNG written by these tools (no interlace) into a Canvas."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, kind = 8, b"", 0, 0, 6
    while pos < len(data):
        length, = struct.unpack(">I", data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            if depth != 8 or kind not in (2, 6):
                raise ValueError(path + ": only 8-bit RGB or RGBA PNGs are read")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if kind == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    canvas = Canvas(width, height)
    previous = bytearray(stride)
    offset = 0
    for y in range(height):
        filter_type = raw[offset]
        line = bytearray(raw[offset + 1:offset + 1 + stride])
        offset += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if filter_type == 1:
                line[i] = (line[i] + left) & 255
            elif filter_type == 2:
                line[i] = (line[i] + up) & 255
            elif filter_type == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif filter_type == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        for x in range(width):
            c = line[x * channels:(x + 1) * channels]
            i = (y * width + x) * 4
            canvas.px[i:i + 4] = bytes(c) if channels == 4 else bytes(c) + b"\xff"
        previous = line
    return canvas


def scaled(canvas, factor):
    """Nearest-neighbour enlargement by a whole factor (contact sheets)."""
    out = Canvas(canvas.width * factor, canvas.height * factor)
    for y in range(out.height):
        sy = y // factor
        for x in range(canvas.width):
            i = (sy * canvas.width + x) * 4
            j = (y * out.width + x * factor) * 4
            out.px[j:j + 4 * factor] = canvas.px[i:i + 4] * factor
    return out

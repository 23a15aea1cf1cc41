"""Painted-style pixel scenery: a dithered sky, sun or moon, stars, clouds, layered mountain
ridges (far to near, each lighter towards the sky for depth) and a foreground of its theme.

`render(theme, width, height, seed)` draws one scene; the same theme serves the stage's
background (tall), its small stage icon and, stacked, the main screen.
"""
import math
import random

from pixelart import INK, WHITE, Canvas, mix, shade

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def sky(c, top, bottom, y0=0, y1=None, bands=9):
    """A vertical gradient in a few flat bands, dithered where the bands meet."""
    y1 = c.height if y1 is None else y1
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1) * (bands - 1)
        low = int(t)
        frac = t - low
        for x in range(c.width):
            band = low + (1 if frac * 16 > BAYER[y % 4][x % 4] else 0)
            c.put(x, y, mix(top, bottom, min(band, bands - 1) / (bands - 1)))


class Ridge:
    """A mountain line: sums of seeded sines, as a height (pixels from the top) per column."""

    def __init__(self, rnd, width, base, amplitude, roughness):
        self.width, self.base, self.amplitude = width, base, amplitude
        self.waves = [(rnd.uniform(0.6, 1.0) / (k + 1) ** 0.9, rnd.uniform(0.8, 1.6) * (k + 1) * roughness * 0.7,
                       rnd.uniform(0, 2 * math.pi)) for k in range(5)]

    def __call__(self, x):
        u = x / self.width
        return self.base - self.amplitude * sum(a * math.sin(f * u * 2 * math.pi + p) for a, f, p in self.waves)


def mountains(c, ridge, color, snow=None, lit=True, bottom=None):
    """Fills below the ridge; slopes facing the top-left light are lighter, peaks may carry snow."""
    bottom = c.height if bottom is None else bottom
    light, dark = shade(color, 1.18), shade(color, 0.86)
    for x in range(c.width):
        top = int(ridge(x))
        slope = ridge(x + 1) - ridge(x - 1)
        for y in range(max(0, top), bottom):
            depth = y - top
            col = color
            if lit and depth < 70 and slope > 0.3:
                col = light
            elif depth < 70 and slope < -0.3:
                col = dark
            if snow and depth < snow[1] and top < snow[0] + (x * 7919 % 5):
                col = WHITE if slope > -0.4 else (214, 226, 240)
            c.put(x, y, col)


def disc_glow(c, cx, cy, r, color, glow):
    for k, a in ((2.2, 40), (1.6, 70)):
        c.disc(cx, cy, r * k, glow + (a,))
    c.disc(cx, cy, r, color)


def stars(c, rnd, count, y1):
    for _ in range(count):
        x, y = rnd.randrange(c.width), rnd.randrange(max(1, y1))
        bright = rnd.random() < 0.15
        c.put(x, y, WHITE if bright else (200, 210, 255))
        if bright:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.put(x + dx, y + dy, (180, 190, 240))


def clouds(c, rnd, count, y0, y1, color):
    for _ in range(count):
        cx, cy = rnd.uniform(0, c.width), rnd.uniform(y0, y1)
        w = rnd.uniform(0.15, 0.3) * c.width
        for k in range(4):
            c.ellipse(cx - w / 2 + k * w / 3, cy - (k % 2) * w * 0.06, w * 0.25, w * 0.1, color)
        c.rect(cx - w * 0.6, cy, cx + w * 0.55, cy + w * 0.08, shade(color, 0.92))


def pines(c, rnd, ridge, color, count, size):
    for _ in range(count):
        x = rnd.uniform(0, c.width)
        h = size * rnd.uniform(0.7, 1.2)
        base = ridge(x) + 2
        for k in range(3):
            y = base - h * (0.25 + 0.3 * k)
            half = h * (0.32 - 0.08 * k)
            c.polygon([(x - half, y + h * 0.3), (x + half, y + h * 0.3), (x, y - h * 0.05)], color)
        c.rect(x - max(1, size / 14), base - h * 0.2, x + max(1, size / 14), base + 1, shade(color, 0.7))


def cliffs(c, rnd, color, height_frac):
    """Tall rock pillars rising at both sides: rough edges, a lit left face, ledges and cracks."""
    h = c.height
    top = int(h * (1 - height_frac))
    for side in (0, 1):
        wobble = Ridge(rnd, h, 0, c.width * 0.05, 3.0)
        for y in range(top, h):
            taper = min(1.0, (y - top) / (h * 0.05) + 0.3)  # the pillar rounds off at its top
            width = (c.width * 0.17 + wobble(y)) * taper
            ledge = (y - top) % 41 < 3
            for x in range(int(width + (6 if ledge else 0))):
                xx = x if side == 0 else c.width - 1 - x
                near_edge = width - x < 4
                col = shade(color, 1.3) if ledge else color
                if near_edge and not ledge:
                    col = shade(color, 1.22 if side == 1 else 0.8)  # the light comes from the top left
                elif (y - top) % 41 == 3:
                    col = shade(color, 0.7)  # the shadow under a ledge
                elif (x * 3 + y) % 53 == 0:
                    col = shade(color, 0.85)
                c.put(xx, y, col)


def dojo(c, cx, ground, scale, wall, roof, window):
    """A two-roofed dojo on the ridge, its windows lit."""
    s = scale
    c.rect(cx - 22 * s, ground - 16 * s, cx + 22 * s, ground, wall)
    c.polygon([(cx - 32 * s, ground - 14 * s), (cx + 32 * s, ground - 14 * s), (cx + 22 * s, ground - 24 * s),
               (cx - 22 * s, ground - 24 * s)], roof)
    c.rect(cx - 14 * s, ground - 34 * s, cx + 14 * s, ground - 24 * s, wall)
    c.polygon([(cx - 24 * s, ground - 32 * s), (cx + 24 * s, ground - 32 * s), (cx + 10 * s, ground - 42 * s),
               (cx - 10 * s, ground - 42 * s)], roof)
    for k in (-12, -4, 4, 12):
        c.rect(cx + (k - 2) * s, ground - 11 * s, cx + (k + 2) * s, ground - 4 * s, window)
    for k in (-6, 2):
        c.rect(cx + k * s, ground - 31 * s, cx + (k + 4) * s, ground - 27 * s, window)


def rain(c, rnd, color, count):
    for _ in range(count):
        x, y = rnd.uniform(0, c.width), rnd.uniform(0, c.height)
        length = rnd.uniform(4, 9)
        c.line(x, y, x - length * 0.4, y + length, color + (140,), 1)


def lightning(c, rnd, x, y0, y1, color):
    points = [(x, y0)]
    while points[-1][1] < y1:
        px, py = points[-1]
        points.append((px + rnd.uniform(-12, 12), py + rnd.uniform(10, 22)))
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        c.line(ax, ay, bx, by, color + (90,), 5)
        c.line(ax, ay, bx, by, WHITE, 1.6)


def mist(c, y, thickness, color, alpha=120):
    """A dithered band of mist whose middle drifts up and down across the picture."""
    for x in range(c.width):
        middle = y + thickness / 2 + thickness * 0.3 * math.sin(x / c.width * 5.3) * math.sin(x / c.width * 2.1 + 1)
        for yy in range(int(y - thickness * 0.3), int(y + thickness * 1.3)):
            a = int(alpha * (1 - abs(yy - middle) / (thickness / 2)))
            if 0 <= yy < c.height and a > BAYER[yy % 4][x % 4] * 8:
                c.put(x, yy, color + (a,))


# The themes of the fourteen stages: sky top and bottom, the light, mountain layers from far
# to near (colour, base height, amplitude, roughness, snow), the foreground, stars and clouds.
THEMES = {
    "1-1": dict(sky=((112, 176, 236), (214, 236, 250)), sun=("sun", 0.72, 0.14), clouds=5,
                layers=[((150, 170, 196), 0.48, 0.10, 1.0), ((122, 130, 150), 0.62, 0.09, 1.6),
                        ((102, 96, 108), 0.78, 0.05, 2.2)], fore="cliffs", fore_color=(110, 100, 110)),
    "1-2": dict(sky=((236, 150, 100), (252, 220, 160)), sun=("sun", 0.3, 0.3), clouds=4,
                layers=[((196, 130, 120), 0.5, 0.1, 1.2), ((150, 96, 100), 0.64, 0.08, 1.8),
                        ((96, 66, 80), 0.8, 0.05, 2.6)], fore="cliffs", fore_color=(86, 62, 72)),
    "1-3": dict(sky=((150, 190, 230), (232, 244, 252)), sun=("sun", 0.25, 0.12), clouds=3,
                layers=[((180, 200, 226), 0.46, 0.14, 1.0, True), ((140, 164, 196), 0.6, 0.12, 1.5, True),
                        ((104, 126, 160), 0.76, 0.07, 2.0, True)], fore="frost", fore_color=(90, 110, 150)),
    "1-4": dict(sky=((160, 210, 200), (240, 240, 210)), sun=("sun", 0.8, 0.2), clouds=3,
                layers=[((140, 180, 160), 0.5, 0.12, 1.1), ((96, 150, 120), 0.64, 0.09, 1.7),
                        ((60, 110, 84), 0.8, 0.05, 2.4)], fore="pines", fore_color=(40, 84, 64), mist=(236, 240, 230)),
    "1-5": dict(sky=((120, 196, 240), (250, 240, 200)), sun=("sun", 0.7, 0.1), clouds=4,
                layers=[((190, 206, 226), 0.48, 0.13, 1.0, True), ((128, 170, 176), 0.62, 0.1, 1.6),
                        ((88, 136, 140), 0.78, 0.06, 2.2)], fore="frost", fore_color=(70, 120, 130)),
    "1-6": dict(sky=((60, 50, 110), (170, 130, 190)), sun=("moon", 0.74, 0.14), stars=60, clouds=2,
                layers=[((120, 110, 170), 0.48, 0.14, 1.1, True), ((84, 76, 130), 0.62, 0.1, 1.6, True),
                        ((54, 48, 90), 0.78, 0.06, 2.2)], fore="frost", fore_color=(46, 40, 78)),
    "1-7": dict(sky=((16, 20, 60), (70, 60, 130)), sun=("moon", 0.28, 0.12), stars=260, clouds=0,
                layers=[((60, 60, 120), 0.55, 0.16, 1.2), ((40, 40, 90), 0.68, 0.1, 1.8),
                        ((26, 26, 60), 0.82, 0.05, 2.5)], fore="star", fore_color=(24, 24, 54)),
    "1-8": dict(sky=((110, 130, 140), (180, 196, 196)), clouds=6, rain=True,
                layers=[((120, 146, 150), 0.5, 0.1, 1.2), ((80, 112, 116), 0.64, 0.07, 2.0),
                        ((52, 80, 84), 0.78, 0.04, 2.8)], fore="pines", fore_color=(34, 60, 64), mist=(200, 214, 214)),
    "2-1": dict(sky=((200, 90, 80), (250, 196, 120)), sun=("sun", 0.5, 0.3), clouds=3,
                layers=[((170, 90, 90), 0.52, 0.12, 1.1), ((120, 60, 70), 0.66, 0.08, 1.6),
                        ((70, 36, 50), 0.8, 0.04, 2.0)], fore="dojo", fore_color=(60, 30, 44)),
    "2-2": dict(sky=((120, 190, 240), (230, 244, 240)), sun=("sun", 0.2, 0.12), clouds=5,
                layers=[((150, 190, 180), 0.5, 0.1, 1.1), ((100, 150, 120), 0.66, 0.07, 1.7),
                        ((70, 110, 80), 0.8, 0.04, 2.2)], fore="dojo", fore_color=(60, 90, 64)),
    "2-3": dict(sky=((90, 80, 150), (240, 160, 120)), sun=("sun", 0.78, 0.32), clouds=3,
                layers=[((140, 100, 140), 0.52, 0.12, 1.2), ((96, 70, 110), 0.66, 0.08, 1.7),
                        ((60, 44, 76), 0.8, 0.04, 2.4)], fore="dojo", fore_color=(46, 34, 60)),
    "2-4": dict(sky=((20, 10, 30), (90, 30, 60)), sun=("blood_moon", 0.7, 0.16), stars=40, clouds=0,
                layers=[((70, 30, 60), 0.52, 0.14, 1.4), ((46, 20, 44), 0.66, 0.1, 2.0),
                        ((26, 12, 28), 0.8, 0.05, 2.8)], fore="dark", fore_color=(18, 8, 22), mist=(120, 40, 90)),
    "2-5": dict(sky=((8, 16, 40), (40, 60, 110)), sun=("eye", 0.5, 0.18), stars=90, clouds=0,
                layers=[((40, 56, 100), 0.56, 0.1, 1.0), ((28, 40, 76), 0.7, 0.07, 1.5),
                        ((18, 26, 54), 0.84, 0.04, 2.0)], fore="dark", fore_color=(12, 18, 40), mist=(90, 120, 190)),
    "2-6": dict(sky=((40, 40, 70), (110, 110, 150)), clouds=7, lightning=True, rain=True,
                layers=[((90, 90, 120), 0.52, 0.12, 1.3), ((66, 66, 96), 0.66, 0.09, 1.9),
                        ((40, 40, 64), 0.8, 0.05, 2.6)], fore="cliffs", fore_color=(44, 44, 66)),
}
CODES = list(THEMES)


def render(code, width, height, seed, detail=1.0):
    """The scene of stage `code`; `detail` scales the counts of stars, rain and clouds."""
    theme = THEMES[code]
    rnd = random.Random(seed * 1000 + CODES.index(code))
    c = Canvas(width, height)
    sky(c, *theme["sky"])
    if theme.get("stars"):
        stars(c, rnd, int(theme["stars"] * detail * width * height / (360 * 740)), int(height * 0.6))
    light = theme.get("sun")
    if light:
        kind, fx, fy = light
        cx, cy, r = width * fx, height * fy, max(3, width * 0.07)
        if kind == "sun":
            disc_glow(c, cx, cy, r, (255, 244, 200), (255, 230, 160))
        elif kind == "moon":
            disc_glow(c, cx, cy, r, (240, 240, 220), (200, 200, 255))
            c.disc(cx + r * 0.45, cy - r * 0.2, r * 0.85, c.get(int(min(width - 1, cx + r * 1.6)), int(cy))[:3])
        elif kind == "blood_moon":
            disc_glow(c, cx, cy, r * 1.3, (200, 40, 50), (160, 20, 40))
        elif kind == "eye":  # the mind's eye: a pale almond of light
            c.shape(lambda u, v: ((u - cx) / (r * 2.2)) ** 2 + ((v - cy) / (r * 0.8)) ** 2 <= 1, (120, 160, 230, 120))
            c.disc(cx, cy, r * 0.7, (220, 236, 255))
            c.disc(cx, cy, r * 0.3, (40, 60, 120))
    for _ in range(int(theme.get("clouds", 0) * max(1.0, detail))):
        clouds(c, rnd, 1, height * 0.05, height * 0.45, mix(theme["sky"][1], WHITE, 0.6))
    if theme.get("lightning"):
        lightning(c, rnd, width * 0.3, 0, height * 0.5, (220, 220, 255))
    ridges = []
    for layer in theme["layers"]:
        color, base, amplitude, roughness = layer[:4]
        snowy = len(layer) > 4 and layer[4]
        ridge = Ridge(rnd, width, height * base, height * amplitude, roughness)
        ridges.append(ridge)
        mountains(c, ridge, color, snow=(height * base - height * amplitude * 0.3, height * 0.05) if snowy else None)
        if theme.get("mist") and layer is theme["layers"][0]:
            mist(c, height * base, height * 0.08, theme["mist"])
    fore, fcol = theme["fore"], theme["fore_color"]
    near = ridges[-1]
    if fore == "cliffs":
        cliffs(c, rnd, fcol, 0.75)
    elif fore == "pines":
        pines(c, rnd, near, fcol, int(14 * max(1.0, detail)), height * 0.08)
    elif fore == "frost":
        pines(c, rnd, near, fcol, int(8 * max(1.0, detail)), height * 0.07)
        for _ in range(int(40 * detail)):
            c.put(rnd.randrange(width), rnd.randrange(height), (240, 248, 255))
    elif fore == "star":
        for _ in range(int(6 * max(1.0, detail))):
            x = rnd.uniform(0, width)
            y0 = near(x)
            c.line(x, y0, x + rnd.uniform(-4, 4), y0 - height * rnd.uniform(0.05, 0.12), fcol, max(2, width * 0.03))
            c.put(x, y0 - height * 0.12, (255, 240, 160))
    elif fore == "dojo":
        cx = width * 0.62
        dojo(c, cx, near(cx) + 2, max(0.4, width / 360 * 1.4), shade(fcol, 1.6), fcol, (255, 210, 120))
        pines(c, rnd, near, shade(fcol, 0.8), int(6 * max(1.0, detail)), height * 0.07)
    elif fore == "dark":
        for _ in range(int(10 * max(1.0, detail))):
            x = rnd.uniform(0, width)
            c.line(x, near(x), x + rnd.uniform(-10, 10), near(x) - height * rnd.uniform(0.04, 0.1), fcol, 2)
    if theme.get("rain"):
        rain(c, rnd, (220, 230, 240), int(500 * detail * width * height / (360 * 740)))
    return c


def framed_icon(code, size, seed):
    """A small stage thumbnail: the scene, square, in a dark frame."""
    scene = render(code, size - 4, size - 4, seed, detail=0.3)
    c = Canvas(size, size, INK)
    c.blit(scene, 2, 2)
    c.rect(2, 2, size - 2, 3, (255, 255, 255, 90))
    return c

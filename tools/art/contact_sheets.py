#!/usr/bin/env python3
"""Draws the contact sheets of docs/screenshots from the real asset files.

  skins.png: every skin (row) in every state of its in-game controller (column groups), the
      frames read through the controller and the sheet's atlas, and the skin's icon;
  items.png: weapons, trap icons and pictures, currency and goods icons, medals, enemies,
      hazards and the stage icons.
Run after the other art tools: python3 tools/art/contact_sheets.py
"""
import json
import os

from pixelart import ROOT, Canvas, read_png, scaled
from tinyfont import text

BACK = (58, 66, 92)
LABEL = (236, 236, 244)
ASSETS = os.path.join(ROOT, "assets")
SKINS = ["Yusung", "Geumbyeol", "Mina", "NoName", "Mir", "General", "Nene", "TheL", "Alphago"]
WEAPONS = ["Kunai", "Sword", "Curtana", "Bamboo", "Chochi", "Moon", "Solas", "Hootz", "Ice", "Redrose", "Bluerose",
           "Gun"]


def sprite(path):
    """The picture of a sprite path "Sheet#Name" or "Sheet", cut out of its sheet by its atlas."""
    sheet, _, name = path.partition("#")
    atlas_file = os.path.join(ASSETS, sheet + ".json")
    if not os.path.exists(atlas_file):
        return read_png(os.path.join(ASSETS, sheet + ".png"))
    with open(atlas_file, encoding="utf-8") as f:
        atlas = json.load(f)
    image = read_png(os.path.join(os.path.dirname(atlas_file), atlas["image"]))
    entry = next(s for s in atlas["sprites"] if s["name"] == (name or os.path.basename(sheet)))
    out = Canvas(entry["w"], entry["h"])
    for y in range(entry["h"]):
        for x in range(entry["w"]):
            out.put(x, y, image.get(entry["x"] + x, entry["y"] + y))
    return out


def skins_sheet(scale=2):
    cell = 48 * scale
    with open(os.path.join(ASSETS, "Animations", "Characters", SKINS[0], SKINS[0] + ".json"), encoding="utf-8") as f:
        states = [s["name"] for s in json.load(f)["states"]]
    controllers = {}
    for skin in SKINS:
        with open(os.path.join(ASSETS, "Animations", "Characters", skin, skin + ".json"), encoding="utf-8") as f:
            controllers[skin] = {s["name"]: list(dict.fromkeys(s["frames"])) for s in json.load(f)["states"]}
    widths = [len(controllers[SKINS[0]][s]) for s in states]
    label_w, gap, top = 120, 8, 30
    width = label_w + cell + gap + sum(w * cell + gap for w in widths)
    out = Canvas(width, top + len(SKINS) * (cell + 4), BACK)
    x = label_w + cell + gap
    for state, w in zip(states, widths):
        text(out, x + 4, 8, state, LABEL)
        x += w * cell + gap
    for row, skin in enumerate(SKINS):
        y = top + row * (cell + 4)
        text(out, 6, y + cell // 2 - 5, skin, LABEL)
        icon = read_png(os.path.join(ASSETS, "Sprites", skin + ".png"))
        out.blit(scaled(icon, max(1, cell // icon.width)) if icon.width < cell else icon, label_w, y)
        x = label_w + cell + gap
        for state, w in zip(states, widths):
            out.rect(x, y, x + w * cell, y + cell, (78, 88, 118))
            for k, frame in enumerate(controllers[skin][state]):
                out.blit(scaled(sprite(frame), scale), x + k * cell, y)
            x += w * cell + gap
    return out


def items_sheet():
    rows = [
        ("WEAPONS", [scaled(read_png(os.path.join(ASSETS, "Sprites", w + ".png")), 3) for w in WEAPONS]),
        ("TRAP ICONS", [scaled(read_png(os.path.join(ASSETS, "Sprites", t + ".png")), 2)
                        for t in ("Plant", "Cloud", "Bow", "Bomb", "Light", "LightOff")]),
        ("TRAPS", [read_png(os.path.join(ASSETS, "Sprites", "Traps", t + ".png"))
                   for t in ("Plant", "Gas", "Cloud", "Bow", "Arrow", "Bomb")]),
        ("GOODS", [scaled(read_png(os.path.join(ASSETS, "Sprites", n + ".png")), 2)
                   for n in ("GD", "SV", "change_name", "exchange", "remove_ads", "Jump")]),
        ("MEDALS", [scaled(read_png(os.path.join(ASSETS, "UI", "Medals", n + ".png")), 2)
                    for n in ("Crown", "Gold", "Silver", "Bronze", "Steel")]),
        ("ENEMIES", [read_png(os.path.join(ASSETS, "Sprites", "Enemies", n + ".png"))
                     for n in ("Wandering", "SwordThrower", "Elder", "Thief", "Boss", "FlyingSword")] +
                    [read_png(os.path.join(ASSETS, "Sprites", "Hazards", n + ".png")) for n in ("Fire", "Stone")]),
        ("STAGES", [read_png(os.path.join(ASSETS, "UI", "StageIcons", "Map%d-%d.png" % (s, k)))
                    for s, last in ((1, 8), (2, 6)) for k in range(1, last + 1)]),
    ]
    label_w, gap = 150, 10
    layout, y = [], 10
    width = 0
    for label, pictures in rows:
        x, line_h, line = label_w, 0, []
        for p in pictures:
            if x + p.width > 1900:
                layout.append((label, line, y))
                label, y, x, line = "", y + line_h + gap, label_w, []
                line_h = 0
            line.append((p, x))
            x += p.width + gap
            line_h = max(line_h, p.height)
            width = max(width, x)
        layout.append((label, line, y))
        y += line_h + gap * 2
    out = Canvas(width, y, BACK)
    for label, line, ly in layout:
        text(out, 8, ly + 4, label, LABEL)
        for p, x in line:
            out.blit(p, x, ly)
    return out


def main():
    shots = os.path.join(ROOT, "docs", "screenshots")
    skins_sheet().save(os.path.join(shots, "skins.png"))
    items_sheet().save(os.path.join(shots, "items.png"))


if __name__ == "__main__":
    main()

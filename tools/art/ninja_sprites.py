#!/usr/bin/env python3
"""Draws the ninja of every skin: sprite sheets, icons and both animation controllers.

For each skin it writes
  assets/Sprites/Characters/<skin>.png and its atlas <skin>.json: one 48 x 48 frame per pose of
      ninja_poses.py (48 px = 1 unit, pivot (0.5, 0.55), where the ninja's box has its feet);
  assets/Sprites/<skin>.png: the square head-and-shoulders icon of inventory and shop tiles;
  assets/Animations/Characters/<skin>/<skin>.json: the in-game controller, driven by IsJumping,
      IsSliding, IsRope, IsThrow, VelocityX and IsStunned;
  assets/Animations/Shop/<skin>/<skin>_Shop.json: the shop preview, entry "Idle", whose
      triggers Idle, Run, Jump, Slide, Throw and JumpThrow switch to looping states of those names.

Run it from anywhere: python3 tools/art/ninja_sprites.py
"""
import os

from ninja_look import SIZE, SKINS, draw_frame, portrait
from ninja_poses import FRAMES, POSES
from pixelart import ROOT, Canvas, write_json

PIVOT = [0.5, 0.55]  # the box's bottom lies 0.55 units below the object's origin
SHOP_TRIGGERS = ["Idle", "Run", "Jump", "Slide", "Throw", "JumpThrow"]


def frames_of(skin, *names):
    return ["Sprites/Characters/" + skin + "#" + n for n in names]


def go(to, *conditions, **extra):
    return dict({"to": to, "conditions": list(conditions)}, **extra)


def flag(name, value=True):
    return {"parameter": name} if value else {"parameter": name, "equals": False}


def state(name, frames, rate, loop=True, transitions=()):
    return {"name": name, "frames": frames, "frameRate": rate, "loop": loop, "transitions": list(transitions)}


def game_controller(skin):
    f = lambda *names: frames_of(skin, *names)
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
            # breathing: out, half, in, half
            state("Idle", f("Idle_0", "Idle_1", "Idle_2", "Idle_1"), 4,
                  transitions=ground + [go("Run", {"parameter": "VelocityX", "greater": 0.1})]),
            state("Run", f(*("Run_%d" % i for i in range(6))), 14,
                  transitions=ground + [go("Idle", {"parameter": "VelocityX", "less": 0.1})]),
            # rising for 0.4 s, then the falling pose holds until the ground is found
            state("Jump", f("Jump_0", "Jump_1"), 2.5, loop=False,
                  transitions=[go("Stunned", flag("IsStunned")), go("Rope", flag("IsRope")),
                               go("Idle", flag("IsJumping", False))]),
            state("Slide", f("Slide_0", "Slide_1"), 10,
                  transitions=[go("Stunned", flag("IsStunned")), go("Idle", flag("IsSliding", False))]),
            state("Rope", f("Rope_0", "Rope_1"), 3,
                  transitions=[go("Stunned", flag("IsStunned")), go("Jump", flag("IsRope", False))]),
            state("Throw", f("Throw_0", "Throw_1"), 8, loop=False,
                  transitions=[go("Idle", hasExitTime=True, exitTime=1.0)]),
            state("JumpThrow", f("JumpThrow_0", "JumpThrow_1"), 8, loop=False,
                  transitions=[go("Jump", hasExitTime=True, exitTime=1.0)]),
            state("Stunned", f("Stunned_0", "Stunned_1"), 6,
                  transitions=[go("Idle", flag("IsStunned", False))]),
        ],
        # a throw in the air keeps the jumping legs; any-state transitions are tested in order
        "anyState": [go("JumpThrow", {"parameter": "IsThrow"}, flag("IsJumping"), flag("IsRope", False),
                        canTransitionToSelf=True),
                     go("Throw", {"parameter": "IsThrow"}, canTransitionToSelf=True)],
    }


def shop_controller(skin):
    f = lambda *names: frames_of(skin, *names)
    states = [
        state("Idle", f("Idle_0", "Idle_1", "Idle_2", "Idle_1"), 4),
        state("Run", f(*("Run_%d" % i for i in range(6))), 14),
        # crouch, rise, fall, land
        state("Jump", f("Idle_2", "Jump_0", "Jump_0", "Jump_1", "Jump_1", "Idle_0"), 5),
        state("Slide", f("Run_0", "Run_2", "Slide_0", "Slide_1", "Slide_0", "Slide_1", "Slide_0"), 8),
        state("Throw", f("Idle_0", "Throw_0", "Throw_1", "Idle_0", "Idle_1"), 6),
        state("JumpThrow", f("Jump_0", "JumpThrow_0", "JumpThrow_1", "Jump_1", "Idle_0"), 6),
    ]
    return {
        "parameters": [{"name": t, "type": "trigger"} for t in SHOP_TRIGGERS],
        "entry": "Idle",
        "states": states,
        "anyState": [go(t, {"parameter": t}, canTransitionToSelf=True) for t in SHOP_TRIGGERS],
    }


def draw_sheet(skin):
    """The skin's frames side by side, in FRAMES order."""
    drawn = [draw_frame(skin, POSES[name]) for name in FRAMES]
    sheet = Canvas(SIZE * len(drawn), SIZE)
    for i, frame in enumerate(drawn):
        sheet.blit(frame, i * SIZE, 0)
    return sheet, dict(zip(FRAMES, drawn))


def main():
    sprites = os.path.join(ROOT, "assets", "Sprites")
    for skin in SKINS:
        sheet, drawn = draw_sheet(skin)
        sheet.save(os.path.join(sprites, "Characters", skin + ".png"))
        write_json(os.path.join(sprites, "Characters", skin + ".json"), {
            "image": skin + ".png", "pixelsPerUnit": SIZE,
            "sprites": [{"name": n, "x": i * SIZE, "y": 0, "w": SIZE, "h": SIZE, "pivot": PIVOT}
                        for i, n in enumerate(FRAMES)]})
        portrait(skin, drawn["Idle_0"]).save(os.path.join(sprites, skin + ".png"))
        write_json(os.path.join(ROOT, "assets", "Animations", "Characters", skin, skin + ".json"),
                   game_controller(skin))
        write_json(os.path.join(ROOT, "assets", "Animations", "Shop", skin, skin + "_Shop.json"),
                   shop_controller(skin))


if __name__ == "__main__":
    main()

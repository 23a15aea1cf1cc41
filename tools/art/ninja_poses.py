"""The ninja's key poses, one per animation frame, as joint positions in a 48 x 48 frame.

Image coordinates (y down); the feet rest on row 47, the bottom of the frame, which the sheet's
pivot (0.5, 0.55) puts on the bottom of the ninja's box. The ninja faces right. Every pose
names: hip, neck, head (centre of the head), the front and back leg (knee, foot), the front and
back arm (elbow, hand), the wind on the cloth tails (pixels they trail backwards and how they
wave) and extras (what the hand holds, the eyes, stars, a rope).
"""
import math


def pose(hip, neck, head, front_leg, back_leg, front_arm, back_arm, wind=(6, 0), **extras):
    return dict(hip=hip, neck=neck, head=head, front_leg=front_leg, back_leg=back_leg, front_arm=front_arm,
                back_arm=back_arm, wind=wind, **extras)


def standing(breath):
    """Idle: `breath` 0 (out) .. 2 (in) lifts the chest and head and lowers the hands."""
    up = breath * 0.5
    return pose(hip=(23, 34), neck=(24, 23 - up), head=(25, 16 - up),
                front_leg=((26, 40), (27, 45)), back_leg=((21, 40), (20, 45)),
                front_arm=((28, 29 - up), (29, 33 - up * 0.5)), back_arm=((20, 29 - up), (20, 33 - up * 0.5)),
                wind=(5, breath))


def running(step, steps=6):
    """Run: a six-step gait, legs and arms swinging in opposite phase, leaning forward."""
    phase = 2 * math.pi * step / steps
    bob = 1 if step % 3 == 1 else 0
    hip = (23, 34 - bob)
    neck = (27, 24 - bob)
    head = (29, 17 - bob)

    def leg(p):
        foot_x = hip[0] + 7 * math.cos(p)
        lift = max(0.0, math.sin(p)) * 5
        foot = (foot_x, 45 - lift)
        knee = ((hip[0] + foot_x) / 2 + 3, (hip[1] + foot[1]) / 2 - lift * 0.3)
        return knee, foot

    def arm(p):
        swing = math.cos(p)
        elbow = (neck[0] - 1 - 4 * swing, neck[1] + 5)
        hand = (neck[0] + 1 - 7 * swing, neck[1] + 8 - 2 * abs(swing))
        return elbow, hand

    return pose(hip=hip, neck=neck, head=head, front_leg=leg(phase), back_leg=leg(phase + math.pi),
                front_arm=arm(phase + math.pi), back_arm=arm(phase), wind=(8, step % 2))


JUMP_UP = pose(hip=(23, 32), neck=(24, 21), head=(25, 14),
               front_leg=((29, 35), (26, 41)), back_leg=((21, 38), (17, 41)),
               front_arm=((28, 18), (31, 13)), back_arm=((19, 25), (15, 28)), wind=(4, -4))
JUMP_DOWN = pose(hip=(23, 32), neck=(24, 21), head=(25, 14),
                 front_leg=((27, 38), (29, 44)), back_leg=((20, 38), (18, 43)),
                 front_arm=((29, 19), (33, 16)), back_arm=((18, 19), (14, 16)), wind=(3, 5))


def sliding(flutter):
    """Slide: feet first, leaning back on the rear hand, the whole body below 0.6 units."""
    return pose(hip=(21, 41), neck=(14, 33), head=(13, 27),
                front_leg=((28, 41), (35, 44)), back_leg=((24, 45), (30, 46)),
                front_arm=((19, 35), (25, 37)), back_arm=((10, 39), (8, 44)), wind=(9, 2 * flutter - 1),
                dust=flutter)


def throwing(follow, jumping=False):
    """Throw: the front arm flung forward (follow 0) then through and down (follow 1)."""
    base = JUMP_DOWN if jumping else standing(0)
    arm = ((31, 23), (37, 22)) if follow == 0 else ((30, 26), (35, 30))
    back = ((19, 26), (15, 27)) if follow == 0 else ((19, 27), (17, 31))
    lean = 1 if follow else 0
    out = dict(base)
    out.update(neck=(base["neck"][0] + 1 + lean, base["neck"][1]), head=(base["head"][0] + 1 + lean, base["head"][1]),
               front_arm=arm, back_arm=back, wind=(7, follow), thrown=follow == 0)
    if not jumping:
        out.update(front_leg=((28, 40), (30, 45)), back_leg=((20, 40), (18, 45)))
    return out


def on_rope(sway):
    """Rope: hanging beside the rope, both hands gripping it above the head, legs swaying."""
    s = 2 * sway - 1
    return pose(hip=(21, 31), neck=(21, 20), head=(20, 14),
                front_leg=((24 + s, 36), (23 + 2 * s, 42)), back_leg=((19 + s, 37), (18 + 2 * s, 43)),
                front_arm=((24, 15), (25, 9)), back_arm=((23, 8), (25, 3)), wind=(2, s), rope=True)


def stunned(spin):
    """Stunned: slumped, head tilted, crossed eyes and stars circling above the head."""
    return pose(hip=(23, 35), neck=(23, 25), head=(22, 18),
                front_leg=((27, 40), (27, 45)), back_leg=((20, 41), (19, 45)),
                front_arm=((27, 31), (28, 36)), back_arm=((19, 31), (18, 36)), wind=(2, 3),
                dizzy=True, stars=spin)


POSES = {
    "Idle_0": standing(0), "Idle_1": standing(1), "Idle_2": standing(2),
    **{"Run_%d" % i: running(i) for i in range(6)},
    "Jump_0": JUMP_UP, "Jump_1": JUMP_DOWN,
    "Slide_0": sliding(0), "Slide_1": sliding(1),
    "Throw_0": throwing(0), "Throw_1": throwing(1),
    "JumpThrow_0": throwing(0, jumping=True), "JumpThrow_1": throwing(1, jumping=True),
    "Rope_0": on_rope(0), "Rope_1": on_rope(1),
    "Stunned_0": stunned(0), "Stunned_1": stunned(1),
}
FRAMES = list(POSES)

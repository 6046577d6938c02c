#!/usr/bin/env python3
"""Writes the league's level scenes (assets/scenes/Level N.scene.json), nine per country.

A level holds only its own content: the footballers, the ball, the props on the pitch, the
final-shoot area, the forward cap, the shooting point, the goal and its camera, the keeper and the
defenders, the coins, gems and trophies. The stadium around it is the country's core scene.

Each level is one description in LEVELS below; change it and run this script from the repository
root to rewrite the scenes:

    python3 scripts/make_levels.py

A description holds:
  mates      the receivers (x, z) in passing order; the first footballer starts at (0, 0)
  props      cones, walls and dummies: (kind, x, z, yaw); the helpers row(), slalom(), gate() and
             zigzag() write the usual patterns
  keeper     (Skill, TendGoalSpeed): how often he re-aims and how fast he walks across his goal
  in_field   z where the keeper stands out in the field (his goal left empty); when the ball comes
             in range he runs at the first footballer and tackles him
  defenders  (x, z, speed) each, facing the start
  caps       extra forward caps (z): a carrier who runs into one stops there and has to pass
  gem        (x, z) of a gem, usually in a tight spot
  steer      (z, rings): the carrier who runs over z lets the ball go and the ball itself is the
             player from there: it flies on down the run, steered sideways through rings at (x, z)
             each, and counts as a shot from STEER_FINISH_Z on
A trophy lies at the end of the last run of every third level (3, 6, 9, ...); coins line the last
run, and short lines of them pass close beside every prop, for a risky steer (see pickups()).
"""
import json
import os

GOAL_Z = 110.0
AREA_Z = 86.0       # entry of the final-shoot area
CAP_Z = 97.0        # the carrier stops here
SHOOTING_POINT_Z = 104.0
KEEPER_Z = GOAL_Z - 1.0
RING_Y = 1.0            # ring centres, at the steered ball's flight height
STEER_FINISH_Z = 100.0  # from here the steered ball is a shot the goal (or the keeper) takes


# --- Patterns of props ---------------------------------------------------------------------------
def row(kind, z, xs):
    """Props side by side across the run."""
    return [(kind, x, z, 0) for x in xs]


def slalom(kind, z0, dz, xs):
    """One prop every dz along the run, at the given x in turn."""
    return [(kind, x, z0 + i * dz, 0) for i, x in enumerate(xs)]


def gate(z, gap, cx=0.0):
    """Two walls across the run leaving a gap of `gap` metres around x = cx."""
    half = 1.23 + gap / 2
    return [("Wall", cx - half, z, 0), ("Wall", cx + half, z, 0)]


def zigzag(z0, dz, n, x=1.8):
    """Dummies on alternate sides of the lane."""
    return slalom("Training Dummy", z0, dz, [x if i % 2 == 0 else -x for i in range(n)])


def L(mates, props=(), keeper=(0.0, 1.0), defenders=(), gem=None, caps=(), in_field=None, steer=None):
    return {"mates": list(mates), "props": list(props), "keeper": keeper, "defenders": list(defenders),
            "gem": gem, "caps": list(caps), "in_field": in_field, "steer": steer}


LEVELS = {
    # --- Italy: the first country, one pass to four ------------------------------------------------
    1: L([(0, 64)], keeper=(0.0, 1.0)),  # the tutorial; its content is in tutorial() below
    2: L([(0, 40)], row("Cone", 20, (-1.2, 0, 1.2)), keeper=(0.0, 1.2), gem=(1.9, 24)),
    3: L([(0, 30), (0, 60)], [("Cone", -0.8, 15, 0), ("Cone", 0.8, 15, 0), ("Wall", 0, 45, 0)],
         keeper=(0.25, 1.4), defenders=[(0.0, 74, 3.0)]),
    4: L([(1.5, 30), (-1.5, 60)],
         [("Training Dummy", 0, 16, 0), ("Training Dummy", 0.5, 46, 0), ("Cone", -3, 70, 0)],
         keeper=(0.25, 1.6), defenders=[(1.5, 72, 3.0)]),
    5: L([(0, 28), (2, 56)], [("Wall", 0, 14, 0), ("Wall", 0, 42, 0), ("Cone", 1.5, 72, 0), ("Cone", -1.5, 72, 0)],
         keeper=(0.5, 1.8), defenders=[(0.0, 68, 3.5), (1.0, 79, 3.5)], gem=(-1.3, 45)),
    6: L([(0, 25), (-1.5, 48), (1.5, 70)],
         [("Cone", -0.7, 12, 0), ("Cone", 0.7, 12, 0), ("Training Dummy", 0, 36, 0), ("Wall", 0, 59, 0)],
         keeper=(0.5, 2.0), defenders=[(-1.5, 59, 4.0), (1.5, 81, 4.0)]),
    7: L([(2, 24), (-2, 46), (0, 68)],
         [("Training Dummy", -0.5, 12, 0), ("Training Dummy", 0.8, 12.5, 0), ("Wall", 0, 35, 0),
          ("Cone", -1, 57, 0), ("Cone", 0, 57, 0), ("Cone", 1, 57, 0)],
         keeper=(0.75, 2.2), defenders=[(-2.0, 34, 4.5), (0.0, 80, 4.5)], gem=(1.6, 38)),
    8: L([(0, 22), (1.5, 42), (-1.5, 61), (0, 78)],
         [("Cone", -0.8, 11, 0), ("Cone", 0.8, 11, 0), ("Wall", 0, 32, 0), ("Training Dummy", 0, 52, 0),
          ("Wall", 0, 70, 0)],
         keeper=(0.75, 2.4), defenders=[(0.0, 32, 5.0), (-1.5, 52, 5.0), (1.5, 71, 5.0)]),
    9: L([(2, 22), (-2, 42), (2, 61), (0, 79)],
         [("Wall", -0.5, 11, 0), ("Training Dummy", 1.2, 11.5, 0), ("Wall", 0, 32, 0),
          ("Training Dummy", -0.8, 51, 0), ("Training Dummy", 0.8, 51.5, 0), ("Wall", 0, 70, 0),
          ("Cone", -2.5, 90, 0), ("Cone", 2.5, 90, 0)],
         keeper=(1.0, 2.6), defenders=[(0.0, 32, 5.5), (0.0, 52, 5.5), (-2.0, 71, 5.5)], gem=(1.8, 74)),
}
COUNTRY_LEVELS = {}  # levels 10-45, filled below country by country

# --- Sweden: longer last runs past defenders, walls and cones in patterns; two steered-ball endings --
COUNTRY_LEVELS.update({
    10: L([(0, 24), (0, 46), (0, 62)], slalom("Cone", 12, 4, (-1, 1, -1)) + gate(35, 2.2) + row("Cone", 72, (-2.6, 2.6)),
          keeper=(0.5, 2.0), defenders=[(0.0, 74, 4.0)]),
    11: L([(1.5, 24), (-1.5, 50), (0, 72)],
          row("Cone", 12, (-1.5, -0.5, 0.5, 1.5)) + zigzag(30, 6, 3) + gate(62, 1.6),
          keeper=(0.5, 2.1), defenders=[(0.0, 40, 4.5), (1.5, 79, 4.5)], gem=(0.0, 36)),
    12: L([(0, 22), (0, 40), (0, 58)], gate(12, 1.2) + row("Training Dummy", 31, (-1, 1)) +
          slalom("Cone", 64, 5, (2.4, -2.4, 2.4, -2.4)),
          keeper=(0.6, 2.2), defenders=[(0.0, 66, 4.5), (-1.5, 77, 4.5)], gem=(2.0, 33)),
    13: L([(-2, 22), (2, 44)], zigzag(10, 5, 3) + row("Wall", 33, (-1.7, 1.7)),
          keeper=(0.6, 2.3), defenders=[(1.0, 30, 5.0)], steer=(52, [(-2, 62), (2, 73), (-1, 84), (1, 94)])),
    14: L([(0, 20), (0, 40), (0, 62)], gate(10, 1.0) + gate(30, 1.4, 0.8) + zigzag(48, 4, 3) + row("Cone", 74, (-2.2, 2.2)),
          keeper=(0.7, 2.4), defenders=[(-1.0, 50, 5.0), (1.0, 74, 5.0)], gem=(0.0, 51)),
    15: L([(2, 22), (-2, 40), (0, 56)], slalom("Training Dummy", 10, 4, (-0.8, 0.8, -0.8)) + row("Wall", 31, (-2.5, 0, 2.5)) +
          slalom("Cone", 62, 4, (-2.0, 2.0, -2.0, 2.0, -2.0)),
          keeper=(0.7, 2.5), defenders=[(0.0, 64, 5.0), (-1.5, 72, 5.0), (1.5, 80, 5.0)]),
    16: L([(0, 24), (1.5, 46), (-1.5, 68)], row("Cone", 10, (-2, -1, 0, 1, 2)) + gate(34, 1.0, -0.6) + zigzag(54, 4, 3),
          keeper=(0.8, 2.6), defenders=[(0.0, 35, 5.5), (0.0, 56, 5.5), (-1.0, 78, 5.5)], gem=(0.0, 58)),
    17: L([(0, 22), (0, 44)], gate(12, 0.8) + row("Training Dummy", 33, (-1.4, 0, 1.4)),
          keeper=(0.9, 2.7), defenders=[(1.5, 34, 5.5)], steer=(50, [(2, 60), (-2, 71), (2, 82), (0, 92)])),
    # Sweden's last: a long run through a cone slalom with three defenders closing it.
    18: L([(0, 24), (0, 44), (0, 56)], zigzag(10, 5, 3) + gate(34, 0.9) + slalom("Cone", 62, 4, (2.2, -2.2, 2.2, -2.2, 2.2)),
          keeper=(1.0, 2.8), defenders=[(0.0, 66, 5.5), (-1.5, 72, 5.5), (1.5, 80, 5.5)], gem=(0.0, 34)),
})

# --- Japan: three and four passes, forward caps, faster defenders, rings further apart -------------
COUNTRY_LEVELS.update({
    19: L([(0, 22), (0, 42), (0, 64)], slalom("Cone", 10, 3, (-0.6, 0.6, -0.6)) + gate(32, 1.2) + gate(52, 1.2),
          keeper=(0.8, 2.6), defenders=[(0.0, 52, 5.5), (0.0, 76, 5.5)], caps=[30]),
    20: L([(1.5, 20), (-1.5, 40), (1.5, 58), (0, 74)], row("Training Dummy", 11, (-1, 1)) + row("Cone", 30, (-2, 0, 2)) +
          gate(49, 1.0) + row("Wall", 66, (-2.2, 2.2)),
          keeper=(0.8, 2.7), defenders=[(0.0, 30, 5.5), (-1.5, 66, 5.5), (1.0, 80, 5.5)], gem=(0.0, 49)),
    21: L([(0, 26), (-2, 48), (2, 68)], zigzag(12, 4, 4) + row("Wall", 37, (-2.5, 0, 2.5)) + slalom("Cone", 56, 3, (1, 0, -1)),
          keeper=(0.85, 2.8), defenders=[(1.0, 38, 6.0), (-1.0, 58, 6.0), (0.0, 78, 6.0)], caps=[45]),
    22: L([(0, 18), (0, 36), (0, 54)], gate(9, 0.8) + gate(27, 0.8, 1.0) + gate(45, 0.8, -1.0),
          keeper=(0.85, 2.9), defenders=[(-1.2, 46, 6.0)], gem=(1.0, 27), steer=(60, [(-3, 70), (2, 81), (-1.5, 91)])),
    23: L([(2, 24), (-2, 46), (0, 66)], row("Cone", 8, (-1.8, -0.6, 0.6, 1.8)) + zigzag(20, 8, 5) + row("Cone", 74, (-2.4, 2.4)),
          keeper=(0.9, 3.0), defenders=[(0.0, 36, 6.0), (1.5, 56, 6.0), (0.0, 79, 6.0)], caps=[60]),
    24: L([(0, 20), (1.5, 38), (-1.5, 56), (0, 72)], row("Wall", 10, (-1.3, 1.3)) + slalom("Training Dummy", 26, 4, (0, 1.2, -1.2)) +
          gate(47, 1.4) + slalom("Cone", 62, 3, (-1.8, 1.8, -1.8)),
          keeper=(0.9, 3.1), defenders=[(0.0, 28, 6.0), (1.5, 48, 6.0), (-1.5, 64, 6.0), (0.0, 80, 6.0)]),
    25: L([(0, 30), (0, 56)], gate(14, 1.0) + zigzag(36, 5, 3) + slalom("Cone", 62, 3, (2.0, -2.0, 2.0, -2.0, 2.0, -2.0)),
          keeper=(0.95, 3.2), defenders=[(0.0, 46, 6.0), (0.0, 64, 6.5), (-1.8, 72, 6.5), (1.8, 80, 6.5)], gem=(-2.0, 37)),
    26: L([(-1.5, 22), (1.5, 42), (-1.5, 58)], slalom("Cone", 8, 3, (-1, 0, 1, 0)) + row("Training Dummy", 32, (-2, 0, 2)) +
          gate(52, 1.0),
          keeper=(0.95, 3.3), defenders=[(0.0, 32, 6.5), (1.0, 52, 6.5)], caps=[40],
          steer=(64, [(2.5, 72), (-1.5, 82), (2, 91), (-1, 99)])),
    # Japan's last: four passes past closed gates, and a cap halfway that forces the third pass.
    27: L([(0, 18), (0, 36), (0, 54), (0, 72)], gate(9, 0.7) + zigzag(22, 6, 3) + gate(45, 0.7) + slalom("Cone", 58, 4, (-1.6, 1.6, -1.6)),
          keeper=(1.0, 3.4), defenders=[(0.0, 28, 6.5), (0.0, 46, 6.5), (-1.4, 62, 6.5), (1.4, 80, 6.5)],
          caps=[50], gem=(1.9, 27)),
})

# --- Germany: a keeper out in the field who charges the first footballer, walls in rows, four and five passes -------
COUNTRY_LEVELS.update({
    28: L([(0, 20), (0, 40), (0, 60), (0, 76)], row("Wall", 10, (-2.5, 0, 2.5)) + row("Wall", 30, (-1.3, 1.3)) +
          row("Wall", 50, (-2.5, 0, 2.5)) + row("Wall", 68, (-1.3, 1.3)),
          keeper=(1.0, 3.0), defenders=[(-1.5, 50, 6.5), (1.5, 68, 6.5), (0.0, 82, 6.5)]),
    29: L([(2, 24), (-2, 44), (2, 62)], zigzag(10, 4, 3) + gate(34, 0.9) + slalom("Cone", 50, 3, (0, 1.2, 0, -1.2)) +
          row("Training Dummy", 72, (-2.2, 2.2)),
          keeper=(1.0, 3.1), defenders=[(0.0, 34, 6.5), (1.0, 54, 6.5), (-1.0, 72, 6.5), (1.0, 80, 6.5)], gem=(0.0, 34)),
    30: L([(0, 26), (0, 50), (0, 70)], slalom("Cone", 10, 4, (-0.8, 0.8, -0.8, 0.8)) + gate(38, 1.1) + zigzag(58, 5, 2),
          keeper=(1.0, 3.0), in_field=64, defenders=[(0.0, 38, 6.0), (-1.5, 60, 6.0)]),
    31: L([(-1.5, 18), (1.5, 36), (-1.5, 54)], row("Cone", 9, (-2.4, -1.2, 0, 1.2, 2.4)) + gate(27, 0.8, -0.8) +
          gate(45, 0.8, 0.8),
          keeper=(1.0, 3.3), defenders=[(0.0, 27, 7.0), (0.0, 45, 7.0)],
          steer=(60, [(0, 68), (-3, 77), (2, 87), (0, 95)])),
    32: L([(0, 22), (0, 44), (0, 64)], row("Training Dummy", 12, (-1.8, -0.6, 0.6, 1.8)) + row("Wall", 33, (-2.5, 2.5)) +
          slalom("Cone", 52, 3, (-2.2, -1.1, 0, 1.1, 2.2)) + gate(74, 1.6),
          keeper=(1.1, 3.4), defenders=[(-1.0, 34, 7.0), (1.0, 54, 7.0), (0.0, 74, 7.0), (-1.6, 82, 7.0)], gem=(0.0, 74)),
    33: L([(0, 20), (-2, 38), (2, 56), (0, 72)], gate(10, 0.9) + slalom("Training Dummy", 24, 4, (-1, 1, -1)) +
          row("Wall", 47, (-2.5, 0, 2.5)) + row("Cone", 64, (-2, -1, 1, 2)),
          keeper=(1.1, 3.2), in_field=70, defenders=[(0.0, 47, 7.0), (-1.2, 64, 7.0)]),
    34: L([(0, 16), (0, 32), (0, 48), (0, 62), (0, 76)], gate(8, 0.8) + gate(24, 0.8, -1.2) + gate(40, 0.8, 1.2) +
          gate(55, 0.8) + row("Cone", 69, (-2.6, -1.3, 1.3, 2.6)),
          keeper=(1.2, 3.6), defenders=[(0.0, 24, 7.0), (0.0, 40, 7.0), (-1.3, 56, 7.0), (1.3, 70, 7.0), (0.0, 82, 7.0)],
          gem=(-2.4, 40)),
    35: L([(1.5, 26), (-1.5, 50)], zigzag(12, 5, 3) + gate(38, 0.7),
          keeper=(1.2, 3.7), defenders=[(0.0, 38, 7.0)], caps=[44],
          steer=(56, [(2.5, 64), (-1, 72), (2.5, 80), (-1, 88), (0.5, 95)])),
    # Germany's last: five passes between rows of walls, the keeper out in the field.
    36: L([(0, 16), (0, 32), (0, 48), (0, 62), (0, 76)], row("Wall", 8, (-2.5, 0, 2.5)) + row("Wall", 24, (-1.3, 1.3)) +
          row("Wall", 40, (-2.5, 0, 2.5)) + row("Wall", 55, (-1.3, 1.3)) + row("Wall", 69, (-2.5, 2.5)),
          keeper=(1.2, 3.5), in_field=62, defenders=[(-1.3, 24, 7.0), (1.3, 40, 7.0), (0.0, 56, 7.5)], gem=(0.0, 69)),
})

# --- Argentina: the hardest: tight gates, five passes, fast defenders, keepers out of their goal -----
COUNTRY_LEVELS.update({
    37: L([(0, 22), (0, 42), (0, 60), (0, 76)], slalom("Cone", 8, 3, (-0.5, 0.5, -0.5, 0.5)) + gate(32, 0.7) +
          zigzag(48, 4, 3) + gate(68, 0.7),
          keeper=(1.2, 3.6), defenders=[(0.0, 32, 7.0), (1.2, 50, 7.5), (-1.2, 68, 7.5), (0.0, 82, 7.5)]),
    38: L([(2, 18), (-2, 36), (2, 54), (-2, 70)], row("Training Dummy", 9, (-2.2, -1.1, 0, 1.1, 2.2)) + gate(27, 0.8, 1.0) +
          slalom("Cone", 42, 3, (-1.8, 1.8, -1.8)) + gate(62, 0.8, -1.0),
          keeper=(1.3, 3.7), defenders=[(1.0, 27, 7.5), (-1.0, 45, 7.5), (1.0, 62, 7.5), (0.0, 80, 7.5)], gem=(2.2, 62)),
    39: L([(0, 24), (0, 46), (0, 66)], gate(12, 0.7) + row("Wall", 35, (-2.5, 0, 2.5)) + zigzag(54, 4, 3) + row("Cone", 76, (-2.4, -1.2, 1.2, 2.4)),
          keeper=(1.2, 3.4), in_field=72, defenders=[(0.0, 35, 7.5), (1.4, 56, 7.5), (-1.4, 76, 7.5)]),
    40: L([(0, 16), (0, 32), (0, 48), (0, 64)], zigzag(8, 4, 2) + gate(24, 0.7, -1.0) + row("Cone", 40, (-2, -1, 0, 1, 2)) +
          gate(56, 0.7, 1.0),
          keeper=(1.3, 3.8), defenders=[(0.0, 24, 7.5), (-1.0, 40, 7.5), (1.0, 56, 8.0)], caps=[58],
          steer=(70, [(-2.5, 78), (2, 87), (-2, 95)])),
    41: L([(-2, 20), (2, 40), (-2, 58), (0, 72)], slalom("Cone", 8, 2.5, (-1.2, 0, 1.2, 0)) + row("Wall", 30, (-1.3, 1.3)) +
          slalom("Training Dummy", 46, 4, (1.5, -1.5, 1.5)) + gate(65, 0.7),
          keeper=(1.3, 3.9), defenders=[(0.0, 30, 8.0), (1.5, 48, 8.0), (-1.5, 64, 8.0), (1.0, 80, 8.0)], gem=(0.0, 35)),
    42: L([(0, 18), (0, 36), (0, 52), (0, 68)], gate(9, 0.6) + gate(27, 0.6) + row("Training Dummy", 44, (-2.4, -1.2, 1.2, 2.4)) +
          gate(60, 0.6) + row("Cone", 76, (-2.8, -1.6, 1.6, 2.8)),
          keeper=(1.3, 3.6), in_field=66, defenders=[(-1.2, 27, 8.0), (1.2, 44, 8.0), (0.0, 60, 8.0)]),
    43: L([(1.5, 16), (-1.5, 32), (1.5, 48), (-1.5, 62), (0, 76)], row("Cone", 7, (-2.4, -1.2, 0, 1.2, 2.4)) +
          zigzag(20, 4, 3) + gate(40, 0.6, 0.8) + gate(55, 0.6, -0.8) + slalom("Cone", 68, 3, (-1.4, 1.4)),
          keeper=(1.4, 4.0), defenders=[(0.0, 24, 8.0), (0.8, 40, 8.0), (-0.8, 55, 8.0), (1.2, 70, 8.0), (-1.2, 82, 8.0)],
          caps=[34], gem=(-0.8, 55)),
    44: L([(0, 20), (0, 38), (0, 56)], row("Wall", 10, (-2.5, 2.5)) + zigzag(26, 4, 3) + row("Wall", 46, (-2.5, 0, 2.5)),
          keeper=(1.4, 4.0), defenders=[(0.0, 28, 8.0), (-1.4, 46, 8.5)],
          steer=(62, [(2.5, 70), (-1.5, 78), (2.5, 86), (-1.5, 94)])),
    # The league's last authored level: five passes through tight gates, the keeper out of his goal.
    45: L([(0, 16), (0, 32), (0, 48), (0, 62), (0, 76)], gate(8, 0.6) + gate(24, 0.6, -1.0) + gate(40, 0.6, 1.0) +
          gate(55, 0.6) + zigzag(66, 3, 3) + row("Cone", 84, (-3.0, 3.0)),
          keeper=(1.5, 4.2), in_field=70, defenders=[(0.0, 24, 8.5), (1.0, 40, 8.5), (-1.0, 56, 8.5), (0.0, 68, 8.5)],
          caps=[50], gem=(0.0, 55)),
})
LEVELS.update(COUNTRY_LEVELS)

# --- Opponents: the keeper a step off his line, the defenders facing the start --------------------
def add_opponents(spec, add, goal_id):
    skill, tend_speed = spec["keeper"]
    fields = {"Skill": skill, "TendGoalSpeed": tend_speed, "goal": {"ref": goal_id}}
    z = KEEPER_Z
    if spec["in_field"]:
        fields["IsInField"] = True
        z = spec["in_field"]
    add({"template": "templates/Goalkeeper.template.json", "name": "Goalkeeper",
         "transform": pose(0, 0, z, 180),
         "overrides": [{"path": "", "component": "Vantoro::GoalKeeper::GoalKeeperStateMachine", "fields": fields}]})
    for i, (x, z, speed) in enumerate(spec["defenders"], start=1):
        add({"template": "templates/Defender.template.json", "name": f"Defender {i}",
             "transform": pose(x, 0, z, 180),
             "overrides": [{"path": "", "component": "Vantoro::EnemyAI", "fields": {"speed": speed}}]})


def steered_stretch(steer, add):
    """The gates across the pitch that start and end the steered ball, and its rings."""
    gate_z, rings = steer
    for name, z, opens in (("Steered Ball Gate", gate_z, True), ("Steered Ball Finish", STEER_FINISH_Z, False)):
        add({"name": name, "layer": "Ignore Raycast", "transform": pose(0, 0, z), "components": [
            {"type": "engine::BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [20, 3, 0.6]},
            {"type": "Vantoro::SteeredBallGate", "opens": opens}]})
    # The hoop's trigger is made deeper along the run (1.1 m instead of 0.26): at full speed the ball
    # moves 0.4 m a physics step and would slip through the thin one now and then.
    for x, z in rings:
        add({"template": "templates/Ring.template.json", "name": "Ring", "transform": pose(x, RING_Y, z),
             "overrides": [{"path": "Hoop", "component": "engine::BoxCollider", "fields": {"size": [0.8, 0.5, 0.8]}}]})


def pose(x, y, z, yaw=0.0):
    return {"position": [x, y, z], "rotation": [0, yaw, 0]}


def level(n, spec):
    objects = []
    next_id = [1]

    def add(entry):
        entry["id"] = next_id[0]
        next_id[0] += 1
        objects.append(entry)
        return entry["id"]

    add({"template": "templates/Footballer.template.json", "name": "Footballer 1", "tag": "Player",
         "transform": pose(0, 0, 0)})
    for i, (x, z) in enumerate(spec["mates"], start=2):
        add({"template": "templates/Footballer.template.json", "name": f"Footballer {i}", "tag": "NPC",
             "transform": pose(x, 0, z)})
    add({"template": "templates/Ball.template.json", "name": "Ball", "tag": "Ball", "transform": pose(0, 0.22, 0.6)})
    for kind, x, z, yaw in spec["props"]:
        add({"template": f"templates/{kind}.template.json", "name": kind, "transform": pose(x, 0, z, yaw)})
    for entry in pickups(n, spec):
        add(entry)
    add({"template": "templates/Final Shoot Area.template.json", "name": "Final Shoot Area",
         "transform": pose(0, 0, AREA_Z)})
    add({"template": "templates/Forward Cap.template.json", "name": "Forward Cap", "transform": pose(0, 0, CAP_Z)})
    for z in spec["caps"]:
        add({"template": "templates/Forward Cap.template.json", "name": "Forward Cap", "transform": pose(0, 0, z)})
    if spec["steer"]:
        steered_stretch(spec["steer"], add)
    add({"template": "templates/Shooting Point.template.json", "name": "Shooting Point",
         "transform": pose(0, 0, SHOOTING_POINT_Z)})
    goal = {"template": "templates/Goal Frame.template.json", "name": "Goal", "transform": pose(0, 0, GOAL_Z)}
    if spec["steer"]:
        # The steered ball comes in faster than a kick, up to 0.75 m a physics step: behind a thin
        # goal line slice it now and then slipped through the net untouched. A deeper slice, in the net.
        goal["overrides"] = [{"path": "Gate Trigger", "component": "engine::BoxCollider",
                              "fields": {"center": [0, 0, 0.45], "size": [6, 2.4, 1.2]}}]
    goal_id = add(goal)
    add_opponents(spec, add, goal_id)
    if n == TUTORIAL_LEVEL:
        tutorial(add)
    return {"$comment": f"Level {n}: {len(spec['mates'])} pass(es).", "objects": objects}


# --- Pick-ups: coins, gems and trophies -------------------------------------------------------
# A safe line of coins along each level's last run to the final-shoot area (whoever carries the ball
# there takes them), and short lines beside the props, worth a risky steer. A gem sits in a tight
# spot in a few levels; every third level has a trophy at the end of the last run.
PICKUP_TROPHY_EVERY = 3
PICKUP_CLEARANCE = 1.4  # no pick-up this close to a prop (x/z distance)


def clear_of_props(spec, x, z):
    return all((x - px) ** 2 + (z - pz) ** 2 >= PICKUP_CLEARANCE ** 2 for _, px, pz, _ in spec["props"])


def pickups(n, spec):
    entries = []

    def put(kind, x, z):
        if clear_of_props(spec, x, z):
            entries.append({"template": f"templates/{kind}.template.json", "name": kind,
                            "transform": pose(x, 0, z)})

    # Straight passes keep the ball near the middle: the team-mates run across to its line, so the
    # last run follows x = 0 whatever the receivers' own places.
    last_z = spec["mates"][-1][1]
    trophy = n % PICKUP_TROPHY_EVERY == 0
    end = AREA_Z - (6 if trophy else 2)
    if spec["steer"]:
        end = spec["steer"][0] - 2  # the ball flies on alone from the gate: nobody takes coins there
    z = last_z + 3
    while z <= end:
        put("Coin", 0, z)
        z += 3
    if trophy:
        put("Trophy", 0, AREA_Z - 3)  # where the last run still reaches before the shot
    # The risky lines: three coins passing close beside each prop, on its far side from the middle.
    for _, px, pz, _ in spec["props"]:
        side = 1 if px <= 0 else -1
        side = -side if abs(px) < 0.1 else side
        for dz in (-1.5, 0, 1.5):
            put("Coin", px - side * 1.5, pz + dz)
    if spec["gem"]:
        if not clear_of_props(spec, *spec["gem"]):
            print(f"level {n}: the gem at {spec['gem']} is too close to a prop and is left out")
        put("Gem", *spec["gem"])
    return entries


# --- Tutorial (level 1): a cone to dodge, a pass and the shot, each taught by a hint panel that an
# invisible volume across the pitch shows when the carrier runs in; volumes set "Inactive" hide them.
TUTORIAL_LEVEL = 1
TUTORIAL_CONES = [(-0.5, 34), (0, 34), (0.5, 34)]
TUTORIAL_VOLUMES = [  # (z, state, activeState)
    (1.5, "Dodge", "Active"),     # straight after the first touch
    (39, "None", "Inactive"),     # past the cone
    (43, "Pass", "Active"),       # time slows; the team-mate waits at z 64
    (66, "None", "Inactive"),     # the new carrier is on his way
    (80, "Goaling", "Active"),    # just before the final-shoot area
]


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "engine::UIRect", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return {"type": "engine::UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def text(value, size, color="#ffffff", bold=False):
    t = {"type": "engine::Text", "text": value, "fontSize": size, "color": color, "alignment": "MiddleCenter",
         "raycastTarget": False, "verticalOverflow": "Overflow"}
    if bold:
        t["fontStyle"] = "Bold"
    return t


def image(sprite, color, sliced=False):
    i = {"type": "engine::Image", "sprite": sprite, "color": color, "raycastTarget": False}
    if sliced:
        i["imageType"] = "Sliced"
    return i


def hint_panel(pid, name, title, body, gesture):
    """A card above the slow-motion bar with what to do, and a hand over the footballer doing it."""
    frm, to, ping = gesture
    # The hand's fingertip is its pivot, so `from`/`to` are where the finger touches.
    hand_pivot = [54 / 128, 1 - 16 / 128]
    arrow = []
    if not ping:
        arrow = [{"id": pid + 6, "name": "Arrow", "components": [
            rect((0.55, 0.4), (-140, (frm[1] + to[1]) / 2 - 20), (70, 150)), image("ui/arrow", "#ffd23fcc")]}]
    else:
        arrow = [{"id": pid + 6, "name": "Track", "components": [
            rect((0.55, 0.4), (0, frm[1] - 40), (abs(to[0] - frm[0]) + 120, 26)),
            image("ui/pill", "#ffffff55", sliced=True)]}]
    return {"id": pid, "name": name, "components": [stretch()], "children": [
        {"id": pid + 1, "name": "Card", "components": [
            rect((0.5, 0), (0, 230), (930, 250), pivot=(0.5, 0)), image("ui/rounded", "#0b1630d9", sliced=True),
            # A phone turned sideways has the footballer where the card would be: it goes beside him.
            {"type": "Vantoro::OrientationLayout", "landscapeAnchorMin": [1, 0], "landscapeAnchorMax": [1, 0],
             "landscapePivot": [1, 0], "landscapeAnchoredPosition": [-30, 200], "landscapeSizeDelta": [930, 250],
             "landscapeScale": 0.8}],
         "children": [
            {"id": pid + 2, "name": "Title", "components": [
                rect((0.5, 1), (0, -58), (900, 80)), text(title, 64, "#ffd23f", bold=True),
                {"type": "engine::Shadow", "effectColor": "#00000080", "effectDistance": [0, -5]}]},
            {"id": pid + 3, "name": "Body", "components": [
                rect((0.5, 0), (0, 78), (880, 120)), text(body, 38, "#e8eefc")]}]},
        *arrow,
        {"id": pid + 4, "name": "Touch", "components": [
            rect((0.55, 0.4), frm, (110, 110)), image("ui/ring", "#ffffff80")]},
        {"id": pid + 5, "name": "Hand", "components": [
            {**rect((0.55, 0.4), frm, (150, 150)), "pivot": hand_pivot},
            image("ui/hand", "#ffffff"),
            {"type": "Vantoro::TutorialGesture", "from": list(frm), "to": list(to), "period": 1.6 if not ping else 2.0,
             "pingPong": ping}]}]}


def tutorial(add):
    for x, z in TUTORIAL_CONES:
        add({"template": "templates/Cone.template.json", "name": "Cone", "transform": pose(x, 0, z)})
    for z, state, active in TUTORIAL_VOLUMES:
        add({"name": f"Tutorial {state} Volume", "transform": pose(0, 0, z), "components": [
            {"type": "engine::BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [14, 3, 1]},
            {"type": "Vantoro::TutorialTrigger", "tutorialState": state, "activeState": active}]})
    canvas = 9000
    panels = [
        hint_panel(canvas + 10, "Dodge Hint", "DODGE THE CONES", "Keep a finger down, slide it sideways to steer",
                   ((-170, 0), (170, 0), True)),
        hint_panel(canvas + 20, "Pass Hint", "PASS THE BALL",
                   "Press on your footballer, pull down to aim at your team-mate, let go. Touch again to run on", ((0, 0), (0, -170), False)),
        hint_panel(canvas + 30, "Goal Hint", "SCORE A GOAL", "Press on your footballer, pull down, slide aside to aim past the keeper, let go",
                   ((0, 0), (0, -170), False)),
    ]
    objects_id = add({"name": "Tutorial", "components": [
        {"type": "Vantoro::TutorialManager", "dodgeUIObject": {"ref": canvas + 10},
         "passingUIObject": {"ref": canvas + 20}, "goalingUIObject": {"ref": canvas + 30}}],
        "children": [{"id": canvas, "name": "Tutorial Canvas",
                      "components": [{"type": "engine::Canvas", "matchWidthOrHeight": 0.5, "sortOrder": 1}],
                      "children": panels}]})
    return objects_id


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")
    for n, spec in LEVELS.items():
        with open(os.path.join(root, f"Level {n}.scene.json"), "w") as f:
            json.dump(level(n, spec), f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the three stadium core scenes (assets/scenes/Stadium *.scene.json).

The stands, crowd and pitch markings are hundreds of boxes; they are generated here so that the
three stadiums stay consistent and can be retuned in one place. Run from the repository root:

    python3 scripts/make_stadiums.py            # writes the scenes
    python3 scripts/make_stadiums.py --check DIR  # also writes a copy of the assets into DIR whose
                                                  # stadiums carry a camera and level props (screenshots)

Conventions (world units are metres, +z runs from the start towards the goal):
  pitch lines: touch lines x = +-6, end lines z = -10 and z = 110, halfway line z = 50;
  play area x = -7..7 (the grass runs on to x = +-12.5 where the stands begin);
  goal line at z = 110, the goal frame (template) stands on it, its net reaching z = 111.6;
  ground collider on layer "Ground", top face at y = 0, x = -40..40, z = -40..150.
"""

import copy
import json
import math
import os
import random
import shutil
import sys

# ---------------------------------------------------------------------------------------------
# Small linear algebra matching the engine (left-handed, Euler applied z, then x, then y).


def rot_matrix(euler):
    x, y, z = (math.radians(a) for a in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return matmul(ry, matmul(rx, rz))


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def look_euler(frm, to):
    """Euler angles (x pitch, y yaw) that turn +z from `frm` towards `to`."""
    d = [to[i] - frm[i] for i in range(3)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    return [r(pitch), r(yaw), 0]


def r(v, n=3):
    v = round(v, n)
    return 0 if v == 0 else (int(v) if v == int(v) else v)


def rv(v, n=3):
    return [r(a, n) for a in v]


# ---------------------------------------------------------------------------------------------
# Shapes as world-sized elements. The engine's primitives are unit sized; these helpers take
# sizes in metres and hand back the scale that gives them.


def box(c, size, slot=0, yaw=0):
    return {"shape": "Box", "c": list(c), "s": list(size), "yaw": yaw, "slot": slot}


def cyl(c, diameter, height, slot=0):
    return {"shape": "Cylinder", "c": list(c), "s": [diameter, height / 2, diameter], "yaw": 0, "slot": slot}


def cone(c, diameter, height, slot=0):
    return {"shape": "Cone", "c": list(c), "s": [diameter, height, diameter], "yaw": 0, "slot": slot}


def sphere(c, diameter, slot=0):
    return {"shape": "Sphere", "c": list(c), "s": [diameter] * 3, "yaw": 0, "slot": slot}


def plane(c, width, length, slot=0):
    return {"shape": "Plane", "c": list(c), "s": [width / 10, 1, length / 10], "yaw": 0, "slot": slot}


class Ids:
    def __init__(self, start=1):
        self.next = start

    def __call__(self):
        self.next += 1
        return self.next - 1


def renderer_object(ids, name, elements, materials, frame_pos=(0, 0, 0), frame_rot=(0, 0, 0),
                    cast=True, receive=True, extra_components=(), layer=None, tag=None):
    """One scene object drawing every element: the first is the renderer's own shape (so the
    object's transform takes its place and scale), the rest are parts in that scaled space.

    Elements are placed in a frame (position, Euler rotation); a part may turn about y against the
    first element only when the first element's x and z scales match (no shear)."""
    first = next((i for i, e in enumerate(elements) if e["slot"] == 0), None)
    if first is None:
        raise ValueError(name + ": the renderer's own shape is drawn with slot 0; no element uses it")
    elements = [elements[first]] + elements[:first] + elements[first + 1:]
    base = elements[0]
    rot = rot_matrix(frame_rot)
    bc = base["c"]
    world = [frame_pos[i] + apply(rot, bc)[i] for i in range(3)]
    euler = [frame_rot[0], frame_rot[1] + base["yaw"], frame_rot[2]]
    if base["yaw"] and (frame_rot[0] or frame_rot[2]):
        raise ValueError(name + ": a turned first element needs an upright frame")
    bs = base["s"]
    by = math.radians(base["yaw"])
    parts = []
    for e in elements[1:]:
        d = [e["c"][i] - bc[i] for i in range(3)]
        # Into the first element's axes (it may be turned about y inside the frame).
        lx = d[0] * math.cos(by) - d[2] * math.sin(by)
        lz = d[0] * math.sin(by) + d[2] * math.cos(by)
        local = [lx / bs[0], d[1] / bs[1], lz / bs[2]]
        rel = e["yaw"] - base["yaw"]
        if rel % 180 != 0 and abs(bs[0] - bs[2]) > 1e-9:
            raise ValueError(name + ": a turned part inside an unevenly scaled shape")
        part = {"shape": e["shape"], "position": rv(local, 4), "scale": rv([e["s"][i] / bs[i] for i in range(3)], 4)}
        if rel % 360 != 0:
            part["rotation"] = [0, r(rel), 0]
        if e["slot"] != 1:
            part["slot"] = e["slot"]
        parts.append(part)
    comp = {"type": "engine::MeshRenderer", "shape": base["shape"], "materials": materials}
    if parts:
        comp["parts"] = parts
    if not cast:
        comp["castShadows"] = False
    if not receive:
        comp["receiveShadows"] = False
    obj = {"id": ids(), "name": name}
    if tag:
        obj["tag"] = tag
    if layer:
        obj["layer"] = layer
    transform = {"position": rv(world)}
    if any(euler):
        transform["rotation"] = rv(euler)
    transform["scale"] = rv(bs, 4)
    obj["transform"] = transform
    obj["components"] = [comp] + list(extra_components)
    return obj


def mat(color, emission=None, unlit=False):
    m = {"color": color}
    if emission:
        m["emission"] = emission
    if unlit:
        m["unlit"] = True
    return m


def group(ids, name, children, position=None, rotation=None):
    o = {"id": ids(), "name": name}
    if position or rotation:
        o["transform"] = {}
        if position:
            o["transform"]["position"] = rv(position)
        if rotation:
            o["transform"]["rotation"] = rv(rotation)
    o["children"] = children
    return o


def collider_object(ids, name, boxes, layer=None, material=None):
    """A static object with one box collider per (centre, size), unscaled."""
    comps = []
    for c, s in boxes:
        b = {"type": "engine::BoxCollider", "center": rv(c), "size": rv(s)}
        if material:
            b["material"] = material
        comps.append(b)
    o = {"id": ids(), "name": name}
    if layer:
        o["layer"] = layer
    o["components"] = comps
    return o


# ---------------------------------------------------------------------------------------------
# The stadium

TOUCH_X = 6.0         # touch lines (the ball's play zone)
NEAR_Z, FAR_Z = -10.0, 110.0
HALF_Z = (NEAR_Z + FAR_Z) / 2
GRASS_X = 12.5        # grass up to the stands
GRASS_Z0, GRASS_Z1 = -30.0, 130.0
LINE_W = 0.12
LINE_Y, LINE_H = 0.012, 0.02
BOARD_X = 9.5         # advertising boards beside the pitch
BOARD_END = 4.0       # boards this far behind the end lines
STAND_X = 12.5        # side stands start here
STAND_Z0, STAND_Z1 = -32.0, 132.0
END_GAP = 6.5         # end stands start this far behind the end lines
ROWS = 5
ROW_DEPTH, ROW_RISE = 1.4, 0.85
PARAPET_H = 1.1


def pitch_objects(ids, s):
    out = []
    # Mowing stripes, edge to edge without overlap (coplanar layers flicker far away).
    n = int((GRASS_Z1 - GRASS_Z0) / 5)
    stripes = [plane((0, 0, GRASS_Z0 + 2.5 + 5 * i), 2 * GRASS_X, 5, slot=i % 2) for i in range(n)]
    out.append(renderer_object(ids, "Pitch", stripes, [mat(s["grassA"]), mat(s["grassB"])], cast=False))

    lines = [cyl((0, LINE_Y, HALF_Z), 0.3, LINE_H)]  # centre spot first: its x and z scales match

    def seg(x0, z0, x1, z1):
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        return box(((x0 + x1) / 2, LINE_Y, (z0 + z1) / 2), (LINE_W, LINE_H, length + LINE_W), yaw=yaw, slot=0)

    def arc(cx, cz, radius, a0, a1, count):
        pts = []
        for i in range(count + 1):
            a = math.radians(a0 + (a1 - a0) * i / count)
            pts.append((cx + radius * math.sin(a), cz + radius * math.cos(a)))
        return [seg(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]) for i in range(count)]

    for x in (-TOUCH_X, TOUCH_X):
        lines.append(seg(x, NEAR_Z, x, FAR_Z))
    for z in (NEAR_Z, HALF_Z, FAR_Z):
        lines.append(seg(-TOUCH_X, z, TOUCH_X, z))
    lines += arc(0, HALF_Z, 3.5, 0, 360, 28)
    for end, sign in ((FAR_Z, -1), (NEAR_Z, 1)):
        box_front = end + sign * 9.0
        lines.append(seg(-5.0, box_front, 5.0, box_front))
        for x in (-5.0, 5.0):
            lines.append(seg(x, end, x, box_front))
        area_front = end + sign * 2.5
        lines.append(seg(-3.9, area_front, 3.9, area_front))
        for x in (-3.9, 3.9):
            lines.append(seg(x, end, x, area_front))
        spot = end + sign * 6.5
        # The near spot lies just behind the runner's start, at the bottom middle of the follow view
        # under the HUD's shade, where it reads as a stray grey disc; the far one is the one seen.
        if end == FAR_Z:
            lines.append(cyl((0, LINE_Y, spot), 0.24, LINE_H))
        # The arc outside the box: points 3 m from the spot beyond the box's front line.
        half = math.degrees(math.acos(2.5 / 3.0))
        centre = 0 if sign > 0 else 180
        lines += arc(0, spot, 3.0, centre - half, centre + half, 6)
    for x, z, a in ((-TOUCH_X, NEAR_Z, 0), (TOUCH_X, NEAR_Z, -90), (-TOUCH_X, FAR_Z, 90), (TOUCH_X, FAR_Z, 180)):
        lines += arc(x, z, 0.8, a, a + 90, 3)
    out.append(renderer_object(ids, "Pitch Lines", lines, [mat(s["line"])], cast=False))

    out.append(renderer_object(ids, "Surroundings", [plane((0, -0.06, 50), 400, 400)], [mat(s["outside"])],
                               cast=False))
    # The ground the ball bounces on and rays look for (top face at y = 0).
    ground = collider_object(ids, "Ground", [((0, -0.5, 55), (80, 1, 190))], layer="Ground")
    ground["tag"] = "Ground"
    out.append(ground)
    return out


def corner_flags(ids, s):
    flags = []
    for x in (-TOUCH_X, TOUCH_X):
        for z in (NEAR_Z, FAR_Z):
            flags.append(renderer_object(ids, "Corner Flag", [
                cyl((x, 0.75, z), 0.05, 1.5),
                box((x + (0.18 if x < 0 else -0.18), 1.32, z), (0.34, 0.24, 0.02), slot=1)],
                [mat("#f2f2ee"), mat(s["flag"])]))
    return group(ids, "Corner Flags", flags)


def ad_boards(ids, s, rng):
    """Advertising boards along both touch lines and behind both ends, with their colliders."""
    boards = []
    colliders = []
    h, t = 0.9, 0.14
    seg_len = 6.0
    colours = s["boards"]
    k = 0
    for x in (-BOARD_X, BOARD_X):
        z = NEAR_Z - BOARD_END
        while z < FAR_Z + BOARD_END - 0.1:
            length = min(seg_len, FAR_Z + BOARD_END - z)
            boards.append(box((x, h / 2, z + length / 2), (t, h, length - 0.08), slot=k % len(colours)))
            # A light band across the middle: the board's lettering at this distance.
            inner = t / 2 + 0.005
            boards.append(box((x + (inner if x < 0 else -inner), h * 0.52, z + length / 2),
                              (0.01, h * 0.22, length * 0.55), slot=len(colours)))
            k += 1
            z += seg_len
        colliders.append(((x, h / 2, (NEAR_Z + FAR_Z) / 2), (t, h, FAR_Z - NEAR_Z + 2 * BOARD_END)))
    for z in (NEAR_Z - BOARD_END, FAR_Z + BOARD_END):
        x = -BOARD_X
        while x < BOARD_X - 0.1:
            length = min(seg_len, BOARD_X - x)
            boards.append(box((x + length / 2, h / 2, z), (length - 0.08, h, t), slot=k % len(colours)))
            inner = t / 2 + 0.005
            boards.append(box((x + length / 2, h * 0.52, z + (-inner if z > 0 else inner)),
                              (length * 0.55, h * 0.22, 0.01), slot=len(colours)))
            k += 1
            x += seg_len
        colliders.append(((0, h / 2, z), (2 * BOARD_X, h, t)))
    glow = s["boardGlow"]
    mats = [mat(c, emission=(c if glow else None)) for c in colours] + [mat("#ffffff", emission=("#9a9a9a" if glow else None))]
    return group(ids, "Advertising Boards", [
        renderer_object(ids, "Boards", boards, mats),
        collider_object(ids, "Board Colliders", colliders),
    ])


def fans_for_row(rng, s, row_top, along, fixed, axis, count_gap=0.95, fill=0.78, facing=1):
    """Fans on one row: (body, head) boxes standing on `row_top` along an axis, random colours.
    `axis` is 'z' for the side stands (rows run along z) and 'x' for the end stands."""
    out = []
    a0, a1 = along
    a = a0 + rng.uniform(0.1, 0.5)
    shirts = s["crowd"]
    skins = s["skins"]
    nshirt = len(shirts)
    while a < a1:
        if rng.random() < fill:
            standing = rng.random() < s["standing"]
            h = rng.uniform(0.95, 1.15) if standing else rng.uniform(0.55, 0.7)
            w = rng.uniform(0.42, 0.52)
            d = 0.36
            depth_jitter = rng.uniform(-0.12, 0.12)
            shirt = rng.choices(range(nshirt), weights=s["crowdWeights"])[0]
            skin = nshirt + rng.randrange(len(skins))
            across = fixed + depth_jitter * facing
            if axis == "z":
                body_c, size = (across, row_top + h / 2, a), (d, h, w)
                head_c = (across, row_top + h + 0.15, a)
            else:
                body_c, size = (a, row_top + h / 2, across), (w, h, d)
                head_c = (a, row_top + h + 0.15, across)
            out.append(box(body_c, size, slot=shirt))
            out.append(box(head_c, (0.26, 0.28, 0.26), slot=skin))
        a += count_gap * rng.uniform(0.85, 1.2)
    return out


def side_stand(ids, s, rng, side):
    """A stand along one touch line (side -1 left, +1 right): parapet, stepped rows, back wall,
    roof on columns, crowd."""
    sx = side
    length = STAND_Z1 - STAND_Z0
    zc = (STAND_Z0 + STAND_Z1) / 2
    # Steps: each row a solid block from the ground up to its seat level.
    steps = []
    x0 = STAND_X + 0.3
    steps.append(box((sx * (STAND_X + 0.15), PARAPET_H / 2, zc), (0.3, PARAPET_H, length), slot=2))
    for i in range(ROWS):
        top = PARAPET_H + ROW_RISE * (i + 1) - 0.5
        xa = x0 + ROW_DEPTH * i
        steps.append(box((sx * (xa + ROW_DEPTH / 2), top / 2, zc), (ROW_DEPTH, top, length), slot=i % 2))
    back_x = x0 + ROW_DEPTH * ROWS
    wall_h = PARAPET_H + ROW_RISE * ROWS + 2.4
    steps.append(box((sx * (back_x + 0.25), wall_h / 2, zc), (0.5, wall_h, length + 0.5), slot=5))
    # Banners hung on the parapet's face.
    for k in range(8):
        bz = STAND_Z0 + 12 + k * (length - 24) / 7
        steps.append(box((sx * (STAND_X - 0.005), PARAPET_H * 0.55, bz), (0.01, 0.7, 5.0), slot=3 + k % 2))
    terraces = renderer_object(ids, "Terraces", steps,
                               [mat(s["seatA"]), mat(s["seatB"]), mat(s["concrete"]),
                                mat(s["bannerA"]), mat(s["bannerB"]), mat(s["backWall"])])
    crowd = []
    for i in range(ROWS):
        top = PARAPET_H + ROW_RISE * (i + 1) - 0.5
        xa = x0 + ROW_DEPTH * i
        crowd += fans_for_row(rng, s, top, (STAND_Z0 + 1, STAND_Z1 - 1), sx * (xa + ROW_DEPTH * 0.55), "z",
                              facing=sx)
    crowd_obj = renderer_object(ids, "Crowd", crowd, [mat(c) for c in s["crowd"]] + [mat(c) for c in s["skins"]],
                                cast=False)
    # Roof: a slab leaning towards the pitch, a fascia in the club colour, columns at the back.
    roof_y = wall_h + 0.2
    roof_depth = back_x + 0.5 - (STAND_X + 1.0)
    roof_cx = (STAND_X + 1.0 + back_x + 0.5) / 2
    roof = renderer_object(ids, "Roof", [
        box((0, 0, 0), (roof_depth, 0.3, length + 0.5)),
        box((-sx * (roof_depth / 2 + 0.05), -0.15, 0), (0.12, 0.75, length + 0.5), slot=1)],
        [mat(s["roof"]), mat(s["fascia"], emission=s.get("fasciaGlow"))],
        frame_pos=(sx * roof_cx, roof_y + 0.6, zc), frame_rot=(0, 0, sx * 6))
    columns = []
    z = STAND_Z0 + 8
    while z < STAND_Z1 - 4:
        columns.append(cyl((sx * (back_x + 0.2), roof_y / 2 + 0.4, z), 0.35, roof_y + 0.8))
        z += 18
    cols = renderer_object(ids, "Roof Columns", columns, [mat(s["concrete"])])
    coll = collider_object(ids, "Stand Collider", [
        ((sx * (STAND_X + (back_x - STAND_X) / 2), (PARAPET_H + ROW_RISE * ROWS) / 2, zc),
         (back_x - STAND_X, PARAPET_H + ROW_RISE * ROWS, length))])
    return group(ids, "Stand " + ("Left" if side < 0 else "Right"), [terraces, crowd_obj, roof, cols, coll])


def end_stand(ids, s, rng, end):
    """A stand behind an end line (end +1 behind the goal, -1 behind the start)."""
    sz = end
    base = (FAR_Z if end > 0 else NEAR_Z) + sz * END_GAP
    width = 2 * STAND_X
    rows = ROWS if end > 0 else 3
    steps = [box((0, PARAPET_H / 2, base + sz * 0.15), (width, PARAPET_H, 0.3), slot=2)]
    z0 = base + sz * 0.3
    for i in range(rows):
        top = PARAPET_H + ROW_RISE * (i + 1) - 0.5
        za = z0 + sz * ROW_DEPTH * i
        steps.append(box((0, top / 2, za + sz * ROW_DEPTH / 2), (width, top, ROW_DEPTH), slot=i % 2))
    back_z = z0 + sz * ROW_DEPTH * rows
    wall_h = PARAPET_H + ROW_RISE * rows + 2.0
    steps.append(box((0, wall_h / 2, back_z + sz * 0.25), (width + 0.5, wall_h, 0.5), slot=5))
    for k in range(4):
        bx = -width / 2 + 3.5 + k * (width - 7) / 3
        steps.append(box((bx, PARAPET_H * 0.55, base - sz * 0.005), (4.0, 0.7, 0.01), slot=3 + k % 2))
    terraces = renderer_object(ids, "Terraces", steps,
                               [mat(s["seatA"]), mat(s["seatB"]), mat(s["concrete"]),
                                mat(s["bannerA"]), mat(s["bannerB"]), mat(s["backWall"])])
    crowd = []
    for i in range(rows):
        top = PARAPET_H + ROW_RISE * (i + 1) - 0.5
        za = z0 + sz * ROW_DEPTH * i
        crowd += fans_for_row(rng, s, top, (-width / 2 + 0.6, width / 2 - 0.6), za + sz * ROW_DEPTH * 0.55, "x",
                              facing=sz)
    crowd_obj = renderer_object(ids, "Crowd", crowd, [mat(c) for c in s["crowd"]] + [mat(c) for c in s["skins"]],
                                cast=False)
    children = [terraces, crowd_obj]
    height = PARAPET_H + ROW_RISE * rows
    children.append(collider_object(ids, "Stand Collider", [
        ((0, height / 2, (base + back_z) / 2), (width, height, abs(back_z - base)))]))
    if end > 0:
        # The big screen above the stand behind the goal.
        sy = wall_h + 3.4
        screen = [box((0, sy, back_z + 0.1), (11.0, 4.6, 0.5), slot=0),
                  box((0, sy, back_z - 0.16), (10.2, 3.9, 0.02), slot=1),
                  box((-2.6, sy + 0.5, back_z - 0.18), (4.2, 1.6, 0.02), slot=2),
                  box((2.6, sy + 0.5, back_z - 0.18), (4.2, 1.6, 0.02), slot=3),
                  box((0, sy - 1.1, back_z - 0.18), (7.0, 0.5, 0.02), slot=4),
                  box((-3.0, wall_h + 0.55, back_z + 0.1), (0.4, 1.2, 0.4), slot=0),
                  box((3.0, wall_h + 0.55, back_z + 0.1), (0.4, 1.2, 0.4), slot=0)]
        children.append(renderer_object(ids, "Big Screen", screen, [
            mat("#2b2f36"),
            mat(s["screen"], emission=s["screenGlow"]),
            mat(s["bannerA"], emission=s["screenGlow"]),
            mat(s["bannerB"], emission=s["screenGlow"]),
            mat("#f4f4f4", emission=s["screenGlow"])]))
    return group(ids, "Stand " + ("Behind Goal" if end > 0 else "Behind Start"), children)


def floodlights(ids, s):
    towers = []
    lit = s["lampsOn"]
    for x in (-1, 1):
        for z in (-24.0, 124.0):
            px, pz = x * 23.5, z
            height = 30.0
            mast = renderer_object(ids, "Mast", [cyl((px, height / 2, pz), 0.7, height),
                                                 box((px, 0.4, pz), (1.6, 0.8, 1.6), slot=0)],
                                   [mat(s["mast"])])
            head_pos = (px, height + 1.2, pz)
            target = (0, 0, 50 + (z - 50) * 0.25)
            euler = look_euler(head_pos, target)
            # The lamp bank: a frame facing the pitch with a grid of lamps on its front.
            lamps = [box((0, 0, 0), (7.0, 3.6, 0.4), slot=0)]
            for i in range(5):
                for j in range(3):
                    lamps.append(box((-2.8 + i * 1.4, -1.1 + j * 1.1, 0.22), (1.1, 0.85, 0.06), slot=1))
            head = renderer_object(ids, "Lamp Bank", lamps, [
                mat(s["mast"]),
                mat(s["lampColor"], emission=(s["lampGlow"] if lit else None), unlit=lit)],
                frame_pos=head_pos, frame_rot=euler)
            children = [mast, head]
            if lit and s.get("glow"):
                g = s["glow"]
                fwd = apply(rot_matrix(euler), [0, 0, 1])
                gp = [head_pos[i] + fwd[i] * 0.8 for i in range(3)]
                children.append({"id": ids(), "name": "Glow", "transform": {"position": rv(gp)},
                                 "components": [{
                                     "type": "engine::ParticleSystem", "looping": False, "duration": 1,
                                     "startLifetime": 1000000, "startSpeed": 0, "startSize": g["size"],
                                     "endSize": g["size"], "startColor": g["color"], "endColor": g["color"],
                                     "radius": g["radius"], "variation": 0.3, "rateOverTime": 0,
                                     "maxParticles": 16,
                                     "bursts": [{"time": 0, "count": g["count"]}], "randomSeed": 7}]})
            towers.append(group(ids, "Floodlight", children))
    return group(ids, "Floodlights", towers)


def stadium(name, s, seed):
    ids = Ids()
    rng = random.Random(seed)
    objects = [
        {"id": ids(), "name": "Sun", "transform": {"rotation": s["sunRotation"]}, "components": [
            {"type": "engine::Light", "color": s["sunColor"], "intensity": s["sunIntensity"], "shadows": True,
             "shadowStrength": s["shadowStrength"], "shadowDistance": 60, "shadowResolution": 1024}]},
        {"id": ids(), "name": "Render Settings", "components": [
            {"type": "engine::RenderSettings", "ambientColor": s["ambient"], "fog": True, "fogMode": "Linear",
             "fogColor": s["fog"], "fogStartDistance": s["fogStart"], "fogEndDistance": s["fogEnd"],
             "skyTopColor": s["skyTop"], "skyHorizonColor": s["skyHorizon"], "skyBottomColor": s["skyBottom"]}]},
    ]
    objects.append(group(ids, "Pitch", pitch_objects(ids, s)))
    objects.append(corner_flags(ids, s))
    objects.append(ad_boards(ids, s, rng))
    objects.append(group(ids, "Stands", [side_stand(ids, s, rng, -1), side_stand(ids, s, rng, 1),
                                         end_stand(ids, s, rng, 1), end_stand(ids, s, rng, -1)]))
    objects.append(floodlights(ids, s))
    objects += ambient(ids, s)
    return {"$comment": s["comment"], "objects": objects}


# ---------------------------------------------------------------------------------------------
# Ambient dressing: clouds drifting over the near end, substitutes standing by the touch line.

CLOUD_SHAPES = {  # puffs (x, y, z, diameter) in a cloud's own metres
    "Cloud A": [(0, 0, 0, 12), (-7, -1.5, 1, 8), (7, -1, -1, 9), (2.5, 3, 0, 7)],
    "Cloud B": [(0, 0, 0, 10), (-8, -1, 0, 7), (-3, 2.5, 1, 6), (6, -1.5, 0, 8), (11, -2.5, 1, 5)],
    "Cloud C": [(0, 0, 0, 8), (5, 1, 0, 9), (11, -1, 1, 6), (-5, -1, -1, 6)],
}


def ambient_templates():
    out = {}
    for name, puffs in CLOUD_SHAPES.items():
        x0, y0, z0, d0 = puffs[0]
        parts = [{"shape": "Sphere", "position": rv([(x - x0) / d0, (y - y0) / (d0 * 0.45), (z - z0) / d0], 4),
                  "scale": rv([d / d0, d / d0, d / d0], 4)} for x, y, z, d in puffs[1:]]
        out[name] = ("A cloud of soft white puffs, about 25 m wide; tinted by the stadium's light. Drifts sideways "
                     "and keeps ahead of the camera (Cloud); the cloud manager of a stadium places it.",
                     {"name": name, "transform": {"scale": [d0, d0 * 0.45, d0]},
                      "components": [{"type": "engine::MeshRenderer", "shape": "Sphere",
                                      "materials": [{"color": "#ffffff", "emission": "#7c8594"}], "parts": parts,
                                      "castShadows": False, "receiveShadows": False},
                                     {"type": "Cloud"}]})
    # A substitute by the touch line: the defender's figure in the home kit, an idle variant drawn at start.
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates",
                           "Defender Model.template.json")) as f:
        figure = json.load(f)["object"]
    figure = copy.deepcopy(figure)
    figure["name"] = "Substitute Model"
    for c in figure["components"]:
        if c["type"] == "engine::HumanoidRig":
            c.update({"shirtColor": [0.86, 0.1, 0.12], "shortsColor": [0.96, 0.96, 0.96],
                      "socksColor": [0.86, 0.1, 0.12]})
        if c["type"] == "engine::Animator":
            c["applyRootMotion"] = False
    figure["components"].append({"type": "AnimationSelector", "selectRandom": True, "numberOfAnimations": 4})
    out["Substitute Model"] = ("A substitute of the player's side standing by the pitch: the defender's figure "
                               "and controller in the home kit, with an idle variant (standing, cheering, "
                               "clapping, sitting) drawn at start by AnimationSelector.", figure)
    return out


def ambient(ids, s):
    rng = random.Random(4242)  # apart from the stands' draws, so they stay as they are
    markers = []
    for i in range(10):
        # Behind the near end, where the low end stand leaves the sky open to the menu's cameras.
        pos = [r(rng.uniform(-70, 70), 1), r(rng.uniform(20, 40), 1), r(rng.uniform(-150, -75), 1)]
        markers.append({"id": ids(), "name": f"Cloud Marker {i + 1}", "transform": {"position": pos}})
    clouds = {"id": ids(), "name": "Clouds", "components": [
        {"type": "Vantoro::CloudManager", "cloudPositions": [{"ref": m["id"]} for m in markers],
         "cloudTemplates": [{"asset": f"templates/{n}.template.json"} for n in CLOUD_SHAPES],
         "numberOfClouds": 6, "cleanUpEmptyPositions": True}],
        "children": markers}
    subs = []
    for i, z in enumerate([24, 25.4, 26.8, 28.2, 29.6]):
        subs.append({"id": ids(), "name": f"Substitute {i + 1}",
                     "transform": {"position": [-9.2, 0, z], "rotation": [0, 90 + rng.uniform(-12, 12), 0]},
                     "children": [{"template": "templates/Substitute Model.template.json", "id": ids()}]})
    return [clouds, group(ids, "Substitutes", subs)]


def write_ambient_templates(root):
    for name, (comment, obj) in ambient_templates().items():
        path = os.path.join(root, "assets", "templates", name + ".template.json")
        text = "{\n" + f'  "$comment": {json.dumps(comment)},\n' + '  "object":\n' + dump_object(obj, 4) + "\n}\n"
        with open(path, "w") as f:
            f.write(text)


COMMON_SKINS = ["#f1c9a5", "#e0ac84", "#c68a5e", "#8d5a3b", "#5e3b26"]

STADIUMS = {
    "Stadium Day": dict(
        comment="Core scene of a country played by day: a sunny stadium with blue seats, a bright sky and light "
                "haze. It holds the environment only; a level is merged into it. Generated by "
                "scripts/make_stadiums.py.",
        sunRotation=[52, -35, 0], sunColor="#fff3df", sunIntensity=1.2, shadowStrength=0.7,
        ambient="#8f9bb2", fog="#cfe0f0", fogStart=70, fogEnd=330,
        skyTop="#3d7fe0", skyHorizon="#cfe3f5", skyBottom="#8c9a86",
        grassA="#5cb249", grassB="#52a441", line="#f6f6f1", outside="#4d7a3f", flag="#ffd21f",
        boards=["#1f6fd1", "#ffd21f", "#f2f2f2", "#e8412c", "#1b9e5a"], boardGlow=False,
        seatA="#2f7dd6", seatB="#2a6fc0", concrete="#c9ccd1", backWall="#8e99ab", bannerA="#1f6fd1", bannerB="#fafafa",
        roof="#eef0f3", fascia="#1f6fd1", mast="#b9bec6", lampColor="#e9eef2", lampGlow=None, lampsOn=False,
        screen="#1b2c4f", screenGlow="#3a3a3a",
        crowd=["#1f6fd1", "#fafafa", "#ffd21f", "#2b2b2b", "#e8412c", "#7fc4ff"],
        crowdWeights=[34, 24, 16, 8, 8, 10], skins=COMMON_SKINS, standing=0.25),
    "Stadium Dusk": dict(
        comment="Core scene of a country played at dusk: a low golden sun, a violet-to-orange sky, warm haze and "
                "the floodlights coming on over red seats. It holds the environment only; a level is merged "
                "into it. Generated by scripts/make_stadiums.py.",
        sunRotation=[22, 38, 0], sunColor="#ffc48a", sunIntensity=1.2, shadowStrength=0.6,
        ambient="#8e89a8", fog="#eab394", fogStart=60, fogEnd=300,
        skyTop="#4a4fa3", skyHorizon="#ffb27a", skyBottom="#6a5a56",
        grassA="#62ad48", grassB="#57a040", line="#f8f1e6", outside="#47663a", flag="#ff5a36",
        boards=["#d7263d", "#f6f6f6", "#1c1c24", "#ff9f1c", "#2e86ab"], boardGlow=True,
        seatA="#c9283c", seatB="#b22234", concrete="#b7aba6", backWall="#6d5a5e", bannerA="#d7263d", bannerB="#f6f6f6",
        roof="#d9d2cc", fascia="#d7263d", fasciaGlow=None, mast="#9d9696", lampColor="#fff1cf",
        lampGlow="#ffe2a6", lampsOn=True, glow=dict(size=5.0, count=3, radius=0.9, color="#fff0c84a"),
        screen="#2a1d3a", screenGlow="#5a4a3a",
        crowd=["#d7263d", "#f6f6f6", "#1c1c24", "#ff9f1c", "#8d1b2a", "#ffd166"],
        crowdWeights=[36, 22, 14, 10, 10, 8], skins=COMMON_SKINS, standing=0.35),
    "Stadium Night": dict(
        comment="Core scene of a country played at night: a deep blue sky, four floodlight towers lighting the "
                "pitch, glowing boards and a big screen over dark green seats. It holds the environment only; "
                "a level is merged into it. Generated by scripts/make_stadiums.py.",
        sunRotation=[64, 24, 0], sunColor="#eef3ff", sunIntensity=1.15, shadowStrength=0.55,
        ambient="#4d5878", fog="#16213f", fogStart=70, fogEnd=270,
        skyTop="#03060f", skyHorizon="#1f3466", skyBottom="#0b1122",
        grassA="#4fae47", grassB="#45a03e", line="#f4f7ff", outside="#1e3020", flag="#39ff9f",
        boards=["#00c2a8", "#ffcf33", "#ff4f8b", "#3f7cff", "#f4f4f4"], boardGlow=True,
        seatA="#1e6b4a", seatB="#185a3e", concrete="#6c7382", backWall="#2c3442", bannerA="#00a884", bannerB="#ffcf33",
        roof="#3a4150", fascia="#00c2a8", fasciaGlow="#007a6a", mast="#7d8594", lampColor="#ffffff",
        lampGlow="#f4f8ff", lampsOn=True, glow=dict(size=8.0, count=4, radius=1.0, color="#e4ecff52"),
        screen="#0c1838", screenGlow="#6a6a6a",
        crowd=["#00a884", "#ffcf33", "#f4f4f4", "#1c2230", "#ff6b35", "#3f7cff"],
        crowdWeights=[34, 20, 16, 12, 8, 10], skins=COMMON_SKINS, standing=0.4),
}



def country_stadium(base, name, comment, flag, **changes):
    """A country's own stadium: one of the three looks in the country's colours (boards, seats,
    banners, roof fascia and the crowd's shirts), with its own sky and light."""
    s = dict(STADIUMS[base])
    a, b, c = (flag + flag + flag)[:3]
    s.update(comment=comment + " It holds the environment only; a level is merged into it. Generated by "
             "scripts/make_stadiums.py.",
             boards=[a, b, c, a, b], seatA=a, seatB=changes.pop("seatB", a), bannerA=a, bannerB=b, fascia=a,
             flag=b, crowd=[a, b, c, a, b, "#2b2b2b"], crowdWeights=[30, 24, 18, 10, 10, 8])
    s.update(changes)
    return name, s


COUNTRY_STADIUMS = dict([
    country_stadium("Stadium Day", "Stadium Italy", "Italy's stadium: a hot midday sun high over green, white and red stands.",
                    ["#009246", "#f4f5f0", "#ce2b37"], seatB="#007a3a",
                    sunRotation=[62, -20, 0], sunColor="#fff6e6", sunIntensity=1.25, ambient="#9aa2b0",
                    fog="#dde8f2", skyTop="#2f78e8", skyHorizon="#d9ebf8"),
    country_stadium("Stadium Dusk", "Stadium Sweden", "Sweden's stadium: a long northern evening, a pale low sun "
                    "over blue and yellow stands and a cool lilac sky.",
                    ["#006aa7", "#fecc00", "#f6f6f6"], seatB="#005a90",
                    sunRotation=[16, 60, 0], sunColor="#ffe0b8", sunIntensity=1.1, ambient="#8c93b4",
                    fog="#c9b7d6", skyTop="#3b5aa8", skyHorizon="#f2c9b4", skyBottom="#5a5a6e"),
    country_stadium("Stadium Night", "Stadium Japan", "Japan's stadium: a clear night, white floodlight over white "
                    "and crimson stands, a plum-dark sky.",
                    ["#f4f4f4", "#bc002d", "#1c1c24"], seatA="#bc002d", seatB="#9a0025",
                    sunColor="#f4f0ff", ambient="#584a68", fog="#1e1430", skyTop="#07030c", skyHorizon="#3a1f4a",
                    skyBottom="#120a1a", fascia="#bc002d", fasciaGlow="#7a001d"),
    country_stadium("Stadium Day", "Stadium Germany", "Germany's stadium: an overcast afternoon, soft grey light over "
                    "black, red and gold stands.",
                    ["#1c1c1c", "#dd0000", "#ffce00"], seatA="#dd0000", seatB="#b80000",
                    sunRotation=[40, -55, 0], sunColor="#e9ecf0", sunIntensity=1.0, shadowStrength=0.45,
                    ambient="#9ea4ad", fog="#c4cad2", fogStart=55, fogEnd=280,
                    skyTop="#7d8ea6", skyHorizon="#d3d8de", skyBottom="#8a9088"),
    country_stadium("Stadium Dusk", "Stadium Argentina", "Argentina's stadium: a warm summer dusk, a golden sun low "
                    "over sky-blue and white stands.",
                    ["#74acdf", "#ffffff", "#f6b40e"], seatB="#5f98cc",
                    sunRotation=[20, -30, 0], sunColor="#ffcf8a", sunIntensity=1.25, ambient="#9a8ea0",
                    fog="#f0c49c", skyTop="#3f6ab8", skyHorizon="#ffc98a", skyBottom="#6e5e50"),
])
STADIUMS.update(COUNTRY_STADIUMS)

# ---------------------------------------------------------------------------------------------
# Level props (assets/templates). Each root stands on the ground at its object's origin unless
# said otherwise; +z is the run's direction.

GOAL_W, GOAL_H, GOAL_D = 6.0, 2.4, 1.6   # goal opening width and height, net depth
POST = 0.12


def strip_ids(o):
    o.pop("id", None)
    for c in o.get("children", []):
        strip_ids(c)
    return o


def child(name, position=None, rotation=None, components=None, children=None, tag=None, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if position or rotation:
        o["transform"] = {}
        if position:
            o["transform"]["position"] = rv(position)
        if rotation:
            o["transform"]["rotation"] = rv(rotation)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box_collider(center, size, trigger=False, material=None):
    c = {"type": "engine::BoxCollider"}
    if trigger:
        c["isTrigger"] = True
    c["center"] = rv(center)
    c["size"] = rv(size)
    if material:
        c["material"] = material
    return c


def obstacle(name, comment, elements, materials, collider_center, collider_size):
    ids = Ids()
    model = strip_ids(renderer_object(ids, "Model", elements, materials, layer="Obstacle", tag="Obstacle"))
    root = child(name, tag="Obstacle", layer="Obstacle",
                 components=[box_collider(collider_center, collider_size)], children=[model])
    return comment, root


def cone_parts():
    """An orange cone with a white band: cones of the same slope stacked a few millimetres apart."""
    base, tip, radius = 0.04, 0.55, 0.18
    slope = radius / (tip - base)
    out = [cone((0, (base + tip) / 2, 0), 2 * radius, tip - base),
           box((0, 0.02, 0), (0.44, 0.04, 0.44), slot=0)]
    for y0, grow, lift, slot in ((0.2, 0.005, 0.002, 1), (0.33, 0.009, 0.004, 0)):
        r0 = slope * (tip - y0) + grow
        top = tip + lift
        out.append(cone((0, (y0 + top) / 2, 0), 2 * r0, top - y0, slot=slot))
    return out


def templates():
    ids = Ids()
    out = {}
    # A training cone, 0.55 m high.
    out["Cone"] = obstacle(
        "Cone", "A training cone (0.44 x 0.555 x 0.44 m) standing on the ground at its origin. A solid box "
        "the size of the cone: footballers' trigger sensors report it, the ball bounces off it.",
        cone_parts(), [mat("#ff6a13"), mat("#fbfbf7")], (0, 0.2775, 0), (0.44, 0.555, 0.44))
    # A low wall of boards across the run.
    wall = [box((0, 0.45, 0), (2.4, 0.7, 0.16)),
            box((0, 0.83, 0), (2.46, 0.06, 0.2), slot=1),
            box((-0.9, 0.05, 0), (0.3, 0.1, 0.4), slot=1),
            box((0.9, 0.05, 0), (0.3, 0.1, 0.4), slot=1)]
    for x in (-0.8, 0.0, 0.8):
        wall.append(box((x, 0.45, 0), (0.2, 0.7, 0.17), slot=2))
    out["Wall"] = obstacle(
        "Wall", "A low training wall (2.46 x 0.86 x 0.4 m, across the run) standing on the ground at its "
        "origin, with a solid box the size of the wall.",
        wall, [mat("#ffcf1f"), mat("#1d3f8f"), mat("#fbfbf7")], (0, 0.43, 0), (2.46, 0.86, 0.4))
    # A free-kick dummy.
    out["Training Dummy"] = obstacle(
        "Training Dummy", "A free-kick dummy (0.6 x 1.82 x 0.45 m) standing on the ground at its origin, "
        "facing -z (towards the start), with a solid box the size of the dummy.",
        [{"shape": "Capsule", "c": [0, 1.0, 0], "s": [0.52, 0.5, 0.28], "yaw": 0, "slot": 0},
         sphere((0, 1.66, 0), 0.32, slot=0),
         cyl((0, 0.26, 0), 0.08, 0.42, slot=1),
         box((0, 0.03, 0), (0.6, 0.06, 0.45), slot=1),
         box((0, 1.12, -0.13), (0.3, 0.16, 0.04), slot=2)],
        [mat("#f2c21b"), mat("#3b3f47"), mat("#d8322b")], (0, 0.91, 0), (0.6, 1.82, 0.45))

    hoop = child("Hoop", rotation=[90, 0, 0], components=[
        {"type": "engine::MeshRenderer", "shape": "Ring",
         "materials": [{"color": "#ff8a1c", "emission": "#5a2300"}]},
        box_collider((0, 0, 0), (0.8, 0.12, 0.8), trigger=True)])
    hoop["transform"]["scale"] = [2.2, 2.2, 2.2]
    out["Ring"] = ("A hoop for the ball to fly through: 2.2 m across (1.76 m opening), standing upright across "
                   "the run with its centre at the object's origin (place it in the air). The hoop's renderer "
                   "and its trigger box share the child \"Hoop\".",
                   child("Ring", children=[hoop]))

    # The goal: opening on the goal line (z = 0), net behind it towards +z.
    w, h, d = GOAL_W, GOAL_H, GOAL_D
    px = w / 2 + POST / 2
    posts = [cyl((px, (h + POST) / 2, 0), POST, h + POST),
             cyl((-px, (h + POST) / 2, 0), POST, h + POST)]
    for x in (px, -px):
        posts.append(cyl((x, h / 2, d), 0.05, h, slot=1))
        posts.append(box((x, h, d / 2), (0.05, 0.05, d), slot=1))
        posts.append(box((x, 0.025, d / 2), (0.05, 0.05, d), slot=1))
    posts.append(box((0, h, d), (w + POST, 0.05, 0.05), slot=1))
    posts.append(box((0, 0.025, d), (w + POST, 0.05, 0.05), slot=1))
    strands = []
    step = 0.3
    t = 0.025
    nx = int(round(w / step))
    ny = int(round(h / step))
    nz = int(round(d / step))
    for i in range(1, nx):
        x = -w / 2 + i * step
        strands.append(box((x, h / 2, d), (t, h, t)))
        strands.append(box((x, h + 0.01, d / 2), (t, t, d)))
    for j in range(1, ny):
        y = j * step
        strands.append(box((0, y, d), (w, t, t)))
        for x in (px, -px):
            strands.append(box((x, y, d / 2), (t, t, d)))
    for k in range(1, nz + 1):
        z = min(k * step, d)
        strands.append(box((0, h + 0.01, z), (w, t, t)))
        for x in (px, -px):
            strands.append(box((x, h / 2, z), (t, h, t)))
    panels = [box((0, h / 2, d + 0.02), (w + POST, h, 0.01)),
              box((px, h / 2, d / 2), (0.01, h, d)),
              box((-px, h / 2, d / 2), (0.01, h, d)),
              box((0, h + 0.02, d / 2), (w + POST, 0.01, d))]
    net_mat = {"friction": 0.9, "bounciness": 0.05}
    goal_children = [
        strip_ids(renderer_object(ids, "Posts", posts, [mat("#fbfbfb"), mat("#c9ccd2")])),
        strip_ids(renderer_object(ids, "Crossbar", [cyl((0, 0, 0), POST, w + 2 * POST)], [mat("#fbfbfb")],
                                  frame_pos=(0, h + POST / 2, 0), frame_rot=(0, 0, 90))),
        strip_ids(renderer_object(ids, "Net", strands, [mat("#f4f6f8", emission="#3c3c3c")])),
        strip_ids(renderer_object(ids, "Net Panels", panels, [mat("#ffffff38")], cast=False)),
        child("Woodwork", components=[
            box_collider((px, (h + POST) / 2, 0), (POST, h + POST, POST)),
            box_collider((-px, (h + POST) / 2, 0), (POST, h + POST, POST)),
            box_collider((0, h + POST / 2, 0), (w + 2 * POST, POST, POST)),
            box_collider((0, h / 2, d + 0.08), (w + 2 * POST, h, 0.1), material=net_mat),
            box_collider((px + 0.06, h / 2, d / 2), (0.1, h, d), material=net_mat),
            box_collider((-px - 0.06, h / 2, d / 2), (0.1, h, d), material=net_mat),
            box_collider((0, h + 0.08, d / 2), (w + 2 * POST, 0.1, d), material=net_mat)]),
        child("Point Bottom Left", position=(w / 2, 0, 0)),
        child("Point Bottom Right", position=(-w / 2, 0, 0)),
        child("Point Top Left", position=(w / 2, h, 0)),
        child("Point Top Right", position=(-w / 2, h, 0)),
        child("Goal Volume", tag="Goal", layer="Goal", position=(0, h / 2, d / 2),
              components=[box_collider((0, 0, 0), (w, h, d), trigger=True)]),
        child("Gate Trigger", layer="Goal", position=(0, h / 2, 0.45),
              components=[box_collider((0, 0, 0), (w, h, 0.3), trigger=True)]),
    ]
    cam = (-6.5, 2.4, -6.0)
    goal_children.append(child("Goal Camera", position=cam, rotation=look_euler(cam, (0, 1.1, 0.3))))
    out["Goal Frame"] = (
        f"A goal: the opening ({r(w)} m wide, {r(h)} m high) stands on the goal line at the object's origin "
        f"facing -z, the net {r(d)} m deep behind it. The corner points mark the opening as the keeper sees it "
        "(left is +x). \"Goal Volume\" (tag Goal, layer Goal) fills the opening and the net's depth; \"Gate "
        "Trigger\" is a slice just behind the line; \"Goal Camera\" is where a goal camera stands: in "
        "front of the goal on the -x side (left as seen from the pitch), looking across the mouth.",
        child("Goal Frame", children=goal_children))

    out["Shooting Point"] = (
        "A thin trigger plane across the pitch (20 m wide, 8 m high) at the object's z: the shot ball "
        "crossing it is the final shot.",
        child("Shooting Point", components=[box_collider((0, 4, 0), (20, 8, 0.3), trigger=True)]))
    marking = [box((0, 0.028, 0), (2 * TOUCH_X, 0.006, 8))]
    for z in (-4, 4):
        marking.append(box((0, 0.03, z), (2 * TOUCH_X, 0.008, 0.16), slot=1))
    for x in (-TOUCH_X, TOUCH_X):
        marking.append(box((x, 0.03, 0), (0.16, 0.008, 8), slot=1))
    out["Final Shoot Area"] = (
        "The final-shoot area: a trigger box across the pitch (14 m wide, 8 m along the run, 3 m high) "
        "centred on the object's origin, marked on the grass from touch line to touch line.",
        child("Final Shoot Area", components=[box_collider((0, 1.5, 0), (14, 3, 8), trigger=True)],
              children=[strip_ids(renderer_object(ids, "Marking", marking,
                                                  [mat("#ffe14d47", unlit=True), mat("#ffe14d", unlit=True)],
                                                  cast=False, receive=False))]))
    out["Forward Cap"] = (
        "A forward cap: a trigger box across the pitch (20 m wide, 0.4 m along the run, 3 m high) whose "
        "object's z is the cap.",
        child("Forward Cap", components=[box_collider((0, 1.5, 0), (20, 3, 0.4), trigger=True)]))
    coin = strip_ids(renderer_object(
        ids, "Coin Model",
        [cyl((0, 0, 0), 0.62, 0.09), cyl((0, 0, 0), 0.44, 0.11, slot=1), box((0, 0, 0), (0.07, 0.118, 0.26), slot=0)],
        [mat("#ffc21a", emission="#3a2600"), mat("#ffe066", emission="#3a2600")], frame_rot=(90, 0, 0)))
    out["Coin Placeholder"] = (
        "A coin's look: a gold coin 0.62 m across floating 1 m above the object's origin, turning and bobbing "
        "(animation/coin), with a trigger sphere around it. No pick-up logic yet.",
        child("Coin Placeholder", tag="Coin", components=[
            {"type": "engine::SphereCollider", "isTrigger": True, "center": [0, 1, 0], "radius": 0.45},
            {"type": "engine::Animator", "controller": {"asset": "animation/coin/Coin.controller.json"}}],
            children=[child("Spin", position=(0, 1, 0), children=[coin])]))
    return out


def write_templates(root):
    for name, (comment, obj) in templates().items():
        path = os.path.join(root, "assets", "templates", name + ".template.json")
        text = "{\n" + f'  "$comment": {json.dumps(comment)},\n' + '  "object":\n' + dump_object(obj, 4) + "\n}\n"
        with open(path, "w") as f:
            f.write(text)
        print(f"{path}: {count([obj])} objects")


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    scenes = {}
    for i, (name, s) in enumerate(STADIUMS.items()):
        scenes[name] = stadium(name, s, seed=1000 + i)
        path = os.path.join(root, "assets", "scenes", name + ".scene.json")
        with open(path, "w") as f:
            f.write(dump(scenes[name]))
        print(f"{path}: {count(scenes[name]['objects'])} objects, {parts(scenes[name]['objects'])} meshes")
    write_templates(root)
    write_ambient_templates(root)
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        write_check(root, sys.argv[2], scenes)


def count(objs):
    return sum(1 + count(o.get("children", [])) for o in objs)


def parts(objs):
    n = 0
    for o in objs:
        for c in o.get("components", []):
            if c["type"] == "engine::MeshRenderer":
                n += 1 + len(c.get("parts", []))
        n += parts(o.get("children", []))
    return n


def dump(scene):
    """One object per line at the top level, children indented: readable diffs, small files."""
    lines = ["{", f'  "$comment": {json.dumps(scene["$comment"])},', '  "objects": [']
    objs = scene["objects"]
    for i, o in enumerate(objs):
        lines.append(dump_object(o, 4) + ("," if i + 1 < len(objs) else ""))
    lines += ["  ]", "}", ""]
    return "\n".join(lines)


def one_line(v):
    return json.dumps(v, separators=(", ", ": "))


def dump_component(c, pad):
    """A component on one line; a long list of mesh parts one part per line."""
    if len(c.get("parts", [])) <= 4:
        return pad + one_line(c)
    head = {k: v for k, v in c.items() if k != "parts"}
    lines = [pad + one_line(head)[:-1] + ', "parts": [']
    lines += [pad + "  " + one_line(part) + ("," if i + 1 < len(c["parts"]) else "")
              for i, part in enumerate(c["parts"])]
    return "\n".join(lines) + "\n" + pad + "] }"


def dump_object(o, indent):
    pad = " " * indent
    simple = all(len(c.get("parts", [])) <= 4 for c in o.get("components", []))
    if "children" not in o and simple:
        return pad + one_line(o)
    head = {k: v for k, v in o.items() if k not in ("children", "components")}
    text = pad + one_line(head)[:-1]
    if "components" in o:
        if simple:
            text += ', "components": ' + one_line(o["components"])
        else:
            comps = [dump_component(c, pad + "  ") for c in o["components"]]
            text += ', "components": [\n' + ",\n".join(comps) + "\n" + pad + "]"
    if "children" in o:
        kids = [dump_object(c, indent + 2) for c in o["children"]]
        text += ', "children": [\n' + ",\n".join(kids) + "\n" + pad + "]"
    return text + " }"


def write_check(root, out, scenes):
    """A copy of the assets whose stadiums carry a camera behind the start and a level's props."""
    if os.path.exists(out):
        shutil.rmtree(out)
    shutil.copytree(os.path.join(root, "assets"), out)
    for name, scene in scenes.items():
        sc = copy.deepcopy(scene)
        objs = sc["objects"]
        nid = 90000
        cam_pos = [0, 5.2, -9]
        objs.append({"id": nid, "name": "Check Camera", "tag": "MainCamera",
                     "transform": {"position": cam_pos, "rotation": look_euler(cam_pos, [0, 0.5, 16])},
                     "components": [{"type": "engine::Camera", "fieldOfView": 58, "nearClipPlane": 0.3,
                                     "farClipPlane": 500}]})
        props = [("Goal Frame", [0, 0, 110], None), ("Final Shoot Area", [0, 0, 93], None),
                 ("Cone", [-2.5, 0, 14], None), ("Cone", [2.8, 0, 20], None), ("Cone", [-1, 0, 27], None),
                 ("Wall", [1.5, 0, 36], None), ("Training Dummy", [-2.8, 0, 44], None),
                 ("Training Dummy", [3.2, 0, 52], None), ("Ring", [0, 2.2, 62], None),
                 ("Coin Placeholder", [0, 0, 8], None), ("Coin Placeholder", [0, 0, 10], None),
                 ("Coin Placeholder", [0, 0, 12], None), ("Shooting Point", [0, 0, 100], None),
                 ("Forward Cap", [0, 0, 97], None)]
        for k, (t, p, rot) in enumerate(props):
            e = {"template": f"templates/{t}.template.json", "id": nid + 1 + k, "transform": {"position": p}}
            objs.append(e)
        for k, (x, z) in enumerate([(0, 0), (-3, 18), (3.5, 33)]):
            objs.append({"id": nid + 50 + k, "name": "Footballer", "transform": {"position": [x, 0, z]},
                         "children": [{"template": "templates/Footballer Model.template.json", "id": nid + 60 + k}]})
        for k, (x, z) in enumerate([(1.5, 24), (-1.5, 40)]):
            objs.append({"id": nid + 70 + k, "name": "Defender", "transform": {"position": [x, 0, z],
                                                                               "rotation": [0, 180, 0]},
                         "children": [{"template": "templates/Defender Model.template.json", "id": nid + 80 + k}]})
        objs.append({"id": nid + 90, "name": "Keeper", "transform": {"position": [0, 0, 109], "rotation": [0, 180, 0]},
                     "children": [{"template": "templates/Goalkeeper Model.template.json", "id": nid + 91}]})
        with open(os.path.join(out, "scenes", name + ".scene.json"), "w") as f:
            f.write(dump(sc))
        # The goal camera's view, to judge the goal end.
        sg = copy.deepcopy(sc)
        for o in sg["objects"]:
            if o.get("name") == "Check Camera":
                gp = [-6.5, 2.4, 104.0]
                o["transform"] = {"position": gp, "rotation": look_euler(gp, [0, 1.1, 110.3])}
        with open(os.path.join(out, "scenes", name + " Goal.scene.json"), "w") as f:
            f.write(dump(sg))


if __name__ == "__main__":
    main()

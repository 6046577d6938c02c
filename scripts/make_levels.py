#!/usr/bin/env python3
"""Writes the nine level scenes of the first country (assets/scenes/Level N.scene.json).

A level holds only its own content: the footballers, the ball, the props on the pitch, the
final-shoot area, the forward cap, the shooting point, the goal and its camera. The stadium
around it is the country's core scene. Run from the repository root after changing a layout.
"""
import json
import os

GOAL_Z = 110.0
AREA_Z = 86.0       # entry of the final-shoot area
CAP_Z = 97.0        # the carrier stops here
SHOOTING_POINT_Z = 104.0

# Each level: receivers (x, z) in passing order and props (kind, x, z, yaw).
LEVELS = {
    1: {"mates": [(0, 64)], "props": []},  # the tutorial; its content is in tutorial() below
    2: {"mates": [(0, 40)], "props": [("Cone", -1.2, 20, 0), ("Cone", 0, 20, 0), ("Cone", 1.2, 20, 0)]},
    3: {"mates": [(0, 30), (0, 60)],
        "props": [("Cone", -0.8, 15, 0), ("Cone", 0.8, 15, 0), ("Wall", 0, 45, 0)]},
    4: {"mates": [(1.5, 30), (-1.5, 60)],
        "props": [("Training Dummy", 0, 16, 0), ("Training Dummy", 0.5, 46, 0), ("Cone", -3, 70, 0)]},
    5: {"mates": [(0, 28), (2, 56)],
        "props": [("Wall", 0, 14, 0), ("Wall", 0, 42, 0), ("Cone", 1.5, 72, 0), ("Cone", -1.5, 72, 0)]},
    6: {"mates": [(0, 25), (-1.5, 48), (1.5, 70)],
        "props": [("Cone", -0.7, 12, 0), ("Cone", 0.7, 12, 0), ("Training Dummy", 0, 36, 0),
                  ("Wall", 0, 59, 0)]},
    7: {"mates": [(2, 24), (-2, 46), (0, 68)],
        "props": [("Training Dummy", -0.5, 12, 0), ("Training Dummy", 0.8, 12.5, 0), ("Wall", 0, 35, 0),
                  ("Cone", -1, 57, 0), ("Cone", 0, 57, 0), ("Cone", 1, 57, 0)]},
    8: {"mates": [(0, 22), (1.5, 42), (-1.5, 61), (0, 78)],
        "props": [("Cone", -0.8, 11, 0), ("Cone", 0.8, 11, 0), ("Wall", 0, 32, 0),
                  ("Training Dummy", 0, 52, 0), ("Wall", 0, 70, 0)]},
    9: {"mates": [(2, 22), (-2, 42), (2, 61), (0, 79)],
        "props": [("Wall", -0.5, 11, 0), ("Training Dummy", 1.2, 11.5, 0), ("Wall", 0, 32, 0),
                  ("Training Dummy", -0.8, 51, 0), ("Training Dummy", 0.8, 51.5, 0), ("Wall", 0, 70, 0),
                  ("Cone", -2.5, 90, 0), ("Cone", 2.5, 90, 0)]},
}


# --- Opponents: a goalkeeper in every level, defenders from level 3 on --------------------------
# The keeper stands a step off his line; his re-aim (Skill) and his walk across the goal
# (TendGoalSpeed) grow with the level. Defenders: (x, z, speed), one to three per level, placed
# between the passes so the carrier meets them on his run.
KEEPER_Z = GOAL_Z - 1.0
KEEPERS = {1: (0.0, 1.0), 2: (0.0, 1.2), 3: (0.25, 1.4), 4: (0.25, 1.6), 5: (0.5, 1.8),
           6: (0.5, 2.0), 7: (0.75, 2.2), 8: (0.75, 2.4), 9: (1.0, 2.6)}
DEFENDERS = {
    3: [(0.0, 74, 3.0)],
    4: [(1.5, 72, 3.0)],
    5: [(0.0, 68, 3.5), (1.0, 79, 3.5)],
    6: [(-1.5, 59, 4.0), (1.5, 81, 4.0)],
    7: [(-2.0, 34, 4.5), (0.0, 80, 4.5)],
    8: [(0.0, 32, 5.0), (-1.5, 52, 5.0), (1.5, 71, 5.0)],
    9: [(0.0, 32, 5.5), (0.0, 52, 5.5), (-2.0, 71, 5.5)],
}


def add_opponents(n, add, goal_id):
    skill, tend_speed = KEEPERS[n]
    add({"template": "templates/Goalkeeper.template.json", "name": "Goalkeeper",
         "transform": pose(0, 0, KEEPER_Z, 180),
         "overrides": [{"path": "", "component": "Vantoro::GoalKeeper::GoalKeeperStateMachine",
                        "fields": {"Skill": skill, "TendGoalSpeed": tend_speed, "goal": {"ref": goal_id}}}]})
    for i, (x, z, speed) in enumerate(DEFENDERS.get(n, []), start=1):
        add({"template": "templates/Defender.template.json", "name": f"Defender {i}",
             "transform": pose(x, 0, z, 180),
             "overrides": [{"path": "", "component": "Vantoro::EnemyAI", "fields": {"speed": speed}}]})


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
    add({"template": "templates/Shooting Point.template.json", "name": "Shooting Point",
         "transform": pose(0, 0, SHOOTING_POINT_Z)})
    goal_id = add({"template": "templates/Goal Frame.template.json", "name": "Goal", "transform": pose(0, 0, GOAL_Z)})
    add_opponents(n, add, goal_id)
    if n == TUTORIAL_LEVEL:
        tutorial(add)
    return {"$comment": f"Level {n}: {len(spec['mates'])} pass(es).", "objects": objects}


# --- Pick-ups: coins, gems and trophies -------------------------------------------------------
# A safe line of coins along each level's last run to the final-shoot area (whoever carries the ball
# there takes them), and short lines beside the props, worth a risky steer. A gem sits in a tight
# spot in a few levels; every third level has a trophy at the end of the last run.
PICKUP_GEMS = {2: (1.9, 24), 5: (-1.3, 45), 7: (1.6, 38), 9: (1.8, 74)}
PICKUP_TROPHY_LEVELS = (3, 6, 9)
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
    trophy = n in PICKUP_TROPHY_LEVELS
    end = AREA_Z - (6 if trophy else 2)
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
    if n in PICKUP_GEMS:
        put("Gem", *PICKUP_GEMS[n])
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
            rect((0.5, 0), (0, 230), (930, 250), pivot=(0.5, 0)), image("ui/rounded", "#0b1630d9", sliced=True)],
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

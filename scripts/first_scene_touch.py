#!/usr/bin/env python3
"""The run's touch and screen fixes in "First Scene" (assets/scenes/First Scene.scene.json).

Adds, or replaces when run again, the objects with ids 15000-15999:
  15000  "Developer Only": hides the "DEV" level and mode picker unless the game runs with --dev;
  15010  "Obstacle Screen": the lose message after a cone or a wall (a copy of the hit screen's look);
  15020  "Catch Tap Hint" on the canvas (100): "Tap to run on" while a new carrier waits for a touch.
and makes these few edits to existing objects (listed so a merge can check them):
  11    LoseScreenSelector.obstacleScreen -> 15010;
  1734  the hit screen's body says only what a tackle means;
  151, 152  the SHOOT! banner and its hint sit high, clear of the goal;
  154, 155  the final-shoot ring and dot sit in the middle of the box that takes the press;
  13    the sound manager also knows the crowd's cheers and the ball's thud on a catch.
Everything else in the scene is left as it is. Run from the repository root.
"""
import copy
import json
import os

SCENE = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes", "First Scene.scene.json")
MINE = range(15000, 16000)
PICKER = 199
UI_MANAGER = 11
HIT_SCREEN = 173
SOUND_MANAGER = 13
CANVAS = 100


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def find(objects, oid):
    for o in walk(objects):
        if o.get("id") == oid:
            return o
    raise KeyError(oid)


def siblings_of(objects, oid):
    for o in objects:
        if o.get("id") == oid:
            return objects
    for o in objects:
        r = siblings_of(o.get("children", []), oid) if o.get("children") else None
        if r is not None:
            return r
    return None


def drop_mine(objects):
    objects[:] = [o for o in objects if o.get("id") not in MINE]
    for o in objects:
        if "children" in o:
            drop_mine(o["children"])


def component(obj, type_name):
    for c in obj["components"]:
        if c["type"] == type_name:
            return c
    raise KeyError(type_name)


def renumber(obj, start):
    """New ids for a copied subtree; references inside it follow to the copies."""
    moved = {}
    for o in walk([obj]):
        moved[o["id"]] = start + len(moved)
        o["id"] = moved[o["id"]]

    def fix(v):
        if isinstance(v, dict):
            if set(v) == {"ref"} and v["ref"] in moved:
                v["ref"] = moved[v["ref"]]
            for x in v.values():
                fix(x)
        elif isinstance(v, list):
            for x in v:
                fix(x)

    for o in walk([obj]):
        fix(o.get("components", []))


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    objects = scene["objects"]
    drop_mine(objects)

    objects.append({"id": 15000, "name": "Developer Only",
                    "components": [{"type": "Vantoro::DeveloperOnly", "target": {"ref": PICKER}}]})

    canvas = find(objects, CANVAS)
    canvas["children"].append({
        "id": 15020, "name": "Catch Tap Hint",
        "components": [{"type": "engine::UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                        "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                       {"type": "Vantoro::CatchTapHint", "hint": {"ref": 15021}}],
        "children": [{
            "id": 15021, "name": "Hint", "active": False,
            "components": [{"type": "engine::UIRect", "anchorMin": [0.5, 0.24], "anchorMax": [0.5, 0.24],
                            "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [640, 120]},
                           {"type": "engine::Image", "sprite": "ui/pill", "color": "#000000a0",
                            "raycastTarget": False, "imageType": "Sliced"}],
            "children": [{
                "id": 15022, "name": "Label",
                "components": [{"type": "engine::UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                               {"type": "engine::Text", "text": "Tap to run on", "fontSize": 56,
                                "color": "#ffffff", "alignment": "MiddleCenter", "raycastTarget": False,
                                "verticalOverflow": "Overflow", "fontStyle": "Bold"}]}]}]})

    hit = find(objects, HIT_SCREEN)
    obstacle = copy.deepcopy(hit)
    renumber(obstacle, 15010)
    obstacle["name"] = "Obstacle Screen"
    for o in walk([obstacle]):
        if o["name"] == "Title":
            component(o, "engine::Text")["text"] = "CRASHED!"
        if o["name"] == "Body":
            component(o, "engine::Text")["text"] = "Steer round the cones and the walls."
    row = siblings_of(objects, HIT_SCREEN)
    row.insert(row.index(hit) + 1, obstacle)
    component(find(objects, UI_MANAGER), "Vantoro::LoseScreenSelector")["obstacleScreen"] = {"ref": 15010}
    component(find(objects, 1734), "engine::Text")["text"] = "Keep clear of the defenders."

    # The goal camera puts the goal in the middle of the screen: the banner goes above it.
    component(find(objects, 151), "engine::UIRect")["anchoredPosition"] = [0, -150]
    component(find(objects, 152), "engine::UIRect")["anchoredPosition"] = [0, -290]
    # The box that takes the shot's press spans 0.45..0.65 of the width and 0.3..0.5 of the height.
    for oid in (154, 155):
        r = component(find(objects, oid), "engine::UIRect")
        r["anchorMin"] = [0.55, 0.4]
        r["anchorMax"] = [0.55, 0.4]
        r["anchoredPosition"] = [0, 0]

    sounds = component(find(objects, SOUND_MANAGER), "SoundManager")["audioData"]
    for name in ("Cheer1", "Cheer2", "Cheer3", "BallHit"):
        entry = {"asset": "data/audio/%s.asset.json" % name}
        if entry not in sounds:
            sounds.append(entry)

    with open(SCENE, "w") as f:
        f.write(json.dumps(scene, indent=2) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Screen layout of "First Scene" (assets/scenes/First Scene.scene.json): nothing covers what the player
must see, upright or sideways.

Adds, or replaces when run again, the objects with ids 21000-21999:
  21000  "Backing" of the coin multiplier: the dark pill its stars sit on.
and edits these existing objects (listed so a merge can check them); run it after the other scene
scripts, since some of them write these objects too:
  3, 4, 5   the intro cameras circle the footballer at the follow camera's height and distance, so
            every view and every blend between them keeps him in the band above the card;
  115, 1150 the level card sits under the coin-reward and shop buttons, above the footballer
            (landscape: bottom left);
  116       "TAP TO PLAY" a little lower (landscape: right of the footballer, clear of the card);
  130-1433  the coin multiplier in its own corner under the level badge, over the stands;
  140       the slow-motion bar shows only while the game is slowed.
Run from the repository root.
"""
import json
import math
import os

SCENE = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes", "First Scene.scene.json")
MINE = range(21000, 22000)

# The follow camera's framing of the footballer (he stands at the origin when a level loads).
FOLLOW_OFFSET = (0.0, 6.5, -9.5)
FOLLOW_PITCH = 24.0


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def find(objects, oid):
    for o in walk(objects):
        if o.get("id") == oid:
            return o
    raise KeyError(oid)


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


def set_component(obj, new):
    """Adds a component, or replaces the one of its type."""
    comps = obj["components"]
    for i, c in enumerate(comps):
        if c["type"] == new["type"]:
            comps[i] = new
            return
    comps.append(new)


def place(obj, anchor_min, anchor_max, pivot, pos, size):
    r = component(obj, "engine::UIRect")
    r.update({"anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
              "anchoredPosition": pos, "sizeDelta": size})


def landscape(obj, anchor_min, anchor_max, pivot, pos, size, scale=1.0):
    set_component(obj, {"type": "Vantoro::OrientationLayout", "landscapeAnchorMin": anchor_min,
                        "landscapeAnchorMax": anchor_max, "landscapePivot": pivot,
                        "landscapeAnchoredPosition": pos, "landscapeSizeDelta": size,
                        "landscapeScale": scale})


def intro_camera(obj, name, yaw, distance_scale):
    """The follow camera's view turned `yaw` degrees about the footballer, `distance_scale` as far."""
    x, y, z = (v * distance_scale for v in FOLLOW_OFFSET)
    a = math.radians(yaw)
    obj["name"] = name
    obj["transform"] = {"position": [round(x * math.cos(a) + z * math.sin(a), 3), round(y, 3),
                                     round(-x * math.sin(a) + z * math.cos(a), 3)],
                        "rotation": [FOLLOW_PITCH, yaw, 0]}
    component(obj, "engine::VirtualCamera")["fieldOfView"] = 55


def menu(objects):
    intro_camera(find(objects, 3), "Intro Camera Left", 20, 1.0)
    intro_camera(find(objects, 4), "Intro Camera Right", -20, 1.0)
    intro_camera(find(objects, 5), "Intro Camera High", 0, 1.2)

    # Upright, the card sits between the coin-reward and shop buttons above it and the footballer's
    # head below it; those buttons stay where recorded touches expect them.
    slot = find(objects, 115)
    place(slot, [0.5, 1], [0.5, 1], [0.5, 1], [0, -692], [940, 350])
    slot["transform"] = {"scale": [0.77, 0.77, 1]}
    landscape(slot, [0, 0], [0, 0], [0, 0], [40, 60], [940, 350], 0.85)
    card = find(objects, 1150)
    card["overrides"] = [{"component": "engine::UIRect",
                          "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                     "anchoredPosition": [0, 0], "sizeDelta": [940, 350]}}]

    # Upright, "TAP TO PLAY" a little lower and its ring closer to the pill, clear of his boots;
    # sideways, right of the footballer, above the settings gear.
    play = find(objects, 116)
    place(play, [0.5, 0], [0.5, 0], [0.5, 0], [0, 130], [900, 400])
    landscape(play, [1, 0], [1, 0], [1, 0], [-100, 170], [900, 400], 0.85)


def hud(objects):
    bar = find(objects, 130)
    place(bar, [0, 1], [0, 1], [0, 1], [40, -160], [380, 190])
    bar["children"].insert(0, {
        "id": 21000, "name": "Backing",
        "components": [{"type": "engine::UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                        "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                       {"type": "engine::Image", "sprite": "ui/rounded", "color": "#0b1633b3",
                        "raycastTarget": False, "imageType": "Sliced"}]})
    caption = find(objects, 131)
    place(caption, [0, 1], [1, 1], [0.5, 1], [0, -8], [0, 48])
    component(caption, "engine::Text")["fontSize"] = 30
    place(find(objects, 133), [0, 1], [1, 1], [0.5, 1], [0, -70], [-60, 40])
    for star in (1400, 1410, 1420, 1430):
        r = component(find(objects, star), "engine::UIRect")
        r["sizeDelta"] = [64, 64]
        label = find(objects, star + 3)
        component(label, "engine::UIRect")["sizeDelta"] = [100, 40]
        component(label, "engine::Text")["fontSize"] = 28

    slow = find(objects, 140)
    set_component(slow, {"type": "engine::CanvasGroup", "alpha": 0, "interactable": False,
                         "blocksRaycasts": False})
    set_component(slow, {"type": "Vantoro::SlowMoBar"})


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    objects = scene["objects"]
    drop_mine(objects)
    menu(objects)
    hud(objects)
    with open(SCENE, "w") as f:
        f.write(json.dumps(scene, indent=2) + "\n")


if __name__ == "__main__":
    main()

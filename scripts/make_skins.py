#!/usr/bin/env python3
"""Writes the skin catalogue: one model template and one data asset per skin (assets/templates/skins/,
assets/data/skins/), the shop entry template, and dresses the footballer and ball templates with their
skin appliers. Every footballer model keeps the limb colliders of templates/Footballer.template.json,
so the ragdoll and the contact sensors work in any kit. Also writes the shop, the message box and the
kit showcase into "First Scene". Run from the repository root; the scripts that write "First Scene" keep
their objects in the order they run: economy_ui.py, ads_ui.py, make_skins.py, first_scene_touch.py,
make_settings_ui.py.
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from economy_ui import at, click, feedback, find, image, obj, rect, shadow, text  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")
FOOTBALLER = os.path.join(ROOT, "templates", "Footballer.template.json")
BALL = os.path.join(ROOT, "templates", "Ball.template.json")

# name, id, price, gem price, free, rig colours, pattern
KITS = [
    ("Classic Red", 0, 0, 0, True, dict(shirt="#cc1419", shorts="#f2f2f2", socks="#cc1419"), None),
    ("Sky Blue", 1, 0, 0, True, dict(shirt="#6cb4ee", shorts="#ffffff", socks="#6cb4ee"), None),
    ("Zebra Stripes", 2, 150, 0, False, dict(shirt="#f4f4f4", shorts="#111111", socks="#111111"),
     dict(pattern="Stripes", patternColor="#151515")),
    ("Canary Hoops", 3, 200, 0, False, dict(shirt="#ffd23f", shorts="#1a5e20", socks="#ffd23f", hair="#e8c170"),
     dict(pattern="Hoops", patternColor="#1a7a2c")),
    ("Royal Sash", 4, 250, 0, False, dict(shirt="#ffffff", shorts="#1c2f8c", socks="#ffffff"),
     dict(pattern="Sash", patternColor="#1c2f8c", collar=True, collarColor="#1c2f8c")),
    ("Harlequin Halves", 5, 300, 0, False, dict(shirt="#e0582a", shorts="#222222", socks="#e0582a"),
     dict(pattern="Halves", patternColor="#2a3fe0")),
    ("Red Sleeves", 6, 350, 0, False, dict(shirt="#d11f2d", shorts="#ffffff", socks="#ffffff"),
     dict(colorSleeves=True, sleeveColor="#ffffff", collar=True, collarColor="#ffffff")),
    ("Forest Green", 7, 400, 0, False, dict(shirt="#1f7a3a", shorts="#f2f2f2", socks="#1f7a3a", hair="#b33a1a"), dict(collar=True, collarColor="#f2f2f2")),
    ("Night Keeper", 8, 0, 5, False, dict(shirt="#2b2b33", shorts="#2b2b33", socks="#2b2b33", gloves=True,
                                          gloves_color="#7cff4f"), dict(colorSleeves=True, sleeveColor="#7cff4f")),
    ("Neon Keeper", 9, 0, 8, False, dict(shirt="#c6ff1a", shorts="#111111", socks="#c6ff1a", gloves=True,
                                         gloves_color="#ff3ea5"),
     dict(pattern="Hoops", patternColor="#111111")),
    ("Purple Reign", 10, 500, 0, False, dict(shirt="#6a2bbf", shorts="#f2d24a", socks="#6a2bbf", hair="#e8e8e8"),
     dict(pattern="Stripes", patternColor="#f2d24a")),
    ("Golden Boot", 11, 900, 12, False, dict(shirt="#f2c230", shorts="#f2c230", socks="#111111", boots="#f2c230",
                                             hair="#111111"), dict(collar=True, collarColor="#111111")),
]

# name, id, price, gem price, free, ball colour, patch colour, pattern, second colour, glow
BALLS = [
    ("Classic Ball", 0, 0, 0, True, "#f7f7f7", "#14141a", "Panels", "#14141a", 0),
    ("Street Ball", 1, 0, 0, True, "#f26b1d", "#2a1a10", "Seams", "#2a1a10", 0),
    ("Star Ball", 2, 120, 0, False, "#ffffff", "#e3262d", "Stars", "#e3262d", 0),
    ("Golden Ball", 3, 0, 6, False, "#f2c230", "#a8741a", "Panels", "#a8741a", 0.25),
    ("Flag Ball", 4, 180, 0, False, "#1c2f8c", "#f2f2f2", "Flag", "#d91e2e", 0),
    ("Night Ball", 5, 220, 0, False, "#1b1b24", "#7cff4f", "Stripes", "#3ea8ff", 0.6),
    ("Ice Ball", 6, 260, 0, False, "#cdefff", "#2f8fd6", "Dots", "#ffffff", 0),
    ("Ruby Ball", 7, 0, 4, False, "#b3122f", "#ffd23f", "Stars", "#ffd23f", 0.2),
]
# The ball's own model is the classic ball (the skin with ID 0 keeps it).
BALL_MODEL = os.path.join(ROOT, "templates", "Ball Model.template.json")


def footballer_bones():
    """The limb colliders of the footballer's model, as the footballer template authors them."""
    with open(FOOTBALLER) as f:
        t = json.load(f)
    model = next(c for c in t["object"]["children"] if c.get("id") == 6)
    return copy.deepcopy(model["children"])


def model_extras():
    """What the plain footballer model carries beside its rig and animator (step dust, idle variants),
    so a kit plays the same clip events."""
    with open(os.path.join(ROOT, "templates", "Footballer Model.template.json")) as f:
        t = json.load(f)
    return [copy.deepcopy(c) for c in t["object"]["components"]
            if c["type"] not in ("engine::HumanoidRig", "engine::Animator", "Vantoro::PlayerAnimationEvents")]


def kit_template(name, rig, pattern, bones):
    colors = {"shirtColor": rig["shirt"], "shortsColor": rig["shorts"], "socksColor": rig["socks"]}
    for key, field in (("skin", "skinColor"), ("hair", "hairColor"), ("boots", "bootsColor"),
                       ("gloves_color", "glovesColor")):
        if key in rig:
            colors[field] = rig[key]
    if rig.get("gloves"):
        colors["gloves"] = True
    comps = [dict({"type": "engine::HumanoidRig", "dribblePoint": True}, **colors)]
    if pattern:
        comps.append(dict({"type": "Vantoro::KitPattern"}, **pattern))
    comps += [{"type": "engine::Animator", "controller": {"asset": "animation/footballer/Footballer.controller.json"}},
              {"type": "Vantoro::PlayerAnimationEvents"}]
    comps += model_extras()
    return {"$comment": f"The footballer in the \"{name}\" kit, with the limb colliders the ragdoll and the "
                        "contact sensors need. Written by scripts/make_skins.py.",
            "object": {"name": f"{name} Model", "tag": "CharacterGFX", "layer": "Player", "components": comps,
                       "children": [{"name": "DribblePoint", "layer": "Player",
                                     "transform": {"position": [0.10, 0.11, 0.45]},
                                     "components": [{"type": "Vantoro::AnimatedBallPosition"}]}] + bones}}


def ball_pattern(pattern, second, glow):
    return {"type": "Vantoro::BallPattern", "pattern": pattern, "secondColor": second, "glow": glow}


def ball_template(name, color, patch, pattern, second, glow):
    return {"$comment": f"The \"{name}\": the ball's spinning model. Written by scripts/make_skins.py.",
            "object": {"name": f"{name} Model", "layer": "Ball", "components": [
                {"type": "engine::BallRig", "color": color, "patchColor": patch}, ball_pattern(pattern, second, glow),
                {"type": "engine::Animator", "controller": {"asset": "animation/ball/Ball.controller.json"}}]}}


def write(path, data):
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=2) + "\n")


SCENE = os.path.join(ROOT, "scenes", "First Scene.scene.json")
MINE = range(19000, 20000)


SHOP_BUTTON = 19001
SHOWCASE = 19200
# The menu's title, tagline and level card make room for the shop's title and tone row while the
# shop shows.
MENU_TITLE = [113, 114, 115]
# The skin tones of the picker; the seventh is the rig's own, the one a first start wears.
TONES = ["#f6d7c3", "#f1c7a8", "#c98e66", "#a8704c", "#8d5a3b", "#5e3a24", "#dea885", "#3f2616"]


def set_active(target, shown):
    return {"target": {"ref": target}, "operation": "SetActive", "argument": shown}


def strip(objects):
    kept = [o for o in objects if o.get("id") not in MINE]
    for o in kept:
        if "children" in o:
            o["children"] = strip(o["children"])
    return kept


def write_entry_template():
    """One shop entry: the icon, and a badge for in use, owned or the price."""
    entry = obj(1, "Skin Entry", [
        at([0.5, 0.5], [0.5, 0.5], [0, 0], [240, 300]),
        image("ui/rounded", "#ffffff", hit=True, imageType="Sliced"),
        {"type": "engine::Button", "onClick": [click(1, "Vantoro::SkinUIVisualItem", "OnClickButton")]},
        {"type": "Vantoro::SkinUIVisualItem", "InUseObj": {"ref": 3}, "AvailableObj": {"ref": 5},
         "priceObj": {"ref": 7}, "inUse_Background": "ui/rounded", "Available_Background": "ui/rounded",
         "Price_Background": "ui/rounded", "priceText": {"ref": 9, "component": "engine::Text"},
         "SkinIcon": {"ref": 2, "component": "engine::Image"}, "backgound": {"ref": 1, "component": "engine::Image"},
         "gemMark": {"ref": 10}},
        shadow(-6)], [
        obj(2, "Icon", [at([0.5, 1], [0.5, 1], [0, -12], [210, 210]), image("ui/circle", "#ffffff", preserveAspect=True)]),
        obj(3, "In Use", [at([0.5, 0], [0.5, 0], [0, 12], [210, 62]), image("ui/pill", "#43c54a", imageType="Sliced")], [
            obj(4, "Label", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), text("IN USE", 34)])]),
        obj(5, "Owned", [at([0.5, 0], [0.5, 0], [0, 12], [210, 62]), image("ui/pill", "#2f6fd6", imageType="Sliced")], [
            obj(6, "Label", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), text("WEAR", 34)])]),
        obj(7, "Price", [at([0.5, 0], [0.5, 0], [0, 12], [210, 62]), image("ui/pill", "#1b2238", imageType="Sliced")], [
            obj(8, "Coin", [at([0, 0.5], [0, 0.5], [10, 0], [48, 48]), image("ui/coin", preserveAspect=True)]),
            obj(10, "Gem", [at([0, 0.5], [0, 0.5], [10, 0], [48, 48]), image("ui/gem", preserveAspect=True)]),
            obj(9, "Label", [rect([0, 0], [1, 1], [0.5, 0.5], [26, 0], [-60, 0]), text("0", 36, "#ffd23f")])]),
    ])
    write(os.path.join(ROOT, "ui", "Skin Entry.template.json"),
          {"$comment": "One entry of a shop list. Written by scripts/make_skins.py.", "object": entry})


def shop_list(base, caption, skin_type, y):
    return [
        obj(base, caption.title() + " Caption", [at([0, 1], [0, 1], [50, y], [600, 60]), text(caption, 44, "#ffd23f", "MiddleLeft")]),
        obj(base + 1, caption.title() + " List", [
            rect([0, 1], [1, 1], [0.5, 1], [0, y - 64], [-40, 320]),
            image("ui/white", "#00000000", hit=True),
            {"type": "engine::ScrollView", "vertical": False, "content": {"ref": base + 2}},
            {"type": "Vantoro::SkinSelectMenu", "skinType": skin_type,
             "SkinUIVisualTemplate": {"asset": "ui/Skin Entry.template.json"},
             "SkinSelectPanel": {"ref": base + 2}, "layout": {"ref": base + 2}}], [
            obj(base + 2, "Content", [
                rect([0, 0], [0, 1], [0, 0.5], [0, 0], [0, 0]),
                {"type": "engine::HorizontalLayoutGroup", "spacing": 24, "childAlignment": "MiddleLeft",
                 "childForceExpandWidth": False, "childForceExpandHeight": False,
                 "padding": {"left": 20, "right": 20, "top": 0, "bottom": 0}},
                {"type": "engine::ContentSizeFitter", "horizontalFit": "PreferredSize"}])]),
    ]


def shop(base):
    back = obj(base + 40, "Back Button", [
        at([0.5, 0], [0.5, 0], [0, 40], [460, 140]), image("ui/button", "#43c54a", hit=True, imageType="Sliced"),
        {"type": "engine::Button", "onClick": feedback() + [set_active(base, False), set_active(SHOP_BUTTON, True),
                                                              set_active(SHOWCASE, False)] +
                                                [set_active(o, True) for o in MENU_TITLE]},
        shadow(-8)], [obj(base + 41, "Label", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 6], [0, -12]), text("BACK", 70), shadow()])])
    tones = obj(base + 50, "Skin Tone", [rect([0, 1], [1, 1], [0.5, 0], [0, 24], [-80, 100]),
                                          image("ui/pill", "#00000080", imageType="Sliced"),
                                          {"type": "engine::HorizontalLayoutGroup", "spacing": 18, "childAlignment": "MiddleCenter",
                                           "childForceExpandWidth": False, "childForceExpandHeight": False}],
                [obj(base + 51 + i, f"Tone {i}", [at([0.5, 0.5], [0.5, 0.5], [0, 0], [80, 80]),
                                                  image("ui/circle", tone, hit=True, preserveAspect=True),
                                                  {"type": "engine::Button", "onClick": feedback()}, shadow(-4)])
                 for i, tone in enumerate(TONES)])
    # Above the tone row, on the panel's top edge, so no screen shape puts it under the row.
    title = obj(base + 3, "Title", [rect([0.5, 1], [0.5, 1], [0.5, 0], [0, 140], [900, 120]), text("SKIN SHOP", 96, "#ffd23f"),
                                    shadow(-7, "80")])
    panel = obj(base + 2, "Panel", [
        rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, 1060]), image("ui/white", "#0b1430", hit=True)],
        shop_list(base + 10, "KITS", "Character", -30) + shop_list(base + 20, "BALLS", "Ball", -450) + [back, tones, title])
    return obj(base, "Skin Shop", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], [
        # Takes the touches the lists leave, so none starts the run behind the shop.
        obj(base + 1, "Touch Blocker", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), image("ui/white", "#00000000", hit=True)]),
        panel], active=False)


def shop_button(base, target):
    return obj(base, "Shop Button", [
        at([1, 0.5], [1, 0.5], [-30, 330], [230, 110]), image("ui/button", "#ff8a1f", hit=True, imageType="Sliced"),
        {"type": "engine::Button", "onClick": feedback() + [set_active(target, True), set_active(base, False),
                                                              set_active(SHOWCASE, True)] +
                                                [set_active(o, False) for o in MENU_TITLE]},
        shadow(-6)], [obj(base + 1, "Label", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 4], [0, -8]), text("SHOP", 56), shadow()])])


def popup(base):
    def button(id_, name, x, color):
        return obj(id_, name, [at([0.5, 0], [0.5, 0], [x, 50], [330, 130]), image("ui/button", color, hit=True, imageType="Sliced"),
                               {"type": "engine::Button"}, shadow(-7)], [
            obj(id_ + 1, "Label", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 6], [0, -12]), text("", 60), shadow()])])
    box = obj(base + 2, "Popup", [at([0.5, 0.5], [0.5, 0.5], [0, 0], [880, 620]), image("ui/rounded", "#1b2546", hit=True, imageType="Sliced"), shadow(-12)], [
        obj(base + 3, "Title", [at([0.5, 1], [0.5, 1], [0, -40], [800, 100]), text("", 66, "#ffd23f")]),
        obj(base + 4, "Body", [at([0.5, 0.5], [0.5, 0.5], [0, 40], [780, 200]), text("", 48, "#ffffff", bold=False)]),
        button(base + 5, "Right Button", 190, "#43c54a"),
        button(base + 7, "Left Button", -190, "#e0493a"),
    ], active=False)
    comp = {"type": "Vantoro::GenericPopup", "background": {"ref": base + 1}, "popup": {"ref": base + 2},
            "rightButton": {"ref": base + 5, "component": "engine::Button"},
            "leftButton": {"ref": base + 7, "component": "engine::Button"},
            "title": {"ref": base + 3, "component": "engine::Text"}, "body": {"ref": base + 4, "component": "engine::Text"},
            "rightButtonText": {"ref": base + 6, "component": "engine::Text"},
            "leftButtonText": {"ref": base + 8, "component": "engine::Text"}}
    # Its own canvas above every other one, so the box and its dim cover the whole interface.
    return obj(base, "Popup Canvas", [{"type": "engine::Canvas", "matchWidthOrHeight": 0.5, "sortOrder": 50}, comp], [
        obj(base + 1, "Background", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), image("ui/white", "#000000a0", hit=True)], active=False),
        box])


def showcase(kits):
    """The kit in use, large above the shop's lists, turning; the kits follow one another every few seconds
    and a chosen one shows at once. It stands in the air before the follow camera's place at the start of
    every level (each starts at the origin), between the wallet and the shop's title, and it is only out
    while the shop is."""
    return {"id": SHOWCASE, "name": "Kit Showcase", "active": False,
            "transform": {"position": [0, 4.55, 1.2]},
            "components": [{"type": "CharacterShowCaser", "characters": [{"asset": k} for k in kits],
                            "changeCharacterTimer": 4, "turnSpeed": 60}]}


def shop_scene(catalogue):
    with open(SCENE) as f:
        scene = json.load(f)
    scene["objects"] = strip(scene["objects"])
    objects = scene["objects"]
    # The tone picker lives beside the manager, so the stored tone is put on at every level load, shop
    # open or not.
    objects.append(obj(19000, "Skin Manager", [{"type": "Vantoro::SkinManager",
                                                "skinAssets": [{"asset": a} for a in catalogue]},
                                               {"type": "Vantoro::SkinColorSelect",
                                                "skinColorButtons": [{"ref": 19061 + i, "component": "engine::Button"}
                                                                     for i in range(len(TONES))],
                                                "skinColors": TONES}]))
    objects.append(popup(19100))
    canvas = next(o for o in objects if o.get("id") == 100)
    canvas["children"].append(shop(19010))
    find(objects, "Main Menu")["children"].append(shop_button(SHOP_BUTTON, 19010))
    kits = []
    for a in catalogue:
        with open(os.path.join(ROOT, a)) as f:
            asset = json.load(f)
        if asset["skinType"] == "Character":
            kits.append(asset["skinTemplate"]["asset"])
    objects.append(showcase(kits))
    write(SCENE, scene)


def main():
    bones = footballer_bones()
    catalogue = []
    for name, id_, price, gems, free, rig, pattern in KITS:
        file = name.replace(" ", "")
        tpath = f"templates/skins/{file}.template.json"
        write(os.path.join(ROOT, tpath), kit_template(name, rig, pattern, bones))
        apath = f"data/skins/{file}.asset.json"
        write(os.path.join(ROOT, apath), {"type": "Vantoro::SkinAsset", "ID": id_, "skinType": "Character",
                                          "skinName": name, "skinTemplate": {"asset": tpath}, "isFree": free,
                                          "price": price, "gemPrice": gems})
        catalogue.append(apath)
    for name, id_, price, gems, free, color, patch, pattern, second, glow in BALLS:
        file = name.replace(" ", "")
        tpath = f"templates/skins/{file}.template.json"
        write(os.path.join(ROOT, tpath), ball_template(name, color, patch, pattern, second, glow))
        apath = f"data/skins/{file}.asset.json"
        write(os.path.join(ROOT, apath), {"type": "Vantoro::SkinAsset", "ID": id_, "skinType": "Ball",
                                          "skinName": name, "skinTemplate": {"asset": tpath}, "isFree": free,
                                          "price": price, "gemPrice": gems})
        catalogue.append(apath)
    write_entry_template()
    shop_scene(catalogue)

    # The footballers wear the selected kit: the skin applier on the footballer swaps his model.
    with open(FOOTBALLER) as f:
        t = json.load(f)
    comps = [c for c in t["object"]["components"] if c["type"] != "Vantoro::SkinChanger"]
    comps.append({"type": "Vantoro::SkinChanger", "skinType": "Character", "objectToChange": {"ref": 6}})
    t["object"]["components"] = comps
    write(FOOTBALLER, t)
    with open(BALL) as f:
        b = json.load(f)
    model = b["object"]["children"][0]
    if "id" not in model:
        # The ball's other children (trail, bounce sensor) hold ids of their own.
        taken = {c.get("id") for c in b["object"]["children"]}
        model["id"] = next(i for i in range(2, 100) if i not in taken)
    comps = [c for c in b["object"]["components"] if c["type"] != "Vantoro::BallSkinChanger"]
    comps.append({"type": "Vantoro::BallSkinChanger", "ballObjectToChange": {"ref": model["id"]}})
    b["object"]["components"] = comps
    write(BALL, b)
    with open(BALL_MODEL) as f:
        m = json.load(f)
    _, _, _, _, _, _, _, pattern, second, glow = BALLS[0]
    comps = [c for c in m["object"]["components"] if c["type"] != "Vantoro::BallPattern"]
    rig = next(i for i, c in enumerate(comps) if c["type"] == "engine::BallRig")
    comps.insert(rig + 1, ball_pattern(pattern, second, glow))
    m["object"]["components"] = comps
    write(BALL_MODEL, m)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Puts the wallet and the trophy screen into "First Scene" (assets/scenes/First Scene.scene.json).

Adds, or replaces when run again, the objects with ids 18000-18999: the trophy counter, the balance
pills of the main menu and the gameplay HUD, the trophy road with its big chest, the reward chests
overlay, the win screen's wallet gain line and the lose screen's run coins. Everything else in the scene is left as it is. Run
from the repository root.
"""
import json
import os

SCENE = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes", "First Scene.scene.json")
MINE = range(18000, 19000)
UI_MANAGER = 11


def rect(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "engine::UIRect", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def at(anchor, pivot, pos, size):
    return rect(anchor, anchor, pivot, pos, size)


def image(sprite, color="#ffffff", hit=False, **extra):
    c = {"type": "engine::Image", "sprite": sprite, "color": color, "raycastTarget": hit}
    c.update(extra)
    return c


def text(value, size, color="#ffffff", align="MiddleCenter", bold=True):
    c = {"type": "engine::Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False, "verticalOverflow": "Overflow", "horizontalOverflow": "Overflow"}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def shadow(distance=-5, alpha="59"):
    return {"type": "engine::Shadow", "effectColor": "#000000" + alpha, "effectDistance": [0, distance]}


def obj(id_, name, components, children=None, active=True):
    o = {"id": id_, "name": name, "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def click(target, component, operation, argument=None):
    call = {"target": {"ref": target}, "component": component, "operation": operation}
    if argument is not None:
        call["argument"] = argument
    return call


def feedback():
    return [click(UI_MANAGER, "Vantoro::UIManager", "OnButtonClickSoundPlay"),
            click(UI_MANAGER, "Vantoro::UIManager", "UIButtonVibration")]


def wallet(base, anchor, pivot, pos, width=400):
    """A pill with the coin balance and the gem balance."""
    return obj(base, "Wallet", [
        at(anchor, pivot, pos, [width, 100]),
        image("ui/pill", "#00000080", imageType="Sliced"),
        {"type": "Vantoro::CurrencyDisplayer", "CoinsText": {"ref": base + 2, "component": "engine::Text"},
         "GemsText": {"ref": base + 4, "component": "engine::Text"}}], [
        obj(base + 1, "Coin Icon", [at([0, 0.5], [0, 0.5], [10, 0], [80, 80]),
                                    image("ui/coin", preserveAspect=True)]),
        obj(base + 2, "Coin Balance", [at([0, 0.5], [0, 0.5], [98, 0], [width - 240, 80]),
                                       text("0", 42, "#ffd23f", "MiddleLeft"), shadow(-3, "66")]),
        obj(base + 3, "Gem Icon", [at([0, 0.5], [0, 0.5], [width - 138, 0], [64, 64]),
                                   image("ui/gem", preserveAspect=True)]),
        obj(base + 4, "Gem Balance", [at([0, 0.5], [0, 0.5], [width - 68, 0], [60, 80]),
                                      text("0", 42, "#8fe6ff", "MiddleLeft"), shadow(-3, "66")]),
    ])


def trophy_road(base, rewards):
    """Three trophy slots and the big chest that opens on three trophies."""
    slots = [obj(base + 1 + i, f"Trophy {i + 1}", [at([0, 0.5], [0, 0.5], [24 + i * 96, 0], [84, 84]),
                                                   image("ui/ring", "#ffffffcc", preserveAspect=True)])
             for i in range(3)]
    chest = obj(base + 4, "Chest", [
        at([1, 0.5], [1, 0.5], [-14, 6], [150, 150]),
        image("ui/chest_closed", hit=True, preserveAspect=True),
        {"type": "engine::Button", "onClick": feedback() + [click(base, "Vantoro::TrophyUI", "OnClick_Chest")]},
        shadow(-6)])
    caption = obj(base + 5, "Caption", [at([0, 0], [0, 1], [24, -6], [300, 40]),
                                        text("3 TROPHIES OPEN THE CHEST", 26, "#ffffffcc", "MiddleLeft")])
    comp = {"type": "Vantoro::TrophyUI", "RewardChestsPanel": {"ref": rewards},
            "RewardChests": [{"ref": rewards + 10 + i, "component": "engine::Image"} for i in range(3)],
            "chestClosed": "ui/chest_closed", "chestOpened": "ui/chest_open",
            "rewardChestClosed": "ui/chest_closed", "rewardChestOpened": "ui/chest_open",
            "trophyActive": "ui/trophy", "trophyDeactive": "ui/ring",
            "chest": {"ref": base + 4, "component": "engine::Image"},
            "trophy1": {"ref": base + 1, "component": "engine::Image"},
            "trophy2": {"ref": base + 2, "component": "engine::Image"},
            "trophy3": {"ref": base + 3, "component": "engine::Image"},
            "rewardLabel": {"ref": rewards + 5, "component": "engine::Text"},
            "closeRewardsButton": {"ref": rewards + 6}}
    return obj(base, "Trophy Road", [at([0, 1], [0, 1], [40, -40], [480, 130]),
                                     image("ui/pill", "#00000080", imageType="Sliced"), comp],
               slots + [chest])


def reward_chests(base, road):
    chests = []
    for i in range(3):
        chests.append(obj(base + 10 + i, f"Reward Chest {i + 1}", [
            at([0.5, 0.5], [0.5, 0.5], [(i - 1) * 330, 40], [290, 290]),
            image("ui/chest_closed", hit=True, preserveAspect=True),
            {"type": "engine::Button",
             "onClick": feedback() + [click(road, "Vantoro::TrophyUI", "OnClick_RewardChest", i)]},
            shadow(-10)]))
    done = obj(base + 6, "Done Button", [
        at([0.5, 0.5], [0.5, 0.5], [0, -560], [560, 170]),
        image("ui/button", "#43c54a", hit=True, imageType="Sliced"),
        {"type": "engine::Button", "onClick": feedback() + [click(road, "Vantoro::TrophyUI", "OnClick_CloseRewards")]},
        shadow(-9)], [
        obj(base + 7, "Label", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 8], [0, -16]), text("DONE", 80), shadow()])])
    return obj(base, "Reward Chests", [
        rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], [
        obj(base + 1, "Dim", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), image("ui/white", "#061027e0", hit=True)]),
        obj(base + 2, "Glow", [at([0.5, 0.5], [0.5, 0.5], [0, 40], [1300, 1000]), image("ui/glow", "#ffd23f55")]),
        obj(base + 3, "Title", [at([0.5, 0.5], [0.5, 0.5], [0, 470], [1000, 140]), text("REWARD CHESTS", 96, "#ffd23f"),
                                shadow(-7, "80")]),
        obj(base + 4, "Hint", [at([0.5, 0.5], [0.5, 0.5], [0, 360], [1000, 70]),
                               text("Tap each chest to open it", 48, "#ffffffd9", bold=False)]),
        obj(base + 5, "Reward", [at([0.5, 0.5], [0.5, 0.5], [0, -230], [600, 150]), text("", 120, "#ffd23f"),
                                 shadow(-7, "80")]),
    ] + chests + [done], active=False)


def win_gain(base):
    return obj(base, "Wallet Gain", [rect([0, 0], [1, 0], [0.5, 0], [0, 16], [-60, 56]),
                                     text("", 40, "#ffd23f")])


def run_coins(base):
    """The coins of the lost run (a revive keeps them)."""
    return obj(base, "Run Coins", [at([0.5, 0.5], [0.5, 0.5], [0, -360], [300, 100]),
                                   image("ui/pill", "#00000080", imageType="Sliced")], [
        obj(base + 1, "Icon", [at([0, 0.5], [0, 0.5], [10, 0], [80, 80]), image("ui/coin", preserveAspect=True)]),
        obj(base + 2, "Label", [rect([0, 0], [1, 1], [0.5, 0.5], [46, 0], [-112, 0]), text("0", 50),
                                {"type": "Vantoro::UICoinSetter"}])])


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        found = find(o.get("children", []), name)
        if found:
            return found
    return None


def strip(objects):
    kept = [o for o in objects if o.get("id") not in MINE]
    for o in kept:
        if "children" in o:
            o["children"] = strip(o["children"])
    return kept


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    scene["objects"] = strip(scene["objects"])
    objects = scene["objects"]
    objects.append(obj(18000, "Trophies", [{"type": "Vantoro::Trophy"}]))
    menu = find(objects, "Main Menu")
    hud = find(objects, "Gameplay HUD")
    # The wallet after the reward chests: it draws over their dim, so the payouts are seen arriving.
    menu["children"] += [trophy_road(18030, 18040), reward_chests(18040, 18030),
                         wallet(18020, [1, 1], [1, 1], [-40, -40])]
    hud["children"].append(wallet(18010, [0.5, 1], [0.5, 1], [0, -40], width=380))
    find(objects, "Lose Screen")["children"].append(run_coins(18070))
    card = find(objects, "Reward Card")
    board = next(c for c in card["components"] if c["type"] == "Vantoro::Scoreboard")
    board["walletGainLabel"] = {"ref": 18060, "component": "engine::Text"}
    card["children"].append(win_gain(18060))
    # Room for the gain line below the coins row.
    next(c for c in card["components"] if c["type"] == "engine::UIRect")["sizeDelta"] = [820, 400]
    row = find(card["children"], "Row")
    next(c for c in row["components"] if c["type"] == "engine::UIRect")["anchoredPosition"] = [0, 84]
    with open(SCENE, "w") as f:
        f.write(json.dumps(scene, indent=2) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Puts the ads, the revive and the start-up services into "First Scene".

Adds, or replaces when run again, the objects with ids 20000-20999: the ad manager, the reviver, the
analytics and game-services start-up, the lose screen's revive button with its message line and the
main menu's coin-reward button. It also moves the lose screen's "Revive Slot" (176) up between the
message and the run's coins, so the revive button, the coins and the retry button do not overlap.
Everything else in the scene is left as it is. Run from the repository root.
"""
import json
import os

from economy_ui import at, click, feedback, find, image, obj, rect, shadow, text

SCENE = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes", "First Scene.scene.json")
MINE = range(20000, 21000)
REVIVE_SLOT = 176


def services():
    return [
        obj(20000, "Ad Manager", [{"type": "Vantoro::AdManager", "useTestAdUnits": False}]),
        obj(20001, "Reviver", [{"type": "Vantoro::Reviver", "ObstacleClearDistance": 4.0, "npcClearDistance": 5.0,
                                "EnemyClearDistance": 40.0, "posteriorAmount": 3.0, "playerTag": "Player",
                                "allyTag": "NPC", "enemyTag": "Enemy", "obstacleTag": "Obstacle",
                                "shotballTag": "ShotBall"}]),
        obj(20002, "Analytics", [{"type": "Vantoro::AnalyticsInitializer"}, {"type": "Vantoro::GameAnalytics"}]),
        obj(20003, "Game Services", [{"type": "Vantoro::GameServicesInitializer", "environment": "production"}]),
    ]


def revive_button():
    return obj(20010, "Revive Button", [
        rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
        image("ui/button", "#2fbf71", hit=True, imageType="Sliced"),
        {"type": "engine::Button", "onClick": feedback() + [click(20010, "Vantoro::ReviveButton", "Revive")]},
        {"type": "Vantoro::ReviveButton", "buttonText": {"ref": 20012, "component": "engine::Text"},
         "messageText": {"ref": 20013, "component": "engine::Text"}, "timeRemaining": 5.0, "TimerActive": True},
        shadow(-9)], [
        obj(20011, "Icon", [at([0, 0.5], [0, 0.5], [44, 8], [104, 104]), image("ui/ad")]),
        obj(20012, "Label", [rect([0, 0], [1, 1], [0.5, 0.5], [50, 8], [-130, -16]), text("Revive 5", 84),
                             shadow()]),
    ])


def revive_message():
    return obj(20013, "Revive Message", [at([0.5, 0.5], [0.5, 0.5], [0, -460], [1000, 70]),
                                         text("", 44, "#ffd9a8", bold=False)])


def coin_ad_button():
    return obj(20020, "Coin Ad Button", [
        at([0, 1], [0, 1], [40, -470], [420, 120]),
        image("ui/button", "#2fbf71", hit=True, imageType="Sliced"),
        {"type": "engine::Button"},
        {"type": "Vantoro::CoinAdRewardButton", "adAvailableSprite": "ui/button",
         "adUnavailableSprite": "ui/rounded", "coinRewardAmount": 300},
        shadow(-7)], [
        obj(20021, "Icon", [at([0, 0.5], [0, 0.5], [26, 6], [90, 90]), image("ui/ad")]),
        obj(20022, "Amount", [at([0, 0.5], [0, 0.5], [122, 6], [180, 90]), text("+300", 56, align="MiddleLeft"),
                              shadow(-4)]),
        obj(20023, "Coin", [at([1, 0.5], [1, 0.5], [-28, 6], [86, 86]), image("ui/coin", preserveAspect=True)]),
    ])


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    scene["objects"] = [o for o in scene["objects"] if o.get("id") not in MINE]
    for o in scene["objects"]:
        if "children" in o:
            o["children"] = strip_mine(o["children"])
    objects = scene["objects"]
    objects += services()
    slot = find(objects, "Revive Slot")
    next(c for c in slot["components"] if c["type"] == "engine::UIRect")["anchoredPosition"] = [0, -200]
    slot.setdefault("children", []).append(revive_button())
    find(objects, "Lose Screen")["children"].append(revive_message())
    find(objects, "Main Menu")["children"].append(coin_ad_button())
    with open(SCENE, "w") as f:
        f.write(json.dumps(scene, indent=2) + "\n")


def strip_mine(objects):
    kept = [o for o in objects if o.get("id") not in MINE]
    for o in kept:
        if "children" in o:
            o["children"] = strip_mine(o["children"])
    return kept


if __name__ == "__main__":
    main()

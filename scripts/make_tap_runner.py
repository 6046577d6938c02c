#!/usr/bin/env python3
"""Writes the "Tap Runner" scene (assets/scenes/Tap Runner.scene.json): the three-heading runner
on a lane four metres wide with a slalom of cones and a finish arch, a following camera, the tap
input manager and a line of help. Run from the repository root after changing the course."""
import json
import os

HALF_WIDTH = 2.0
CONES = [(-1.1 if i % 2 else 1.1, 16 + 14 * i) for i in range(9)]
FINISH_Z = 150


def obj(oid, name, pos=(0, 0, 0), rot=None, scale=None, components=(), children=(), tag=None):
    o = {"id": oid, "name": name, "transform": {"position": list(pos)}}
    if rot:
        o["transform"]["rotation"] = list(rot)
    if scale:
        o["transform"]["scale"] = list(scale)
    if tag:
        o["tag"] = tag
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def mesh(shape, color, **extra):
    return {"type": "engine::MeshRenderer", "shape": shape, "materials": [{"color": color}], **extra}


def main():
    objects = [
        obj(1, "Main Camera", (0, 4.5, -7), (18, 0, 0), tag="MainCamera", components=[
            {"type": "engine::Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 400},
            {"type": "engine::CameraDirector", "blendTime": 0.5}]),
        obj(2, "Follow Camera", (0, 4.5, -7), components=[
            {"type": "engine::VirtualCamera", "priority": 10, "follow": {"ref": 10}, "followOffset": [0, 4.5, -7],
             "followSpace": "World", "followDamping": [0.3, 0.5, 0.3], "lookAt": {"ref": 10},
             "lookAtOffset": [0, 1, 6], "lookAtDamping": 0.3, "fieldOfView": 55}]),
        obj(3, "Sun", rot=(50, -30, 0), components=[
            {"type": "engine::Light", "color": "#fff3df", "intensity": 1.2, "shadows": True, "shadowStrength": 0.6,
             "shadowDistance": 50, "shadowResolution": 1024}]),
        obj(4, "Render Settings", components=[
            {"type": "engine::RenderSettings", "ambientColor": "#8f9bb2", "fog": True, "fogMode": "Linear",
             "fogColor": "#cfe0f0", "fogStartDistance": 60, "fogEndDistance": 260, "skyTopColor": "#3d7fe0",
             "skyHorizonColor": "#cfe3f5", "skyBottomColor": "#8c9a86"}]),
        obj(5, "Grass", (0, 0, 80), scale=(6, 1, 24), components=[mesh("Plane", "#57a845")]),
        obj(6, "Lane", (0, 0.01, 80), scale=(2 * HALF_WIDTH / 10, 1, 24), components=[
            mesh("Plane", "#6cc45a", receiveShadows=True)]),
    ]
    oid = 20
    for side in (-1, 1):
        objects.append(obj(oid, "Lane Line", (side * HALF_WIDTH, 0.02, 80), scale=(0.012, 1, 24),
                           components=[mesh("Plane", "#f6f6f1", castShadows=False)]))
        oid += 1
    # The runner: the player's footballer, running from the start.
    objects.append(obj(10, "Runner", components=[
        {"type": "Vantoro::Player", "timeToRotate": 0.25, "rotateDegree": 30, "movementSpeed": 6,
         "halfWidth": HALF_WIDTH},
        {"type": "engine::AnimatorDemoScript", "steps": [
            {"action": "Bool", "parameter": "Is Running", "value": 1, "wait": 1000}]}],
        children=[{"template": "templates/Footballer Model.template.json", "id": 11}]))
    for x, z in CONES:
        objects.append({"template": "templates/Cone.template.json", "id": oid, "name": "Cone",
                        "transform": {"position": [x, 0, z]}})
        oid += 1
    arch = [obj(oid + 1, "Left Post", (-HALF_WIDTH - 0.3, 1.6, 0), scale=(0.25, 3.2, 0.25),
                components=[mesh("Box", "#ffd23f")]),
            obj(oid + 2, "Right Post", (HALF_WIDTH + 0.3, 1.6, 0), scale=(0.25, 3.2, 0.25),
                components=[mesh("Box", "#ffd23f")]),
            obj(oid + 3, "Banner", (0, 3.1, 0), scale=(2 * HALF_WIDTH + 0.9, 0.6, 0.12),
                components=[mesh("Box", "#e8412c")])]
    objects.append(obj(oid, "Finish", (0, 0, FINISH_Z), children=arch))
    oid += 10
    objects.append(obj(oid, "Input Manager", components=[
        {"type": "Vantoro::InputManager", "swipeInputTriggerThresholdY": 100}]))
    oid += 1
    help_text = {"type": "engine::Text", "text": "Tap low, left or right, to turn\nhold to keep turning \u2022 arrow keys", "fontSize": 40, "color": "#ffffff", "alignment": "MiddleCenter",
                 "raycastTarget": False, "verticalOverflow": "Overflow"}
    objects.append(obj(oid, "Canvas", components=[{"type": "engine::Canvas", "matchWidthOrHeight": 0.5}], children=[
        obj(oid + 1, "Help", components=[
            {"type": "engine::UIRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
             "anchoredPosition": [0, 60], "sizeDelta": [1000, 140]},
            {"type": "engine::Image", "sprite": "ui/rounded", "color": "#0b163099", "raycastTarget": False,
             "imageType": "Sliced"}],
            children=[obj(oid + 2, "Label", components=[
                {"type": "engine::UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                 "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}, help_text])]),
        obj(oid + 3, "Title", components=[
            {"type": "engine::UIRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -60], "sizeDelta": [1000, 120]},
            {"type": "engine::Text", "text": "TAP RUNNER", "fontSize": 80, "color": "#ffd23f",
             "alignment": "MiddleCenter", "raycastTarget": False, "fontStyle": "Bold",
             "verticalOverflow": "Overflow"},
            {"type": "engine::Shadow", "effectColor": "#00000080", "effectDistance": [0, -5]}])]))
    scene = {"$comment": "The tap runner on a slalom of cones: taps in the lower part of the screen or the arrow "
                         "keys turn him between three headings. Generated by scripts/make_tap_runner.py.",
             "objects": objects}
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes")
    with open(os.path.join(root, "Tap Runner.scene.json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

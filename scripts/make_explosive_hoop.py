#!/usr/bin/env python3
"""Writes the scenes of the explosive course and the hoop shooters:
"Explosive Shoot" (tap cannon), "Explosive Shoot Drag", "Explosive Shoot Flick", "Hoop Shooter" and
"Realistic Hoop Shooter" (assets/scenes/<name>.scene.json), and the camera clips of the realistic one.
Run from the repository root after changing a layout; then run the prototype tests.
"""
import json
import math
import os

# ---------------------------------------------------------------- explosive course
START_Z = -118.0          # the rig starts here and runs along +z
END_Z = 0.0               # the end marker; the cannon's aim plane z = 0 lies on it
RIG_SPEED = 2.2           # units per second: about 54 s of course
BALLS = 8
BRICK_W, BRICK_H, BRICK_D = 1.0, 0.6, 0.5
WALL_COLUMNS, WALL_ROWS = 10, 5
# Each wall: its z, the barrels in front of it (x), and its colours.
WALLS = [
    (-96.0, [0.0], ["#b5532f", "#c8673d"]),
    (-77.0, [2.0], ["#8f8a80", "#a39e94"]),
    (-58.0, [-2.0], ["#b5532f", "#9c4426"]),
    (-39.0, [2.5, -2.5], ["#3d6fa8", "#5584b8"]),
    (-20.0, [-1.0], ["#6b4f8f", "#7f62a3"]),
]
BARREL_GAP = 0.9          # barrel centre in front of the wall face
CONTROLS = {
    "tap": ("Explosive Shoot", "Tap anywhere: the cannon fires where you point"),
    "drag": ("Explosive Shoot Drag", "Press, pull down to aim, release to shoot"),
    "flick": ("Explosive Shoot Flick", "Press, flick up onto a red barrel"),
}

# Rig-local placements.
CAMERA_LOCAL = (0.0, 3.1, -1.8)
CAMERA_PITCH = 12.0
CAMERA_FOV = 60.0
PIVOT_LOCAL = (0.0, 1.5, 0.3)
SHOOT_LOCAL = (0.0, 1.2, 1.2)
PROJECTILE_FORCE = 38.0   # impulse on the 1 kg cannon ball
DRAG_MULTIPLIER = 1.0     # drag pixels to force
DRAG_RANGE = 3.0

# ---------------------------------------------------------------- hoop court
HOOP_Z = 8.0
RIM_Y = 2.874
SHOT_POINT = (0.0, 0.35, 2.0)
HOOP_CAMERA = (0.0, 1.4, -1.2)
HOOP_CAMERA_PITCH = -4.0
HOOP_BALLS = 10


class Scene:
    def __init__(self, comment):
        self.objects = []
        self.comment = comment
        self.next_id = 1

    def id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def add(self, entry, parent=None):
        entry.setdefault("id", self.id())
        (parent.setdefault("children", []) if parent is not None else self.objects).append(entry)
        return entry

    def write(self, name):
        path = os.path.join("assets", "scenes", f"{name}.scene.json")
        with open(path, "w") as f:
            json.dump({"$comment": self.comment, "objects": self.objects}, f, indent=1)
            f.write("\n")


def pose(x, y, z, rx=0.0, ry=0.0, rz=0.0, scale=None):
    p = {"position": [round(x, 4), round(y, 4), round(z, 4)], "rotation": [rx, ry, rz]}
    if scale is not None:
        p["scale"] = list(scale)
    return p


def box(color, **kw):
    c = {"type": "engine::MeshRenderer", "shape": "Box", "materials": [{"color": color}]}
    c.update(kw)
    return c


# ---------------------------------------------------------------- UI helpers
def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    r = {"type": "engine::UIRect"}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
        return r
    r.update({"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
              "sizeDelta": list(size)})
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def label(s, text, size, anchor=(0.5, 0.5), pos=(0, 0), box_size=(900, 120), color="#ffffff", bold=True,
          parent=None, oid=None):
    entry = {"name": "Label" if oid is None else f"Text {oid}", "components": [
        rect(anchor, pos, box_size),
        {"type": "engine::Text", "text": text, "fontSize": size, "alignment": "MiddleCenter",
         "raycastTarget": False, "fontStyle": "Bold" if bold else "Normal", "color": color,
         "horizontalOverflow": "Overflow"},
        {"type": "engine::Shadow", "effectColor": "#00000080", "effectDistance": [3, -3]}]}
    if oid is not None:
        entry["id"] = oid
    return s.add(entry, parent)


def button(s, name, text, anchor, pos, size, color, calls, parent, font=44):
    b = s.add({"name": name, "components": [
        rect(anchor, pos, size),
        {"type": "engine::Image", "sprite": "ui/rounded", "color": color, "imageType": "Sliced"},
        {"type": "engine::Button", "pressedColor": [0.8, 0.8, 0.8, 1], "onClick": calls}]}, parent)
    label(s, text, font, box_size=size, parent=b)
    return b


def link_button(s, name, text, scene, anchor, pos, size, color, parent, font=40):
    b = s.add({"name": name, "components": [
        rect(anchor, pos, size),
        {"type": "engine::Image", "sprite": "ui/rounded", "color": color, "imageType": "Sliced"},
        {"type": "Vantoro::PrototypeSceneLink", "sceneName": scene}]}, parent)
    b["components"].append({"type": "engine::Button", "pressedColor": [0.8, 0.8, 0.8, 1], "onClick": [
        {"target": {"ref": b["id"]}, "component": "Vantoro::PrototypeSceneLink", "operation": "Load"}]})
    label(s, text, font, box_size=size, parent=b)
    return b


def panel(s, canvas, name, tag_color, title, subtitle, active=False):
    p = s.add({"name": name, "active": active, "components": [
        rect(stretch=True),
        {"type": "engine::Image", "sprite": "ui/white", "color": tag_color}]}, canvas)
    label(s, title, 96, pos=(0, 260), box_size=(1000, 160), parent=p)
    label(s, subtitle, 44, pos=(0, 140), box_size=(1000, 90), color="#ffffffd0", bold=False, parent=p)
    return p


def environment(s, sky=("#3f7fe0", "#cfe2f5", "#8a8f86"), fog=True):
    s.add({"name": "Render Settings", "components": [
        {"type": "engine::RenderSettings", "ambientColor": "#8d98ad", "skyTopColor": sky[0],
         "skyHorizonColor": sky[1], "skyBottomColor": sky[2], "fog": fog, "fogColor": sky[1],
         "fogMode": "Linear", "fogStartDistance": 40, "fogEndDistance": 140}]})
    s.add({"name": "Sun", "transform": pose(0, 10, 0, 48, 35, 0), "components": [
        {"type": "engine::Light", "color": "#fff1d8", "intensity": 1.15, "shadowStrength": 0.55,
         "shadowDistance": 45}]})


# ---------------------------------------------------------------- explosive course scenes
def explosive(control):
    name, hint = CONTROLS[control]
    s = Scene(f"The explosive course, played with the {control} control: the rig rolls toward the end "
              "marker through five brick walls; blow up the red barrels to knock the bricks out of its way.")
    environment(s)
    gm = s.add({"name": "Game Manager", "components": [
        {"type": "ExplosiveShootBall::GameManager", "maxBallCount": BALLS}]})
    length = END_Z - START_Z
    s.add({"name": "Ground", "layer": "Ground", "transform": pose(0, -0.25, (START_Z + END_Z) / 2 + 10, scale=(24, 0.5, length + 60)),
           "components": [box("#5d9a4a"), {"type": "engine::BoxCollider", "material": {"friction": 0.7}}]})
    s.add({"name": "Lane", "transform": pose(0, 0.005, (START_Z + END_Z) / 2, scale=(10, 0.01, length + 6)),
           "components": [box("#c9b48a", castShadows=False)]})
    for i in range(int(length // 6) + 1):
        s.add({"name": "Lane Mark", "transform": pose(0, 0.012, START_Z + 3 + i * 6, scale=(0.18, 0.01, 2.2)),
               "components": [box("#f6f1e4", castShadows=False)]})
    for side in (-1, 1):
        s.add({"name": "Kerb", "transform": pose(side * 5.6, 0.2, (START_Z + END_Z) / 2, scale=(0.8, 0.4, length + 6)),
               "components": [box("#e8e4da"), {"type": "engine::BoxCollider"}]})
        for k in range(12):
            z = START_Z + 4 + k * 10
            h = 3 + (k * 7 % 5)
            s.add({"name": "Pillar", "transform": pose(side * (8 + (k % 3)), h / 2, z, scale=(1.2, h, 1.2)),
                   "components": [box("#d9cdb8" if k % 2 else "#c4b59c")]})
    s.add({"name": "Kill Floor", "transform": pose(0, -12, (START_Z + END_Z) / 2),
           "components": [{"type": "engine::BoxCollider", "isTrigger": True, "size": [400, 1, 400]},
                          {"type": "ExplosiveShootBall::DestroyOnHit", "excludedTags": []}]})

    for wz, barrels, colors in WALLS:
        wall = s.add({"name": f"Wall {int(-wz)}", "transform": pose(0, 0, wz)})
        for r in range(WALL_ROWS):
            for c in range(WALL_COLUMNS):
                x = -WALL_COLUMNS * BRICK_W / 2 + BRICK_W / 2 + c * BRICK_W
                s.add({"template": "templates/prototypes/Wall Brick.template.json", "name": f"Brick {r}-{c}",
                       "transform": pose(x, BRICK_H / 2 + r * BRICK_H, 0),
                       "overrides": [{"path": "Model", "component": "engine::MeshRenderer",
                                      "fields": {"materials": [{"color": colors[(r + c) % 2]}]}}]}, wall)
        for bx in barrels:
            s.add({"template": "templates/prototypes/Explosive Barrel.template.json", "name": "Explosive Barrel",
                   "transform": pose(bx, 0, wz - BRICK_D / 2 - BARREL_GAP)})

    end = s.add({"name": "End Marker", "tag": "EndMarker", "transform": pose(0, 0, END_Z)})
    for side in (-1, 1):
        s.add({"name": "Post", "transform": pose(side * 5.2, 2.5, 0, scale=(0.4, 5, 0.4)),
               "components": [box("#fbfbf7")]}, end)
    s.add({"name": "Banner", "transform": pose(0, 5.2, 0, scale=(10.8, 0.9, 0.2)),
           "components": [box("#1d3f8f", parts=[{"shape": "Box", "position": [0, 0, -0.6], "scale": [0.35, 0.6, 0.3],
                                                  "slot": 1}], materials=[{"color": "#1d3f8f"}, {"color": "#ffcf1f"}])]}, end)

    rig = s.add({"name": "Rig", "tag": "Player", "layer": "Ignore Raycast", "transform": pose(0, 0, START_Z),
                 "components": [
                     {"type": "engine::Rigidbody", "isKinematic": True, "useGravity": False},
                     {"type": "engine::BoxCollider", "isTrigger": True, "center": [0, 0.8, 0.2], "size": [1.8, 1.6, 1.6]},
                     {"type": "ExplosiveShootBall::DeathCollider"},
                     {"type": "ExplosiveShootBall::PlayerMover", "movementSpeed": RIG_SPEED},
                     {"type": "ExplosiveShootBall::DistancePercentageCalculator"}]})
    s.add({"name": "Cart", "layer": "Ignore Raycast", "transform": pose(0, 0.55, 0.2, scale=(1.7, 0.6, 1.5)),
           "components": [box("#ffcf1f", parts=[{"shape": "Box", "position": [0, 0.6, -0.1], "scale": [0.8, 0.5, 0.6]}],
                              materials=[{"color": "#ffcf1f"}, {"color": "#1d3f8f"}])]}, rig)
    for wx in (-0.8, 0.8):
        for wzz in (-0.35, 0.75):
            s.add({"name": "Wheel", "layer": "Ignore Raycast", "transform": pose(wx, 0.25, wzz, 0, 0, 90, scale=(0.5, 0.12, 0.5)),
                   "components": [{"type": "engine::MeshRenderer", "shape": "Cylinder", "materials": [{"color": "#2a2a2a"}]}]}, rig)
    cam = s.add({"name": "Main Camera", "tag": "MainCamera", "transform": pose(*CAMERA_LOCAL, CAMERA_PITCH),
                 "components": [{"type": "engine::Camera", "fieldOfView": CAMERA_FOV, "farClipPlane": 300},
                                {"type": "Vantoro::BasicCameraShake"}]}, rig)
    shoot_point = s.add({"name": "Shoot Point", "transform": pose(*SHOOT_LOCAL)}, rig)
    pivot = s.add({"name": "Cannon Pivot", "layer": "Ignore Raycast", "transform": pose(*PIVOT_LOCAL)}, rig)
    if control == "tap":
        s.add({"name": "Barrel", "layer": "Ignore Raycast", "transform": pose(0, 0, 0.25, 90, 0, 0, scale=(0.2, 0.28, 0.2)),
               "components": [{"type": "engine::MeshRenderer", "shape": "Cylinder", "materials": [{"color": "#30343a"}]}]}, pivot)
        rig["components"].append({"type": "ExplosiveShootBall::ShotProjectile", "_projectilePivot": {"ref": pivot["id"]},
                                  "_fpsCamera": {"ref": cam["id"]},
                                  "_projectileTemplate": {"asset": "templates/prototypes/Shot Ball.template.json"},
                                  "_projectileForce": PROJECTILE_FORCE})
    elif control == "drag":
        rig["components"].append({"type": "ExplosiveShootBall::DragAndReleaseShoot", "dragTriggerThreshold": 25,
                                  "dotCount": 30, "dotTemplate": {"asset": "templates/prototypes/Preview Dot.template.json"},
                                  "dotHitIndicator": {"asset": "templates/Trajectory Hit Indicator.template.json"},
                                  "ballTemplate": {"asset": "templates/prototypes/Shot Ball.template.json"},
                                  "shootPosition": {"ref": shoot_point["id"]}, "shootMultiplier": DRAG_MULTIPLIER,
                                  "shootRangeMultiplier": DRAG_RANGE, "scaleDownCloserDots": True})
    else:
        rig["components"].append({"type": "ExplosiveShootBall::ExplosiveFlickShoot",
                                  "ballTemplate": {"asset": "templates/prototypes/Shot Ball.template.json"},
                                  "swipeInputTriggerThresholdY": 100, "middlePointWidth": 20,
                                  "shootPoint": {"ref": shoot_point["id"]}, "ShootTime": 0.1})

    canvas = s.add({"name": "Canvas", "components": [{"type": "engine::Canvas", "matchWidthOrHeight": 0.5}]})
    hud = s.add({"name": "HUD", "components": [rect(stretch=True)]}, canvas)
    bar = s.add({"name": "Progress", "components": [
        rect((0.5, 1), (0, -90), (720, 44)),
        {"type": "engine::Image", "sprite": "ui/rounded", "color": "#00000070", "imageType": "Sliced"}]}, hud)
    text_id = s.id()
    s.add({"name": "Fill", "components": [
        rect(stretch=True),
        {"type": "engine::Image", "sprite": "ui/white", "color": "#52d273", "imageType": "Filled",
         "fillMethod": "Horizontal", "fillAmount": 0, "raycastTarget": False},
        {"type": "ExplosiveShootBall::ProgressBar", "MaxValue": 100, "Value": 0, "ValueText": {"ref": text_id}}]}, bar)
    label(s, "0%", 34, pos=(0, -56), box_size=(300, 50), parent=bar, oid=text_id)
    balls = s.add({"name": "Balls", "components": [
        rect((0, 1), (60, -200), (240, 100), pivot=(0, 0.5)),
        {"type": "engine::Image", "sprite": "ui/pill", "color": "#00000070", "imageType": "Sliced"}]}, hud)
    s.add({"name": "Icon", "components": [rect((0, 0.5), (50, 0), (70, 70)),
                                          {"type": "engine::Image", "sprite": "ui/circle", "color": "#f4f4f4",
                                           "raycastTarget": False}]}, balls)
    counter_id = s.id()
    s.add({"name": "Count", "id": counter_id, "components": [
        rect((0, 0.5), (150, 0), (140, 90)),
        {"type": "engine::Text", "text": str(BALLS), "fontSize": 60, "alignment": "MiddleCenter", "raycastTarget": False,
         "fontStyle": "Bold", "color": "#ffffff"}]}, balls)
    label(s, hint, 38, anchor=(0.5, 0), pos=(0, 160), box_size=(1000, 70), color="#ffffffe0", bold=False, parent=hud)
    for k, (key, (scene_name, _)) in enumerate(CONTROLS.items()):
        link_button(s, f"Control {key}", key.capitalize(), scene_name, (1, 1), (-110, -200 - k * 110), (170, 90),
                    "#3d8bfd" if key == control else "#00000070", hud, font=36)
    link_button(s, "Menu", "Menu", "First Scene", (0, 0), (110, 70), (170, 80), "#00000070", hud, font=34)

    retry = [{"target": {"ref": gm["id"]}, "component": "ExplosiveShootBall::GameManager", "operation": "ReloadScene"}]
    won = panel(s, canvas, "Won Panel", "#1d6f3ac0", "Course cleared!", "The rig made it through every wall")
    lost = panel(s, canvas, "Lost Panel", "#8f1d1dc0", "Crashed!", "The rig ran into the wall")
    out = panel(s, canvas, "Out Of Balls Panel", "#3a3a46d0", "Out of balls", "No shots left to clear the way")
    for p, text in ((won, "Play again"), (lost, "Retry"), (out, "Retry")):
        button(s, "Retry Button", text, (0.5, 0.5), (0, -80), (460, 130), "#3d8bfd", retry, p, font=50)
        link_button(s, "Menu Button", "Menu", "First Scene", (0.5, 0.5), (0, -240), (460, 110), "#00000080", p)
    canvas["components"].append({"type": "ExplosiveShootBall::UIManager", "lostPanel": {"ref": lost["id"]},
                                 "wonPanel": {"ref": won["id"]}, "outOfBallsPanel": {"ref": out["id"]},
                                 "hud": {"ref": hud["id"]}, "_ballCounterText": {"ref": counter_id}})
    s.write(name)


# ---------------------------------------------------------------- hoop court scenes
def court(s, score_component):
    """The floor, the backboard and the hoop with its rim colliders; returns the score volume object."""
    s.add({"name": "Floor", "layer": "Ground", "transform": pose(0, -0.25, 6, scale=(14, 0.5, 22)),
           "components": [box("#c98d4e"), {"type": "engine::BoxCollider", "material": {"friction": 0.5, "bounciness": 0.4}}]})
    for x in (-7.2, 7.2):
        s.add({"name": "Side Wall", "transform": pose(x, 2.5, 6, scale=(0.4, 5, 22)),
               "components": [box("#e4ded2"), {"type": "engine::BoxCollider"}]})
    s.add({"name": "Back Wall", "transform": pose(0, 3, 14.5, scale=(14, 6, 0.4)),
           "components": [box("#d6cfc0"), {"type": "engine::BoxCollider"}]})
    for i in range(5):
        s.add({"name": "Court Line", "transform": pose(0, 0.006, 2 + i * 2.6, scale=(12, 0.01, 0.08)),
               "components": [box("#fbfbf7", castShadows=False)]})
    s.add({"name": "Key", "transform": pose(0, 0.004, HOOP_Z - 1, scale=(3.6, 0.01, 5)),
           "components": [box("#b0372f", castShadows=False)]})
    s.add({"name": "Pole", "transform": pose(0, 1.7, HOOP_Z + 2.2, scale=(0.25, 3.4, 0.25)),
           "components": [box("#3a3f48"), {"type": "engine::BoxCollider"}]})
    s.add({"name": "Backboard", "transform": pose(0, RIM_Y + 0.9, HOOP_Z + 1.25, scale=(3.6, 2.3, 0.1)),
           "components": [box("#f8f8f8", parts=[{"shape": "Box", "position": [0, -0.2, -0.6], "scale": [0.36, 0.36, 0.5]}],
                              materials=[{"color": "#f8f8f8"}, {"color": "#e0452c"}]),
                          {"type": "engine::BoxCollider", "material": {"bounciness": 0.5}}]})
    # The rim ring of twelve spheres is centred 0.088 across and 1.109 ahead of the hoop's origin.
    hoop = s.add({"name": "Hoop", "transform": pose(-0.088, 0, HOOP_Z - 1.109), "components": [{"type": "GoalHoop"}]})
    s.add({"name": "Rim", "transform": pose(0.088, RIM_Y, 1.109, scale=(2.324, 0.9, 2.324)),
           "components": [{"type": "engine::MeshRenderer", "shape": "Ring", "materials": [{"color": "#e0452c"}]}]}, hoop)
    s.add({"name": "Net", "transform": pose(0.088, RIM_Y - 0.45, 1.109, scale=(1.9, 0.42, 1.9)),
           "components": [{"type": "engine::MeshRenderer", "shape": "Cylinder", "castShadows": False,
                           "materials": [{"color": [1, 1, 1, 0.35], "unlit": True}]}]}, hoop)
    stars = s.add({"name": "Stars", "transform": pose(0, RIM_Y - 0.3, HOOP_Z), "components": [
        {"type": "engine::ParticleSystem", "looping": False, "playOnAwake": False, "duration": 0.4, "startLifetime": 0.9,
         "startSpeed": 4.5, "variation": 0.4, "startSize": 0.22, "endSize": 0.05, "startColor": "#ffe55cff",
         "endColor": "#ff9d0000", "coneAngle": 70, "gravityModifier": 0.6, "rateOverTime": 0, "maxParticles": 60,
         "bursts": [{"time": 0, "count": 45}], "simulationSpace": "World", "randomSeed": 21}]})
    area = {"name": "Score Volume", "transform": pose(0, RIM_Y - 0.42, HOOP_Z),
            "components": [{"type": "engine::BoxCollider", "isTrigger": True, "size": [1.0, 0.2, 1.0]}]}
    area["components"].append(score_component(stars))
    return s.add(area)


def hoop_ui(s, canvas, lines):
    ids = {}
    for k, (key, caption) in enumerate(lines):
        row = s.add({"name": caption, "components": [rect((0, 1), (40, -80 - k * 80), (640, 70), pivot=(0, 0.5))]}, canvas)
        s.add({"name": "Caption", "components": [
            rect((0, 0.5), (0, 0), (260, 70), pivot=(0, 0.5)),
            {"type": "engine::Text", "text": caption, "fontSize": 36, "alignment": "MiddleLeft", "raycastTarget": False,
             "color": "#ffffffc0"}]}, row)
        ids[key] = s.id()
        s.add({"name": "Value", "id": ids[key], "components": [
            rect((0, 0.5), (260, 0), (380, 70), pivot=(0, 0.5)),
            {"type": "engine::Text", "text": "0", "fontSize": 40, "alignment": "MiddleLeft", "raycastTarget": False,
             "fontStyle": "Bold", "color": "#ffffff", "horizontalOverflow": "Overflow"},
            {"type": "engine::Shadow", "effectColor": "#00000080", "effectDistance": [2, -2]}]}, row)
    return ids


def hoop_shooter():
    s = Scene("A ball rolls to the shot point: touch it, then swipe toward the hoop; a quicker swipe shoots harder "
              "and flatter. Ten balls; the score volume under the rim counts the baskets.")
    environment(s, sky=("#2a3550", "#8a93a8", "#3a3a3a"), fog=False)
    gm = s.add({"name": "Game Manager", "components": [
        {"type": "ExplosiveShootBall::GameManager", "maxBallCount": HOOP_BALLS}]})
    s.add({"name": "Main Camera", "tag": "MainCamera", "transform": pose(*HOOP_CAMERA, HOOP_CAMERA_PITCH),
           "components": [{"type": "engine::Camera", "fieldOfView": 60}]})
    cam_id = s.objects[-1]["id"]
    area = court(s, lambda stars: {"type": "GoalArea", "psStar": {"ref": stars["id"]}})
    shooter = s.add({"name": "Shooter", "components": [
        {"type": "engine::AudioSource", "clip": {"asset": "audio/Shoot.recipe.json"}, "volume": 0.8}]})
    shot_point = s.add({"name": "Shot Point", "transform": pose(*SHOT_POINT)}, shooter)
    shooter["components"].append(dict(type="Shooter", cameraForShooter={"ref": cam_id},
                                      ballTemplate={"asset": "templates/prototypes/Hoop Ball.template.json"},
                                      shotPoint={"ref": shot_point["id"]}, **HOOP_TUNING))
    canvas = s.add({"name": "Canvas", "components": [{"type": "engine::Canvas", "matchWidthOrHeight": 0.5}]})
    hud = s.add({"name": "HUD", "components": [rect(stretch=True)]}, canvas)
    ids = hoop_ui(s, hud, [("score", "Score"), ("power", "Shot power"), ("dir", "Direction"), ("balls", "Balls left")])
    label(s, "Touch the ball, then swipe toward the hoop", 38, anchor=(0.5, 0), pos=(0, 170), box_size=(1000, 70),
          color="#ffffffe0", bold=False, parent=hud)
    gui = s.add({"name": "Read-out", "components": []}, canvas)
    button(s, "Reset Button", "Reset", (1, 1), (-120, -90), (190, 90), "#3d8bfd",
                   [{"target": {"ref": gui["id"]}, "component": "GUI2", "operation": "PushedResetButton"}], hud, font=38)
    link_button(s, "Menu", "Menu", "First Scene", (0, 0), (110, 70), (170, 80), "#00000070", hud, font=34)
    gui["components"].append({"type": "GUI2", "shooter": {"ref": shooter["id"]}, "goalArea": {"ref": area["id"]},
                              "textScore": {"ref": ids["score"]}, "textShotPower": {"ref": ids["power"]},
                              "textDirection": {"ref": ids["dir"]}})
    out = panel(s, canvas, "Out Of Balls Panel", "#1c2233d0", "Out of balls", "Reset for ten more")
    button(s, "Retry Button", "Play again", (0.5, 0.5), (0, -80), (460, 130), "#3d8bfd",
           [{"target": {"ref": gm["id"]}, "component": "ExplosiveShootBall::GameManager", "operation": "ReloadScene"}], out, font=50)
    link_button(s, "Menu Button", "Menu", "First Scene", (0.5, 0.5), (0, -240), (460, 110), "#00000080", out)
    canvas["components"].append({"type": "ExplosiveShootBall::UIManager", "outOfBallsPanel": {"ref": out["id"]},
                                 "hud": {"ref": hud["id"]}, "_ballCounterText": {"ref": ids["balls"]}})
    s.write("Hoop Shooter")


# Camera poses of the realistic court, one clip from each to the next: (position, euler).
CAMERA_POSES = [
    ((0.0, 1.4, -1.2), (-4.0, 0.0, 0.0)),
    ((1.1, 1.9, -1.6), (2.0, -7.0, 0.0)),
    ((0.0, 2.6, -2.4), (8.0, 0.0, 0.0)),
    ((-1.1, 1.9, -1.6), (2.0, 7.0, 0.0)),
    ((0.0, 1.0, -0.5), (-9.0, 0.0, 0.0)),
    ((0.6, 1.5, -1.9), (-2.0, -4.0, 0.0)),
]


def camera_clips():
    paths = []
    folder = os.path.join("assets", "animation", "prototypes")
    os.makedirs(folder, exist_ok=True)
    for k, (a, b) in enumerate(zip(CAMERA_POSES, CAMERA_POSES[1:] + CAMERA_POSES[:1])):
        clip = {"length": 1.2, "loop": False, "curves": [
            {"bone": ".", "position": [[0, *a[0]], [1.2, *b[0]]], "interpolation": "Smooth"},
            {"bone": ".", "euler": [[0, *a[1]], [1.2, *b[1]]], "interpolation": "Smooth"}]}
        path = os.path.join(folder, f"Court Camera {k + 1}.clip.json")
        with open(path, "w") as f:
            json.dump(clip, f, indent=1)
            f.write("\n")
        paths.append(f"animation/prototypes/Court Camera {k + 1}.clip.json")
    return paths


def realistic_hoop_shooter():
    s = Scene("The hoop shooter without a ball count: every ball through the hoop celebrates and turns the camera "
              "to its next view.")
    environment(s, sky=("#1f5fbf", "#bcd4ee", "#6f7a66"), fog=False)
    s.add({"name": "Game Manager", "components": [{"type": "RealisticShootBall::GameManager"}]})
    clips = camera_clips()
    cam = s.add({"name": "Main Camera", "tag": "MainCamera", "transform": pose(*CAMERA_POSES[0][0], *CAMERA_POSES[0][1]),
                 "components": [{"type": "engine::Camera", "fieldOfView": 60},
                                {"type": "engine::Animation"},
                                {"type": "RealisticShootBall::CameraRotation", "clips": [{"asset": c} for c in clips]}]})
    spawn = s.add({"name": "Celebration Point", "transform": pose(0, RIM_Y + 0.4, HOOP_Z)})
    court(s, lambda stars: {"type": "RealisticShootBall::Openning",
                            "GoalVFX": {"asset": "templates/prototypes/Basket Celebration.template.json"},
                            "VFXSpawnLocation": {"ref": spawn["id"]}})
    shooter = s.add({"name": "Shooter"})
    shot_point = s.add({"name": "Shot Point", "transform": pose(*SHOT_POINT)}, shooter)
    shooter["components"] = [dict(type="RealisticShootBall::RealisticShooter", cameraForShooter={"ref": cam["id"]},
                                  ballTemplate={"asset": "templates/prototypes/Realistic Ball.template.json"},
                                  shotPoint={"ref": shot_point["id"]}, **HOOP_TUNING)]
    canvas = s.add({"name": "Canvas", "components": [{"type": "engine::Canvas", "matchWidthOrHeight": 0.5}]})
    label(s, "Touch the ball, then swipe: score to move the camera", 36, anchor=(0.5, 0), pos=(0, 170),
          box_size=(1000, 70), color="#ffffffe0", bold=False, parent=canvas)
    link_button(s, "Menu", "Menu", "First Scene", (0, 0), (110, 70), (170, 80), "#00000070", canvas, font=34)
    s.write("Realistic Hoop Shooter")


# The shooters' tuning: the aim lift (offsetY / power) and the power range suit this court.
HOOP_TUNING = {"targetZ": 12, "shotPowerMin": 6, "shotPowerMax": 13, "offsetY": 80, "shotTimeMin": 0.15,
               "shotTimeMax": 0.6, "torque": 3, "offsetZShotPoint": 1, "powerToRoll": 1.4, "timeoutForShot": 5}


# ---------------------------------------------------------------- scenario touches
# The scenario tests replay these: each aims from the layout above, as a player would by eye.
SCREEN_W, SCREEN_H, FPS, G = 1080, 1920, 60, 9.81


def rot_x(v, degrees):
    a = math.radians(degrees)
    x, y, z = v
    return (x, y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a))


def to_screen(point, cam_pos, pitch, fov):
    local = rot_x(tuple(p - c for p, c in zip(point, cam_pos)), -pitch)
    f = (SCREEN_H / 2) / math.tan(math.radians(fov) / 2)
    return (SCREEN_W / 2 + local[0] / local[2] * f, SCREEN_H / 2 + local[1] / local[2] * f)


def rig_z(frame):
    return START_Z + RIG_SPEED * frame / FPS


def at(local, frame):
    return (local[0], local[1], local[2] + rig_z(frame))


def barrels():
    """The barrel to shoot at each wall (its centre) and the frame to shoot at, 18 m short of it."""
    out = []
    for wz, xs, _ in WALLS:
        bz = wz - BRICK_D / 2 - BARREL_GAP
        frame = int(round((bz - 18.0 - START_Z) / RIG_SPEED * FPS))
        out.append(((xs[0], 0.65, bz), frame))
    return out


def tap_touches():
    events = []
    for target, frame in barrels():
        origin = at(PIVOT_LOCAL, frame)
        dx, dy, dz = (t - o for t, o in zip(target, origin))
        d = math.hypot(dx, dz)
        v = PROJECTILE_FORCE
        theta = math.atan((v * v - math.sqrt(v ** 4 - G * (G * d * d + 2 * dy * v * v))) / (G * d))
        direction = (dx / d * math.cos(theta), math.sin(theta), dz / d * math.cos(theta))
        s = -origin[2] / direction[2]
        aim = tuple(o + k * s for o, k in zip(origin, direction))
        x, y = to_screen(aim, at(CAMERA_LOCAL, frame), CAMERA_PITCH, CAMERA_FOV)
        events += [{"frame": frame - 1, "pointer": "move", "x": round(x, 1), "y": round(y, 1)},
                   {"frame": frame, "pointer": "down", "x": round(x, 1), "y": round(y, 1)},
                   {"frame": frame + 1, "pointer": "up", "x": round(x, 1), "y": round(y, 1)}]
    return events


def drag_touches():
    events = []
    mass, h = 1.0, 0.02
    for target, frame in barrels():
        start = at(SHOOT_LOCAL, frame)
        dx, dy, dz = (t - o for t, o in zip(target, start))
        vy = math.sqrt(G * dz * dz / (2 * DRAG_RANGE * DRAG_RANGE * (dz / DRAG_RANGE - dy)))
        vx = DRAG_RANGE * vy * dx / dz
        pull = (vx * mass / h / DRAG_MULTIPLIER, vy * mass / h / DRAG_MULTIPLIER)
        x0, y0 = 540.0, 1250.0
        events.append({"frame": frame, "pointer": "down", "x": x0, "y": y0})
        for k in range(1, 6):
            events.append({"frame": frame + k, "pointer": "move", "x": round(x0 - pull[0] * k / 5, 1),
                           "y": round(y0 - pull[1] * k / 5, 1)})
        events.append({"frame": frame + 8, "pointer": "up", "x": round(x0 - pull[0], 1), "y": round(y0 - pull[1], 1)})
    return events


def flick_touches():
    events = []
    for target, frame in barrels():
        x, y = to_screen(target, at(CAMERA_LOCAL, frame), CAMERA_PITCH, CAMERA_FOV)
        events.append({"frame": frame, "pointer": "down", "x": round(x, 1), "y": 500.0})
        for k in range(1, 5):
            events.append({"frame": frame + k, "pointer": "move", "x": round(x, 1), "y": round(500 + (y - 500) * k / 4, 1)})
        events.append({"frame": frame + 5, "pointer": "up", "x": round(x, 1), "y": round(y, 1)})
    return events


def hoop_touches():
    """Touch the waiting ball, swipe for 0.37 s and let go over the rim."""
    ball = to_screen(SHOT_POINT, HOOP_CAMERA, HOOP_CAMERA_PITCH, 60)
    rim = to_screen((0, RIM_Y, HOOP_Z), HOOP_CAMERA, HOOP_CAMERA_PITCH, 60)
    f = 90
    events = [{"frame": f, "pointer": "down", "x": round(ball[0], 1), "y": round(ball[1], 1)}]
    for k in range(1, 23):
        events.append({"frame": f + k, "pointer": "move", "x": round(ball[0] + (rim[0] - ball[0]) * k / 22, 1),
                       "y": round(ball[1] + (rim[1] - ball[1]) * k / 22, 1)})
    events.append({"frame": f + 23, "pointer": "up", "x": round(rim[0], 1), "y": round(rim[1], 1)})
    return events


def miss_touches(control):
    """One shot that clears nothing: into the sky, or a weak lob onto the lane."""
    if control == "tap":
        return [{"frame": 60, "pointer": "down", "x": 400.0, "y": 1550.0}, {"frame": 61, "pointer": "up", "x": 400.0, "y": 1550.0}]
    if control == "drag":
        return [{"frame": 60, "pointer": "down", "x": 540.0, "y": 1250.0},
                {"frame": 62, "pointer": "move", "x": 540.0, "y": 1200.0},
                {"frame": 64, "pointer": "up", "x": 540.0, "y": 1160.0}]
    return [{"frame": 60, "pointer": "down", "x": 540.0, "y": 900.0},
            {"frame": 62, "pointer": "move", "x": 540.0, "y": 1300.0},
            {"frame": 64, "pointer": "up", "x": 540.0, "y": 1800.0}]


def write_touches(name, events):
    path = os.path.join("tests", "fixtures", "scenarios", name)
    with open(path, "w") as f:
        json.dump({"events": sorted(events, key=lambda e: e["frame"])}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    for control in CONTROLS:
        explosive(control)
    hoop_shooter()
    realistic_hoop_shooter()
    write_touches("explosive-tap-win.json", tap_touches())
    write_touches("explosive-drag-win.json", drag_touches())
    write_touches("explosive-flick-win.json", flick_touches())
    for control in CONTROLS:
        write_touches(f"explosive-{control}-miss.json", miss_touches(control))
    write_touches("hoop-basket.json", hoop_touches())

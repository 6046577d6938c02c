#!/usr/bin/env python3
"""Writes the prototype mode scenes ("Top Down Shoot", "Flick Shoot", "Drag Shoot Sandbox") and their
templates. Run it after changing a layout here; the files it writes are checked in."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


def obj(ids, name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), comps=(), children=(), tag=None, layer=None,
        active=True, oid=None):
    o = {"id": oid if oid is not None else ids(), "name": name,
         "transform": {"position": list(pos), "rotation": list(rot), "scale": list(scale)},
         "components": list(comps), "children": list(children)}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    return o


def mesh(shape, color, unlit=False, shadows=True):
    m = {"type": "engine::MeshRenderer", "shape": shape, "materials": [{"color": color, "unlit": unlit}]}
    if not shadows:
        m["castShadows"] = False
    return m


def box(size, center=(0, 0, 0), trigger=False, bounciness=None):
    c = {"type": "engine::BoxCollider", "size": list(size), "center": list(center), "isTrigger": trigger}
    if bounciness is not None:
        c["material"] = {"bounciness": bounciness, "friction": 0.4}
    return c


def sphere(radius, trigger=False, bounciness=None):
    c = {"type": "engine::SphereCollider", "radius": radius, "isTrigger": trigger}
    if bounciness is not None:
        c["material"] = {"bounciness": bounciness, "friction": 0.4}
    return c


def rect(amin, amax, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "engine::UIRect", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(t, size=48, color="#ffffff", align="MiddleCenter", bold=True):
    c = {"type": "engine::Text", "text": t, "fontSize": size, "alignment": align, "raycastTarget": False,
         "color": color}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def button(ids, name, label, amin, amax, pivot, pos, size, clicks, color="#1d3557cc"):
    return obj(ids, name, comps=[rect(amin, amax, pivot, pos, size),
                                 {"type": "engine::Image", "sprite": "ui/rounded", "color": color,
                                  "imageType": "Sliced"},
                                 {"type": "engine::Button", "onClick": clicks}],
               children=[obj(ids, "Label", comps=[rect((0, 0), (1, 1)), text(label, 36)])])


def scene_buttons(ids, manager_id, restart_label="Restart"):
    """The developer's scene buttons of every prototype scene: restart it, or go back to the start scene."""
    restart = {"target": {"ref": manager_id}, "component": "SceneManagmentUI", "operation": "RestartScene"}
    menu = {"target": {"ref": manager_id}, "component": "SceneManagmentUI", "operation": "LoadScene",
            "argument": "First Scene"}
    return [button(ids, "Restart Button", restart_label, (1, 0), (1, 0), (1, 0), (-24, 24), (200, 80), [restart]),
            button(ids, "Menu Button", "Menu", (1, 0), (1, 0), (1, 0), (-240, 24), (160, 80), [menu])]


def light_and_settings(ids, sky=("#2f6fd8", "#bcd4ee", "#75806f")):
    return [obj(ids, "Sun", rot=(52, -30, 0),
                comps=[{"type": "engine::Light", "color": "#fff1d8", "intensity": 1.15, "shadows": True,
                        "shadowStrength": 0.6, "shadowDistance": 80, "shadowResolution": 1024}]),
            obj(ids, "Render Settings",
                comps=[{"type": "engine::RenderSettings", "ambientColor": "#8d98ad", "fog": False,
                        "skyTopColor": sky[0], "skyHorizonColor": sky[1], "skyBottomColor": sky[2]}])]


def burst(color, count=30, speed=5, life=0.9, size=0.25):
    return {"type": "engine::ParticleSystem", "duration": 1, "looping": False, "playOnAwake": True,
            "rateOverTime": 0, "bursts": [{"time": 0, "count": count}], "startLifetime": life,
            "startSpeed": speed, "variation": 0.3, "startSize": size, "endSize": 0.05, "startColor": color,
            "endColor": [1, 1, 1, 0], "coneAngle": 60, "gravityModifier": 0.5, "simulationSpace": "World",
            "randomSeed": 7}


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def template(rel, comment, o):
    write(rel, {"$comment": comment, "object": o})


# ---------------------------------------------------------------------------------------------- top-down


def top_down():
    T = "templates/prototypes/"
    ids = Ids()
    template(T + "Spawn VFX.template.json", "A puff where a top-down ball appears or vanishes.",
             obj(ids, "Spawn VFX", comps=[burst("#ffffff", 24, 3, 0.6, 0.3)]))
    ids = Ids()
    template(T + "Goal VFX.template.json", "Confetti over a scored gate.",
             obj(ids, "Goal VFX", comps=[burst("#ffe27a", 60, 7, 1.2, 0.3)]))
    ids = Ids()
    template(T + "Path Marker.template.json",
             "One marker of the top-down mode's aimed path. Its small trigger is what the ball's forward sweep "
             "finds to step on to the next marker; it has no rigid body, so gates passing over it do not notice.",
             obj(ids, "Path Marker", tag="Path", scale=(0.35, 0.35, 0.35),
                 comps=[mesh("Sphere", "#ffffff", unlit=True, shadows=False), sphere(0.5, trigger=True)]))
    ids = Ids()
    template(T + "Top Down Ball.template.json",
             "The top-down mode's ball: kinematic while it follows the path, then a light dynamic body that the "
             "release impulse sends on.",
             obj(ids, "Ball", tag="Ball", scale=(0.8, 0.8, 0.8),
                 comps=[mesh("Sphere", "#f4f4f4"), sphere(0.5, bounciness=0.4),
                        {"type": "engine::Rigidbody", "mass": 0.05, "drag": 0.2, "isKinematic": True},
                        {"type": "TopDownShootBall::Ball", "spawnVfx": {"asset": T + "Spawn VFX.template.json"},
                         "followSpeed": 0.5, "finalReleaseForce": 30}]))

    ids = Ids()
    objects = []
    cam = obj(ids, "Main Camera", pos=(0, 34, -10), rot=(60, 0, 0), tag="MainCamera",
              comps=[{"type": "engine::Camera", "fieldOfView": 55, "farClipPlane": 300}])
    objects.append(cam)
    objects += light_and_settings(ids)
    objects.append(obj(ids, "Ground", pos=(0, -0.5, 60), layer="Ground",
                       comps=[box((24, 1, 200), bounciness=0.2)],
                       children=[obj(ids, "Grass", pos=(0, 0.5, 0), scale=(2.4, 1, 20),
                                     comps=[mesh("Plane", "#4f8f3f")])]))
    # The line in front of the ball where the red line loses the run; gates that reach it sink there, so
    # none scores a ball still waiting at the spawn point.
    objects.append(obj(ids, "Lose Detector", pos=(0, 1, 2.5),
                       comps=[box((24, 2, 1), trigger=True),
                              {"type": "engine::Rigidbody", "isKinematic": True, "useGravity": False},
                              {"type": "TopDownShootBall::LoseDetector"}],
                       children=[obj(ids, "Mark", pos=(0, -0.95, 0), scale=(24, 0.05, 0.3),
                                     comps=[mesh("Box", "#ffffff", unlit=True)])]))

    # The shooter with the path's three points (the control and end points slide sideways while aiming).
    spawn = obj(ids, "Spawn Location", pos=(0, 0.5, 0))
    shooter_id = ids()
    objects.append(obj(ids, "Ball Shooter", pos=(0, 0, 0), oid=shooter_id, children=[spawn],
                       comps=[{"type": "TopDownShootBall::BallShooter",
                               "ballTemplate": {"asset": T + "Top Down Ball.template.json"},
                               "spawnLocation": {"ref": spawn["id"]}, "dragResistance": 2,
                               "curveMaxDragDistance": 4.2}]))
    p0, p1, p2 = (obj(ids, "Point 0", pos=(0, 0.5, 1)), obj(ids, "Point 1", pos=(0, 0.5, 15)),
                  obj(ids, "Point 2", pos=(0, 0.5, 30)))
    objects.append(obj(ids, "Path", children=[p0, p1, p2],
                       comps=[{"type": "TopDownShootBall::BezierCurveRenderer", "point0": {"ref": p0["id"]},
                               "point1": {"ref": p1["id"]}, "point2": {"ref": p2["id"]},
                               "pathingObject": {"asset": T + "Path Marker.template.json"},
                               "_vertexSize": 20}]))
    # An aiming line for the straight-line variant: found and hidden at start, never shown.
    objects.append(obj(ids, "Aim Line", comps=[{"type": "engine::LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]],
                                                "enabled": False}]))

    # The level: gates coming down the field, a few blocks in the way, the red line at its far end.
    level = []
    gates = [(0, 45), (-4, 70), (4, 95), (-2, 120), (5, 145), (-5, 170)]
    for i, (x, z) in enumerate(gates):
        fx = obj(ids, "VFX Spawn Location", pos=(0, 3.2, 0))
        posts = [obj(ids, "Left Post", pos=(-2.1, 1.5, 0), scale=(0.3, 3, 0.3), comps=[mesh("Box", "#f7f7f7")]),
                 obj(ids, "Right Post", pos=(2.1, 1.5, 0), scale=(0.3, 3, 0.3), comps=[mesh("Box", "#f7f7f7")]),
                 obj(ids, "Bar", pos=(0, 3.0, 0), scale=(4.5, 0.3, 0.3), comps=[mesh("Box", "#f7f7f7")]),
                 obj(ids, "Net", pos=(0, 1.5, 0.1), scale=(3.9, 2.9, 0.05),
                     comps=[mesh("Box", "#ffd16655", shadows=False)]), fx]
        level.append(obj(ids, f"Goal Gate {i + 1}", pos=(x, 0, z), children=posts,
                         comps=[box((3.9, 2.4, 0.8), center=(0, 1.7, 0), trigger=True),
                                {"type": "TopDownShootBall::GoalGate",
                                 "GoalVFX": {"asset": T + "Goal VFX.template.json"},
                                 "VFXSpawnLocation": {"ref": fx["id"]}, "dropSpeed": 3}]))
    for i, (x, z) in enumerate([(3, 58), (-3, 84), (0, 108), (-6, 133), (4, 158), (2, 185)]):
        level.append(obj(ids, f"Block {i + 1}", pos=(x, 1, z), tag="Obstacle", layer="Obstacle",
                         comps=[box((2.5, 2, 1.5)), mesh("Box", "#8d5a3b")], scale=(1, 1, 1)))
    level.append(obj(ids, "Red Line", pos=(0, 1, 200), tag="RedLine",
                     comps=[box((24, 2, 1), trigger=True)],
                     children=[obj(ids, "Stripe", pos=(0, -0.9, 0), scale=(24, 0.1, 1),
                                   comps=[mesh("Box", "#e3211b", unlit=True)])]))
    objects.append(obj(ids, "Level", comps=[{"type": "TopDownShootBall::LevelMover"}], children=level))

    manager_id = ids()
    objects.append(obj(ids, "Game Manager", oid=manager_id,
                       comps=[{"type": "TopDownShootBall::GameManager", "minSpeed": -0.5, "normalSpeed": -3,
                               "scoreInceriment": 50}, {"type": "SceneManagmentUI"}]))
    score = obj(ids, "Score", comps=[rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -40), (600, 120)), text("0", 96)])
    lost = obj(ids, "Lost Panel", tag="LosePanel", active=False,
               comps=[rect((0, 0), (1, 1)), {"type": "engine::Image", "sprite": "ui/white", "color": "#000000aa"}],
               children=[obj(ids, "Title", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 160), (900, 160)),
                                                  text("The red line got through", 64, "#ff6b5b")]),
                         button(ids, "Retry Button", "Retry", (0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -40),
                                (360, 120), [{"target": {"ref": manager_id}, "component": "SceneManagmentUI",
                                              "operation": "RestartScene"}], "#2a9d8fdd")])
    hint = obj(ids, "Hint", comps=[rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 130), (1000, 80)),
                                   text("Press, drag sideways to bend the path, release to shoot", 32, "#ffffffcc",
                                        bold=False)])
    canvas = obj(ids, "Canvas", comps=[{"type": "engine::Canvas", "matchWidthOrHeight": 0.5},
                                       {"type": "TopDownShootBall::UIManager", "lostPanel": {"ref": lost["id"]},
                                        "_scoreText": {"ref": score["id"]}}],
                 children=[score, hint] + scene_buttons(ids, manager_id) + [lost])
    objects.append(canvas)
    write("scenes/Top Down Shoot.scene.json",
          {"$comment": "Top-down shoot mode: gates come down the field; press, drag sideways and release to send "
                       "the ball along the bent path. Written by scripts/make_prototypes.py.",
           "objects": objects})


# ------------------------------------------------------------------------------------------------- flick


def flick():
    T = "templates/prototypes/"
    ids = Ids()
    template(T + "Flick Marker.template.json", "A dot along a flicked ball's curve, shown for a second.",
             obj(ids, "Flick Marker", scale=(0.12, 0.12, 0.12), layer="Ignore Raycast",
                 comps=[mesh("Sphere", "#ffd166", unlit=True, shadows=False)]))
    ids = Ids()
    objects = []
    objects.append(obj(ids, "Main Camera", pos=(0, 2.5, -8), tag="MainCamera",
                       comps=[{"type": "engine::Camera", "fieldOfView": 60, "farClipPlane": 300}]))
    # The world-space stroke lies in the plane z = 0; an orthographic twin of the main camera (never drawn)
    # converts the finger to it, so the line sits under the finger.
    stroke_cam = obj(ids, "Stroke Camera", pos=(0, 2.5, -8),
                     comps=[{"type": "engine::Camera", "orthographic": True, "orthographicSize": 4.6188,
                             "enabled": False}])
    objects.append(stroke_cam)
    objects += light_and_settings(ids, sky=("#3a7bd5", "#d7e6f5", "#8a9a7b"))
    objects.append(obj(ids, "Ground", pos=(0, -0.5, 5), layer="Ground", comps=[box((40, 1, 60), bounciness=0.3)],
                       children=[obj(ids, "Turf", pos=(0, 0.5, 0), scale=(4, 1, 6),
                                     comps=[mesh("Plane", "#4f8f3f")])]))
    rings = []
    for i, (x, y, c) in enumerate([(-4.5, 5.5, "#e63946"), (0, 3.5, "#ffd166"), (4.5, 5.5, "#e63946"),
                                   (-2.5, 1.5, "#f1faee"), (2.5, 1.5, "#f1faee")]):
        rings.append(obj(ids, f"Target {i + 1}", pos=(x, y - 4, -0.55), rot=(-90, 0, 0), scale=(1.6, 1, 1.6),
                         comps=[mesh("Cylinder", c, shadows=False)]))
    objects.append(obj(ids, "Wall", pos=(0, 4, 12), tag="Wall",
                       comps=[box((16, 8, 1), bounciness=0.5), mesh("Box", "#b5654a")], children=[
                           obj(ids, "Bricks", scale=(16, 8, 1), comps=[mesh("Box", "#b5654a")])] + rings))
    ball_id = ids()
    objects.append(obj(ids, "Ball", pos=(0, 0.3, 0), scale=(0.6, 0.6, 0.6), tag="Ball", oid=ball_id,
                       comps=[mesh("Sphere", "#f4f4f4"), sphere(0.5, bounciness=0.5),
                              {"type": "engine::Rigidbody", "mass": 1, "drag": 0.1, "angularDrag": 0.2},
                              {"type": "FlickShoot::FlickShoot", "rigidBody": {"ref": ball_id},
                               "swipeInputTriggerThresholdY": 100, "middlePointWidth": 20,
                               "indicatorTemplate": {"asset": T + "Flick Marker.template.json"}}]))
    objects.append(obj(ids, "Stroke", comps=[
        {"type": "engine::LineRenderer", "positions": [], "startWidth": 0.04, "endWidth": 0.04,
         "startColor": "#ffffffcc", "endColor": "#ffffffcc"},
        {"type": "FlickShoot::LineDrawer", "cam": {"ref": stroke_cam["id"]}}]))
    manager_id = ids()
    objects.append(obj(ids, "Scene Buttons", oid=manager_id, comps=[{"type": "SceneManagmentUI"}]))
    line = obj(ids, "Finger Line", comps=[rect((0, 0), (1, 1)),
                                          {"type": "FlickShoot::UILineRenderer", "raycastTarget": False},
                                          {"type": "FlickShoot::UILineDrawer"}])
    hint = obj(ids, "Hint", comps=[rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -60), (1000, 120)),
                                   text("Flick up at the wall; stray sideways to bend the ball", 34, "#ffffffdd",
                                        bold=False)])
    objects.append(obj(ids, "Canvas", comps=[{"type": "engine::Canvas", "matchWidthOrHeight": 0.5}],
                       children=[line, hint] + scene_buttons(ids, manager_id)))
    write("scenes/Flick Shoot.scene.json",
          {"$comment": "Flick shoot mode: flick up to kick the ball at the wall; the flick's sideways excursion "
                       "bends it. Written by scripts/make_prototypes.py.", "objects": objects})


# ----------------------------------------------------------------------------------------------- sandbox


def sandbox():
    T = "templates/prototypes/"
    ids = Ids()
    template(T + "Sandbox Ball.template.json",
             "The swipe shot's ball: placed on its scripted parabola every physics step, so it has no body.",
             obj(ids, "Sandbox Ball", tag="Ball", scale=(0.5, 0.5, 0.5), comps=[mesh("Sphere", "#f4f4f4")]))
    ids = Ids()
    template(T + "Sandbox Physics Ball.template.json", "The drag shot's ball: a dynamic body fired by one impulse.",
             obj(ids, "Sandbox Physics Ball", tag="Ball", scale=(0.5, 0.5, 0.5),
                 comps=[mesh("Sphere", "#ffd166"), sphere(0.5, bounciness=0.5),
                        {"type": "engine::Rigidbody", "mass": 3, "drag": 0.05, "angularDrag": 0.2}]))
    ids = Ids()
    template(T + "Sandbox Trajectory Dot.template.json",
             "One dot of the sandbox's trajectory preview; the colour switcher finds it by its tag.",
             obj(ids, "Trajectory Dot", tag="TrajectoryIndicator", layer="Ignore Raycast", scale=(0.25, 0.25, 0.25),
                 comps=[mesh("Sphere", "#ffffff", unlit=True, shadows=False)]))
    ids = Ids()
    template("templates/Forced Shoot Area.template.json",
             "A volume for a level: the player entering it shoots at once (one shot per entry).",
             obj(ids, "Forced Shoot Area", layer="Ignore Raycast",
                 comps=[box((8, 3, 2), center=(0, 1.5, 0), trigger=True), {"type": "ForcedShoot"}]))
    ids = Ids()
    template("templates/Trajectory Color Switcher.template.json",
             "A volume for a level: the aim arc's dots turn green while a team-mate is inside it.",
             obj(ids, "Trajectory Color Switcher", layer="Ignore Raycast",
                 comps=[box((4, 3, 4), center=(0, 1.5, 0), trigger=True),
                        {"type": "TrajectoryColorSwitcher",
                         "defaultMaterial": {"color": "#ffffff", "unlit": True},
                         "greenMaterial": {"color": "#3ddc84", "unlit": True}}]))

    ids = Ids()
    objects = [obj(ids, "Main Camera", pos=(0, 3, -7), rot=(12, 0, 0), tag="MainCamera",
                   comps=[{"type": "engine::Camera", "fieldOfView": 60, "farClipPlane": 300}])]
    objects += light_and_settings(ids)
    objects.append(obj(ids, "Ground", pos=(0, -0.5, 30), layer="Ground", comps=[box((90, 1, 130), bounciness=0.3)],
                       children=[obj(ids, "Turf", pos=(0, 0.5, 0), scale=(9, 1, 13),
                                     comps=[mesh("Plane", "#5a9a48")])]))
    for i, (x, z) in enumerate([(-3, 14), (3, 18), (0, 24), (-5, 28), (5, 30)]):
        objects.append(obj(ids, f"Explosive {i + 1}", pos=(x, 0.75, z), tag="Explosive", scale=(1, 0.75, 1),
                           comps=[mesh("Cylinder", "#d62828"), box((1, 2, 1))],
                           children=[obj(ids, "Band", scale=(1.02, 0.2, 1.02),
                                         comps=[mesh("Cylinder", "#fcbf49")])]))
    launch = obj(ids, "Launch Pad", pos=(0, 0.02, 0), scale=(1.2, 0.04, 1.2), comps=[mesh("Cylinder", "#264653")])
    objects.append(launch)

    # Three controls, one live at a time (the buttons switch): the swipe parabola, the drag impulse and the
    # trajectory preview. Each freezes or reads time on its own, so they do not share a touch.
    swipe_pos = obj(ids, "Shoot Position", pos=(0, 0.5, 0))
    swipe = obj(ids, "Swipe Shooter", children=[swipe_pos],
                comps=[{"type": "ExplosiveShoot", "_shootPosition": {"ref": swipe_pos["id"]},
                        "ballTemplate": {"asset": T + "Sandbox Ball.template.json"}, "_maxAcceleration": 10,
                        "_maxShootVelocityY": 15, "_inputSamplingThreshold": 0.25}])
    objects.append(swipe)
    objects.append(obj(ids, "Swipe Line", comps=[
        {"type": "engine::LineRenderer", "positions": [], "startWidth": 0.01, "endWidth": 0.01,
         "startColor": "#ffffff", "endColor": "#ffd166", "enabled": False}, {"type": "SwipeDrawer"}]))
    drag_pos = obj(ids, "Shoot Position", pos=(0, 0.5, 0))
    drag = obj(ids, "Drag Shooter", active=False, children=[drag_pos],
               comps=[{"type": "ExplosiveDragShoot", "dragTriggerThreshold": 25, "shootPosition": {"ref": drag_pos["id"]},
                       "ballTemplate": {"asset": T + "Sandbox Physics Ball.template.json"}}])
    objects.append(drag)
    dots = obj(ids, "Trajectory Dots")
    preview = obj(ids, "Trajectory Preview", pos=(0, 0.5, 0), active=False, children=[dots],
                  comps=[{"type": "ProjectileTrajectory",
                          "trajectoryDotTemplate": {"asset": T + "Sandbox Trajectory Dot.template.json"},
                          "trajectoryDotParent": {"ref": dots["id"]}, "_numberOfDots": 24,
                          "_shootingPowerX": -0.05, "_shootingPowerY": -0.12, "_dotSeparation": 8, "_dotShift": 8,
                          "_initialDotScale": 0.25}])
    objects.append(preview)
    # A team-mate walks across the switcher's volume; the preview turns green while he is in it.
    objects.append(obj(ids, "Switcher Volume", pos=(0, 0, 12), layer="Ignore Raycast",
                       comps=[box((3, 3, 3), center=(0, 1.5, 0), trigger=True),
                              {"type": "TrajectoryColorSwitcher",
                               "defaultMaterial": {"color": "#ffffff", "unlit": True},
                               "greenMaterial": {"color": "#3ddc84", "unlit": True}}],
                       children=[obj(ids, "Floor Mark", pos=(0, 0.03, 0), scale=(3, 0.02, 3),
                                     comps=[mesh("Box", "#3ddc8466", shadows=False)])]))
    objects.append(obj(ids, "Team-mate", pos=(-7, 1, 12), tag="NPC", layer="NPC",
                       comps=[mesh("Capsule", "#457b9d"), {"type": "engine::CapsuleCollider", "radius": 0.5,
                                                           "height": 2},
                              {"type": "engine::Rigidbody", "isKinematic": True, "useGravity": False},
                              {"type": "SandboxPatrol", "pointA": [-7, 1, 12], "pointB": [7, 1, 12], "speed": 2.5}]))

    manager_id = ids()
    objects.append(obj(ids, "Scene Buttons", oid=manager_id, comps=[{"type": "SceneManagmentUI"}]))

    def mode(name, label, x, on):
        clicks = [{"target": {"ref": o["id"]}, "operation": "SetActive", "argument": o is on}
                  for o in (swipe, drag, preview)]
        return button(ids, name, label, (0.5, 1), (0.5, 1), (0.5, 1), (x, -40), (320, 90), clicks, "#264653dd")

    hint = obj(ids, "Hint", comps=[rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -150), (1000, 80)),
                                   text("Swipe up; a bent swipe curves the ball, over a red barrel it does not fire",
                                        28, "#ffffffdd", bold=False)])
    objects.append(obj(ids, "Canvas", comps=[{"type": "engine::Canvas", "matchWidthOrHeight": 0.5}],
                       children=[mode("Swipe Mode", "Swipe", -340, swipe), mode("Drag Mode", "Drag", 0, drag),
                                 mode("Preview Mode", "Preview", 340, preview), hint]
                       + scene_buttons(ids, manager_id)))
    # The main game's footballer runs a lane across a forced-shoot area (yellow): he kicks the moment he
    # enters it, stands a moment and starts over. Placed last, so the ids above stay as they were.
    lane_x, area_z = -2.5, 9
    objects.append({"template": "templates/Forced Shoot Area.template.json", "id": ids(), "name": "Forced Shoot Area",
                    "transform": {"position": [lane_x, 0, area_z]}})
    objects.append(obj(ids, "Forced Shoot Mark", pos=(lane_x, 0.03, area_z), scale=(8, 0.02, 2), layer="Ignore Raycast",
                       comps=[mesh("Box", "#ffd16680", shadows=False)]))
    objects.append({"template": "templates/Footballer.template.json", "id": ids(), "name": "Forced Shooter",
                    "tag": "Player", "transform": {"position": [lane_x, 0, 3]},
                    "components": [{"type": "SandboxRunner", "start": [lane_x, 0, 3], "end": [lane_x, 0, 14],
                                    "speed": 4, "restTime": 1.5}]})
    write("scenes/Drag Shoot Sandbox.scene.json",
          {"$comment": "Drag-shoot sandbox: the swipe parabola, the drag impulse and the trajectory preview, with a "
                       "team-mate crossing the trajectory switcher and a footballer kicking in a forced-shoot area. "
                       "Written by scripts/make_prototypes.py.",
           "objects": objects})


if __name__ == "__main__":
    top_down()
    flick()
    sandbox()

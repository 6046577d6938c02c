#!/usr/bin/env python3
"""Writes assets/ui/Pause And Settings.template.json: the HUD's pause button, the main menu's settings
button, the pause panel and the settings panel (with its reset confirmation). Run it after editing."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "ui" / "Pause And Settings.template.json"

_next = [100]


def new_id():
    _next[0] += 1
    return _next[0]


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "engine::UIRect", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rect((0, 0), (1, 1), size=(-inset, -inset))


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def image(sprite, color, target=False, sliced=False):
    c = {"type": "engine::Image", "sprite": sprite, "color": color, "raycastTarget": target}
    if sliced:
        c["imageType"] = "Sliced"
    return c


def text(value, size, color="#ffffff", bold=False, align="MiddleCenter"):
    c = {"type": "engine::Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False, "verticalOverflow": "Overflow"}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def shadow(distance=-9, alpha="59"):
    return {"type": "engine::Shadow", "effectColor": "#000000" + alpha, "effectDistance": [0, distance]}


def obj(name, components, children=(), oid=None, active=True):
    o = {"id": oid or new_id(), "name": name, "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def call(target, component, operation):
    return {"target": {"ref": target}, "component": component, "operation": operation}


PAUSE, SETTINGS = 1, 2


def button(label, color, pos, size, calls, oid=None, font=72):
    bid = oid or new_id()
    return obj(label.title() + " Button",
               [centred(pos, size), image("ui/button", color, True, True),
                {"type": "engine::Button", "onClick": calls}, shadow()],
               [obj("Label", [rect((0, 0), (1, 1), (0, 8), (-40, -16)), text(label, font, bold=True),
                              shadow(-5, "4d")])], bid)


def round_button(name, sprite, anchor, pos, calls, oid, active=True):
    return obj(name, [rect(anchor, anchor, pos, (120, 120), (anchor[0], 1)), image("ui/circle", "#0b1633b3", True),
                      {"type": "engine::Button", "onClick": calls}],
               [obj("Icon", [centred((0, 0), (84, 84)), image(sprite, "#ffffff")])], oid, active)


def dim():
    # Covers the screen and takes the touches, so nothing reaches the pitch behind a panel.
    return obj("Dim", [stretch(), image("ui/white", "#050b1ab3", True)])


def card(size, children):
    return obj("Card", [centred((0, 0), size), image("ui/rounded", "#1b2a4ef2", False, True), shadow(-14, "80"),
                        {"type": "Vantoro::FitToScreen"}], children)


def title(value, y):
    return obj("Title", [rect((0, 1), (1, 1), (0, y), (0, 140), (0.5, 1)), text(value, 96, bold=True), shadow()])


def slider_row(caption, y, operation, oid):
    fill, handle = new_id(), new_id()
    return obj(caption.title() + " Row", [rect((0, 1), (1, 1), (0, y), (-120, 200), (0.5, 1))], [
        obj("Caption", [rect((0, 1), (1, 1), (0, 0), (0, 70), (0.5, 1)), text(caption, 52, "#c9d6ff", True, "MiddleLeft")]),
        obj("Slider", [rect((0, 0), (1, 0), (0, 20), (-40, 72), (0.5, 0)),
                       {"type": "engine::Slider", "minValue": 0, "maxValue": 1, "value": 1,
                        "fillRect": {"ref": fill}, "handleRect": {"ref": handle},
                        "onValueChanged": [call(SETTINGS, "Vantoro::SettingsPanel", operation)]}], [
            obj("Track", [stretch(), image("ui/pill", "#00000080", True, True)]),
            obj("Fill Area", [rect((0, 0), (1, 1), size=(-16, -16))], [
                obj("Fill", [stretch(), image("ui/pill", "#5ac8fa", False, True)], oid=fill)]),
            obj("Handle Area", [rect((0, 0), (1, 1), size=(-72, 0))], [
                obj("Handle", [rect((0, 0), (0, 1), (0, 0), (96, 24)), image("ui/circle", "#ffffff"), shadow(-5)],
                    oid=handle)]),
        ], oid),
    ])


def build():
    effects, music, vib_label, vib_switch, confirm = 20, 21, 22, 23, 24
    pause_panel, settings_panel, pause_button, menu_button = 10, 11, 12, 13
    pm, sp = "Vantoro::PauseMenu", "Vantoro::SettingsPanel"

    pause = obj("Pause Panel", [stretch()], [
        dim(),
        card((820, 1060), [
            title("PAUSED", -60),
            button("RESUME", "#34c26a", (0, 200), (620, 150), [call(PAUSE, pm, "Resume")]),
            button("RETRY", "#ff8f1f", (0, 20), (620, 150), [call(PAUSE, pm, "Retry")]),
            button("SETTINGS", "#3a7bd5", (0, -160), (620, 150), [call(PAUSE, pm, "OpenSettings")]),
            button("MENU", "#5b6478", (0, -340), (620, 150), [call(PAUSE, pm, "Menu")]),
        ]),
    ], pause_panel, active=False)

    vibration = obj("Vibration Row", [rect((0, 1), (1, 1), (0, -640), (-120, 120), (0.5, 1))], [
        obj("Caption", [rect((0, 0), (1, 1)), text("VIBRATION", 52, "#c9d6ff", True, "MiddleLeft")]),
        obj("Switch", [rect((1, 0.5), (1, 0.5), (-20, 0), (220, 110), (1, 0.5)), image("ui/pill", "#5ac85a", True, True),
                       {"type": "engine::Button", "onClick": [call(SETTINGS, sp, "ToggleVibration")]}], [
            obj("Label", [stretch(), text("ON", 56, bold=True)], oid=vib_label)], vib_switch),
    ])

    confirm_panel = obj("Reset Confirmation", [stretch()], [
        obj("Dim", [stretch(), image("ui/white", "#050b1acc", True)]),
        obj("Card", [centred((0, 0), (880, 720)), image("ui/rounded", "#2a1830f7", False, True), shadow(-14, "80"),
                     {"type": "Vantoro::FitToScreen"}], [
            obj("Title", [rect((0, 1), (1, 1), (0, -50), (0, 110), (0.5, 1)),
                          text("START OVER?", 80, bold=True), shadow()]),
            obj("Body", [rect((0, 1), (1, 1), (0, -180), (-80, 150), (0.5, 1)),
                         text("Levels, coins and skins start over.\nA dated copy of the old save is kept.", 40,
                              "#e6ecff")]),
            button("RESET", "#e0453a", (0, -100), (600, 140), [call(SETTINGS, sp, "ConfirmResetProgress")]),
            button("CANCEL", "#5b6478", (0, -260), (600, 140), [call(SETTINGS, sp, "CancelResetProgress")]),
        ]),
    ], confirm, active=False)

    settings = obj("Settings Panel", [stretch()], [
        dim(),
        card((900, 1200), [
            title("SETTINGS", -60),
            slider_row("SOUND EFFECTS", -230, "SetEffectsVolume", effects),
            slider_row("MUSIC", -430, "SetMusicVolume", music),
            vibration,
            button("RESET PROGRESS", "#e0453a", (0, -280), (700, 140), [call(SETTINGS, sp, "AskResetProgress")],
                   font=60),
            button("DONE", "#3a7bd5", (0, -470), (700, 150), [call(SETTINGS, sp, "Close")]),
        ]),
        confirm_panel,
    ], settings_panel, active=False)

    root = {
        "id": 3, "name": "Pause And Settings",
        "components": [stretch(), {"type": "Vantoro::SoundSettingsApplier"}],
        "children": [
            round_button("Pause Button", "ui/pause", (1, 0), (-40, 160), [call(PAUSE, pm, "Pause")], pause_button, False),
            round_button("Settings Button", "ui/gear", (1, 0), (-40, 160), [call(SETTINGS, sp, "Open")], menu_button),
            obj("Pause Menu", [rect((0, 0), (1, 1)),
                               {"type": pm, "pausePanel": {"ref": pause_panel}, "pauseButton": {"ref": pause_button},
                                "settings": {"ref": SETTINGS, "component": sp}}], [pause], PAUSE),
            obj("Settings", [rect((0, 0), (1, 1)),
                             {"type": sp, "panel": {"ref": settings_panel}, "menuButton": {"ref": menu_button},
                              "effectsSlider": {"ref": effects, "component": "engine::Slider"},
                              "musicSlider": {"ref": music, "component": "engine::Slider"},
                              "vibrationLabel": {"ref": vib_label, "component": "engine::Text"},
                              "vibrationSwitch": {"ref": vib_switch, "component": "engine::Image"},
                              "confirmPanel": {"ref": confirm}}], [settings], SETTINGS),
        ],
    }
    return {"$comment": "Written by scripts/make_settings_ui.py. The pause button (shown by the pause menu "
                        "during a run), the main menu's settings button, the pause panel and the settings "
                        "panel. Put it last in the canvas so its panels draw over the others.",
            "object": root}


if __name__ == "__main__":
    OUT.write_text(json.dumps(build(), indent=1) + "\n")
    print(f"wrote {OUT.relative_to(ROOT)}")

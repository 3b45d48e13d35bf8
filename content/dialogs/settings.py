"""The settings dialog: "SETTINGS" in the title band, three round on/off
switches (effects, music, vibration) with their captions under them, the OK
pill (the game writes "OK" in its middle) and a quiet credit line at the foot
of the well, inside its rim."""

from common import STATIC, Panel, Scene, circle, fixture

OUTPUT = "SettingsLayer.json"

SWITCH_FILE = "images/buttons/toggle_btn_on.png"
SWITCH = 1.0
# The picture and its touch circle sit above the body's origin, so that the
# caption the game puts just under the origin reads below the switch.
SWITCH_LIFT = 0.5
OK_BUTTON = 0.62


def switch(scene, name, action, x, y):
    b = scene.body(name, STATIC, x, y,
                   [fixture(name, circle(SWITCH * 0.46, 0.0, SWITCH_LIFT), onTouchEnd=action)])
    scene.image(name, SWITCH_FILE, 0.0, SWITCH_LIFT, SWITCH, body=b, render_order=20)
    return b


def build(out_dir):
    scene = Scene()
    panel = Panel()
    panel.add_to(scene)
    left, bottom, right, top = panel.well
    scene.placeholder("title", 0.0, panel.title_y)
    row = top - 1.12
    # The sound switches keep the middle; the riding ones stand either side.
    for name, action, x in (("assist", "onAssistChange", -2.9), ("fx", "onFxChange", -1.45),
                            ("music", "onMusicChange", 0.0), ("vibrate", "onVibrateChange", 1.45),
                            ("ghost", "onGhostChange", 2.9)):
        switch(scene, name, action, x, row)
    scene.text_button("ok", "ok", "text", 0.0, bottom + 0.78, OK_BUTTON)
    scene.placeholder("createdby", 0.0, bottom + 0.24)
    return [scene.write(out_dir, OUTPUT)]

"""The landing screen over the level's backdrop: the title, a big play
button in the middle, information in the lower left corner, settings and
rating in the lower right one (kept to the screen edges by ALIGN_*)."""

from common import STATIC, Scene, circle, fixture

OUTPUT = "LandingLayer.json"

TITLE_FILE = "images/title.png"
TITLE_PX = (1640.0, 384.0)

INFO_FILE = "images/buttons/info.png"
PLAY_FILE = "images/buttons/play.png"
SETTINGS_FILE = "images/buttons/btn_settings.png"
RATE_FILE = "images/buttons/rate_v1.png"

CORNER_Y = 0.75
CORNER_SIZE = 1.1



def button(scene, name, file, x, y, height, tint=(255, 255, 255, 255), **align):
    b = scene.body(name, STATIC, x, y, [fixture(name, circle(height * 0.46), onTouchEnd=name)])
    scene.image(name, file, 0.0, 0.0, height, body=b, render_order=20, tint=tint, **align)
    return b


def build(out_dir):
    scene = Scene()
    scene.image("title", TITLE_FILE, 0.0, 4.95, 1.55, aspect=TITLE_PX[0] / TITLE_PX[1],
                render_order=10)
    button(scene, "play", PLAY_FILE, 0.0, 2.55, 2.1)
    button(scene, "info", INFO_FILE, -4.5, CORNER_Y, CORNER_SIZE,
           ALIGN_LEFT=2.0)
    button(scene, "settings", SETTINGS_FILE, 3.2, CORNER_Y, CORNER_SIZE, ALIGN_RIGHT=14.0)
    button(scene, "rate", RATE_FILE, 4.5, CORNER_Y, CORNER_SIZE, ALIGN_RIGHT=2.0)
    return [scene.write(out_dir, OUTPUT)]

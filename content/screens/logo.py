"""The company logo on a white screen (the game lays the white behind it)."""

from common import Scene

OUTPUT = "LogoLayer.json"

LOGO_FILE = "images/logo.png"
LOGO_PX = (1024.0, 320.0)
LOGO_HEIGHT = 1.6


def build(out_dir):
    scene = Scene()
    scene.image("logo", LOGO_FILE, 0.0, 3.2, LOGO_HEIGHT, aspect=LOGO_PX[0] / LOGO_PX[1])
    return [scene.write(out_dir, OUTPUT)]

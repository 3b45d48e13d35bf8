"""The confirmation dialog shared by the rate, about and quit boxes: a title,
up to three message lines, and OK and cancel buttons with their texts under
them. An OK-only dialog moves the OK button to "okOnlyPos"."""

from common import Panel, Scene

OUTPUT = "OkCancel.json"

BUTTON = 1.1
# The button picture and touch area sit above the body's origin, where the
# text goes, so moving the body carries both.
LIFT = 0.72
TITLE_DROP = 0.12


def build(out_dir):
    scene = Scene()
    panel = Panel()
    panel.add_to(scene)
    left, bottom, right, top = panel.well
    # A large title's caps sit high in its line: a little under the band's
    # middle reads as centred. The lines keep clear of the buttons' tops.
    scene.placeholder("title", 0.0, panel.title_y - TITLE_DROP)
    scene.placeholder("title2", 0.0, top - 0.35)
    scene.placeholder("subtitle", 0.0, top - 0.8)
    scene.placeholder("subtitle2", 0.0, top - 1.2)
    text_y = bottom + 0.4
    scene.button("ok", "ok", "play", -1.6, text_y, BUTTON, image_dy=LIFT)
    scene.button("cancel", "cancel", "back", 1.6, text_y, BUTTON, image_dy=LIFT)
    scene.placeholder("okLabel", -1.6, text_y)
    scene.placeholder("cancelLabel", 1.6, text_y)
    scene.placeholder("okOnlyPos", 0.0, text_y)
    return [scene.write(out_dir, OUTPUT)]

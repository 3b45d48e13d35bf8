"""The confirmation dialog shared by the rate, about and quit boxes: a title,
up to three message lines, and OK and cancel pills the game writes its words
in. An OK-only dialog moves the OK button to "okOnlyPos"."""

from common import Panel, Scene

OUTPUT = "OkCancel.json"

BUTTON = 0.66


def build(out_dir):
    scene = Scene()
    panel = Panel()
    panel.add_to(scene)
    left, bottom, right, top = panel.well
    # The lines keep clear of the buttons' tops.
    scene.placeholder("title", 0.0, panel.title_y)
    scene.placeholder("title2", 0.0, top - 0.35)
    scene.placeholder("subtitle", 0.0, top - 0.8)
    scene.placeholder("subtitle2", 0.0, top - 1.2)
    # The words go at the bodies' origins: the middle of each pill.
    text_y = bottom + 0.62
    scene.text_button("ok", "ok", "text", -1.5, text_y, BUTTON)
    scene.text_button("cancel", "cancel", "text_blue", 1.5, text_y, BUTTON)
    scene.placeholder("okLabel", -1.6, text_y)
    scene.placeholder("cancelLabel", 1.6, text_y)
    scene.placeholder("okOnlyPos", 0.0, text_y)
    return [scene.write(out_dir, OUTPUT)]

"""The pause dialog: "PAUSED" in the title band, the level under it, and
three buttons: leave the race, resume it, restart it."""

from common import Panel, Scene

OUTPUT = "GamePause.json"


def build(out_dir):
    scene = Scene()
    panel = Panel()
    panel.add_to(scene)
    left, bottom, right, top = panel.well
    scene.placeholder("title", 0.0, panel.title_y)
    scene.placeholder("subtitle", 0.0, top - 0.55)
    row = bottom + (top - bottom) * 0.38
    # Resume is the big one in the middle: the choice most players want.
    scene.button("exit", "newGame", "back", -2.3, row, 1.25)
    scene.button("resume", "resumeGame", "play", 0.0, row, 1.6)
    scene.button("restart", "restartGame", "restart", 2.3, row, 1.25)
    return [scene.write(out_dir, OUTPUT)]

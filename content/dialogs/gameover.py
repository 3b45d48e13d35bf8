"""The game-over dialog scene (templates/dialogs/GameOver.json).

Stars and buttons wait below the bottom edge of the screen and are pulled up
to their slots by mouse joints anchored at the world origin: the joint's
anchor point starts at the origin, and the game sets its target to
slot - start, so the body comes to rest with its centre on the slot. For that
they keep a fixed rotation, and the world has no gravity to sag them.

Each star touches only its own slot (one collision bit per pair), so a star
flying past another slot sets nothing off; buttons collide with nothing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from common import BUTTON_FILES, STATIC, Panel, Scene, circle, fixture  # noqa: E402

# Written into assets/templates/dialogs/ (the game reads "templates/dialogs/GameOver.json").
OUT_FILE = "GameOver.json"

STAR_FILE = "images/buttons/big_star.png"
HIGHLIGHT_FILE = "images/highlight.png"
STAR_HEIGHT = 0.8
HIGHLIGHT_HEIGHT = 1.6
# Slots of star1..star3: a low-high-low arc just under the title band. Each
# slot shows a dim star from the start, so the score reads as n of three.
STAR_SLOTS = [(-1.25, 3.72), (0.0, 3.86), (1.25, 3.72)]
SLOT_TINT = (24, 34, 70, 255)
SLOT_OPACITY = 0.55
# Where they wait: below the screen, spread so they fan in.
STAR_STARTS = [(-2.9, -1.0), (0.0, -1.0), (2.9, -1.0)]

# Result lines, top to bottom, between the stars and the buttons (after a
# finish msg0 coins, msg1 bonus, msg2 distance, msg3 time; after a fall the
# consolation, the distance and the best distance).
MSG_Y = [3.12, 2.83, 2.54, 2.25]

# The buttons rest inside the panel's well (its floor is at y 1.05).
BUTTON_Y = 1.6
BUTTON_START_Y = -1.3
# body name, slot name, action, picture, height, slot x
BUTTONS = [
    ("restartBody", "restartHome", "restartGame", "restart", 0.95, 0.0),
    ("levelBody", "levelHome", "exitGame", "back", 0.85, -2.0),
    ("playBody", "playHome", "nextGame", "play", 0.85, 2.0),
]

# Beside the stars: the track code of a generated level (right) and the mark
# of a race ridden with assist (left).
CODE_AT = (2.75, 3.86)
ASSIST_AT = (-2.75, 3.86)

BUTTON_BITS = 0x0010
RENDER_HIGHLIGHT, RENDER_STAR, RENDER_BUTTON = 5, 10, 20


def star_bits(i):
    """Collision bit shared by star i and slot i (i from 1)."""
    return 1 << i


def scene():
    s = Scene(gravity=(0.0, 0.0))
    panel = Panel()
    panel.add_to(s)
    s.placeholder("title", 0.0, panel.title_y)

    for i, ((sx, sy), (bx, by)) in enumerate(zip(STAR_SLOTS, STAR_STARTS), start=1):
        bits = star_bits(i)
        s.body("starhome%d" % i, STATIC, sx, sy,
               [fixture("starhome%d" % i, circle(0.15), density=0.0, sensor=True,
                        category=bits, mask=bits)])
        star = s.body("star%d" % i, STATIC, bx, by,
                      [fixture("star%d" % i, circle(STAR_HEIGHT * 0.45), density=1.0,
                               category=bits, mask=bits)],
                      fixed_rotation=True, linear_damping=0.5)
        s.image("star%d" % i, STAR_FILE, 0.0, 0.0, STAR_HEIGHT, body=star,
                render_order=RENDER_STAR)
        s.image("starslot%d" % i, STAR_FILE, sx, sy, STAR_HEIGHT, render_order=RENDER_STAR - 1,
                tint=SLOT_TINT, opacity=SLOT_OPACITY)
        # Highlights stay off the bodies so the game can turn them freely.
        s.image("starhl%d" % (i - 1), HIGHLIGHT_FILE, sx, sy, HIGHLIGHT_HEIGHT,
                render_order=RENDER_HIGHLIGHT)

    for i, y in enumerate(MSG_Y):
        s.placeholder("msg%d" % i, 0.0, y)
    s.placeholder("trackcode", *CODE_AT)
    s.placeholder("assistmark", *ASSIST_AT)

    for body, home, action, kind, height, x in BUTTONS:
        file, w, h = BUTTON_FILES[kind]
        s.body(home, STATIC, x, BUTTON_Y)
        b = s.body(body, STATIC, x, BUTTON_START_Y,
                   [fixture(body, circle(height * 0.46), density=1.0,
                            category=BUTTON_BITS, mask=0, onTouchEnd=action)],
                   fixed_rotation=True, linear_damping=0.5)
        s.image(body, file, 0.0, 0.0, height, aspect=w / h, body=b,
                render_order=RENDER_BUTTON)
    return s


def build(out_dir):
    return [scene().write(out_dir, OUT_FILE)]

"""Helpers for the dialog scenes: bodies, fixtures with custom properties,
images and hidden text placeholders, written as RUBE JSON.

Dialog layers show 6.4 world units across the screen's short side, with
x = 0 in the middle and y = 0 at the bottom edge, so the panel below is laid
out in those units. Every member the reader knows is written, numbers are
rounded to 0.1 mm, and the same module always gives the same bytes.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from rube_json import image_value, num, vec, vec_list  # noqa: E402

STATIC, KINEMATIC, DYNAMIC = 0, 1, 2

# The panel picture and where its parts lie (pixels of the 900 x 600 file).
PANEL_FILE = "images/dialogs/dialog.png"
PANEL_PX = (900.0, 600.0)
TITLE_BAND_CENTRE_PX = 70.0
WELL_PX = (44.0, 176.0, 856.0, 548.0)   # left, top, right, bottom

# Placeholders are never seen; any small picture that loads will do.
PLACEHOLDER_FILE = "images/buttons/button_shadow.png"

BUTTON_FILES = {
    "back": ("images/buttons/back.png", 112.0, 112.0),
    "play": ("images/buttons/play.png", 112.0, 112.0),
    "restart": ("images/buttons/restart.png", 160.0, 160.0),
    "rate": ("images/buttons/rate_v1.png", 112.0, 112.0),
    # Blank pills the game writes a word on (OK, CANCEL).
    "text": ("images/buttons/text_button.png", 320.0, 128.0),
    "text_blue": ("images/buttons/text_button_blue.png", 320.0, 128.0),
}

# Every dialog's title sits this far under the middle of the title band: a
# large title's capitals ride high in its line box, so this reads as centred.
TITLE_DROP = 0.16


def props(**values):
    """Custom properties, typed by their Python type, sorted by name."""
    out = []
    for name in sorted(values):
        v = values[name]
        if isinstance(v, bool):
            out.append({"name": name, "bool": v})
        elif isinstance(v, int):
            out.append({"name": name, "int": v})
        elif isinstance(v, float):
            out.append({"name": name, "float": num(v)})
        elif isinstance(v, str):
            out.append({"name": name, "string": v})
        else:
            raise ValueError("property %s has an unsupported type" % name)
    return out


def circle(radius, cx=0.0, cy=0.0):
    return {"circle": {"center": vec(cx, cy), "radius": num(radius)}}


def box(hw, hh, cx=0.0, cy=0.0):
    pts = [(cx - hw, cy - hh), (cx + hw, cy - hh), (cx + hw, cy + hh), (cx - hw, cy + hh)]
    return {"polygon": {"vertices": vec_list(pts)}}


def fixture(name, shape, density=1.0, friction=0.2, restitution=0.0, sensor=False,
            category=1, mask=0xFFFF, group=0, **custom):
    value = {
        "name": name,
        "friction": num(friction),
        "restitution": num(restitution),
        "density": num(density),
        "sensor": bool(sensor),
        "filter-categoryBits": int(category),
        "filter-maskBits": int(mask),
        "filter-groupIndex": int(group),
    }
    value.update(shape)
    if custom:
        value["customProperties"] = props(**custom)
    return value


class Scene:
    def __init__(self, gravity=(0.0, -10.0)):
        self.gravity = gravity
        self.bodies = []
        self.joints = []
        self.images = []

    def body(self, name, kind, x, y, fixtures=(), angle=0.0, gravity_scale=1.0,
             linear_damping=0.0, angular_damping=0.0, fixed_rotation=False, **custom):
        """Adds a body; returns its index in the file."""
        value = {
            "name": name,
            "type": kind,
            "position": vec(x, y),
            "angle": num(angle),
            "linearVelocity": vec(0, 0),
            "angularVelocity": 0.0,
            "linearDamping": num(linear_damping),
            "angularDamping": num(angular_damping),
            "gravityScale": num(gravity_scale),
            "bullet": False,
            "allowSleep": True,
            "awake": True,
            "fixedRotation": bool(fixed_rotation),
            "active": True,
            "massData-mass": 0.0,
            "massData-center": vec(0, 0),
            "massData-I": 0.0,
            "fixture": list(fixtures),
        }
        if custom:
            value["customProperties"] = props(**custom)
        self.bodies.append(value)
        return len(self.bodies) - 1

    def joint(self, value):
        """A joint given as its RUBE members (the caller spells them out)."""
        self.joints.append(value)

    def image(self, name, file, x, y, height, aspect=1.0, body=-1, angle=0.0, flip=False,
              render_order=0, tint=(255, 255, 255, 255), opacity=1.0, **custom):
        """A picture `height` units tall and `aspect` as wide, centred at (x, y):
        body-local when on a body, world position otherwise."""
        value = image_value(name, file, x, y, height, aspect, body, angle, flip, render_order,
                            tint, opacity)
        if custom:
            value["customProperties"] = props(**custom)
        self.images.append(value)
        return len(self.images) - 1

    def placeholder(self, name, x, y, height=0.3):
        """A marker the game reads by name (text places, slots). Fully
        transparent, so one the game does not hide stays unseen too."""
        return self.image(name, PLACEHOLDER_FILE, x, y, height, render_order=50, opacity=0.0)

    def button(self, name, action, kind, x, y, height, render_order=20, image_dy=0.0):
        """A static body with a round touch area naming `action` and the
        button picture `kind` on it. The picture and its touch area may sit
        `image_dy` above the body's origin (so a text placed at the origin
        reads under the button). Returns the body index."""
        file, w, h = BUTTON_FILES[kind]
        b = self.body(name, STATIC, x, y,
                      [fixture(name, circle(height * 0.46, 0.0, image_dy), onTouchEnd=action)])
        self.image(name, file, 0.0, image_dy, height, aspect=w / h, body=b,
                   render_order=render_order)
        return b

    def text_button(self, name, action, kind, x, y, height, render_order=20):
        """A static body with a pill touch area naming `action` and the blank
        pill picture `kind` centred on it: the game writes the word at the
        body's origin, so the word sits in the middle of the pill."""
        file, w, h = BUTTON_FILES[kind]
        width = height * w / h
        b = self.body(name, STATIC, x, y,
                      [fixture(name, box(width * 0.48, height * 0.45), onTouchEnd=action)])
        self.image(name, file, 0.0, 0.0, height, aspect=w / h, body=b,
                   render_order=render_order)
        return b

    def to_text(self):
        root = {
            "gravity": vec(*self.gravity),
            "allowSleep": True,
            "autoClearForces": True,
            "warmStarting": True,
            "continuousPhysics": True,
            "subStepping": False,
            "positionIterations": 3,
            "velocityIterations": 8,
            "stepsPerSecond": 60.0,
            "body": self.bodies,
            "joint": self.joints,
            "image": self.images,
        }
        return json.dumps(root, indent=1, ensure_ascii=True, sort_keys=False) + "\n"

    def write(self, out_dir, file_name):
        path = os.path.join(out_dir, file_name)
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as fh:
            fh.write(self.to_text())
        return path


class Panel:
    """The dialog panel drawn `height` units tall, centred at (0, cy); maps
    pixels of the panel picture to world units."""

    def __init__(self, height=5.2, cy=3.2):
        self.height = height
        self.cy = cy
        self.k = height / PANEL_PX[1]
        self.width = PANEL_PX[0] * self.k

    def x(self, px):
        return (px - PANEL_PX[0] / 2.0) * self.k

    def y(self, py):
        return self.cy + (PANEL_PX[1] / 2.0 - py) * self.k

    @property
    def title_y(self):
        """Where the "title" placeholder goes, the same in every dialog."""
        return self.y(TITLE_BAND_CENTRE_PX) - TITLE_DROP

    @property
    def well(self):
        """(left, bottom, right, top) of the content well in world units."""
        l, t, r, b = WELL_PX
        return self.x(l), self.y(b), self.x(r), self.y(t)

    def add_to(self, scene):
        """The body picture (tinted grey by the game) and the header wash the
        game tints with the accent colour."""
        aspect = PANEL_PX[0] / PANEL_PX[1]
        scene.image("dialogBody", PANEL_FILE, 0.0, self.cy, self.height, aspect=aspect,
                    render_order=0)
        scene.image("dialogHeader", PANEL_FILE, 0.0, self.cy, self.height, aspect=aspect,
                    render_order=1)

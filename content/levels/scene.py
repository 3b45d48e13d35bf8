"""A RUBE scene being written: bodies with their fixtures, joints, images.

Every member the reader knows is written out, with its value spelled out even
where it equals a default, so a file never depends on a reader's defaults
(ours: "awake" false, friction and density 0 when absent). Numbers are rounded
to 0.1 mm and written as plain decimals; the same recipe always gives the same
bytes.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from rube_json import image_value, num, vec, vec_list  # noqa: E402

STATIC, KINEMATIC, DYNAMIC = 0, 1, 2
WORLD_BITS = 0x0001
ALL_BITS = 0xFFFF


class Fixture:
    def __init__(self, name, shape, friction, density, restitution=0.0, sensor=False,
                 category=WORLD_BITS, mask=ALL_BITS, group=0):
        self.value = {
            "name": name,
            "friction": num(friction),
            "restitution": num(restitution),
            "density": num(density),
            "sensor": bool(sensor),
            "filter-categoryBits": int(category),
            "filter-maskBits": int(mask),
            "filter-groupIndex": int(group),
        }
        self.value.update(shape)


def box_shape(hw, hh, cx=0.0, cy=0.0, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)
    corners = [(-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh)]
    pts = [(cx + c * x - s * y, cy + s * x + c * y) for x, y in corners]
    return {"polygon": {"vertices": vec_list(pts)}}


def polygon_shape(points):
    if not 3 <= len(points) <= 8:
        raise ValueError("a polygon takes 3 to 8 points, not %d" % len(points))
    area = 0.0
    for i, (x0, y0) in enumerate(points):
        x1, y1 = points[(i + 1) % len(points)]
        area += x0 * y1 - x1 * y0
    if area <= 0.01:
        raise ValueError("polygon must be counter-clockwise with a real area")
    return {"polygon": {"vertices": vec_list(points)}}


def circle_shape(radius, cx=0.0, cy=0.0):
    return {"circle": {"center": vec(cx, cy), "radius": num(radius)}}


def chain_shape(points):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if math.hypot(x1 - x0, y1 - y0) < 0.01:
            raise ValueError("chain points (%g, %g) and (%g, %g) are too close"
                             % (x0, y0, x1, y1))
    return {"chain": {"vertices": vec_list(points), "hasPrevVertex": False,
                      "hasNextVertex": False}}


class Scene:
    def __init__(self):
        self.bodies = []
        self.joints = []
        self.images = []

    def body(self, name, kind, x, y, fixtures, angle=0.0, awake=True, angular_damping=0.0,
             linear_damping=0.0, bullet=False, fixed_rotation=False):
        """Adds a body and returns its index in the file."""
        self.bodies.append({
            "name": name,
            "type": kind,
            "position": vec(x, y),
            "angle": num(angle),
            "linearVelocity": vec(0, 0),
            "angularVelocity": 0.0,
            "linearDamping": num(linear_damping),
            "angularDamping": num(angular_damping),
            "gravityScale": 1.0,
            "bullet": bool(bullet),
            "allowSleep": True,
            "awake": bool(awake),
            "fixedRotation": bool(fixed_rotation),
            "active": True,
            "massData-mass": 0.0,
            "massData-center": vec(0, 0),
            "massData-I": 0.0,
            "fixture": [f.value for f in fixtures],
        })
        return len(self.bodies) - 1

    def revolute(self, name, body_a, body_b, anchor_a, anchor_b, ref_angle=0.0, lower=0.0,
                 upper=0.0, limit=False):
        self.joints.append({
            "type": "revolute",
            "name": name,
            "bodyA": body_a,
            "bodyB": body_b,
            "anchorA": vec(*anchor_a),
            "anchorB": vec(*anchor_b),
            "collideConnected": False,
            "refAngle": num(ref_angle),
            "enableLimit": bool(limit),
            "lowerLimit": num(lower),
            "upperLimit": num(upper),
            "enableMotor": False,
            "motorSpeed": 0.0,
            "maxMotorTorque": 0.0,
            "jointSpeed": 0.0,
        })

    def rope(self, name, body_a, body_b, anchor_a, anchor_b, max_length):
        self.joints.append({
            "type": "rope",
            "name": name,
            "bodyA": body_a,
            "bodyB": body_b,
            "anchorA": vec(*anchor_a),
            "anchorB": vec(*anchor_b),
            "collideConnected": False,
            "maxLength": num(max_length),
        })

    def image(self, name, file, aspect, x, y, height, body=-1, angle=0.0, flip=False,
              render_order=0, tint=(255, 255, 255, 255), opacity=1.0):
        """A picture of width/height `aspect`, centred at (x, y): body-local when on a body."""
        self.images.append(image_value(name, file, x, y, height, aspect, body, angle, flip,
                                       render_order, tint, opacity))

    def to_text(self):
        root = {
            "gravity": vec(0, -9.8),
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
        return json.dumps(root, indent=1, ensure_ascii=True) + "\n"

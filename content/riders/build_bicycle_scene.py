"""Generates the bicycle's scene file (RUBE JSON) from the motocross scene's
rider and the bicycle's own frame, wheels and crank.

    python3 content/riders/build_bicycle_scene.py          # writes assets/templates/bikes/bike_red.json
    python3 content/riders/build_bicycle_scene.py --check  # exit 1 when the file differs
    python3 content/riders/build_bicycle_scene.py --out DIR  # write below DIR instead of assets/

The rider is the motorbike's, joint for joint, in the same pose: the bicycle's
saddle, bars and crank sit where the motorbike's seat, grips and pegs are. The
bicycle is lighter (a 15 kg frame, 5 kg wheels: about 65 kg with its rider
against the motorbike's 105), has a rigid rear axle that the pedals drive, a
sprung fork and no engine. The feet stay on the crank's axle: pins off it pump
the nearly straight legs and throw the light bike over; the crank's picture
turns instead. Run it again after the motocross
scene or the bicycle's pictures change."""

import copy
import json
import math
import os
import struct
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import build_motox_scene as moto  # noqa: E402
import bicycle  # noqa: E402  (content/art, on the path through the motocross generator)

OUTPUT = "templates/bikes/bike_red.json"

# The pedals: the most the rider pushes the rear wheel with (N m, half the
# motorbike's) and its top speed (rad/s, 20 m/s on the 0.498 m tyre, under
# half the motorbike's 42).
DRIVE_TORQUE = 150.0
DRIVE_SPEED = 40.0
# The crank turns at a cadence of 1.4 turns a second while pedalling.
CRANK_TORQUE = 10000.0
CRANK_SPEED = -8.727
FRAME_MASS_SHARE = 0.5   # of the motorbike frame's 30 kg
WHEEL_MASS_SHARE = 0.25  # of its 20 kg wheels

DROP_BODIES = {"body3", "deleteMeBody", "swingarmaligner", "tailpipe", "frontshockaligner"}
DROP_JOINTS = {"rearDrivejoint", "frontwheelJoint", "crankpivot"}
# The seven rider joints the bike lets go of in a crash are called by these
# names on a bicycle; the rest of the rider's ties keep the motorbike's names.
RENAME_JOINTS = {"standpowerleft": "distancejoint3", "standpowerright": "distancejoint4",
                 "leanpowertop": "distancejoint5", "leanpowerbottom": "distancejoint6",
                 "frontwristpivot": "revolutejoint8", "backlegtocrankpivot": "revolutejoint9",
                 "frontlegtocrankpivot": "revolutejoint10"}
# Torso and frame: the camera follows "vehicle", the lean acts on "mainBody".
RENAME_BODIES = {"mainBody": "vehicle", "frame": "mainBody"}
DROP_IMAGES = {"image22", "upperforks", "lowerforks"}


def png_size(rel):
    with open(os.path.join(ROOT, "assets", rel), "rb") as fh:
        return struct.unpack(">II", fh.read(24)[16:24])


def vec(v):
    return {"x": round(v[0], 4), "y": round(v[1], 4)}


def picture(name, body_index, body_pos, file, order, centre_w, height):
    w, h = png_size(file)
    hw, hh = height * w / float(h) / 2.0, height / 2.0
    c = (centre_w[0] - body_pos[0], centre_w[1] - body_pos[1])
    corners = [(c[0] + dx, c[1] + dy) for dx, dy in [(-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh)]]
    return {"name": name, "body": body_index, "file": file, "center": vec(c), "angle": 0.0,
            "scale": height, "aspectScale": 1, "flip": False, "opacity": 1, "filter": 1,
            "renderOrder": order, "colorTint": [255, 255, 255, 255],
            "corners": {"x": [round(p[0], 4) for p in corners], "y": [round(p[1], 4) for p in corners]}}


def scene():
    src = moto.scene()
    old_bodies = src["body"]
    keep = [i for i, b in enumerate(old_bodies) if b["name"] not in DROP_BODIES]
    index = {old: new for new, old in enumerate(keep)}
    bodies = []
    for i in keep:
        b = copy.deepcopy(old_bodies[i])
        b["name"] = RENAME_BODIES.get(b["name"], b["name"])
        b.pop("customProperties", None)
        for f in b["fixture"]:
            if f["name"] == "crashsensor":
                f["name"] = "fixturePlayerCollapseSensor"
            elif f["name"] == "frameweight":
                f["density"] = round(f["density"] * FRAME_MASS_SHARE, 3)
            elif f["name"] in ("rearwheelmass", "frontwheelmass"):
                f["density"] = round(f["density"] * WHEEL_MASS_SHARE, 3)
        bodies.append(b)
    by_name = {b["name"]: n for n, b in enumerate(bodies)}
    pos = {b["name"]: (b["position"]["x"], b["position"]["y"]) for b in bodies}

    joints = []
    for j in src["joint"]:
        if j["name"] in DROP_JOINTS or j["bodyA"] not in index or j["bodyB"] not in index:
            continue
        j = copy.deepcopy(j)
        j["bodyA"], j["bodyB"] = index[j["bodyA"]], index[j["bodyB"]]
        j["name"] = RENAME_JOINTS.get(j["name"], j["name"])
        joints.append(j)

    frame, rear, front, crank = by_name["mainBody"], by_name["rearwheel"], by_name["frontwheel"], by_name["crank"]
    fp = pos["mainBody"]

    def on_frame(p):
        return vec((p[0] - fp[0], p[1] - fp[1]))

    joints.append({"type": "revolute", "name": "rearDrivejoint", "bodyA": frame, "bodyB": rear,
                   "collideConnected": False, "anchorA": on_frame(moto.R_AXLE), "anchorB": vec((0, 0)),
                   "refAngle": 0.0, "enableLimit": False, "lowerLimit": 0.0, "upperLimit": 0.0,
                   "enableMotor": False, "maxMotorTorque": DRIVE_TORQUE, "motorSpeed": DRIVE_SPEED,
                   "jointSpeed": 0.0})
    joints.append({"type": "wheel", "name": "wheeljoint0", "bodyA": frame, "bodyB": front,
                   "collideConnected": False, "anchorA": on_frame(moto.F_AXLE), "anchorB": vec((0, 0)),
                   "localAxisA": {"x": -0.428, "y": 0.904}, "enableMotor": False, "maxMotorTorque": 0.0,
                   "motorSpeed": 0.0, "springFrequency": 6.0, "springDampingRatio": 0.8})
    joints.append({"type": "revolute", "name": "revolutejoint15", "bodyA": frame, "bodyB": crank,
                   "collideConnected": False, "anchorA": on_frame(pos["crank"]), "anchorB": vec((0, 0)),
                   "refAngle": 0.0, "enableLimit": False, "lowerLimit": 0.0, "upperLimit": 0.0,
                   "enableMotor": False, "maxMotorTorque": CRANK_TORQUE, "motorSpeed": CRANK_SPEED,
                   "jointSpeed": 0.0})

    images = []
    for im in src["image"]:
        if im["name"] in DROP_IMAGES or im["body"] not in index:
            continue
        im = copy.deepcopy(im)
        im["body"] = index[im["body"]]
        images.append(im)
    pictures = {i["name"]: n for n, i in enumerate(images)}
    frame_centre, frame_h = bicycle.picture_box("frame")
    _, wheel_h = bicycle.picture_box("wheel")
    _, crank_h = bicycle.picture_box("crank")
    images[pictures["frame"]] = picture("frame", frame, fp, bicycle.FOLDER + "frame.png", 200,
                                        frame_centre, frame_h)
    for name, body, axle in (("rearwheel", rear, moto.R_AXLE), ("frontwheel", front, moto.F_AXLE)):
        images[pictures[name]] = picture(name, body, axle, bicycle.FOLDER + "wheel.png", 181, axle, wheel_h)
    images.append(picture("crank", crank, pos["crank"], bicycle.FOLDER + "crank.png", 205,
                          pos["crank"], crank_h))

    out = dict(src)
    out["body"], out["joint"], out["image"] = bodies, joints, images
    return out


def main():
    text = moto.compact(scene()) + "\n"
    json.loads(text)
    args = sys.argv[1:]
    out_root = args[args.index("--out") + 1] if "--out" in args[:-1] else os.path.join(ROOT, "assets")
    path = os.path.join(out_root, OUTPUT)
    if "--check" in args:
        try:
            with open(path, encoding="utf-8") as fh:
                shipped = fh.read()
        except OSError:
            shipped = None
        if shipped != text:
            sys.exit("%s differs from what content/riders/build_bicycle_scene.py makes: run it" % OUTPUT)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)
    print("wrote", OUTPUT)


if __name__ == "__main__":
    main()

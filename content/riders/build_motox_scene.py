"""Generates the built-in motocross scene (RUBE JSON) from the ride's body
table and the art's rest pose. Writes game/riders/MotoXScene.cpp, and a debug
SVG overlay of outlines on pictures into $SCRATCH (default /tmp). Run it again
whenever the rider's or the bike's pictures move their joint points."""

import json
import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "content", "art")
sys.path.insert(0, ART)
import bike  # noqa: E402
import pose  # noqa: E402

J, PICS = pose.solve()
HIP, SHOULDER, NECK = J["hip"], J["shoulder"], J["neck"]
KNEE, ANKLE, ELBOW, GRIP = J["knee"], J["ankle"], J["elbow"], J["grip"]
# The legs pin to the crank's centre (1.6 cm under the boot's drawn peg
# point): the crank turns freely, and a pin off its centre would let the
# pegs orbit and pump the nearly straight legs.
CRANK = (1.085, 0.314)
PEG = CRANK
R_AXLE, F_AXLE = bike.REAR_AXLE, bike.FRONT_AXLE
TYRE = 0.498
# Physical swing-arm pivot: level with the axle so that the arm's arc is
# tangent to the rear wheel joint's vertical axis (the picture's pivot is
# higher; the difference shows as a few millimetres at full travel).
ARM_PIVOT = (bike.SWINGARM_PIVOT[0], R_AXLE[1])

TUNE = dict(
    hip_rope_slack=0.04,
    crouch_slack=0.08,
    nut_slack=0.04,
    wrist_rope_slack=0.05,
    ankle_torque=2.0,
)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, k):
    return (a[0] * k, a[1] * k)


def rot(v, a):
    c, s = math.cos(a), math.sin(a)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def ang(v):
    return math.atan2(v[1], v[0])


def wrap(a):
    while a > math.pi:
        a -= 2 * math.pi
    while a < -math.pi:
        a += 2 * math.pi
    return a


def unit(v):
    l = math.hypot(*v)
    return (v[0] / l, v[1] / l)


def pic_to_world(key, q_cm):
    """Point of a placed picture (its own cm, y down) in the scene frame."""
    name, centre, angle, _ = PICS[key]
    cm = pose.centre_m(name)
    qm = (q_cm[0] / 100.0, -q_cm[1] / 100.0)
    return add(centre, rot(sub(qm, cm), angle))


def r3(v):
    return round(v, 4)


# ------------------------------------------------------------------ bodies

BODIES = []
BY_NAME = {}


def body(name, btype, pos, angle, fixtures, angular_damping=0.0, props=None):
    b = dict(name=name, type=btype, pos=pos, angle=angle, fixtures=fixtures,
             angularDamping=angular_damping, props=props or [])
    b["index"] = len(BODIES)
    BODIES.append(b)
    BY_NAME[name] = b
    return b


def fx(name, shape, density, friction, cat, mask, sensor=False, restitution=0.0):
    return dict(name=name, shape=shape, density=density, friction=friction, cat=cat,
                mask=mask, sensor=sensor, restitution=restitution)


def circle(c, r):
    return ("circle", c, r)


def poly(pts):
    # counter-clockwise
    area = 0.0
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        area += a[0] * b[1] - b[0] * a[1]
    if area < 0:
        pts = list(reversed(pts))
    return ("polygon", pts)


def chain_local(pts):
    return ("chainlocal", pts)


def quad_along(a, b, ha, hb):
    d = unit(sub(b, a))
    n = (-d[1], d[0])
    return [add(a, mul(n, -ha)), add(b, mul(n, -hb)), add(b, mul(n, hb)), add(a, mul(n, ha))]


LIMB_FRICTION = 2.0
LOWER_MASK, UPPER_MASK = 65505, 65521

arm_quad = quad_along(R_AXLE, bike.SWINGARM_PIVOT, 0.05, 0.068)

# Rider shapes, from the pictures' outlines.
lowerleg_poly = [pic_to_world("lowerleg", p) for p in [(-7.0, 14.0), (7.5, 13.0), (7.5, 55.0), (-8.5, 57.0)]]
foot_poly = [pic_to_world("lowerleg", p) for p in [(-8.0, 70.5), (20.5, 70.5), (2.0, 57.0)]]
upperleg_poly = [pic_to_world("upperleg", p) for p in [(-9.0, 8.0), (-2.0, 0.5), (9.0, 8.0), (8.0, 44.0), (-7.5, 45.0)]]
upperarm_poly = [pic_to_world("upperarm", p) for p in [(-6.5, 4.0), (6.5, 4.0), (5.5, 34.0), (-5.5, 34.0)]]
lowerarm_poly = [pic_to_world("lowerarm", p) for p in [(-4.0, 3.0), (4.5, 3.0), (1.5, 13.5)]]
torso_poly = [pic_to_world("torso", p) for p in [(-16.0, 9.0), (9.0, 2.0), (18.0, 22.0), (12.0, 72.0), (-16.0, 72.0)]]
TORSO_MID = mul(add(HIP, SHOULDER), 0.5)
torso_axis = unit(sub(SHOULDER, HIP))
torso_front = (torso_axis[1], -torso_axis[0])
# The heavy circle on the torso: the chest, kept clear of the tyres, knees
# and forearm (it collides with them).
CHEST = add(TORSO_MID, mul(torso_front, 0.06))
CHEST = add(CHEST, mul(torso_axis, 0.03))
# Crash sensor: helmet and upper back, a little outside both outlines.
crash_poly = [pic_to_world("torso", (-27.0, 30.0)),
              pic_to_world("head", (-16.0, -42.0)),
              pic_to_world("head", (50.0, 14.0))]

frame_poly = [(1.07, 0.40), (1.60, 0.36), (1.84, 1.05), (1.76, 1.30), (0.30, 1.12)]

body("body3", 2, (0.826, 0.412), -0.033,
     [fx("fixture2", poly(arm_quad), 50.8, 0.2, 0, 0, True)])
body("deleteMeBody", 0, (-2.831, -0.238), 0.0,
     [fx("fixture1", chain_local([(9.0, 0.0), (6.0, 0.0), (3.0, 0.0), (0.0, 0.0)]), 1.0, 0.2, 1, 65535, True)])
body("swingarmaligner", 2, R_AXLE, 0.0,
     [fx("swingarmaligner", poly([add(R_AXLE, p) for p in [(-0.06, -0.06), (0.06, -0.06), (0.06, 0.06), (-0.06, 0.06)]]),
         1.413, 0.2, 0, 0, True)])
body("backfoot", 2, (0.962, 0.468), -0.175,
     [fx("backfoot", poly(foot_poly), 0.831, LIMB_FRICTION, 2, LOWER_MASK)])
body("backlowerleg", 2, (1.0, 0.843), -0.617,
     [fx("backlowerleg", poly(lowerleg_poly), 22.244, LIMB_FRICTION, 2, LOWER_MASK)])
body("backupperleg", 2, (0.724, 1.26), 0.197,
     [fx("backupperleg", poly(upperleg_poly), 2.14, LIMB_FRICTION, 2, UPPER_MASK),
      fx("backknee", circle(KNEE, 0.11), 0.0, 0.2, 2, UPPER_MASK)])
body("crank", 2, (1.085, 0.314), 0.0,
     [fx("crank", circle((1.085, 0.314), 0.164), 20.0, 0.2, 8, 0, True)])
body("frontlowerarm", 2, (1.487, 1.45), 0.0,
     [fx("frontlowerarm", poly(lowerarm_poly), 1.704, LIMB_FRICTION, 2, LOWER_MASK),
      fx("fronthand", circle(GRIP, 0.065), 1.704, 0.6, 2, LOWER_MASK),
      fx("frontlowerelbow", circle(ELBOW, 0.059), 3.261, 0.0, 64, 128)])
body("frontupperarm", 2, (1.196, 1.618), 0.0,
     [fx("elbow", circle(ELBOW, 0.082), 0.0, 0.2, 66, 65457),
      fx("frontupperarm", poly(upperarm_poly), 2.275, LIMB_FRICTION, 2, UPPER_MASK)])
body("frontfoot", 2, (1.229, 0.385), -0.175,
     [fx("frontfoot", poly(foot_poly), 0.831, LIMB_FRICTION, 2, LOWER_MASK)])
body("frontlowerleg", 2, (1.05, 0.756), 0.0,
     [fx("frontlowerleg", poly(lowerleg_poly), 22.244, LIMB_FRICTION, 2, LOWER_MASK)])
body("frontupperleg", 2, (0.695, 1.237), 0.0,
     [fx("frontupperleg", poly(upperleg_poly), 2.14, LIMB_FRICTION, 2, UPPER_MASK),
      fx("frontknee", circle(KNEE, 0.11), 0.0, 0.2, 2, UPPER_MASK)])
body("mainBody", 2, (0.908, 1.73), 0.0,
     [fx("fixture2", circle(CHEST, 0.302), 1.0, 0.2, 1, 65535),
      fx("torso", poly(torso_poly), 0.0, LIMB_FRICTION, 16, 65523),
      fx("crashsensor", poly(crash_poly), 0.0, 0.2, 32, 1, True),
      fx("bodyweight", circle(TORSO_MID, 0.107), 848.826, 0.2, 0, 0, True)],
     angular_damping=5.0)
body("tailpipe", 2, (-0.064, 1.024), 0.0,
     [fx("fixture4", circle((-0.064, 1.024), 0.056), 1.0, 0.2, 1, 65535, True)])
body("frontshockaligner", 2, (2.074, 0.575), 0.0,
     [fx("frontshockaligner", poly(bike.fork_quad(0.0, 0.58, 0.048)), 1.629, 0.2, 0, 0, True)])
body("frame", 2, (1.335, 0.856), 0.0,
     [fx("frame", poly(frame_poly), 0.0, 0.2, 8, 65535),
      fx("fixture3", circle((1.335, 0.856), 0.088), 1.0, 0.2, 1, 65535, True),
      fx("handlebars", circle(GRIP, 0.043), 0.0, 0.75, 8, 65519),
      fx("handlebars", circle((1.72, 1.44), 0.043), 0.0, 0.75, 8, 65519),
      fx("frameweight", circle((1.335, 0.856), 0.284), 119.366, 0.2, 0, 0, True)],
     angular_damping=5.0,
     props=[("float", "driveSpeed", 100.0), ("float", "driveTorque", 300.0),
            ("float", "brakeTorque", 1000.0), ("float", "leanPower", 5.0),
            ("float", "maxLeanTorque", 1800.0)])
body("rearwheel", 2, R_AXLE, 0.0,
     [fx("rearwheelmass", circle(R_AXLE, 0.142), 318.31, 0.2, 0, 0, True),
      fx("backwheel", circle(R_AXLE, TYRE), 0.0, 1.0, 4, 65533)])
body("frontwheel", 2, F_AXLE, 0.0,
     [fx("frontwheel", circle(F_AXLE, TYRE), 0.0, 1.0, 4, 65533),
      fx("frontwheelmass", circle(F_AXLE, 0.142), 318.31, 0.2, 0, 0, True)])


def local(bname, w):
    b = BY_NAME[bname]
    return rot(sub(w, b["pos"]), -b["angle"])


def theta(bname):
    return BY_NAME[bname]["angle"]


# ------------------------------------------------------------------ joints

JOINTS = []


def joint(jtype, name, a, b, **kw):
    d = dict(type=jtype, name=name, bodyA=BY_NAME[a]["index"], bodyB=BY_NAME[b]["index"],
             collideConnected=False)
    d.update(kw)
    JOINTS.append(d)


def vec(v):
    return {"x": r3(v[0]), "y": r3(v[1])}


def revolute(name, a, b, at, j_rest=0.0, limits=None, motor=None):
    ref = theta(b) - theta(a) - j_rest
    kw = dict(anchorA=vec(local(a, at)), anchorB=vec(local(b, at)), refAngle=r3(ref),
              enableLimit=limits is not None, lowerLimit=limits[0] if limits else 0.0,
              upperLimit=limits[1] if limits else 0.0,
              enableMotor=bool(motor and motor[0]),
              maxMotorTorque=motor[1] if motor else 0.0,
              motorSpeed=motor[2] if motor else 0.0, jointSpeed=0.0)
    joint("revolute", name, a, b, **kw)


def rope(name, a, b, at_a, at_b, max_length):
    rest = dist(at_a, at_b)
    assert rest <= max_length + 1e-6, (name, rest, max_length)
    joint("rope", name, a, b, anchorA=vec(local(a, at_a)), anchorB=vec(local(b, at_b)),
          maxLength=max_length)


def spring(name, a, b, at_a, at_b, length, freq, ratio):
    rest = dist(at_a, at_b)
    assert abs(rest - length) < 1e-3, (name, rest, length)
    joint("distance", name, a, b, anchorA=vec(local(a, at_a)), anchorB=vec(local(b, at_b)),
          length=length, frequency=freq, dampingRatio=ratio)


def wheel(name, a, b, at, axis, freq, ratio, motor_torque, motor_speed):
    joint("wheel", name, a, b, anchorA=vec(local(a, at)), anchorB=vec(local(b, at)),
          localAxisA=vec(rot(axis, -theta(a))), enableMotor=False,
          maxMotorTorque=motor_torque, motorSpeed=motor_speed,
          springFrequency=freq, springDampingRatio=ratio)


def motor_joint(name, a, b, ref, max_force, max_torque, correction):
    offset = local(a, BY_NAME[b]["pos"])
    joint("motor", name, a, b, linearOffset=vec(offset), refAngle=ref, maxForce=max_force,
          maxTorque=max_torque, correctionFactor=correction)


def on_circle(centre, radius, degrees):
    a = math.radians(degrees)
    return (centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a))


def knee_bend():
    thigh = ang(sub(KNEE, HIP))
    shin = ang(sub(ANKLE, KNEE))
    return wrap(shin - thigh)


def elbow_bend():
    upper = ang(sub(ELBOW, SHOULDER))
    fore = ang(sub(GRIP, ELBOW))
    return wrap(fore - upper)


FORK = unit(bike.FORK_AXIS)
t = TUNE
rope("fronthiprestraint", "mainBody", "frame", HIP, sub(HIP, (0.937 - t["hip_rope_slack"], 0.0)), 0.937)
revolute("rearaxle-intermediate", "swingarmaligner", "rearwheel", R_AXLE)
rope("rearshockrestraint2", "frame", "rearwheel", on_circle(R_AXLE, 0.744, 80.0), R_AXLE, 0.744)
rope("rearshockrestraint1", "frame", "rearwheel", on_circle(R_AXLE, 0.894, 60.0), R_AXLE, 0.894)
wheel("rearDrivejoint", "frame", "rearwheel", R_AXLE, (0.0, 1.0), 9.0, 0.9, 10.0, -26.18)
motor_joint("backfootaligner", "frame", "backfoot", -0.175, 0.0, 1.0, 0.5)
motor_joint("frontfootaligner", "frame", "frontfoot", -0.175, 0.0, 1.0, 0.5)
rope("frontshockrestraint2", "frame", "frontwheel", on_circle(F_AXLE, 0.591, 94.5), F_AXLE, 0.591)
rope("frontshockrestraint1", "frame", "frontwheel", add(F_AXLE, mul(FORK, 0.862)), F_AXLE, 0.862)
rope("shouldertowristrestraint", "frame", "mainBody", GRIP,
     add(GRIP, mul(unit(sub(HIP, GRIP)), 0.829 - t["wrist_rope_slack"])), 0.829)
revolute("crankpivot", "frame", "crank", (1.085, 0.314), motor=(False, 10000.0, -8.727))
revolute("backkneepivot", "backupperleg", "backlowerleg", KNEE, knee_bend(), (-2.108, -0.074))
revolute("backanklepivot", "backlowerleg", "backfoot", ANKLE, 0.0, (-1.047, 0.785),
         (True, t["ankle_torque"], 0.0))
revolute("backhippivot", "mainBody", "backupperleg", HIP, 0.0, (-2.094, 0.785))
joint("friction", "shoulderfriction", "frame", "mainBody", anchorA=vec(local("frame", TORSO_MID)),
      anchorB=vec(local("mainBody", TORSO_MID)), maxForce=50.0, maxTorque=10.0)
# The rider's long soft springs, anchored far away on the frame so that each
# pulls along one frame-fixed direction: "lean power" from far above and
# below (stiff, holds the rider up), "stand power" from far behind and ahead
# (soft, lets him shift fore and aft).
LAYOUT = os.environ.get("SPRINGS", "split")
if LAYOUT == "old":
    LT, LB, SL, SR = SHOULDER, HIP, HIP, SHOULDER
    lt_far, lb_far = add(LT, (8.885, 0.0)), sub(LB, (8.885, 0.0))
    sl_far, sr_far = add(SL, (0.0, 10.307)), sub(SR, (0.0, 10.307))
else:
    if LAYOUT == "single":
        LT = LB = SL = SR = TORSO_MID
    else:
        # top/bottom springs at the front and back of the torso, left/right
        # ones at shoulder and hip: together they also hold its angle.
        LT, LB = add(TORSO_MID, mul(torso_front, 0.12)), add(TORSO_MID, mul(torso_front, -0.12))
        SL, SR = HIP, SHOULDER
    lt_far, lb_far = add(LT, (0.0, 8.885)), sub(LB, (0.0, 8.885))
    sl_far, sr_far = sub(SL, (10.307, 0.0)), add(SR, (10.307, 0.0))
spring("leanpowerbottom", "frame", "mainBody", lb_far, LB, 8.885, 10.0, 1.0)
spring("standpowerright", "frame", "mainBody", sr_far, SR, 10.307, 4.0, 1.5)
spring("standpowerleft", "frame", "mainBody", sl_far, SL, 10.307, 4.0, 1.5)
revolute("joint0", "rearwheel", "body3", R_AXLE)
spring("leanpowertop", "frame", "mainBody", lt_far, LT, 8.885, 10.0, 1.0)
revolute("frontwristpivot", "frame", "frontlowerarm", GRIP, 0.0, (-0.236, 1.094))
revolute("frontelbowpivot", "frontupperarm", "frontlowerarm", ELBOW, elbow_bend(), (-0.113, 2.256))
revolute("frontshoulderpivot", "mainBody", "frontupperarm", SHOULDER, 0.0, (-3.162, 1.324))
revolute("frontanklepivot", "frontlowerleg", "frontfoot", ANKLE, 0.0, (-1.047, 0.785),
         (True, t["ankle_torque"], 0.0))
rope("rearhiprestraint", "frame", "mainBody", add(HIP, (2.488 - t["hip_rope_slack"], 0.0)), HIP, 2.488)
revolute("frontkneepivot", "frontupperleg", "frontlowerleg", KNEE, knee_bend(), (-2.108, -0.019))
revolute("fronthippivot", "mainBody", "frontupperleg", HIP, 0.0, (-2.094, 0.785))
rope("nutcrackerrestraint", "frame", "mainBody", add(HIP, (0.0, 2.035 - t["nut_slack"])), HIP, 2.035)
revolute("joint1", "body3", "frame", ARM_PIVOT)
revolute("frontbearing", "frontwheel", "frontshockaligner", F_AXLE)
joint("prismatic", "lowerfrontshockaligner", "frame", "frontshockaligner",
      anchorA=vec(local("frame", BY_NAME["frontshockaligner"]["pos"])), anchorB=vec((0.0, 0.0)),
      localAxisA=vec((-0.414, 0.91)), refAngle=0.0, enableLimit=True, lowerLimit=0.0,
      upperLimit=0.239, enableMotor=False, motorSpeed=0.0, maxMotorForce=0.0)
rope("crouchrestraint", "frame", "mainBody", add(SHOULDER, (0.0, 2.408 - t["crouch_slack"])), SHOULDER, 2.408)
revolute("backlegtocrankpivot", "crank", "backlowerleg", PEG)
joint("weld", "joint2", "tailpipe", "frame", anchorA=vec((0.0, 0.0)),
      anchorB=vec(local("frame", BY_NAME["tailpipe"]["pos"])), refAngle=0.0, frequency=0.0,
      dampingRatio=0.0)
revolute("frontlegtocrankpivot", "crank", "frontlowerleg", PEG)
wheel("frontwheelJoint", "frame", "frontwheel", F_AXLE, (-0.428, 0.904), 9.0, 0.9, 0.0, 0.0)

# ------------------------------------------------------------------ images

IMAGES = []


def png_size(rel):
    path = os.path.join(ROOT, "assets", rel)
    try:
        with open(path, "rb") as fh:
            head = fh.read(24)
        return struct.unpack(">II", head[16:24])
    except OSError:
        return None


KNOWN_SIZES = {"character_03": (72, 60), "character_07": (58, 101), "character_10": (24, 53),
               "character_13": (22, 29), "character_19": (42, 92), "character_22": (30, 74),
               "body": (263, 137), "chain": (130, 69), "fork": (55, 81), "front": (151, 125),
               "wheel": (129, 129)}


def image(name, bname, file, order, height, centre_w, angle_w, tint=(255, 255, 255, 255)):
    b = BY_NAME[bname]
    c = local(bname, centre_w)
    a = angle_w - b["angle"]
    stem = os.path.splitext(os.path.basename(file))[0]
    size = png_size(file) or KNOWN_SIZES[stem]
    aspect = size[0] / float(size[1])
    hw, hh = height * aspect / 2.0, height / 2.0
    corners = [add(c, rot(p, a)) for p in [(-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh)]]
    IMAGES.append(dict(name=name, body=b["index"], file=file, center=c, angle=a, scale=height,
                       renderOrder=order, tint=tint, corners=corners, aspect=aspect,
                       world_centre=centre_w, world_angle=angle_w))


RIDER = "images/obj/Characters/rider0/"
MOTO = "images/obj/Motocycles/Motocross_Orange/"
FAR = (-0.05, 0.02)
FAR_TINT = (200, 200, 212, 255)
bp = pose.bike_placements()
image("backlowerleg", "backlowerleg", RIDER + "character_19.png", 99, 0.722,
      add(PICS["lowerleg"][1], FAR), PICS["lowerleg"][2], FAR_TINT)
image("backupperleg", "backupperleg", RIDER + "character_22.png", 100, 0.561,
      add(PICS["upperleg"][1], FAR), PICS["upperleg"][2], FAR_TINT)
image("backlowerpants", "backlowerleg", RIDER + "character_19.png", 100, 0.722,
      add(PICS["lowerleg"][1], FAR), PICS["lowerleg"][2], FAR_TINT)
image("rearwheel", "rearwheel", MOTO + "wheel.png", 181, 1.011, R_AXLE, 0.0)
image("frontwheel", "frontwheel", MOTO + "wheel.png", 181, 1.011, F_AXLE, 0.0)
image("frame", "frame", MOTO + "body.png", 200, 1.073, bp["frame"][1], 0.0)
image("image22", "body3", MOTO + "chain.png", 201, 0.542, bp["image22"][1], 0.0)
image("upperforks", "frame", MOTO + "front.png", 201, 0.977, bp["upperforks"][1], 0.0)
image("lowerforks", "frontshockaligner", MOTO + "fork.png", 202, 0.632, bp["lowerforks"][1], 0.0)
image("torso", "mainBody", RIDER + "character_07.png", 208, 0.79, PICS["torso"][1], PICS["torso"][2])
image("frontlowerpants", "frontlowerleg", RIDER + "character_19.png", 208, 0.722,
      PICS["lowerleg"][1], PICS["lowerleg"][2])
image("image1", "mainBody", RIDER + "character_03.png", 209, 0.465, PICS["head"][1], PICS["head"][2])
image("frontupperleg", "frontupperleg", RIDER + "character_22.png", 209, 0.576,
      PICS["upperleg"][1], PICS["upperleg"][2])
image("frontupperarm", "frontupperarm", RIDER + "character_10.png", 302, 0.414,
      PICS["upperarm"][1], PICS["upperarm"][2])
image("frontlowerarm", "frontlowerarm", RIDER + "character_13.png", 303, 0.228,
      PICS["lowerarm"][1], PICS["lowerarm"][2])


# ------------------------------------------------------------------ output

def jvecs(pts):
    return {"x": [r3(p[0]) for p in pts], "y": [r3(p[1]) for p in pts]}


def fixture_json(bname, f):
    kind = f["shape"][0]
    out = {"name": f["name"], "density": f["density"], "friction": f["friction"],
           "restitution": f["restitution"], "sensor": f["sensor"],
           "filter-categoryBits": f["cat"], "filter-maskBits": f["mask"],
           "filter-groupIndex": 0}
    if kind == "circle":
        out["circle"] = {"center": vec(local(bname, f["shape"][1])), "radius": f["shape"][2]}
    elif kind == "polygon":
        out["polygon"] = {"vertices": jvecs([local(bname, p) for p in f["shape"][1]])}
    else:
        out["chain"] = {"vertices": jvecs(f["shape"][1])}
    return out


def body_json(b):
    dyn = b["type"] == 2
    out = {"name": b["name"], "type": b["type"], "position": vec(b["pos"]), "angle": b["angle"],
           "linearVelocity": 0, "angularVelocity": 0, "linearDamping": 0,
           "angularDamping": b["angularDamping"], "gravityScale": 1, "bullet": False,
           "allowSleep": False, "awake": True, "fixedRotation": False, "active": True,
           "massData-mass": 0, "massData-center": 0, "massData-I": 0,
           "fixture": [fixture_json(b["name"], f) for f in b["fixtures"]]}
    if not dyn:
        out["allowSleep"] = True
    if b["props"]:
        out["customProperties"] = [{"name": n, kind: v} for kind, n, v in b["props"]]
    return out


def image_json(i):
    return {"name": i["name"], "body": i["body"], "file": i["file"], "center": vec(i["center"]),
            "angle": r3(i["angle"]), "scale": i["scale"], "aspectScale": 1, "flip": False,
            "opacity": 1, "filter": 1, "renderOrder": i["renderOrder"],
            "colorTint": list(i["tint"]), "corners": jvecs(i["corners"])}


def scene():
    return {"gravity": {"x": 0, "y": -10}, "allowSleep": True, "autoClearForces": True,
            "continuousPhysics": True, "positionIterations": 3, "stepsPerSecond": 60,
            "subStepping": False, "velocityIterations": 8, "warmStarting": True,
            "body": [body_json(b) for b in BODIES], "joint": JOINTS,
            "image": [image_json(i) for i in IMAGES]}


def one_item(x):
    """A body with one fixture per line; joints and images on one line each."""
    if isinstance(x, dict) and "fixture" in x:
        head = dict((k, v) for k, v in x.items() if k != "fixture")
        text = json.dumps(head, separators=(",", ":"))[:-1]
        fixtures = ",\n".join("      " + json.dumps(f, separators=(",", ":")) for f in x["fixture"])
        return text + ',"fixture":[\n' + fixtures + "]}"
    return json.dumps(x, separators=(",", ":"))


def compact(value, indent=0):
    """JSON with one item per line: readable, and short enough for a raw string."""
    pad = "  " * indent
    if isinstance(value, dict) and any(isinstance(v, list) and v and isinstance(v[0], dict)
                                       for v in value.values()):
        parts = []
        for k, v in value.items():
            if isinstance(v, list) and v and isinstance(v[0], dict):
                items = ",\n".join(pad + "    " + one_item(x) for x in v)
                parts.append(pad + "  " + json.dumps(k) + ": [\n" + items + "\n" + pad + "  ]")
            else:
                parts.append(pad + "  " + json.dumps(k) + ": " + json.dumps(v, separators=(",", ":")))
        return "{\n" + ",\n".join(parts) + "\n" + pad + "}"
    return json.dumps(value, separators=(",", ":"))


def write_cpp(text):
    path = os.path.join(ROOT, "game/riders/MotoXScene.cpp")
    head = ('#include "game/riders/MotoXScene.h"\n\n'
            "// The orange motocross bike with its rider, laid out at rest with the\n"
            "// suspension at full extension and the rider's springs at their lengths.\n"
            "// Bodies, masses, filters and joint settings are the ride's own tuning;\n"
            "// outlines, anchors and picture corners are fitted to the pictures. Every\n"
            "// member is written out: the reader's defaults (asleep, no friction) are\n"
            "// not what a ride wants. Mass sits in sensor circles, so the collision\n"
            "// outlines of torso, frame and tyres have density 0.\n"
            "namespace {\n\n")
    # Raw strings have a length limit on some compilers: split into pieces.
    chunks, cur = [], []
    size = 0
    for line in text.split("\n"):
        cur.append(line)
        size += len(line) + 1
        if size > 12000:
            chunks.append("\n".join(cur) + "\n")
            cur, size = [], 0
    if cur:
        chunks.append("\n".join(cur))
    body_txt = "const char* const kScenePieces[] = {\n"
    for c in chunks:
        body_txt += 'R"scene(' + c + ')scene",\n'
    body_txt += "};\n\n}  // namespace\n\n"
    tail = ("const std::string& MotoXScene::text() {\n"
            "    static const std::string scene = [] {\n"
            "        std::string all;\n"
            "        for (const char* piece : kScenePieces) all += piece;\n"
            "        return all;\n"
            "    }();\n"
            "    return scene;\n"
            "}\n")
    with open(path, "w") as fh:
        fh.write(head + body_txt + tail)


# ------------------------------------------------------------------ debug overlay

def overlay(path, view=None):
    ppm = 300.0
    ox, oy = 0.6 * ppm, 2.6 * ppm
    W, H = int(3.6 * ppm), int(3.2 * ppm)
    if view:
        W = H = 900
    import base64
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">' % (W, H, view or "0 0 %d %d" % (W, H)),
           '<rect width="100%" height="100%" fill="#e8eef4"/>']
    for i in sorted(IMAGES, key=lambda i: i["renderOrder"]):
        fp = os.path.join(ROOT, "assets", i["file"])
        if not os.path.exists(fp):
            continue
        with open(fp, "rb") as fh:
            uri = "data:image/png;base64," + base64.b64encode(fh.read()).decode()
        h = i["scale"] * ppm
        w = h * i["aspect"]
        cx, cy = ox + i["world_centre"][0] * ppm, oy - i["world_centre"][1] * ppm
        out.append('<image href="%s" x="%.1f" y="%.1f" width="%.1f" height="%.1f" '
                   'transform="rotate(%.2f %.1f %.1f)" opacity="0.85"/>'
                   % (uri, cx - w / 2, cy - h / 2, w, h, -math.degrees(i["world_angle"]), cx, cy))
    colours = {0: "#888", 1: "#d00", 2: "#06c", 4: "#0a0", 8: "#a0a", 16: "#f80", 32: "#f0f",
               64: "#555", 66: "#0cc"}
    for b in BODIES:
        for f in b["fixtures"]:
            col = colours.get(f["cat"], "#000")
            dash = ' stroke-dasharray="4 3"' if f["sensor"] else ""
            kind = f["shape"][0]
            if kind == "circle":
                c, r = f["shape"][1], f["shape"][2]
                out.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="%s" '
                           'stroke-width="1.5"%s/>' % (ox + c[0] * ppm, oy - c[1] * ppm, r * ppm, col, dash))
            elif kind == "polygon":
                pts = " ".join("%.1f,%.1f" % (ox + p[0] * ppm, oy - p[1] * ppm) for p in f["shape"][1])
                out.append('<polygon points="%s" fill="none" stroke="%s" stroke-width="1.5"%s/>'
                           % (pts, col, dash))
    for name, p in J.items():
        out.append('<circle cx="%.1f" cy="%.1f" r="3" fill="#000"/>' % (ox + p[0] * ppm, oy - p[1] * ppm))
    out.append('<line x1="0" y1="%.1f" x2="%d" y2="%.1f" stroke="#654" stroke-width="2"/>'
               % (oy + 0.17 * ppm, W, oy + 0.17 * ppm))
    out.append("</svg>")
    with open(path, "w") as fh:
        fh.write("\n".join(out))


if __name__ == "__main__":
    text = compact(scene())
    json.loads(text)
    with open(os.environ.get("OUT", os.path.join(os.environ.get("SCRATCH", "/tmp"), "motox.json")), "w") as fh:
        fh.write(text)
    if not os.environ.get("OUT"):
        write_cpp(text)
    overlay(os.path.join(os.environ.get("SCRATCH", "/tmp"), "overlay.svg"))
    overlay(os.path.join(os.environ.get("SCRATCH", "/tmp"), "head.svg"), "330 80 420 420")
    print("bodies", len(BODIES), "joints", len(JOINTS), "images", len(IMAGES), "chars", len(text))
    print("knee bend", knee_bend(), "elbow bend", elbow_bend())

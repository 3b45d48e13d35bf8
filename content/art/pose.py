"""The rider's rest pose on the bike, worked out from the pictures' joints.

Limb lengths come from the pivots of rider.py, so the joints meet exactly;
hands sit on the grip and boots on the foot peg of bike.py. The result, per
picture, is its centre and angle in the scene frame (metres, radians CCW),
which the scene author copies into the built-in scene (minus the body's own
position and angle) and which the contact sheet uses to assemble the ride.
"""

import math

import bike
import rider

HIP = (0.86, 1.24)              # seated just behind the tank
TORSO_LEAN = math.radians(43.0)  # forward from upright: attack position
HEAD_TILT = math.radians(-12.0)  # looking ahead: head leans less than the torso


def local_m(name, key):
    """Pivot in metres, picture frame with y up (after the drawing's shrink to fit)."""
    (cx, cy), k = rider.shrink(name)
    x, y = rider.PIVOTS[name][key]
    return ((cx + (x - cx) * k) / 100.0, -(cy + (y - cy) * k) / 100.0)


def centre_m(name):
    s = rider.canvas(name)
    cx = s.view[0] + s.view[2] / 2.0
    cy = s.view[1] + s.view[3] / 2.0
    return (cx / 100.0, -cy / 100.0)


def rot(v, a):
    c, s = math.cos(a), math.sin(a)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def length(v):
    return math.hypot(v[0], v[1])


def angle_of(v):
    return math.atan2(v[1], v[0])


def limb_angle(name, top, bottom, j_top, j_bottom):
    """Rotation that takes the picture's top->bottom joint direction onto the scene's."""
    d_pic = sub(local_m(name, bottom), local_m(name, top))
    d_scene = sub(j_bottom, j_top)
    return angle_of(d_scene) - angle_of(d_pic)


def place(name, anchor_key, anchor_scene, angle):
    """Centre of the picture when its pivot `anchor_key` sits on anchor_scene at `angle`."""
    off = sub(centre_m(name), local_m(name, anchor_key))
    return add(anchor_scene, rot(off, angle))


def joint_len(name, a, b):
    return length(sub(local_m(name, b), local_m(name, a)))


def two_bone(a, c, la, lb, bend):
    """Middle joint of a two-bone chain from a to c; bend = +1 bends to the left of a->c."""
    d = length(sub(c, a))
    d = min(d, la + lb - 1e-6)
    x = (la * la - lb * lb + d * d) / (2 * d)
    h = math.sqrt(max(la * la - x * x, 0.0))
    u = ((c[0] - a[0]) / d, (c[1] - a[1]) / d)
    return (a[0] + u[0] * x - bend * u[1] * h, a[1] + u[1] * x + bend * u[0] * h)


def solve():
    """Joint positions and picture placements: {picture key: (file, centre, angle, height)}."""
    joints = {}
    # torso from hip to shoulder
    t_name = "character_07"
    hip_sh = joint_len(t_name, "hip", "shoulder")
    shoulder = add(HIP, (hip_sh * math.sin(TORSO_LEAN), hip_sh * math.cos(TORSO_LEAN)))
    t_angle = limb_angle(t_name, "hip", "shoulder", HIP, shoulder)
    neck = add(HIP, rot(sub(local_m(t_name, "neck"), local_m(t_name, "hip")), t_angle))
    joints.update(hip=HIP, shoulder=shoulder, neck=neck)

    # leg: ankle so that the boot's peg point rests on the foot peg
    ul, ll = "character_22", "character_19"
    thigh = joint_len(ul, "hip", "knee")
    shin = joint_len(ll, "knee", "ankle")
    # the boot is drawn with the shin upright; the foot keeps that shape, so place the
    # ankle above the peg by the picture's ankle->peg offset turned by the shin angle,
    # iterating twice (the shin angle depends on the ankle)
    ankle = add(bike.FOOTPEG, (-0.07, 0.13))
    for _ in range(6):
        knee = two_bone(HIP, ankle, thigh, shin, 1.0)
        s_angle = limb_angle(ll, "knee", "ankle", knee, ankle)
        peg_off = rot(sub(local_m(ll, "peg"), local_m(ll, "ankle")), s_angle)
        ankle = sub(bike.FOOTPEG, peg_off)
    knee = two_bone(HIP, ankle, thigh, shin, 1.0)
    joints.update(knee=knee, ankle=ankle)

    # arm: elbow between shoulder and grip, bending down and out
    ua, la = "character_10", "character_13"
    upper = joint_len(ua, "shoulder", "elbow")
    fore = joint_len(la, "elbow", "grip")
    elbow = two_bone(shoulder, bike.GRIP, upper, fore, -1.0)
    joints.update(elbow=elbow, grip=bike.GRIP)

    out = {}
    def put(key, name, a_key, a_pt, b_key, b_pt):
        ang = limb_angle(name, a_key, b_key, a_pt, b_pt)
        out[key] = (name, place(name, a_key, a_pt, ang), ang, rider.HEIGHTS[name])
    put("torso", t_name, "hip", HIP, "shoulder", shoulder)
    put("upperleg", ul, "hip", HIP, "knee", knee)
    put("lowerleg", ll, "knee", knee, "ankle", ankle)
    put("upperarm", ua, "shoulder", shoulder, "elbow", elbow)
    put("lowerarm", la, "elbow", elbow, "grip", bike.GRIP)
    h_angle = HEAD_TILT
    out["head"] = ("character_03", place("character_03", "neck", neck, h_angle), h_angle,
                   rider.HEIGHTS["character_03"])
    return joints, out


def bike_placements():
    """Bike pictures: each is laid out in the scene frame, so the angle is 0."""
    def centre(svg, offset=(0.0, 0.0)):
        v = svg.view
        return ((v[0] + v[2] / 2.0) / 100.0 + offset[0], -(v[1] + v[3] / 2.0) / 100.0 + offset[1])
    pal = bike.PALETTES["Motocross_Orange"]
    w = bike.wheel(pal)
    return {
        "rearwheel": ("wheel.png", centre(w, bike.REAR_AXLE), 0.0, bike.WHEEL_H),
        "frontwheel": ("wheel.png", centre(w, bike.FRONT_AXLE), 0.0, bike.WHEEL_H),
        "frame": ("body.png", centre(bike.body(pal)), 0.0, bike.BODY_H),
        "image22": ("chain.png", centre(bike.chain(pal)), 0.0, bike.CHAIN_H),
        "upperforks": ("front.png", centre(bike.front(pal)), 0.0, bike.FRONT_H),
        "lowerforks": ("fork.png", centre(bike.fork(pal)), 0.0, bike.FORK_H),
    }


if __name__ == "__main__":
    joints, pics = solve()
    for k, v in joints.items():
        print("%-9s (%.3f, %.3f)" % (k, v[0], v[1]))
    for k, (name, c, a, h) in pics.items():
        print("%-9s %s centre (%.3f, %.3f) angle %.3f height %.3f" % (k, name, c[0], c[1], a, h))
    for k, (name, c, a, h) in bike_placements().items():
        print("%-10s %s centre (%.3f, %.3f) angle %.3f height %.3f" % (k, name, c[0], c[1], a, h))

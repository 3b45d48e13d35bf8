"""Prints the placement tables of content/README.md from the generators' own numbers:

    python3 content/art/notes.py            # print them
    python3 content/art/notes.py --update   # rewrite them in content/README.md

so the README follows whenever a picture's layout changes.
"""

import math
import os
import sys

import bike
import pose
import rider

# Bodies of the built-in scene that carry pictures: position (m) and angle (rad).
BODIES = {"mainBody": ((0.908, 1.73), 0.0), "frontupperleg": ((0.695, 1.237), 0.0),
          "frontlowerleg": ((1.05, 0.756), 0.0), "frontupperarm": ((1.196, 1.618), 0.0),
          "frontlowerarm": ((1.487, 1.45), 0.0), "frame": ((1.335, 0.856), 0.0),
          "body3": ((0.826, 0.412), -0.033), "frontshockaligner": ((2.074, 0.575), 0.0),
          "rearwheel": ((0.372, 0.328), 0.0), "frontwheel": ((2.237, 0.328), 0.0)}
IMAGE_BODY = {"torso": "mainBody", "head": "mainBody", "upperleg": "frontupperleg",
              "lowerleg": "frontlowerleg", "upperarm": "frontupperarm",
              "lowerarm": "frontlowerarm", "frame": "frame", "image22": "body3",
              "upperforks": "frame", "lowerforks": "frontshockaligner",
              "rearwheel": "rearwheel", "frontwheel": "frontwheel"}


def xy(p):
    return "(%.1f, %.1f)" % p


def m(p):
    return "(%.3f, %.3f)" % p


def local(body, c, a):
    (bx, by), ba = BODIES[body]
    dx, dy = c[0] - bx, c[1] - by
    cs, sn = math.cos(-ba), math.sin(-ba)
    return (dx * cs - dy * sn, dx * sn + dy * cs), a - ba


# The scene's names for the placed images.
SCENE_NAME = {"head": "image1", "upperleg": "frontupperleg", "lowerleg": "frontlowerpants",
              "upperarm": "frontupperarm", "lowerarm": "frontlowerarm"}
JOINT_NOTE = {"grip": "grip (\"frontwristpivot\")",
              "swing-arm pivot": "swing-arm pivot (\"joint1\")",
              "foot peg": "foot peg (\"crank\" body)",
              "tail pipe tip": "tail pipe tip (\"tailpipe\" body)"}


def tables():
    out = []
    print = out.append
    print("| file | size (px) | joints (px from top-left) |")
    print("|---|---|---|")
    for name in sorted(rider.PIVOTS):
        s = rider.canvas(name)
        joints = ", ".join("%s %s" % (k, xy(rider.to_pixel(name, v)))
                           for k, v in rider.PIVOTS[name].items())
        print("| %s.png | %d x %d | %s |" % (name, s.w, s.h, joints))
    print("")
    print("| file | size (px) | points (px from top-left) |")
    print("|---|---|---|")
    for name, svg, points in bike.geometry_notes():
        print("| %s | %d x %d | %s |" % (name, svg.w, svg.h,
                                         ", ".join("%s %s" % (k, xy(v)) for k, v in points)))
    joints, pics = pose.solve()
    pics = dict(pics)
    pics.update(pose.bike_placements())
    print("")
    print("| joint | position |")
    print("|---|---|")
    extra = {"rear axle": bike.REAR_AXLE, "front axle": bike.FRONT_AXLE,
             "swing-arm pivot": bike.SWINGARM_PIVOT, "foot peg": bike.FOOTPEG,
             "tail pipe tip": bike.TAIL_TIP, "seat top": bike.SEAT_TOP}
    for k, v in list(joints.items()) + list(extra.items()):
        print("| %s | %s |" % (JOINT_NOTE.get(k, k), m(v)))
    print("")
    print("| image | file | height | centre (scene) | angle (scene) | body | centre (body) "
          "| angle (body) |")
    print("|---|---|---|---|---|---|---|---|")
    for key in ("rearwheel", "frontwheel", "frame", "image22", "upperforks", "lowerforks",
                "torso", "head", "upperleg", "lowerleg", "upperarm", "lowerarm"):
        name, c, a, h = pics[key]
        body = IMAGE_BODY[key]
        lc, la = local(body, c, a)
        print("| %s | %s | %.3f | %s | %.3f | %s | %s | %.3f |" % (
            SCENE_NAME.get(key, key), name if name.endswith(".png") else name + ".png", h, m(c),
            a, body, m(lc), la))
    return "\n".join(out) + "\n"


def main():
    text = tables()
    if "--update" not in sys.argv:
        sys.stdout.write(text)
        return
    readme = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                          "README.md")
    with open(readme, encoding="utf-8") as fh:
        doc = fh.read()
    begin, end = "<!-- placement tables: begin -->\n", "<!-- placement tables: end -->"
    a, b = doc.index(begin) + len(begin), doc.index(end)
    with open(readme, "w", encoding="utf-8") as fh:
        fh.write(doc[:a] + text + doc[b:])


if __name__ == "__main__":
    main()

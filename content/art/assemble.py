"""Pictures made from other rendered pictures: embedding PNGs in an SVG.

Used by the selection cards and the contact sheet; the ride is assembled from
its parts in the rest pose of pose.py, in the built-in scene's draw order.
"""

import base64
import math
import os
import struct

import pose

# Draw order of the built-in scene's images (lower first).
RIDE_ORDER = [("backlowerleg", 99), ("backupperleg", 100), ("rearwheel", 181),
              ("frontwheel", 181), ("frame", 200), ("image22", 201), ("upperforks", 201),
              ("lowerforks", 202), ("torso", 208), ("lowerleg", 208), ("head", 209),
              ("upperleg", 209), ("upperarm", 302), ("lowerarm", 303)]


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    return struct.unpack(">II", head[16:24])


def uri(path):
    with open(path, "rb") as fh:
        return "data:image/png;base64," + base64.b64encode(fh.read()).decode()


def image(path, x, y, w, h, extra=""):
    return '<image href="%s" x="%.2f" y="%.2f" width="%.2f" height="%.2f"%s/>' % (
        uri(path), x, y, w, h, extra)


def ride_placements():
    _, rider_pics = pose.solve()
    pics = dict(pose.bike_placements())
    for k, v in rider_pics.items():
        pics[k] = ("rider0/%s.png" % v[0], v[1], v[2], v[3])
    # the far leg: same pictures a little behind and darker
    for near, far in (("upperleg", "backupperleg"), ("lowerleg", "backlowerleg")):
        name, c, a, h = pics[near]
        pics[far] = (name, (c[0] - 0.05, c[1] + 0.02), a + 0.08, h)
    return pics


def ride(root, folder, x, y, ppm):
    """The assembled ride; (x, y) is the scene origin on the sheet, ppm pixels per metre."""
    pics = ride_placements()
    out = ['<g>']
    for key, _ in RIDE_ORDER:
        name, c, a, h = pics[key]
        if name.startswith("rider0/"):
            path = os.path.join(root, "images/obj/Characters", name)
        else:
            path = os.path.join(root, "images/obj/Motocycles", folder, name)
        w_px, h_px = png_size(path)
        hh = h * ppm
        ww = hh * w_px / float(h_px)
        cx, cy = x + c[0] * ppm, y - c[1] * ppm
        extra = ' transform="rotate(%.3f %.2f %.2f)"' % (-math.degrees(a), cx, cy)
        if key.startswith("back"):
            extra += ' opacity="0.75"'
        out.append(image(path, cx - ww / 2, cy - hh / 2, ww, hh, extra))
    out.append("</g>")
    return "\n".join(out)

"""Card pictures of the ride and terrain selection (images/selection/).

A card shows its picture at (card width / 517), so the pictures are 517
pixels wide; 300 high leaves room for the title above on a 4:3 card. They are
built from the rendered rides and backgrounds, so they never drift apart.
"""

import os

from kit import INK, Svg, rrect_d, poly_d
from assemble import png_size, image, ride

W, H = 517, 300
RIDES = {"motoxo": "Motocross_Orange", "motoxy": "Motocross_Yellow",
         "motoxg": "Motocross_Green_", "motoxp": "Motocross_Purple", "motoxn": "Motocross_Neon"}
TERRAINS = {"meadow": ["meadow_sky", "meadow_sun", "meadow_hills", "meadow_trees"],
            "forest": ["forest_sky", "forest_clouds", "forest_hills", "forest_trees"],
            "glacier": ["glacier_sky", "glacier_moon", "glacier_mountains", "glacier_rocks"]}


def landscape(root, tid, x0=0.0):
    """The background stack cropped to the card, with a strip of its ground in front."""
    out = []
    for layer in TERRAINS[tid]:
        p = os.path.join(root, "images/parallax", layer + ".png")
        w, h = png_size(p)
        sc = H * 1.25 / float(h)
        out.append(image(p, x0 + (W - w * sc) / 2.0, -H * 0.22, w * sc, h * sc))
    band = os.path.join(root, "images/terrain", tid + "_ground.png")
    bw, bh = png_size(band)
    for i in range(3):
        out.append(image(band, x0 + i * 200.0, H - 62, 200.0, 200.0 * bh / bw))
    return "\n".join(out)


def card(body):
    s = Svg(W, H)
    frame = rrect_d(3, 3, W - 6, H - 6, 22)
    cid = s.clip(frame)
    s.add('<g clip-path="url(#%s)">%s</g>' % (cid, body))
    s.path(frame, "none", INK, 5.0)
    return s


def terrain_card(root, tid):
    return card(landscape(root, tid))


def mixed_card(root):
    parts = []
    cuts = [(0, 0, 200, 0, 140, H, 0, H), (200, 0, 360, 0, 300, H, 140, H),
            (360, 0, W, 0, W, H, 300, H)]
    for tid, c in zip(("meadow", "forest", "glacier"), cuts):
        pts_ = [(c[0], c[1]), (c[2], c[3]), (c[4], c[5]), (c[6], c[7])]
        parts.append((tid, poly_d(pts_)))
    s = Svg(W, H)
    frame = rrect_d(3, 3, W - 6, H - 6, 22)
    fid = s.clip(frame)
    s.add('<g clip-path="url(#%s)">' % fid)
    for tid, d in parts:
        cid = s.clip(d)
        s.add('<g clip-path="url(#%s)">%s</g>' % (cid, landscape(root, tid)))
        s.path(d, "none", INK, 4.0)
    s.add("</g>")
    s.path(frame, "none", INK, 5.0)
    return s


def ride_card(root, folder):
    s = Svg(W, H)
    ppm = 118.0
    # scene x spans about -0.2 .. 2.7 m, y -0.17 .. 2.3 m
    ox = (W - 2.9 * ppm) / 2.0 + 0.2 * ppm
    oy = H - 14 - 0.17 * ppm
    s.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="10" fill="#000000" fill-opacity="0.25"/>'
          % (ox + 1.3 * ppm, H - 16, 1.45 * ppm))
    s.add(ride(root, folder, ox, oy, ppm))
    return s


def bicycle_card(root):
    """The bicycle with the same rider, in the bicycle scene's draw order."""
    import math
    import bicycle
    from assemble import ride_placements
    s = Svg(W, H)
    ppm = 118.0
    ox = (W - 2.9 * ppm) / 2.0 + 0.2 * ppm
    oy = H - 14 - 0.17 * ppm
    s.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="10" fill="#000000" fill-opacity="0.25"/>'
          % (ox + 1.3 * ppm, H - 16, 1.45 * ppm))
    pics = ride_placements()
    frame_c, frame_h = bicycle.picture_box("frame")
    _, wheel_h = bicycle.picture_box("wheel")
    _, crank_h = bicycle.picture_box("crank")
    parts = {"rearwheel": ("wheel.png", bicycle.REAR_AXLE, wheel_h),
             "frontwheel": ("wheel.png", bicycle.FRONT_AXLE, wheel_h),
             "frame": ("frame.png", frame_c, frame_h),
             "crank": ("crank.png", bicycle.BOTTOM_BRACKET, crank_h)}
    order = ["backlowerleg", "backupperleg", "rearwheel", "frontwheel", "frame", "crank", "torso",
             "lowerleg", "head", "upperleg", "upperarm", "lowerarm"]
    for key in order:
        if key in parts:
            name, c, h = parts[key]
            path = os.path.join(root, bicycle.FOLDER, name)
            a = 0.0
        else:
            name, c, a, h = pics[key]
            path = os.path.join(root, "images/obj/Characters", name)
        w_px, h_px = png_size(path)
        hh = h * ppm
        ww = hh * w_px / float(h_px)
        cx, cy = ox + c[0] * ppm, oy - c[1] * ppm
        extra = ' transform="rotate(%.3f %.2f %.2f)"' % (-math.degrees(a), cx, cy)
        if key.startswith("back"):
            extra += ' opacity="0.75"'
        s.add(image(path, cx - ww / 2, cy - hh / 2, ww, hh, extra))
    return s


def pictures(root):
    jobs = [("images/selection/ride_%s.png" % key, lambda f=folder: ride_card(root, f))
            for key, folder in RIDES.items()]
    jobs.append(("images/selection/ride_bicycle.png", lambda: bicycle_card(root)))
    jobs += [("images/selection/terrain_%s.png" % tid, lambda t=tid: terrain_card(root, t))
             for tid in TERRAINS]
    jobs.append(("images/selection/terrain_mixed.png", lambda: mixed_card(root)))
    out = []
    for rel, make in jobs:
        try:
            out.append((rel, make()))
        except FileNotFoundError as err:
            # only in a partial build (--only) that left out the pictures a card is made of
            print("skipped %s: %s" % (rel, err.filename))
    return out

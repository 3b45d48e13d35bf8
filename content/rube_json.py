"""The pieces of RUBE scene JSON every content generator writes the same way:
numbers rounded to 0.1 mm (so equal shapes give equal bytes), vectors, lists
of vectors and image records with their corners."""

import math


def num(v):
    """Rounded to 4 decimals; -0 becomes 0 so equal shapes give equal text."""
    r = round(float(v), 4)
    if not math.isfinite(r):
        raise ValueError("number is not finite: %r" % v)
    return 0.0 if r == 0.0 else r


def vec(x, y):
    return {"x": num(x), "y": num(y)}


def vec_list(points):
    return {"x": [num(p[0]) for p in points], "y": [num(p[1]) for p in points]}


def image_value(name, file, x, y, height, aspect, body, angle, flip, render_order, tint,
                opacity):
    """An image `height` units tall and `aspect` times as wide, centred at (x, y):
    body-local when on a body, a world position otherwise."""
    hw, hh = height * aspect / 2.0, height / 2.0
    c, s = math.cos(angle), math.sin(angle)
    corners = [(x + c * px - s * py, y + s * px + c * py)
               for px, py in [(-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh)]]
    return {
        "name": name,
        "file": file,
        "body": body,
        "center": vec(x, y),
        "angle": num(angle),
        "scale": num(height),
        "aspectScale": 1.0,
        "flip": bool(flip),
        "opacity": num(opacity),
        "filter": 1,
        "renderOrder": int(render_order),
        "colorTint": [int(t) for t in tint],
        "corners": vec_list(corners),
    }

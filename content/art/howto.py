"""Pictures of the how-to-play screen: two phones held sideways and tilted, the touch
zone markers and the stop and go signs. Units are pixels.

The screen draws them on black under a faint cyan wash and writes white labels
over them: "LEAN FORWARD / BACKWARDS" start at each phone picture's centre and
run right, so the phone sits in the left half and the right half stays clear.
The phones are 680 x 230 (shown at height / 600, the two stacked with a gap);
the markers 220 x 360 sit at the screen edges with a sign above their middle
and the "TOUCH TO" label below (the signs are 192 px, shown at height / 640,
as wide as the marker so they centre on it). The phone screens show the
orange ride, taken from the rendered ride pictures.
"""

import math

from kit import INK, Svg, circle_d, ellipse_d, poly_d, rrect_d, f
from glyphs import El, stack, band, word
from assemble import ride

PHONE_W, PHONE_H = 680, 230
SKIN = dict(fill="#f5b98e", light="#ffd6b4", shade="#dc956c")
SLEEVE = dict(fill="#3d8fe8", light="#86c6ff", shade="#2d72c9")
ARROW = dict(fill="#ff8a1e", light="#ffbd6b", shade="#e56c0b")
BEZEL = dict(fill="#30323f", light="#4d5163", shade="#22232d")


def rot(p, c, deg):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))


def hand(s, x, y, side, front):
    """One hand holding an end of the phone; side -1 left, +1 right. Back: cuff and palm
    behind the phone; front: the thumb resting on the bezel."""
    if not front:
        cuff = rrect_d(x + side * 40 - 17, y - 30, 34, 60, 12)
        s.shape(cuff, SLEEVE["fill"], light=[(rrect_d(x + side * 40 - 17, y - 30, 34, 16, 6),
                                               SLEEVE["light"])], outline_px=4)
        palm = ellipse_d(x + side * 12, y + 6, 34, 44)
        s.shape(palm, SKIN["fill"], shade=[(ellipse_d(x + side * 12, y + 40, 36, 20),
                                            SKIN["shade"])], outline_px=4)
        return
    d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(x + side * 6), f(y - 30), f(x - side * 14), f(y - 36), f(x - side * 34), f(y - 30),
        f(x - side * 33), f(y - 20), f(x - side * 32), f(y - 10), f(x - side * 12), f(y - 8),
        f(x + side * 6), f(y - 12)))
    s.shape(d, SKIN["fill"], light=[(ellipse_d(x - side * 22, y - 27, 8, 3.5), SKIN["light"])],
            outline_px=4)


def phone(s, root, cx, cy, tilt, lean):
    """A phone held sideways, turned `tilt` degrees (clockwise positive), its screen
    showing the ride leaning `lean` degrees."""
    hw, hh = 104, 52
    s.add('<g transform="rotate(%s %s %s)">' % (f(tilt), f(cx), f(cy)))
    for side in (-1, 1):
        hand(s, cx + side * hw, cy, side, False)
    body = rrect_d(cx - hw, cy - hh, 2 * hw, 2 * hh, 24)
    s.shape(body, BEZEL["fill"], light=[(rrect_d(cx - hw, cy - hh, 2 * hw, 14, 6), BEZEL["light"])],
            shade=[(rrect_d(cx - hw, cy + hh - 12, 2 * hw, 12, 4), BEZEL["shade"])],
            outline_px=5)
    s.path(circle_d(cx - hw + 12, cy, 3.5), "#596079")
    sx0, sy0, sw, sh = cx - hw + 24, cy - hh + 9, 2 * hw - 48, 2 * hh - 18
    screen = rrect_d(sx0, sy0, sw, sh, 8)
    cid = s.clip(screen)
    s.add('<g clip-path="url(#%s)">' % cid)
    s.path(screen, "#8fd3ff")
    ground = sy0 + sh - 16
    s.path(ellipse_d(sx0 + sw * 0.8, sy0 + 18, 10, 10), "#ffe36b")
    s.path(poly_d([(sx0 - 10, ground + 2), (sx0 + sw * 0.3, ground - 8),
                   (sx0 + sw * 0.7, ground - 4),
                   (sx0 + sw + 10, ground - 12), (sx0 + sw + 10, sy0 + sh + 10),
                   (sx0 - 10, sy0 + sh + 10)]), "#8fd46a")
    s.path(poly_d([(sx0 - 10, ground), (sx0 + sw + 10, ground), (sx0 + sw + 10, sy0 + sh + 10),
                   (sx0 - 10, sy0 + sh + 10)]), "#5aa63c")
    ppm = 25.0
    ox = sx0 + sw / 2.0 - 1.25 * ppm
    oy = ground - 0.17 * ppm
    pivot = (ox + (2.237 if lean > 0 else 0.372) * ppm, ground)
    s.add('<g transform="rotate(%s %s %s)">' % (f(lean), f(pivot[0]), f(pivot[1])))
    s.add(ride(root, "Motocross_Orange", ox, oy, ppm))
    s.add("</g>")
    s.path(poly_d([(sx0, sy0), (sx0 + sw * 0.35, sy0), (sx0 + sw * 0.2, sy0 + sh),
                   (sx0, sy0 + sh)]), "#ffffff", extra=' fill-opacity="0.12"')
    s.add("</g>")
    s.path(screen, "none", INK, 3)
    for side in (-1, 1):
        hand(s, cx + side * hw, cy, side, True)
    s.add("</g>")


def tilt_arrow(s, cx, cy, rad, a0, a1):
    """A curved arrow round (cx, cy) from angle a0 to a1 (degrees, clockwise positive)."""
    n = 16
    pts = [(cx + rad * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
            cy + rad * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
    sign = 1 if a1 > a0 else -1
    a = math.radians(a1)
    tang = (-math.sin(a) * sign, math.cos(a) * sign)
    end = pts[-1]
    tip = (end[0] + tang[0] * 26, end[1] + tang[1] * 26)
    nx, ny = -tang[1], tang[0]
    base = (tip[0] - tang[0] * 44, tip[1] - tang[1] * 44)
    head = [tip, (base[0] + nx * 26, base[1] + ny * 26), (base[0] - nx * 26, base[1] - ny * 26)]
    els = [El(poly_d(pts[:-3], False), 18, cap="round"), El(poly_d(head), 6, filled=True)]
    stack(s, els, ARROW["fill"], [(4.5, INK, 0, 0, 1.0)],
          [(poly_d([(x, y) for x, y in [(cx - 400, cy + 20), (cx + 400, cy + 20),
                                        (cx + 400, cy + 400), (cx - 400, cy + 400)]]),
            ARROW["shade"])])


def phone_picture(root, forward):
    s = Svg(PHONE_W, PHONE_H)
    cx, cy = 206.0, PHONE_H / 2.0 + 4
    tilt = 15.0 if forward else -15.0
    # the level phone it was turned from, as a faint dashed outline
    s.path(rrect_d(cx - 104, cy - 52, 208, 104, 24), "none", "#ffffff", 3,
           ' stroke-dasharray="10 9" stroke-opacity="0.45"')
    phone(s, root, cx, cy, tilt, 16.0 if forward else -16.0)
    # the left end rises when tilting forward, sinks when tilting back
    if forward:
        tilt_arrow(s, cx, cy, 178, 168, 204)
    else:
        tilt_arrow(s, cx, cy, 178, 192, 156)
    return s


# ----------------------------------------------------------------- touch zones and signs

def dotdot(w=220, h=360):
    """A touch-zone marker: a dotted rounded frame, faintly filled. Its middle is
    covered by the sign and the label, and the play button sits near its foot."""
    s = Svg(w, h)
    x0, y0, x1, y1, r = 10.0, 10.0, w - 10.0, h - 10.0, 44.0
    s.path(rrect_d(x0, y0, x1 - x0, y1 - y0, r), "#ffffff", extra=' fill-opacity="0.1"')
    # dots spaced evenly along the frame
    straight = [(x1 - x0 - 2 * r), (y1 - y0 - 2 * r)]
    perim = 2 * sum(straight) + math.tau * r
    n = int(perim / 24)
    def point(t):
        d = t * perim
        segs = [("h", x0 + r, y0, straight[0]), ("a", x1 - r, y0 + r, -90),
                ("v", x1, y0 + r, straight[1]), ("a", x1 - r, y1 - r, 0),
                ("h-", x1 - r, y1, straight[0]), ("a", x0 + r, y1 - r, 90),
                ("v-", x0, y1 - r, straight[1]), ("a", x0 + r, y0 + r, 180)]
        for kind, px, py, v in segs:
            ln = v if kind[0] != "a" else math.pi * r / 2
            if d <= ln:
                if kind == "h":
                    return (px + d, py)
                if kind == "h-":
                    return (px - d, py)
                if kind == "v":
                    return (px, py + d)
                if kind == "v-":
                    return (px, py - d)
                a = math.radians(v) + d / r
                return (px + r * math.cos(a), py + r * math.sin(a))
            d -= ln
        return (x0 + r, y0)
    for i in range(n):
        x, y = point(i / float(n))
        s.path(circle_d(x, y, 5.5), "#ffffff", INK, 2.5)
    return s


def octagon(cx, cy, r):
    return poly_d([(cx + r * math.cos(math.radians(22.5 + 45 * i)),
                    cy + r * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)])


def sign_text(s, text, cx, cy, cap, sw):
    els, wdt, _ = word(text, "block", sw=sw, spacing=8)
    k = cap / 100.0
    tr = "translate(%s,%s) scale(%s) translate(%s,-50)" % (f(cx), f(cy), f(k), f(-wdt / 2))
    stack(s, els, "#ffffff", [(3.5, INK, 0, 0, 1.0)], [(band(-50, 62, wdt + 50, 150), "#e3e8ef")],
          unit=k, transform=tr)


def stop_sign(size=192):
    s = Svg(size, size)
    c = size / 2.0
    red = dict(fill="#e8352c", light="#ff6f5e", shade="#b8231b")
    s.path(octagon(c, c, c - 4), "#ffffff", INK, 5)
    inner = octagon(c, c, c - 16)
    s.shape(inner, red["fill"], light=[(poly_d([(0, 0), (size, 0), (size, c * 0.62), (0, c * 0.9)]),
                                        red["light"])],
            shade=[(poly_d([(0, size), (size, size), (size, c * 1.45), (0, c * 1.62)]),
                    red["shade"])], outline_px=3)
    sign_text(s, "STOP", c, c, 42, 22)
    return s


def go_sign(size=192):
    s = Svg(size, size)
    c = size / 2.0
    green = dict(fill="#34b84a", light="#7fe07a", shade="#238a36")
    s.path(circle_d(c, c, c - 4), "#ffffff", INK, 5)
    inner = circle_d(c, c, c - 16)
    s.shape(inner, green["fill"], light=[(poly_d([(0, 0), (size, 0), (size, c * 0.62),
                                                  (0, c * 0.9)]), green["light"])],
            shade=[(poly_d([(0, size), (size, size), (size, c * 1.45), (0, c * 1.62)]),
                    green["shade"])], outline_px=3)
    sign_text(s, "GO", c, c, 62, 24)
    return s


def pictures(root):
    out = [("images/howtodotdot.png", dotdot()),
           ("images/stopsign.png", stop_sign()),
           ("images/gosign.png", go_sign())]
    for rel, forward in (("images/howtophone.png", True), ("images/howtophone2.png", False)):
        try:
            out.append((rel, phone_picture(root, forward)))
        except FileNotFoundError as err:
            # only in a partial build (--only) that left out the ride's pictures
            print("skipped %s: %s" % (rel, err.filename))
    return out

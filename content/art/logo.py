"""The company logo (images/logo.png) and the game's title (images/title.png).

The logo screen shows the logo on white: a hexagon badge with a P monogram and
the name PLEXA in round letters, its X in the accent orange. The title reads
QUORVEL in slanted race-number letters with a sticker outline (ink, white, ink),
its O a knobbly tyre, over a chequered strip. All letters
are paths (glyphs.py).
"""

import math

from kit import INK, Svg, circle_d, poly_d, smooth_d, f
from glyphs import stack, band, word

INDIGO = dict(fill="#2f2a6b", light="#4b45a3", shade="#221d52")
ACCENT = dict(fill="#ff7a1a", light="#ffab5c", shade="#d95a08")
PURPLE = dict(fill="#6a3fd8", light="#9a78ff", shade="#4b2aa6")


# ----------------------------------------------------------------- company logo

def hexagon(cx, cy, r, rounding=0.16):
    """A hexagon with rounded corners (flat top and bottom)."""
    pts = []
    for i in range(6):
        a = math.radians(60 * i)
        c = (cx + r * math.cos(a), cy + r * math.sin(a))
        for da in (-1, 1):
            b = math.radians(60 * (i + da))
            nb = (cx + r * math.cos(b), cy + r * math.sin(b))
            pts.append((c[0] + (nb[0] - c[0]) * rounding, c[1] + (nb[1] - c[1]) * rounding))
    # corner pairs in order: (towards previous, towards next) for each corner
    d = "M%s,%s" % (f(pts[1][0]), f(pts[1][1]))
    for i in range(6):
        nxt = (i + 1) % 6
        a_in = pts[2 * nxt]
        corner = (cx + r * math.cos(math.radians(60 * nxt)),
                  cy + r * math.sin(math.radians(60 * nxt)))
        a_out = pts[2 * nxt + 1]
        d += " L%s,%s Q%s,%s %s,%s" % (f(a_in[0]), f(a_in[1]), f(corner[0]), f(corner[1]),
                                       f(a_out[0]), f(a_out[1]))
    return d + " Z"


def logo():
    W, H = 1024, 320
    s = Svg(W, H)
    cx, cy, r = 160, 160, 136
    badge = hexagon(cx, cy, r)
    def inside():
        s.path(hexagon(cx, cy + 16, r * 0.98), PURPLE["shade"])
        s.path(hexagon(cx, cy - 6, r * 0.9), PURPLE["fill"])
        s.path(poly_d([(cx - r, cy - r), (cx + r * 0.2, cy - r), (cx - r * 0.35, cy + r * 0.1),
                       (cx - r, cy + r * 0.1)]), PURPLE["light"], extra=' fill-opacity="0.55"')
    s.shape(badge, PURPLE["fill"], details=inside, outline_px=7)
    # P monogram with a play-button notch: the studio makes games
    sw = 20.0
    els, pw, _ = word("P", "round", sw=sw)
    k = 1.6
    px0, py0 = cx + 6 - pw / 2 * k, cy - 4 - 50 * k
    tr = "translate(%s,%s) scale(%s)" % (f(px0), f(py0), f(k))
    stack(s, els, "#ffffff", [(6, INK, 0, 0, 1.0)], [(band(-50, 70, 150, 150), "#e2dcff")],
          unit=k, transform=tr)
    # a play mark in the P's bowl (bowl centre in letter units: between the stroke
    # edges, halfway down the bowl)
    bx, by = px0 + (pw / 2 + 2) * k, py0 + (sw / 2 + 64.0) / 2 * k
    tri = [(bx - 10, by - 13), (bx + 13, by), (bx - 10, by + 13)]
    s.path(poly_d(tri), ACCENT["fill"], INK, 3.5)
    # the name
    k = 1.55
    x0 = 342
    cap_y = cy - 50 * k
    _, width, spans = word("PLEXA", "round", sw=21, spacing=16)
    base = []
    accent = []
    for i, (a, b) in enumerate(spans):
        e, _, _ = word("PLEXA"[i], "round", sw=21, x=a)
        (accent if i == 3 else base).extend(e)
    tr = "translate(%s,%s) scale(%s)" % (f(x0), f(cap_y), f(k))
    stack(s, base, INDIGO["fill"], [], [(band(-50, -50, width + 50, 46), INDIGO["light"])],
          unit=k, transform=tr)
    stack(s, accent, ACCENT["fill"], [], [(band(-50, -50, width + 50, 46), ACCENT["light"])],
          unit=k, transform=tr)
    # underline that ends in a spark, as wide as the name
    y = cap_y + 100 * k + 26
    s.path(poly_d([(x0, y), (x0 + width * k - 40, y), (x0 + width * k - 40, y + 10), (x0, y + 10)]),
           INDIGO["fill"])
    sx = x0 + width * k - 16
    s.path(poly_d([(sx, y - 8), (sx + 6, y + 2), (sx + 16, y + 5), (sx + 6, y + 8), (sx, y + 18),
                   (sx - 6, y + 8), (sx - 16, y + 5), (sx - 6, y + 2)]), ACCENT["fill"])
    return s


# ----------------------------------------------------------------- game title

TITLE_FILL = dict(fill="#ffa41f", light="#ffd94d", shade="#f26b16")


def tyre(s, cx, cy, r, out):
    """A knobbly tyre with an orange rim, seen side on: the title's O."""
    n = 18
    pts = []
    for i in range(n):
        a = i * math.tau / n
        w = math.tau / n
        for fa, rr in [(0.0, 0.86), (0.12, 1.0), (0.5, 1.0), (0.62, 0.86)]:
            pts.append((cx + r * rr * math.cos(a + fa * w), cy + r * rr * math.sin(a + fa * w)))
    d = poly_d(pts)
    s.path(d, "#3b3645")
    s.path(circle_d(cx, cy, r * 0.8), "#4a4455")
    s.path(smooth_d([(cx - r * 0.6, cy - r * 0.36), (cx - r * 0.2, cy - r * 0.7),
                     (cx + r * 0.3, cy - r * 0.66)], closed=False), "none", "#6a6279", r * 0.07)
    s.path(d, "none", INK, out)
    s.path(circle_d(cx, cy, r * 0.62), ACCENT["fill"], INK, out * 0.7)
    s.path(circle_d(cx, cy, r * 0.62), "none", ACCENT["light"], r * 0.05,
           ' stroke-dasharray="%s %s"' % (f(r * 0.9), f(r * 3.0)))
    s.path(circle_d(cx, cy, r * 0.5), "#2d2a36", INK, out * 0.7)
    for i in range(12):
        a = i * math.tau / 12
        s.line([(cx + r * 0.1 * math.cos(a), cy + r * 0.1 * math.sin(a)),
                (cx + r * 0.5 * math.cos(a + 0.4), cy + r * 0.5 * math.sin(a + 0.4))],
               "#c3cbd6", max(2.0, r * 0.03))
    s.path(circle_d(cx, cy, r * 0.2), "#c3cbd6", INK, out * 0.6)
    s.path(circle_d(cx, cy, r * 0.09), ACCENT["fill"], INK, out * 0.4)


def title():
    W, H = 1640, 384
    s = Svg(W, H)
    k = 2.3                                  # pixels per letter unit: 230 px capitals
    slant = math.tan(math.radians(14))
    els, width, spans = word("QUORVEL", "block", sw=25, spacing=8, skip=(2,))
    ox = W / 2.0 - width * k / 2.0
    oy = 70.0                                # top of the capitals
    mid_y = oy + 50 * k

    def skewed(x_units, y_units):
        """Letter units to pixels, leaning right about the middle line."""
        return (ox + (x_units - slant * (y_units - 50)) * k, oy + y_units * k)

    # chequered strip under the letters, slanted like them
    y0, y1 = oy + 100 * k + 18, oy + 100 * k + 58
    x_a, x_b = ox - 40, ox + width * k + 20
    strip = poly_d([(x_a + slant * 20, y0), (x_b + slant * 20, y0), (x_b - slant * 20, y1),
                    (x_a - slant * 20, y1)])
    def checks():
        sq = 20.0
        for row in range(2):
            for i in range(int((x_b - x_a) / sq) + 4):
                if (i + row) % 2 == 0:
                    xa = x_a - 40 + i * sq
                    ya = y0 + row * sq
                    s.path(poly_d([(xa - slant * (ya - y0 - 20), ya),
                                   (xa + sq - slant * (ya - y0 - 20), ya),
                                   (xa + sq - slant * (ya + sq - y0 - 20), ya + sq),
                                   (xa - slant * (ya + sq - y0 - 20), ya + sq)]), "#2a2433")
    s.shape(strip, "#ffffff", details=checks, outline_px=6)

    # outline layers: the letters (leaning) and the tyre (upright, at its slot's slanted
    # centre) share each layer, so the sticker runs round both
    a, b = spans[2]
    px, py = skewed((a + b) / 2.0, 50.0)
    tyre_r = 60.0 * k
    tr = "translate(%s,%s) scale(%s) skewX(-14) translate(0,-50)" % (f(ox), f(mid_y), f(k))
    for extra, colour, dx, dy, opacity in [(26, INK, 10, 14, 0.35), (26, INK, 0, 0, 1.0),
                                           (18, "#ffffff", 0, 0, 1.0), (7, INK, 0, 0, 1.0)]:
        s.add('<g transform="translate(%s,%s)" opacity="%s">' % (f(dx), f(dy), f(opacity)))
        stack(s, els, colour, [], [], unit=k, transform=tr, grow=extra)
        s.path(circle_d(px, py, tyre_r + extra), colour)
        s.add("</g>")
    bands = [(band(-100, -100, width + 100, 38), TITLE_FILL["light"]),
             (band(-100, 74, width + 100, 200), TITLE_FILL["shade"]),
             (band(-100, 10, width + 100, 16), "#fff3b0")]
    stack(s, els, TITLE_FILL["fill"], [], bands, unit=k, transform=tr)
    tyre(s, px, py, tyre_r, 6)
    return s


def pictures():
    return [("images/logo.png", logo()), ("images/title.png", title())]

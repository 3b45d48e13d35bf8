"""Letters and icons drawn as thick strokes, with stacked outlines: no fonts needed.

A letter is a few skeleton lines stroked thick. Cap height is 100 units, y
down, baseline at 100. Two letter styles: "block" (square ends, mitred and
chamfered corners, like race numbers) and "round" (round ends and joins, for
the company name).

Anything made of strokes and filled paths (letters, button icons) is drawn by
`stack`: each outline layer is every element drawn again a little wider, from
the outside in, then the fill, then highlight and shade bands masked by the
fill. Overlapping elements therefore share one outline, like a sticker.
"""

import math

from kit import f, poly_d


class El:
    """One stroked line or filled path. clip: (x0, y0, x1, y1) box squaring off the
    ends of slanted strokes, widened with each outline layer."""

    def __init__(self, d, width=0.0, filled=False, join="round", cap="round", clip=None,
                 evenodd=False):
        self.d = d
        self.evenodd = evenodd
        self.width = width
        self.filled = filled
        self.join = join
        self.cap = cap
        self.clip = clip


def _el_svg(s, el, extra, colour):
    w = el.width + 2.0 * extra
    if el.filled:
        body = '<path d="%s" fill="%s"' % (el.d, colour)
        if el.evenodd:
            body += ' fill-rule="evenodd"'
        if w > 0:
            body += ' stroke="%s" stroke-width="%s"' % (colour, f(w))
    else:
        body = '<path d="%s" fill="none" stroke="%s" stroke-width="%s"' % (el.d, colour, f(w))
    body += ' stroke-linejoin="%s" stroke-linecap="%s" stroke-miterlimit="8"/>' % (
        el.join, el.cap)
    if el.clip:
        x0, y0, x1, y1 = el.clip
        g = extra + 0.5
        cid = s.new_id("c")
        s.add_def('<clipPath id="%s"><path d="%s"/></clipPath>'
                  % (cid, poly_d([(x0 - g, y0 - g), (x1 + g, y0 - g), (x1 + g, y1 + g),
                                  (x0 - g, y1 + g)])))
        return '<g clip-path="url(#%s)">%s</g>' % (cid, body)
    return body


def stack(s, els, fill, layers=(), bands=(), unit=1.0, transform="", grow=0.0):
    """Draw elements with outline layers, a fill and masked colour bands.

    layers: (extra px, colour, dx px, dy px, opacity), outermost first; extra is how
    far the layer reaches beyond the fill. bands: (path d, colour) in element units,
    shown only where the fill is. unit: pixels per element unit. grow: px by which the
    fill itself reaches beyond the elements (to draw one outline layer on its own)."""
    s.add('<g transform="%s">' % transform if transform else "<g>")
    for extra, colour, dx, dy, opacity in layers:
        e = extra / unit
        tr = ' transform="translate(%s,%s)"' % (f(dx / unit), f(dy / unit)) if dx or dy else ""
        op = ' opacity="%s"' % f(opacity) if opacity < 1.0 else ""
        s.add('<g%s%s>%s</g>' % (tr, op, "".join(_el_svg(s, el, e, colour) for el in els)))
    s.add("".join(_el_svg(s, el, grow / unit, fill) for el in els))
    if bands:
        mid = s.new_id("m")
        s.add_def('<mask id="%s" maskUnits="userSpaceOnUse" x="-5000" y="-5000" width="10000" '
                  'height="10000">%s</mask>'
                  % (mid, "".join(_el_svg(s, el, 0.0, "#ffffff") for el in els)))
        s.add('<g mask="url(#%s)">' % mid)
        for d, colour in bands:
            s.add('<path d="%s" fill="%s"/>' % (d, colour))
        s.add("</g>")
    s.add("</g>")


def band(x0, y0, x1, y1):
    return poly_d([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


# ----------------------------------------------------------------- letters

def _mitre_tip(h, a, b, c):
    """How far the mitred corner of a stroke of half-width h pokes past vertex b."""
    v1 = (a[0] - b[0], a[1] - b[1])
    v2 = (c[0] - b[0], c[1] - b[1])
    cos_t = (v1[0] * v2[0] + v1[1] * v2[1]) / (math.hypot(*v1) * math.hypot(*v2))
    theta = math.acos(max(-1.0, min(1.0, cos_t)))
    return h / math.sin(theta / 2.0)


def _arc(cx, cy, r, a0, a1, n=14):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def block_glyph(ch, sw):
    """(width, [(points, closed, clip)]) of a race-number letter, stroke width sw."""
    h = sw / 2.0
    T, B, M = h, 100.0 - h, 50.0
    c = sw * 0.75                       # chamfer on the outer corners
    L = []
    if ch == "T":
        W = 80.0
        L = [([(h, T), (W - h, T)], False), ([(W / 2, T), (W / 2, B)], False)]
    elif ch == "A":
        W = 84.0
        L = [([(h, B), (h, T + c), (h + c, T), (W - h - c, T), (W - h, T + c), (W - h, B)],
              False), ([(h, 60), (W - h, 60)], False)]
    elif ch == "V":
        W = 84.0
        side = 46.0
        vy = B
        for _ in range(6):              # the bottom point's mitre lands on the baseline
            vy = 100.0 - _mitre_tip(h, (h, side), (W / 2, vy), (W - h, side))
        L = [([(h, T), (h, side), (W / 2, vy), (W - h, side), (W - h, T)], False)]
    elif ch == "R":
        W = 82.0
        R = 55.0
        L = [([(h, B), (h, T), (W - h - c, T), (W - h, T + c), (W - h, R - c * 0.6),
               (W - h - c * 0.6, R), (h, R)], False),
             ([(W * 0.44, R), (W - h, B + sw)], True)]
    elif ch == "O":
        W = 84.0
        L = [([(h + c, T), (W - h - c, T), (W - h, T + c), (W - h, B - c), (W - h - c, B),
               (h + c, B), (h, B - c), (h, T + c)], "closed")]
    elif ch == "Q":
        W = 84.0
        L = [([(h + c, T), (W - h - c, T), (W - h, T + c), (W - h, B - c), (W - h - c, B),
               (h + c, B), (h, B - c), (h, T + c)], "closed"),
             ([(W * 0.56, 66.0), (W + 4.0, 108.0)], True)]
    elif ch == "U":
        W = 82.0
        L = [([(h, T), (h, B - c), (h + c, B), (W - h - c, B), (W - h, B - c), (W - h, T)],
              False)]
    elif ch == "X":
        W = 86.0
        x0 = h
        for _ in range(4):              # slanted stroke edges meet the box corners
            theta = math.atan2(W - 2 * x0, 100.0)
            x0 = h / math.cos(theta)
        k = (W - 2 * x0) / 100.0
        L = [([(x0 - 20 * k, -20), (W - x0 + 20 * k, 120)], True),
             ([(W - x0 + 20 * k, -20), (x0 - 20 * k, 120)], True)]
    elif ch == "S":
        W = 80.0
        L = [([(W - h, T), (h + c, T), (h, T + c), (h, M), (W - h, M), (W - h, B - c),
               (W - h - c, B), (h, B)], False)]
    elif ch == "G":
        W = 84.0
        L = [([(W - h, T), (h + c, T), (h, T + c), (h, B - c), (h + c, B), (W - h, B),
               (W - h, M + 4), (W * 0.52, M + 4)], False)]
    elif ch == "P":
        W = 80.0
        P = 60.0
        L = [([(h, B), (h, T), (W - h - c, T), (W - h, T + c), (W - h, P - c * 0.6),
               (W - h - c * 0.6, P), (h, P)], False)]
    elif ch == "E":
        W = 72.0
        L = [([(W - h, T), (h, T), (h, B), (W - h, B)], False), ([(h, M), (W - h - 8, M)], False)]
    elif ch == "L":
        W = 70.0
        L = [([(h, T), (h, B), (W - h, B)], False)]
    else:
        raise ValueError("no block letter for %r" % ch)
    return W, L


def round_glyph(ch, sw):
    h = sw / 2.0
    T, B, M = h, 100.0 - h, 50.0
    L = []
    if ch == "P":
        W = 74.0
        bot = 64.0
        R = (bot - T) / 2.0
        L = [([(h, B), (h, T), (W - h - R, T)] + _arc(W - h - R, T + R, R, -90, 90)[1:] +
              [(h, bot)], False)]
    elif ch == "L":
        W = 62.0
        L = [([(h, T), (h, B), (W - h, B)], False)]
    elif ch == "E":
        W = 66.0
        L = [([(W - h, T), (h, T), (h, B), (W - h, B)], False), ([(h, M), (W - h - 6, M)], False)]
    elif ch == "X":
        W = 80.0
        L = [([(h, T), (W - h, B)], False), ([(W - h, T), (h, B)], False)]
    elif ch == "A":
        W = 86.0
        L = [([(h, B), (W / 2, T), (W - h, B)], False), ([(W * 0.36, 70), (W * 0.64, 70)], False)]
    else:
        raise ValueError("no round letter for %r" % ch)
    return W, L


def word(text, style="block", sw=26.0, spacing=10.0, x=0.0, skip=()):
    """Elements of a word laid out from x, and its width (units). Letters whose index is
    in `skip` leave their place empty (drawn otherwise, e.g. a wheel for an O).
    Returns (elements, width, [(x0, x1) of each letter])."""
    glyph = block_glyph if style == "block" else round_glyph
    join, cap = ("miter", "square") if style == "block" else ("round", "round")
    els, spans = [], []
    for i, ch in enumerate(text):
        W, strokes = glyph(ch, sw)
        spans.append((x, x + W))
        if i not in skip:
            for pts, mode in strokes:
                closed = mode == "closed"
                clip = (x, 0.0, x + W, 100.0) if mode is True else None
                moved = [(px + x, py) for px, py in pts]
                els.append(El(poly_d(moved, closed), sw, join=join,
                              cap="butt" if clip else cap, clip=clip))
        x += W + spacing
    return els, x - spacing, spans

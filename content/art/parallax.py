"""Parallax backgrounds: three stacks of four layers (images/parallax/).

Each layer is scaled by the game to cover the whole window, so all layers of
a stack share one 2:1 frame. Tileable layers wrap left to right without a
seam (all waves have whole periods across the width, and anything near an
edge is drawn again one width away); sky layers are opaque, the others are
transparent above their hills. Sun and moon layers stand still.
"""

import math

from kit import INK, INK_SOFT, Svg, circle_d, poly_d, smooth_d, rng, f, mix

BIG = (2048, 1024)
SMALL = (1024, 512)
# The race keeps the ground a little below mid-screen and the ground band hides
# what is under it, so the near layers keep their ground line near 60 % height.
MEADOW_GROUND = 600
FOREST_GROUND = 620
GLACIER_GROUND = 630


def haze(colour, amount, sky="#bfe6ff"):
    """Colours of the layers behind the track fade a little towards the sky, so the
    bike in front reads first."""
    return mix(colour, sky, amount)


def wave(x, terms, period):
    return sum(a * math.sin(math.tau * k * x / period + p) for a, k, p in terms)


def ridge(w, y0, terms, step=16):
    return [(x, y0 + wave(x, terms, w)) for x in range(-2 * step, w + 2 * step + 1, step)]


def fill_below(points, bottom):
    return poly_d(points + [(points[-1][0], bottom), (points[0][0], bottom)])


def wrapped(x, w, margin):
    out = [x]
    if x < margin:
        out.append(x + w)
    if x > w - margin:
        out.append(x - w)
    return out


def hill_band(s, w, h, y0, terms, fill, light, outline_px):
    top = ridge(w, y0, terms)
    d = fill_below(top, h + 4)
    s.path(d, fill)
    cid = s.clip(d)
    s.add('<g clip-path="url(#%s)">' % cid)
    s.path(fill_below([(x, y + 10) for x, y in top], h + 4), light)
    s.path(fill_below([(x, y + 34) for x, y in top], h + 4), fill)
    s.add("</g>")
    s.path(smooth_d(top, closed=False), "none", INK, outline_px)


def sky(w, h, stops, extra=None):
    s = Svg(w, h)
    gid = s.new_id("g")
    st = "".join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
    s.add_def('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>'
              % (gid, st))
    # the top-left pixel is left a hair short of opaque so the PNG is written as RGBA
    # like every other picture (the renderer only writes RGB for fully opaque ones)
    corner = poly_d([(0, 0), (0, 1), (1, 1), (1, 0)])
    s.path(poly_d([(0, 0), (w, 0), (w, h), (0, h)]) + " " + corner, "url(#%s)" % gid,
           extra=' fill-rule="evenodd"')
    s.path(poly_d([(0, 0), (1, 0), (1, 1), (0, 1)]), stops[0][1], extra=' fill-opacity="0.99"')
    if extra:
        extra(s)
    return s


def soft_clouds(s, w, seed, count, y0, y1, opacity):
    r = rng(seed)
    for _ in range(count):
        x = r.random() * w
        y = y0 + (y1 - y0) * r.random()
        size = 30 + 30 * r.random()
        for xx in wrapped(x, w, size * 2.5):
            s.add('<g opacity="%s">' % f(opacity))
            for dx, dy, rr in [(-1.2, 0.3, 0.6), (0.0, 0.0, 1.0), (1.1, 0.25, 0.7),
                               (0.5, 0.45, 0.6)]:
                s.path(circle_d(xx + dx * size, y + dy * size, rr * size), "#ffffff")
            s.add("</g>")


# ----------------------------------------------------------------- meadow

def meadow_sky():
    return sky(*SMALL, [(0, "#5fbdfb"), (0.7, "#b8e6ff"), (1, "#e2f6ff")],
               lambda s: soft_clouds(s, SMALL[0], 1, 7, 60, 260, 0.55))


def meadow_sun():
    w, h = SMALL
    s = Svg(w, h)
    cx, cy, r = 820.0, 95.0, 38.0
    for i in range(12):
        a = i * math.tau / 12
        p = [(cx + math.cos(a - 0.14) * (r + 9), cy + math.sin(a - 0.14) * (r + 9)),
             (cx + math.cos(a) * (r + 28), cy + math.sin(a) * (r + 28)),
             (cx + math.cos(a + 0.14) * (r + 9), cy + math.sin(a + 0.14) * (r + 9))]
        s.path(poly_d(p), "#fff1a0", "#f0a21e", 3.0)
    s.path(circle_d(cx, cy, r + 6), "#fff7c8", extra=' fill-opacity="0.6"')
    s.shape(circle_d(cx, cy, r), "#ffd93b",
            light=[(circle_d(cx - 12, cy - 12, r * 0.7), "#ffec80")], outline_px=3.0,
            ink="#e08a12")
    return s


def meadow_hills():
    w, h = BIG
    s = Svg(w, h)
    hill_band(s, w, h, 400, [(60, 2, 0.3), (35, 5, 1.9), (14, 9, 0.7)], "#8fd07f", "#b5e6a0", 4.0)
    hill_band(s, w, h, 500, [(55, 3, 2.2), (30, 4, 0.4), (12, 11, 1.4)], "#5dbb4a", "#87d969", 5.0)
    # little far trees dotted on the near hills
    r = rng(4)
    for _ in range(24):
        x = r.random() * w
        base = 500 + wave(x, [(55, 3, 2.2), (30, 4, 0.4), (12, 11, 1.4)], w) + 6
        size = 10 + 8 * r.random()
        for xx in wrapped(x, w, 30):
            s.line([(xx, base), (xx, base - size)], "#6b4a2e", 4.0)
            s.path(circle_d(xx, base - size - size * 0.6, size * 0.8), "#3f9a3a", INK, 3.0)
    return s


def round_tree(s, x, base, size, leaf, light, trunk="#7a5232"):
    s.path(poly_d([(x - size * 0.12, base), (x - size * 0.08, base - size * 1.3),
                   (x + size * 0.08, base - size * 1.3), (x + size * 0.12, base)]), trunk, INK, 4.0)
    crown = [(x - size * 0.75, base - size * 1.45, size * 0.55), (x, base - size * 1.8, size * 0.7),
             (x + size * 0.7, base - size * 1.45, size * 0.55), (x, base - size * 1.3, size * 0.6)]
    for cx, cy, r in crown:
        s.path(circle_d(cx, cy, r), "none", INK, 8.0)
    for cx, cy, r in crown:
        s.path(circle_d(cx, cy, r), leaf)
    for cx, cy, r in crown[:3]:
        s.path(circle_d(cx - r * 0.25, cy - r * 0.25, r * 0.5), light)


def meadow_trees():
    w, h = BIG
    s = Svg(w, h)
    ground = ridge(w, MEADOW_GROUND, [(18, 2, 0.9), (10, 7, 0.1)])
    r = rng(6)
    for i in range(6):
        x = (i + 0.2 + 0.6 * r.random()) * w / 6.0
        size = 70 + 50 * r.random()
        base = MEADOW_GROUND + wave(x, [(18, 2, 0.9), (10, 7, 0.1)], w) + 20
        for xx in wrapped(x, w, size * 1.4):
            round_tree(s, xx, base, size, haze("#3fae3c", 0.22), haze("#6fd25a", 0.22))
    # bushes along the ground
    for _ in range(26):
        x = r.random() * w
        size = 30 + 24 * r.random()
        base = MEADOW_GROUND + wave(x, [(18, 2, 0.9), (10, 7, 0.1)], w) + 8
        for xx in wrapped(x, w, size * 1.6):
            for dx, rr in ((-0.7, 0.6), (0.0, 0.85), (0.7, 0.6)):
                s.path(circle_d(xx + dx * size, base - rr * size * 0.6, rr * size), "none", INK,
                       8.0)
            for dx, rr in ((-0.7, 0.6), (0.0, 0.85), (0.7, 0.6)):
                s.path(circle_d(xx + dx * size, base - rr * size * 0.6, rr * size),
                       haze("#4cba45", 0.22))
            s.path(circle_d(xx - size * 0.2, base - size * 0.8, size * 0.3), haze("#7ad864", 0.22))
    d = fill_below(ground, h + 4)
    s.path(d, "#3e9a36")
    s.path(smooth_d(ground, closed=False), "none", INK, 5.0)
    return s


# ----------------------------------------------------------------- forest (rainy)

def forest_sky():
    return sky(*SMALL, [(0, "#7d8fa9"), (0.75, "#b4c1d0"), (1, "#cdd6e0")])


def forest_clouds():
    w, h = SMALL
    s = Svg(w, h)
    r = rng(9)
    puffs = []
    for i in range(14):
        x = (i + r.random() * 0.6) * w / 14.0
        y = 30 + 60 * r.random()
        rr = 45 + 30 * r.random()
        for xx in wrapped(x, w, rr + 8):
            puffs.append((xx, y, rr))
    for x, y, rr in puffs:
        s.path(circle_d(x, y, rr), "none", INK_SOFT, 6.0)
    s.path(poly_d([(0, 0), (w, 0), (w, 40), (0, 40)]), "#8e9bb0")
    for x, y, rr in puffs:
        s.path(circle_d(x, y, rr), "#8e9bb0")
    for x, y, rr in puffs:
        s.path(circle_d(x - rr * 0.15, y - rr * 0.2, rr * 0.7), "#a3afc2")
    # rain streaks under the cloud bank
    for _ in range(70):
        x = r.random() * w
        y = 110 + 200 * r.random()
        for xx in wrapped(x, w, 12):
            s.line([(xx, y), (xx - 6, y + 22)], "#e6eef8", 2.0, extra=' stroke-opacity="0.55"')
    return s


def pine(s, x, base, size, leaf, light, snow=None):
    s.path(poly_d([(x - size * 0.07, base), (x - size * 0.07, base - size * 0.5),
                   (x + size * 0.07, base - size * 0.5), (x + size * 0.07, base)]), "#6b4a2e", INK,
           3.0)
    for k in range(3):
        y0 = base - size * (0.35 + 0.42 * k)
        wdt = size * (0.5 - 0.12 * k)
        tier = [(x - wdt, y0), (x, y0 - size * 0.62), (x + wdt, y0)]
        s.path(poly_d(tier), leaf, INK, 4.0)
        s.path(poly_d([(x, y0 - size * 0.62), (x - wdt * 0.2, y0 - size * 0.1),
                       (x - wdt * 0.75, y0 - 2), (x - wdt * 0.1, y0 - 2)]), light)
        if snow:
            s.path(poly_d([(x - wdt * 0.35, y0 - size * 0.4), (x, y0 - size * 0.62),
                           (x + wdt * 0.35, y0 - size * 0.4), (x, y0 - size * 0.46)]), snow)


def forest_hills():
    w, h = BIG
    s = Svg(w, h)
    terms = [(50, 2, 1.1), (30, 5, 0.2), (10, 12, 2.0)]
    r = rng(10)
    for _ in range(40):
        x = r.random() * w
        base = 470 + wave(x, terms, w) + 12
        size = 50 + 40 * r.random()
        for xx in wrapped(x, w, size):
            pine(s, xx, base, size, "#3d7a57", "#4f8f69")
    hill_band(s, w, h, 470, terms, "#4f8a62", "#62a076", 4.0)
    return s


def forest_trees():
    w, h = BIG
    s = Svg(w, h)
    terms = [(20, 2, 0.3), (9, 6, 1.2)]
    r = rng(11)
    for _ in range(16):
        x = r.random() * w
        base = FOREST_GROUND + wave(x, terms, w) + 16
        size = 170 + 110 * r.random()
        for xx in wrapped(x, w, size * 0.6):
            pine(s, xx, base, size, haze("#2f7a45", 0.18, "#b4c1d0"),
                 haze("#47a060", 0.18, "#b4c1d0"))
    ground = ridge(w, FOREST_GROUND, terms)
    s.path(fill_below(ground, h + 4), "#2f6a3c")
    s.path(smooth_d(ground, closed=False), "none", INK, 5.0)
    # ferns at the foot of the pines
    for _ in range(30):
        x = r.random() * w
        base = FOREST_GROUND + wave(x, terms, w) + 4
        for xx in wrapped(x, w, 40):
            for k in (-2, -1, 0, 1, 2):
                tip = (xx + k * 14, base - 40 + abs(k) * 8)
                s.path(smooth_d([(xx, base + 4), ((xx + tip[0]) / 2.0 - 4, tip[1] + 10), tip],
                                closed=False), "none", INK, 8.0)
                s.path(smooth_d([(xx, base + 4), ((xx + tip[0]) / 2.0 - 4, tip[1] + 10), tip],
                                closed=False), "none", "#4fae4a", 4.0)
    return s


# ----------------------------------------------------------------- glacier (snow, night)

def glacier_sky():
    def starfield(s):
        r = rng(12)
        w, _ = SMALL
        for _ in range(90):
            x = r.random() * w
            y = r.random() * 300
            rr = 0.8 + 1.6 * r.random()
            for xx in wrapped(x, w, 4):
                s.path(circle_d(xx, y, rr), "#ffffff",
                       extra=' fill-opacity="%s"' % f(0.45 + 0.5 * r.random()))
    return sky(*SMALL, [(0, "#18204a"), (0.55, "#3d3f7e"), (0.85, "#8a6aa6"), (1, "#d893b4")],
               starfield)


def glacier_moon():
    w, h = SMALL
    s = Svg(w, h)
    cx, cy, r = 200.0, 90.0, 34.0
    for k, a in ((2.2, 0.08), (1.6, 0.14), (1.25, 0.22)):
        s.path(circle_d(cx, cy, r * k), "#fff6d8", extra=' fill-opacity="%s"' % f(a))
    def craters():
        k = r / 46.0
        s.path(circle_d(cx + 14 * k, cy + 12 * k, 30 * k), "#eadfb5")
        s.path(circle_d(cx + 6 * k, cy + 4 * k, 30 * k), "#fff6d8")
        for x, y, rr in ((-14, -10, 9), (12, 16, 6), (-6, 20, 5), (18, -14, 4)):
            s.path(circle_d(cx + x * k, cy + y * k, rr * k), "#e2d6a8", "#c9b983", 2.0)
    s.shape(circle_d(cx, cy, r), "#fff6d8", details=craters, outline_px=3.0, ink="#b8a577")
    return s


def glacier_mountains():
    w, h = BIG
    s = Svg(w, h)
    r = rng(13)
    for base, rock, light, count, height in ((470, "#6d7ca6", "#8595bd", 7, 300),
                                             (540, "#56648d", "#6b7aa4", 9, 220)):
        peaks = []
        for i in range(count):
            x = (i + 0.3 + 0.4 * r.random()) * w / count
            peaks.append((x, base - height * (0.6 + 0.4 * r.random()),
                          w / count * (0.55 + 0.2 * r.random())))
        for x, top, half in peaks:
            for xx in wrapped(x, w, half + 10):
                outline = [(xx - half, base + 40), (xx - half * 0.35, top + (base - top) * 0.35),
                           (xx, top), (xx + half * 0.3, top + (base - top) * 0.3),
                           (xx + half, base + 40)]
                d = poly_d(outline)
                s.path(d, rock, INK, 4.0)
                cid = s.clip(d)
                s.add('<g clip-path="url(#%s)">' % cid)
                s.path(poly_d([(xx, top), (xx - half, base + 40), (xx - half * 0.2, base + 40)]),
                       light)
                cap_y = top + (base - top) * 0.32
                s.path(poly_d([(xx - half * 0.6, cap_y), (xx - half * 0.35, cap_y - 14),
                               (xx - half * 0.2, cap_y + 8), (xx, cap_y - 6),
                               (xx + half * 0.2, cap_y + 10),
                               (xx + half * 0.45, cap_y - 10), (xx + half * 0.7, cap_y),
                               (xx + half, top - 20), (xx - half, top - 20)]), "#f4f8ff", INK, 3.0)
                s.add("</g>")
                s.path(d, "none", INK, 4.0)
        s.path(poly_d([(0, base + 30), (w, base + 30), (w, h + 4), (0, h + 4)]), rock)
    hill_band(s, w, h, 590, [(25, 2, 0.4), (12, 7, 1.0)], "#e9f1fc", "#ffffff", 4.0)
    return s


def glacier_rocks():
    w, h = BIG
    s = Svg(w, h)
    terms = [(16, 3, 1.3), (8, 8, 0.4)]
    r = rng(14)
    for i in range(8):
        x = (i + 0.2 + 0.6 * r.random()) * w / 8.0
        base = GLACIER_GROUND + wave(x, terms, w) + 20
        size = 110 + 80 * r.random()
        for xx in wrapped(x, w, size * 0.6):
            pine(s, xx, base, size, haze("#2f6b59", 0.15, "#8a6aa6"),
                 haze("#3f8370", 0.15, "#8a6aa6"), snow="#f4f8ff")
    for _ in range(10):
        x = r.random() * w
        base = GLACIER_GROUND + wave(x, terms, w) + 16
        size = 50 + 40 * r.random()
        for xx in wrapped(x, w, size * 1.3):
            rock = [(xx - size, base), (xx - size * 0.8, base - size * 0.6),
                    (xx - size * 0.2, base - size), (xx + size * 0.5, base - size * 0.8),
                    (xx + size, base - size * 0.2), (xx + size, base)]
            s.path(poly_d(rock), "#6d7b99", INK, 4.0)
            s.path(poly_d([(xx - size * 0.8, base - size * 0.6), (xx - size * 0.2, base - size),
                           (xx + size * 0.5, base - size * 0.8),
                           (xx + size * 0.3, base - size * 0.62),
                           (xx - size * 0.25, base - size * 0.78),
                           (xx - size * 0.7, base - size * 0.45)]),
                   "#f4f8ff", INK, 3.0)
    ground = ridge(w, GLACIER_GROUND, terms)
    s.path(fill_below(ground, h + 4), "#e6eefa")
    s.path(fill_below([(x, y + 26) for x, y in ground], h + 4), "#cddcf0")
    s.path(smooth_d(ground, closed=False), "none", INK, 5.0)
    return s


LAYERS = {
    "meadow_sky.png": meadow_sky, "meadow_sun.png": meadow_sun,
    "meadow_hills.png": meadow_hills, "meadow_trees.png": meadow_trees,
    "forest_sky.png": forest_sky, "forest_clouds.png": forest_clouds,
    "forest_hills.png": forest_hills, "forest_trees.png": forest_trees,
    "glacier_sky.png": glacier_sky, "glacier_moon.png": glacier_moon,
    "glacier_mountains.png": glacier_mountains, "glacier_rocks.png": glacier_rocks,
}


def pictures():
    return [("images/parallax/" + name, fn()) for name, fn in LAYERS.items()]

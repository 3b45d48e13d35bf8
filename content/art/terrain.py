"""Ground band textures, 512 x 512, seamless left to right.

The game maps one texture width onto as many points as the texture is tall
and repeats it along the ground; row 0 is the band's top edge, drawn 40
points above the physical ground line, so the surface (grass, moss, snow)
sits at about y = 40 and everything above it is transparent.
"""

import math

from kit import INK, Svg, ellipse_d, poly_d, smooth_d, rng, mix

SIZE = 512
SURFACE = 40


def wave(x, terms, period=SIZE):
    """Periodic offset: terms (amplitude, harmonic, phase); harmonic is an integer."""
    return sum(a * math.sin(math.tau * k * x / period + p) for a, k, p in terms)


def edge(y0, terms, step=8, period=SIZE):
    return [(x, y0 + wave(x, terms, period)) for x in range(-2 * step, period + 2 * step + 1, step)]


def band_d(top, bottom_y):
    pts_ = top + [(top[-1][0], bottom_y), (top[0][0], bottom_y)]
    return poly_d(pts_)


def wrapped(x, margin):
    """The x positions at which to draw something near x so it wraps at the seam."""
    out = [x]
    if x < margin:
        out.append(x + SIZE)
    if x > SIZE - margin:
        out.append(x - SIZE)
    return out


def scatter(s, seed, count, y0, y1, r0, r1, colours, outline=True, squash=0.7):
    r = rng(seed)
    for _ in range(count):
        x = r.random() * SIZE
        y = y0 + (y1 - y0) * r.random()
        rr = r0 + (r1 - r0) * r.random()
        col = colours[r.randrange(len(colours))]
        for xx in wrapped(x, rr + 4):
            d = ellipse_d(xx, y, rr, rr * squash)
            s.path(d, col, INK if outline else None, 2.0)
            if outline:
                s.path(ellipse_d(xx - rr * 0.3, y - rr * squash * 0.35, rr * 0.35,
                                 rr * squash * 0.25), mix(col, "#ffffff", 0.35))


def strata(s, base, colours, start, seed):
    """Soil layers getting darker with depth, with wavy seams."""
    r = rng(seed)
    y = start
    for i, col in enumerate(colours):
        terms = [(6 + 4 * r.random(), 1 + i % 3, r.random() * 6.28),
                 (3, 4 + i, r.random() * 6.28)]
        top = edge(y, terms)
        s.path(band_d(top, SIZE + 4), col)
        s.path(smooth_d(top, closed=False), "none", mix(col, "#000000", 0.25), 2.0)
        y += (SIZE - start) / float(len(colours) + 0.6)


def grass_blades(s, seed, y_top, colour, light, count=40):
    r = rng(seed)
    for _ in range(count):
        x = r.random() * SIZE
        h = 5 + 6 * r.random()
        lean = (r.random() - 0.5) * 6
        for xx in wrapped(x, 10):
            blade = [(xx - 3.5, y_top + 4), (xx + lean, y_top - h), (xx + 3.5, y_top + 4)]
            s.path(poly_d(blade), colour, mix(colour, INK, 0.6), 2.0)
            s.path(poly_d([(xx - 1, y_top + 2), (xx + lean * 0.8, y_top - h + 3),
                           (xx + 0.5, y_top + 2)]), light)


def meadow():
    s = Svg(SIZE, SIZE)
    soil = ["#b0713f", "#9c6236", "#89542f", "#774828"]
    s.path(band_d(edge(SURFACE, [(3, 3, 0.4)]), SIZE + 4), soil[0])
    strata(s, soil[0], soil[1:], 150, 3)
    scatter(s, 8, 26, 80, 500, 4, 9, ["#c9b8a3", "#a89684", "#8e7c6b"])
    scatter(s, 9, 40, 70, 500, 1.5, 2.5, ["#6e4526"], outline=False)
    # grass: the blades poke above the surface, the turf hangs in drips below it
    grass_blades(s, 21, SURFACE - 4, "#5cc83a", "#8fe35c")
    top = edge(SURFACE - 5, [(2.0, 2, 0.3), (1.5, 7, 1.2)])
    lower = edge(SURFACE + 16, [(4.0, 5, 0.7), (3.0, 11, 2.0), (2.0, 17, 0.1)])
    turf = poly_d(top + list(reversed(lower)))
    s.path(turf, "#5cc83a")
    s.path(poly_d(top + list(reversed(edge(SURFACE + 1, [(1.5, 6, 0.2)])))), "#8fe35c")
    s.path(smooth_d(lower, closed=False), "none", "#3d9a2c", 5.0)
    s.path(smooth_d(lower, closed=False), "none", INK, 2.0,
           ' transform="translate(0,2.5)"')
    s.path(smooth_d(top, closed=False), "none", INK, 3.0)
    return s


def forest():
    s = Svg(SIZE, SIZE)
    soil = ["#6d4a30", "#5e4029", "#503623", "#432d1e"]
    s.path(band_d(edge(SURFACE, [(3, 2, 1.0)]), SIZE + 4), soil[0])
    strata(s, soil[0], soil[1:], 140, 5)
    # roots
    r = rng(12)
    for _ in range(5):
        x = r.random() * SIZE
        steps = [((r.random() - 0.5) * 30, 14 + 8 * r.random()) for _ in range(3)]
        for xx in wrapped(x, 50):
            pts_ = [(xx, 52)]
            for dx, dy in steps:
                pts_.append((pts_[-1][0] + dx, pts_[-1][1] + dy))
            s.path(smooth_d(pts_, closed=False), "none", "#3a271a", 6.0)
            s.path(smooth_d(pts_, closed=False), "none", "#7d5a3c", 2.5)
    scatter(s, 13, 22, 90, 500, 4, 8, ["#8a8f9c", "#73798a"])
    grass_blades(s, 31, SURFACE - 4, "#3f9a3a", "#62bd52", count=45)
    top = edge(SURFACE - 4, [(2.5, 3, 0.9), (1.0, 9, 0.2)])
    lower = edge(SURFACE + 11, [(3.0, 4, 0.2), (2.5, 13, 1.0)])
    s.path(poly_d(top + list(reversed(lower))), "#3f9a3a")
    s.path(poly_d(top + list(reversed(edge(SURFACE, [(1.2, 5, 0.7)])))), "#62bd52")
    s.path(smooth_d(lower, closed=False), "none", INK, 2.0)
    s.path(smooth_d(top, closed=False), "none", INK, 3.0)
    # fallen leaves
    r = rng(14)
    for _ in range(14):
        x = r.random() * SIZE
        for xx in wrapped(x, 8):
            s.path(ellipse_d(xx, SURFACE + 2 + 6 * r.random(), 4, 2), "#e0902c", INK, 1.2)
    return s


def glacier():
    s = Svg(SIZE, SIZE)
    rock = ["#7b8bab", "#6a7998", "#5b6886", "#4d5874"]
    s.path(band_d(edge(SURFACE, [(3, 3, 0.1)]), SIZE + 4), rock[0])
    strata(s, rock[0], rock[1:], 150, 7)
    # ice crystals in the rock
    r = rng(15)
    for _ in range(12):
        x = r.random() * SIZE
        y = 110 + 380 * r.random()
        h = 8 + 10 * r.random()
        for xx in wrapped(x, 14):
            d = poly_d([(xx, y - h), (xx + h * 0.45, y), (xx, y + h * 0.6), (xx - h * 0.45, y)])
            s.path(d, "#b9dcf5", INK, 2.0)
            s.path(poly_d([(xx, y - h), (xx + h * 0.2, y - h * 0.1), (xx, y)]), "#e8f6ff")
    scatter(s, 16, 14, 90, 500, 3, 7, ["#9aa6bd", "#5e6a85"])
    # snow cap with icicles hanging into the rock
    top = edge(SURFACE - 6, [(3.0, 2, 0.5), (1.5, 5, 2.2), (1.0, 13, 0.4)])
    lower = edge(SURFACE + 22, [(4.0, 3, 1.1), (3.0, 8, 0.3)])
    r = rng(17)
    for _ in range(16):
        x = r.random() * SIZE
        ln = 10 + 16 * r.random()
        for xx in wrapped(x, 8):
            s.path(poly_d([(xx - 4, SURFACE + 16), (xx, SURFACE + 16 + ln),
                           (xx + 4, SURFACE + 16)]),
                   "#d9efff", INK, 2.0)
    s.path(poly_d(top + list(reversed(lower))), "#f4f8ff")
    s.path(poly_d(list(reversed(lower)) + [(p[0], p[1] - 8) for p in lower]), "#cfe0f5")
    s.path(smooth_d(lower, closed=False), "none", INK, 2.0)
    s.path(smooth_d(top, closed=False), "none", INK, 3.0)
    s.path(smooth_d([(p[0], p[1] + 4) for p in top], closed=False), "none", "#ffffff", 3.0)
    return s


def pictures():
    return [("images/terrain/meadow_ground.png", meadow()),
            ("images/terrain/forest_ground.png", forest()),
            ("images/terrain/glacier_ground.png", glacier())]

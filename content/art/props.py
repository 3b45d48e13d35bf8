"""World objects: crates, breakable blocks with damage steps, coins and their
spin sheets, clouds, the finish gate, bridge plank and ramp. Units are pixels.

Folder words matter to the game: "/Crates/" pictures explode, "/Blocks/"
pictures take damage (their first "01" is the damage step), pictures under
"Bonuses/anim/" are coins, "/Clouds/" drift.
"""

import math

from kit import (INK, INK_SOFT, Svg, circle_d, ellipse_d, poly_d, rrect_d, star_points, rng,
                 f, mix)

OUT = 3.0

WOOD = dict(fill="#c98a45", light="#e8ad66", dark="#94602b", line="#7a4c20")
STEEL = dict(fill="#8e9aab", light="#c3ccd8", dark="#637083")
RED = dict(fill="#e2372c", light="#ff7163", dark="#a9221b")
HAZARD = "#ffcc1f"


def rect(x0, y0, x1, y1):
    return poly_d([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


# ----------------------------------------------------------------- crates (96 px)

def crate_wood():
    s = Svg(96, 96)
    box = rrect_d(4, 4, 88, 88, 5)
    def boards():
        for y in (32.5, 62.5):
            s.line([(4, y), (92, y)], WOOD["line"], 2.0)
        s.path(rect(4, 4, 92, 17), WOOD["light"])
        s.path(rect(4, 79, 92, 92), WOOD["dark"])
        s.path(rect(4, 4, 17, 92), WOOD["light"])
        s.path(rect(79, 4, 92, 92), WOOD["dark"])
        brace = [(17, 70), (70, 17), (79, 17), (79, 26), (26, 79), (17, 79)]
        s.path(poly_d(brace), WOOD["fill"], INK, OUT - 0.5)
        s.line([(24, 72), (72, 24)], WOOD["light"], 2.0)
    s.shape(box, WOOD["fill"], details=boards, outline_px=OUT)
    s.path(rrect_d(17, 17, 62, 62, 1), "none", INK, OUT - 0.5)
    for x, y in [(10.5, 10.5), (85.5, 10.5), (10.5, 85.5), (85.5, 85.5), (48, 10.5), (48, 85.5),
                 (10.5, 48), (85.5, 48)]:
        s.path(circle_d(x, y, 2.2), "#4d3a2a")
    return s


def _tnt_letters(s, x, y, h, fill):
    """T N T drawn from blocks: no font needed, same pixels everywhere."""
    w = h * 0.8
    t = h * 0.28
    def T(x0):
        return poly_d([(x0, y), (x0 + w, y), (x0 + w, y + t), (x0 + w / 2 + t / 2, y + t),
                       (x0 + w / 2 + t / 2, y + h), (x0 + w / 2 - t / 2, y + h),
                       (x0 + w / 2 - t / 2, y + t), (x0, y + t)])
    def N(x0):
        return poly_d([(x0, y + h), (x0, y), (x0 + t, y), (x0 + w - t, y + h * 0.62),
                       (x0 + w - t, y), (x0 + w, y), (x0 + w, y + h), (x0 + w - t, y + h),
                       (x0 + t, y + h * 0.38), (x0 + t, y + h)])
    gap = h * 0.14
    for d in (T(x), N(x + w + gap), T(x + 2 * (w + gap))):
        s.path(d, fill, INK, 2.0)


def crate_tnt():
    s = Svg(96, 96)
    box = rrect_d(4, 4, 88, 88, 5)
    def marks():
        s.path(rect(4, 4, 92, 14), RED["light"])
        s.path(rect(4, 82, 92, 92), RED["dark"])
        for x in range(-20, 110, 14):       # hazard stripes top and bottom
            for y0 in (4, 80):
                s.path(poly_d([(x, y0 + 12), (x + 7, y0 + 12), (x + 19, y0), (x + 12, y0)]),
                       "#2a2230")
        s.path(rect(4, 16, 92, 16.5), INK)
        s.path(rect(4, 79.5, 92, 80), INK)
    s.shape(box, RED["fill"], details=marks, outline_px=OUT)
    s.line([(4, 16), (92, 16)], INK, 2.5)
    s.line([(4, 80), (92, 80)], INK, 2.5)
    # label band
    s.path(rrect_d(12, 30, 72, 36, 4), "#fff3d6", INK, 2.5)
    _tnt_letters(s, 17.5, 36, 24, RED["fill"])
    return s


def crate_metal():
    s = Svg(96, 96)
    box = rrect_d(4, 4, 88, 88, 8)
    def marks():
        s.path(rect(4, 4, 92, 20), STEEL["light"])
        s.path(rect(4, 76, 92, 92), STEEL["dark"])
        band = poly_d([(4, 40), (92, 40), (92, 58), (4, 58)])
        s.path(band, HAZARD, INK, 2.0)
        cid = s.clip(band)
        s.add('<g clip-path="url(#%s)">' % cid)
        for x in range(-20, 110, 16):
            s.path(poly_d([(x, 58), (x + 8, 58), (x + 26, 40), (x + 18, 40)]), "#2a2230")
        s.add("</g>")
        s.path(band, "none", INK, 2.0)
    s.shape(box, STEEL["fill"], details=marks, outline_px=OUT)
    s.path(rrect_d(13, 13, 70, 70, 4), "none", STEEL["dark"], 3.0)
    for x, y in [(11, 11), (85, 11), (11, 85), (85, 85), (48, 11), (48, 85), (11, 30), (85, 30),
                 (11, 68), (85, 68)]:
        s.path(circle_d(x, y, 2.8), STEEL["light"], INK, 1.5)
    return s


# ----------------------------------------------------------------- blocks (64 px, 4 steps)

def crack_set(seed, count, size, centre_bias=0.35):
    """Deterministic cracks: polylines from the rim towards the middle."""
    r = rng(seed)
    cracks = []
    for i in range(count):
        side = i % 4
        t = 0.25 + 0.5 * r.random()
        start = [(t * size, 4), (size - 4, t * size), (t * size, size - 4), (4, t * size)][side]
        cx, cy = size / 2.0, size / 2.0
        pts_ = [start]
        steps = 3 + r.randint(0, 2)
        for k in range(1, steps + 1):
            u = k / float(steps) * (0.55 + centre_bias * r.random())
            x = start[0] + (cx - start[0]) * u + (r.random() - 0.5) * size * 0.18
            y = start[1] + (cy - start[1]) * u + (r.random() - 0.5) * size * 0.18
            pts_.append((x, y))
            if r.random() < 0.45 and k < steps:           # a short branch
                bx = x + (r.random() - 0.5) * size * 0.3
                by = y + (r.random() - 0.5) * size * 0.3
                cracks.append([(x, y), (bx, by)])
        cracks.append(pts_)
    return cracks


def draw_damage(s, level, seed, size, light):
    """Cracks and chips that grow with the damage step (1 = whole)."""
    if level <= 1:
        return
    counts = {2: 1, 3: 3, 4: 5}
    cracks = crack_set(seed, counts[level], size)
    for c in cracks:
        s.line(c, INK, 3.0 if level < 4 else 3.5)
        s.line([(x + 1.2, y + 1.2) for x, y in c], light, 1.2)


def chips(level, size, seed, round_=False):
    """Bites out of the rim: polygons to cut away (in later steps only)."""
    r = rng(seed + 7)
    out = []
    n = {1: 0, 2: 0, 3: 1, 4: 3}[level]
    if round_:
        for i in range(n):
            a = math.radians([-40, 150, 60][i] + 20 * r.random())
            cx, cy = size / 2.0 + 30 * math.cos(a), size / 2.0 + 30 * math.sin(a)
            out.append([(cx + 10 * math.cos(a + k * math.tau / 5 + r.random() * 0.4),
                         cy + 10 * math.sin(a + k * math.tau / 5 + r.random() * 0.4))
                        for k in range(5)])
        return out
    corners = [(0, 0), (size, 0), (size, size), (0, size)]
    order = [1, 3, 0, 2]
    for i in range(n):
        cx, cy = corners[order[i]]
        a = 9 + 6 * r.random()
        b = 9 + 6 * r.random()
        sx = 1 if cx == 0 else -1
        sy = 1 if cy == 0 else -1
        out.append([(cx - sx * 4, cy - sy * 4), (cx + sx * a, cy - sy * 4),
                    (cx + sx * a * 0.55, cy + sy * b * 0.45), (cx - sx * 4, cy + sy * b)])
    return out


def with_chips(s, level, size, seed, outline_d, draw, round_=False):
    """Run draw() under a mask that bites the chips away, outlining the bites inside."""
    bites = chips(level, size, seed, round_)
    if not bites:
        draw()
        return
    mid = s.new_id("m")
    holes = "".join('<path d="%s" fill="black"/>' % poly_d(b) for b in bites)
    s.add_def('<mask id="%s"><rect x="0" y="0" width="%d" height="%d" fill="white"/>%s</mask>'
              % (mid, size, size, holes))
    s.add('<g mask="url(#%s)">' % mid)
    draw()
    cid = s.clip(outline_d)
    s.add('<g clip-path="url(#%s)">' % cid)
    for b in bites:
        s.path(poly_d(b), "none", INK, 2 * OUT)
    s.add("</g></g>")


def block_wood(level):
    s = Svg(64, 64)
    def draw():
        box = rrect_d(3, 3, 58, 58, 4)
        def planks():
            s.path(rect(3, 3, 61, 12), WOOD["light"])
            s.path(rect(3, 52, 61, 61), WOOD["dark"])
            for x in (22.3, 41.6):
                s.line([(x, 3), (x, 61)], WOOD["line"], 2.0)
            for x in (12, 32, 51):
                s.line([(x - 2, 16), (x + 1, 30), (x - 1, 44)], WOOD["dark"], 1.2)
            draw_damage(s, level, 11, 64, WOOD["light"])
        s.shape(box, WOOD["fill"], details=planks, outline_px=OUT)
        for x in (12.5, 32, 51.5):
            for y in (8, 56):
                s.path(circle_d(x, y, 1.8), "#4d3a2a")
    with_chips(s, level, 64, 11, rrect_d(1.5, 1.5, 61, 61, 5), draw)
    return s


def block_stone(level):
    s = Svg(64, 64)
    stone = dict(fill="#a3a9b5", light="#cfd4dc", dark="#747b8a")
    def draw():
        box = rrect_d(3, 3, 58, 58, 6)
        def bricks():
            s.path(rect(3, 3, 61, 10), stone["light"])
            s.path(rect(3, 54, 61, 61), stone["dark"])
            for y in (22, 41):
                s.line([(3, y), (61, y)], stone["dark"], 2.5)
            for x, y0, y1 in [(32, 3, 22), (18, 22, 41), (46, 22, 41), (32, 41, 61)]:
                s.line([(x, y0), (x, y1)], stone["dark"], 2.5)
            for x, y in [(12, 12), (48, 31), (20, 50), (52, 12)]:
                s.path(circle_d(x, y, 1.5), stone["dark"])
            draw_damage(s, level, 23, 64, stone["light"])
        s.shape(box, stone["fill"], details=bricks, outline_px=OUT)
    with_chips(s, level, 64, 23, rrect_d(1.5, 1.5, 61, 61, 7), draw)
    return s


def block_ice(level):
    s = Svg(64, 64)
    ice = dict(fill="#9be3ff", light="#e6faff", dark="#5cb8e6")
    def draw():
        ball = circle_d(32, 32, 28.5)
        def shine():
            s.path(circle_d(38, 38, 26), ice["fill"])
            s.path(circle_d(40, 42, 22), ice["dark"])
            s.path(circle_d(36, 36, 22), ice["fill"])
            s.path(ellipse_d(22, 19, 9, 5.5), ice["light"])
            s.path(circle_d(14, 30, 2.5), ice["light"])
            draw_damage(s, level, 37, 64, ice["light"])
        s.shape(ball, ice["light"], details=shine, outline_px=OUT)
    with_chips(s, level, 64, 37, circle_d(32, 32, 30), draw, round_=True)
    return s


BLOCKS = {"images/obj/Blocks/wood/wood-%02d.png": block_wood,
          "images/obj/Blocks/stone/stone-%02d.png": block_stone,
          "images/obj/Blocks/small/Ice Ball-%02d.png": block_ice}


# ----------------------------------------------------------------- coins (64 px, 8-frame spin)

GOLD = dict(face="#ffcb2e", light="#fff08a", dark="#e59b12", edge="#c97a0c")
SILVER = dict(face="#dfe5ee", light="#ffffff", dark="#a8b2c1", edge="#85909f")
COIN_FRAMES = 8
COIN_SIDE = 64


def coin_face(s, cx, pal, turn):
    """One coin turned by `turn` radians about its vertical axis, centred at cx."""
    R = 27.0
    T = 9.0
    c = abs(math.cos(turn))
    e = T * math.sin(turn)             # edge shows on the left, then on the right
    rx = max(R * c, 0.01)
    cy = 32.0
    back = cx - e / 2.0
    front = cx + e / 2.0
    # the rim band between the back and front faces
    side = ("M%s,%s A%s,%s 0 0,0 %s,%s L%s,%s A%s,%s 0 0,1 %s,%s Z" % (
        f(back), f(cy - R), f(rx), f(R), f(back), f(cy + R), f(front), f(cy + R), f(rx), f(R),
        f(front), f(cy - R)))
    if abs(e) > 0.2:
        s.path(ellipse_d(back, cy, rx, R), pal["edge"], INK, OUT)
        s.path(side, pal["edge"])
        s.path(side, "none", INK, OUT)
        for k in range(1, 4):           # milled edge ticks
            x = back + (front - back) * k / 4.0
            s.line([(x, cy - R * 0.7), (x, cy + R * 0.7)], pal["dark"], 1.0)
    face = ellipse_d(front, cy, rx, R)
    def relief():
        s.path(ellipse_d(front + rx * 0.08, cy + 2, rx * 0.98, R * 0.98), pal["dark"])
        s.path(ellipse_d(front - rx * 0.05, cy - 1.5, rx * 0.95, R * 0.95), pal["face"])
        s.path(ellipse_d(front, cy, rx * 0.72, R * 0.72), "none", pal["dark"], 2.5)
        star = star_points(0, 0, 13.5, 6.0)
        tr = ' transform="translate(%s,%s) scale(%s,1)"' % (f(front), f(cy), f(c))
        s.add('<path d="%s" fill="%s"%s/>' % (poly_d([(x + 1.2, y + 1.6) for x, y in star]),
                                               pal["dark"], tr))
        s.add('<path d="%s" fill="%s"%s/>' % (poly_d(star), pal["light"], tr))
        s.path(ellipse_d(front - rx * 0.45, cy - R * 0.5, rx * 0.16, R * 0.14), "#ffffff")
    s.shape(face, pal["face"], details=relief, outline_px=OUT)


def coin(pal):
    s = Svg(COIN_SIDE, COIN_SIDE)
    coin_face(s, 32.0, pal, 0.0)
    return s


def coin_sheet(pal):
    s = Svg(COIN_SIDE * COIN_FRAMES, COIN_SIDE)
    for i in range(COIN_FRAMES):
        coin_face(s, COIN_SIDE * i + 32.0, pal, math.pi * i / COIN_FRAMES)
    return s


# ----------------------------------------------------------------- clouds

def cloud(w, h, puffs):
    """Puffs: (cx, cy, r), cx as a fraction of the width, cy and r of the height; one soft
    outline round the union, a flat base, a shade band along the bottom."""
    s = Svg(w, h)
    circles = [(cx * w, cy * h, r * h) for cx, cy, r in puffs]
    base = h * 0.86
    body = [circle_d(x, y, r) for x, y, r in circles]
    x0 = circles[0][0]
    x1 = circles[-1][0]
    flat = rrect_d(x0, base - h * 0.26, x1 - x0, h * 0.26, h * 0.12)
    for d in body + [flat]:
        s.path(d, "none", INK_SOFT, 2 * OUT)
    for d in body + [flat]:
        s.path(d, "#ffffff")
    cid = s.clip(" ".join(body + [flat]))
    s.add('<g clip-path="url(#%s)">' % cid)
    s.path(ellipse_d(w * 0.5, h * 1.02, w * 0.62, h * 0.3), "#dbe7f6")
    s.path(ellipse_d(w * 0.5, h * 1.1, w * 0.6, h * 0.22), "#c6d8ef")
    for x, y, r in circles[1:-1]:
        s.path(ellipse_d(x - r * 0.3, y - r * 0.42, r * 0.32, r * 0.16), "#f4f8ff")
    s.add("</g>")
    return s


CLOUDS = {
    "images/obj/Clouds/cloud1.png": (256, 128, [(0.14, 0.64, 0.2), (0.34, 0.46, 0.3),
                                                (0.55, 0.4, 0.34), (0.74, 0.5, 0.28),
                                                (0.88, 0.64, 0.19)]),
    "images/obj/Clouds/cloud2.png": (224, 112, [(0.16, 0.62, 0.22), (0.38, 0.44, 0.32),
                                                (0.62, 0.38, 0.3), (0.84, 0.6, 0.23)]),
    "images/obj/Clouds/cloud3.png": (192, 96, [(0.18, 0.62, 0.24), (0.45, 0.42, 0.34),
                                               (0.72, 0.5, 0.3), (0.86, 0.66, 0.2)]),
}


# ----------------------------------------------------------------- finish gate

def finish_line():
    s = Svg(256, 320)
    pole_w = 18
    for x in (14, 224):
        pole = rrect_d(x, 40, pole_w, 272, 6)
        def stripes(x=x):
            for y in range(40, 320, 32):
                s.path(rect(x - 2, y, x + pole_w + 2, y + 16), "#e8352c")
            s.path(rect(x + pole_w * 0.62, 40, x + pole_w + 2, 320), "#000000",
                   extra=' fill-opacity="0.14"')
        s.shape(pole, "#ffffff", details=stripes, outline_px=OUT)
        s.path(rrect_d(x - 8, 300, pole_w + 16, 14, 4), "#4a4f5c", INK, OUT)
        s.path(circle_d(x + pole_w / 2.0, 36, 9), HAZARD, INK, OUT)
    # banner: two rows of checks with a light wave
    top = 52
    h = 64
    banner = poly_d([(26, top + 4), (230, top), (232, top + h), (26, top + h + 4)])
    def checks():
        cols, rows = 10, 3
        cw = (232 - 26) / float(cols)
        rh = (h + 4) / float(rows)
        for row in range(rows):
            for i in range(cols):
                if (i + row) % 2 == 0:
                    x0 = 26 + i * cw
                    y0 = top + row * rh
                    s.path(rect(x0, y0, x0 + cw, y0 + rh), "#26202e")
        s.path(rect(20, top - 6, 240, top + 9), "#ffffff", extra=' fill-opacity="0.25"')
    s.shape(banner, "#ffffff", details=checks, outline_px=OUT)
    # ropes to the poles
    for x0, x1 in ((23, 30), (233, 226)):
        s.line([(x0, top + 8), (x1, top + 8)], INK, 3)
    return s


# ----------------------------------------------------------------- bridge plank and ramp

def bridge_plank():
    s = Svg(128, 32)
    plank = rrect_d(3, 4, 122, 24, 5)
    def grain():
        s.path(rect(0, 4, 128, 10), WOOD["light"])
        s.path(rect(0, 22, 128, 28), WOOD["dark"])
        for y, x0, x1 in [(13, 18, 60), (17, 50, 110), (20, 12, 40), (12, 78, 104)]:
            s.line([(x0, y), ((x0 + x1) / 2.0, y + 1), (x1, y)], WOOD["line"], 1.5)
        s.path(ellipse_d(88, 16, 5, 3), "none", WOOD["line"], 1.5)
    s.shape(plank, WOOD["fill"], details=grain, outline_px=OUT)
    for x in (12, 116):
        for y in (11, 21):
            s.path(circle_d(x, y, 2.4), "#c3cbd6", INK, 1.2)
    return s


def ramp():
    s = Svg(256, 128)
    wedge = poly_d([(4, 124), (252, 4), (252, 124)])
    def frame():
        s.path(poly_d([(0, 128), (256, 128), (256, 112), (0, 112)]), WOOD["dark"])
        for x in (70, 130, 190):
            y = 124 - (x - 4) * 120.0 / 248.0
            s.path(rect(x - 7, y, x + 7, 128), WOOD["fill"], INK, 2.5)
            s.line([(x - 7, y + 3), (x + 7, 124)], WOOD["line"], 2.0)
        s.path(rect(238, 0, 256, 128), WOOD["dark"])
        s.line([(238, 8), (238, 124)], INK, 2.5)
        # the running surface: a thick board with yellow chevrons
        board = poly_d([(0, 124), (256, 0), (256, 18), (0, 142)])
        s.path(board, WOOD["light"], INK, 2.5)
        for k in range(1, 6):
            x = k * 42.0
            y = 124 - x * 120.0 / 248.0
            s.path(poly_d([(x - 8, y + 4), (x, y + 0.5), (x + 4, y + 7), (x - 4, y + 11)]),
                   HAZARD, INK, 1.5)
    s.shape(wedge, mix(WOOD["dark"], WOOD["fill"], 0.4), details=frame, outline_px=OUT)
    return s


# ----------------------------------------------------------------- ground features

MUD = dict(fill="#6b4a2b", light="#8a6540", dark="#4a301b")
ICE = dict(fill="#bfe6f7", light="#f2fbff", dark="#86bcd6")


def mud():
    """A puddle of mud lying on the ground: its top edge is the ground line
    (row 8 of 64), the rest sinks into the band."""
    s = Svg(256, 64)
    r = rng(31)
    top = [(0, 10), (20, 7), (48, 9), (80, 6), (112, 9), (146, 6), (180, 8), (214, 6),
           (240, 9), (256, 10)]
    body = poly_d(top + [(256, 40), (0, 40)])
    def blobs():
        for _ in range(14):
            x, y = r.uniform(10, 246), r.uniform(14, 34)
            s.path(ellipse_d(x, y, r.uniform(6, 14), r.uniform(2, 4)), MUD["dark"])
        for x in (34, 96, 160, 222):
            s.path(ellipse_d(x, 12, 10, 2.5), MUD["light"])
    s.shape(body, MUD["fill"], details=blobs, outline_px=OUT)
    return s


def ice_sheet():
    """A slab of ice laid on the ground, 8 px of shine over a translucent body."""
    s = Svg(256, 32)
    slab = rrect_d(2, 4, 252, 20, 6)
    def shine():
        s.path(rect(0, 4, 256, 10), ICE["light"])
        s.path(rect(0, 19, 256, 24), ICE["dark"])
        for x0 in (20, 84, 150, 210):
            s.line([(x0, 9), (x0 + 18, 9)], "#ffffff", 2.5)
            s.line([(x0 + 26, 14), (x0 + 34, 12)], ICE["dark"], 1.5)
    s.shape(slab, ICE["fill"], details=shine, outline_px=OUT - 0.5)
    return s


def log_end():
    """A log lying across the track, seen end on: bark ring and year rings."""
    s = Svg(96, 96)
    def rings():
        s.path(circle_d(48, 48, 34), WOOD["light"])
        for radius in (26, 18, 10):
            s.path(circle_d(48, 48, radius), "none", WOOD["line"], 2.0)
        s.path(circle_d(48, 48, 3), WOOD["line"])
        s.line([(48, 20), (52, 40)], WOOD["line"], 2.0)
    s.shape(circle_d(48, 48, 44), "#5e3f22", details=rings, outline_px=OUT)
    return s


def pit_back():
    """The far wall of a pit: dark earth with stones, tiled down into the dark."""
    s = Svg(128, 128)
    r = rng(57)
    s.path(rect(0, 0, 128, 127), "#3b2a1e")   # the last row left clear: an RGBA picture
    s.path(rect(0, 0, 128, 6), "#2c1f16")
    for _ in range(16):
        x, y = r.uniform(6, 122), r.uniform(10, 122)
        s.path(ellipse_d(x, y, r.uniform(3, 8), r.uniform(2, 5)), "#4d3828", INK_SOFT, 1.2)
    for y in (40, 84, 118):
        s.path(rect(0, y, 128, y + 3), "#30221a")
    return s


def pictures():
    out = [("images/ground/Mud/mud.png", mud()),
           ("images/ground/Surfaces/ice.png", ice_sheet()),
           ("images/obj/Logs/log.png", log_end()),
           ("images/ground/pit_back.png", pit_back())]
    out += [("images/obj/Crates/crate.png", crate_wood()),
           ("images/obj/Crates/crate_tnt.png", crate_tnt()),
           ("images/obj/Crates/crate_metal.png", crate_metal())]
    for pattern, fn in BLOCKS.items():
        for level in range(1, 5):
            out.append((pattern % level, fn(level)))
    out += [("images/obj/Bonuses/anim/coin.png", coin(GOLD)),
            ("images/obj/Bonuses/anim/coin_frames.png", coin_sheet(GOLD)),
            ("images/obj/Bonuses/anim/coin_silver.png", coin(SILVER)),
            ("images/obj/Bonuses/anim/coin_silver_frames.png", coin_sheet(SILVER))]
    for rel, (w, h, puffs) in CLOUDS.items():
        out.append((rel, cloud(w, h, puffs)))
    out += [("images/obj/Finish/finish_line.png", finish_line()),
            ("images/obj/bridge_plank.png", bridge_plank()),
            ("images/obj/ramp.png", ramp())]
    return out

"""Animation sheets and particle textures.

The game cuts both explosion sheets into a single row of 64 x 64 frames
(frame count = width / 64): the crate explosion plays at 0.1 s a frame, the
block destruction at 0.2 s. Particle textures are near-white so that the
particle colours tint them; they are soft-edged, without outlines, because
dozens overlap.
"""

import math

from kit import INK, Svg, circle_d, poly_d, star_points, blob_points, smooth_d, rng, f

FRAME = 64
EXPLOSION_FRAMES = 8
DESTROY_FRAMES = 6


def puff_group(s, puffs, outline=INK, width=2.5, opacity=1.0):
    """Overlapping blobs with one outline round the union; puffs: (points, fill)."""
    s.add('<g opacity="%s">' % f(opacity))
    for p, _ in puffs:
        s.path(smooth_d(p, tension=0.6), "none", outline, 2 * width)
    for p, col in puffs:
        s.path(smooth_d(p, tension=0.6), col)
    s.add("</g>")


def cell(s, i):
    """Open a group clipped to frame i, so no frame bleeds into its neighbour."""
    cid = s.clip(poly_d([(FRAME * i, 0), (FRAME * (i + 1), 0), (FRAME * (i + 1), FRAME),
                         (FRAME * i, FRAME)]))
    s.add('<g clip-path="url(#%s)">' % cid)


def explosion_sheet():
    s = Svg(FRAME * EXPLOSION_FRAMES, FRAME)
    r = rng(404)
    for i in range(EXPLOSION_FRAMES):
        cell(s, i)
        explosion_frame(s, i, r)
        s.add("</g>")
    return s


def explosion_frame(s, i, r):
    """Frame i of the crate explosion: flash, fireball, smoke, wisps."""
    ox = FRAME * i + 32.0
    oy = 32.0
    t = i / float(EXPLOSION_FRAMES - 1)
    if i == 0:
        s.path(poly_d(star_points(ox, oy, 20, 7, 8)), "#fff6c2", INK, 2.0)
        s.path(circle_d(ox, oy, 7), "#ffffff")
        return
    size = 12 + 11 * min(1.0, t * 2.2)
    fire = max(0.0, 1.0 - t * 1.35)          # share of the ball still burning
    smoke = min(1.0, t * 1.6)
    puffs = []
    # smoke puffs rise and spread as the fire dies
    for k in range(5):
        a = k * math.tau / 5 + 0.5
        rr = size * (0.35 + 0.4 * smoke)
        cx = ox + math.cos(a) * rr * 0.8
        cy = oy + math.sin(a) * rr * 0.55 - 10 * smoke
        grey = int(120 + 70 * smoke)
        col = "#%02x%02x%02x" % (grey, grey - 4, grey + 6) if smoke > 0.3 else "#e8632a"
        puffs.append((blob_points(cx, cy, size * 0.42, 9, 0.18, r), col))
    if fire > 0:
        puffs.append((blob_points(ox, oy, size * (0.55 + 0.35 * fire), 11, 0.2, r), "#ff7a22"))
        puffs.append((blob_points(ox, oy + 1, size * 0.5 * fire + 3, 9, 0.22, r), "#ffd12e"))
        puffs.append((blob_points(ox - 2, oy - 2, size * 0.25 * fire + 2, 7, 0.2, r),
                      "#fff6c2"))
    opacity = 1.0 if i < EXPLOSION_FRAMES - 2 else (0.7 if i == EXPLOSION_FRAMES - 2 else 0.4)
    puff_group(s, puffs, opacity=opacity)
    if 1 <= i <= 3:                          # sparks thrown out
        for k in range(6):
            a = k * math.tau / 6 + i
            d0 = size * 0.95
            d1 = min(d0 + 6, 30.0)
            s.line([(ox + math.cos(a) * d0, oy + math.sin(a) * d0),
                    (ox + math.cos(a) * d1, oy + math.sin(a) * d1)], "#ffd12e", 2.5)


def block_destroy_sheet():
    s = Svg(FRAME * DESTROY_FRAMES, FRAME)
    r = rng(77)
    chunks = []
    for k in range(9):
        a = -math.pi / 2 + (k - 4) * 0.38 + (r.random() - 0.5) * 0.2
        speed = 22 + 14 * r.random()
        size = 4 + 4 * r.random()
        shade = ["#a3a9b5", "#c98a45", "#8a8f9c", "#b77a3c"][k % 4]
        chunks.append((math.cos(a) * speed, math.sin(a) * speed, size, shade, r.random() * 360,
                       r.random()))
    for i in range(DESTROY_FRAMES):
        cell(s, i)
        ox = FRAME * i + 32.0
        oy = 34.0
        t = (i + 0.5) / DESTROY_FRAMES
        fade = 1.0 if i < DESTROY_FRAMES - 2 else (0.65 if i == DESTROY_FRAMES - 2 else 0.35)
        # dust cloud behind the chunks
        dust = []
        for k in range(4):
            a = k * math.tau / 4 + 0.3
            rad = 8 + 11 * t
            dust.append((blob_points(ox + math.cos(a) * rad * 0.6, oy + math.sin(a) * rad * 0.4,
                                     rad * 0.7, 8, 0.15, r), "#e9e2d4"))
        puff_group(s, dust, outline="#9a8f7e", width=2.0, opacity=fade * (1.0 - 0.4 * t))
        s.add('<g opacity="%s">' % f(fade))
        for vx, vy, size, col, rot0, seed in chunks:
            x = ox + vx * t * 1.1
            y = oy + vy * t * 1.1 + 40 * t * t
            if x - size < FRAME * i + 2 or x + size > FRAME * (i + 1) - 2 or y + size > FRAME - 2:
                continue
            pts_ = []
            for c in range(5):
                a = math.radians(rot0 + c * 72 + i * 40)
                rr = size * (0.75 + 0.25 * ((c * 7 + int(seed * 10)) % 3) / 2.0)
                pts_.append((x + rr * math.cos(a), y + rr * math.sin(a)))
            s.path(poly_d(pts_), col, INK, 1.8)
        s.add("</g></g>")
    return s


def radial(s, stops, cx, cy, r):
    """A radial gradient def; stops: (offset, colour, opacity)."""
    gid = s.new_id("g")
    st = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                 for o, c, a in stops)
    s.add_def('<radialGradient id="%s" cx="%s" cy="%s" r="%s" gradientUnits="userSpaceOnUse">%s'
              '</radialGradient>' % (gid, f(cx), f(cy), f(r), st))
    return "url(#%s)" % gid


def smoke():
    s = Svg(64, 64)
    for cx, cy, rr in [(26, 36, 20), (40, 34, 18), (32, 24, 17), (32, 38, 22)]:
        s.path(circle_d(cx, cy, rr), radial(s, [(0, "#ffffff", 0.55), (0.6, "#f2f2f2", 0.3),
                                                (1, "#e8e8e8", 0)], cx, cy, rr))
    return s


def snow():
    s = Svg(32, 32)
    s.path(circle_d(16, 16, 15), radial(s, [(0, "#ffffff", 0.9), (0.45, "#ffffff", 0.5),
                                            (1, "#ffffff", 0)], 16, 16, 15))
    for k in range(3):
        a = k * math.pi / 3
        p0 = (16 + 10 * math.cos(a), 16 + 10 * math.sin(a))
        p1 = (16 - 10 * math.cos(a), 16 - 10 * math.sin(a))
        s.line([p0, p1], "#9cc3e8", 4.0)
        s.line([p0, p1], "#ffffff", 2.0)
    s.path(circle_d(16, 16, 3.5), "#ffffff", "#9cc3e8", 1.0)
    return s


def rain():
    s = Svg(16, 48)
    gid = s.new_id("g")
    s.add_def('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
              '<stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
              '<stop offset="0.7" stop-color="#e8f4ff" stop-opacity="0.8"/>'
              '<stop offset="1" stop-color="#ffffff" stop-opacity="1"/></linearGradient>' % gid)
    s.path("M8,2 C9.5,20 13,32 13,38 A5,5 0 0,1 3,38 C3,32 6.5,20 8,2 Z", "url(#%s)" % gid)
    return s


def rock():
    s = Svg(24, 24)
    r = rng(5)
    p = blob_points(12, 12.5, 8.5, 7, 0.22, r)
    cid = s.clip(poly_d(p))
    s.path(poly_d(p), "#9a6b3f")
    s.add('<g clip-path="url(#%s)">' % cid)
    s.path(circle_d(9.5, 9, 6), "#c08a55")
    s.path(circle_d(16, 18, 6), "#6e4a2a")
    s.add("</g>")
    s.path(poly_d(p), "none", INK, 2.0)
    return s


def stars():
    s = Svg(64, 64)
    s.path(circle_d(32, 32, 30), radial(s, [(0, "#ffffff", 0.75), (0.35, "#fff6cc", 0.35),
                                            (1, "#fff6cc", 0)], 32, 32, 30))
    s.path(poly_d(star_points(32, 33, 24, 10)), "#ffffff", "#ffe58a", 2.5)
    s.path(poly_d(star_points(32, 33, 12, 5)), "#fffbe6")
    return s


def pictures():
    return [("images/obj/Explosions/anim/explosion_frames.png", explosion_sheet()),
            ("images/obj/Explosions/anim/block_destroy_frames.png", block_destroy_sheet()),
            ("images/obj/Particles/smoke.png", smoke()),
            ("images/obj/Particles/snow.png", snow()),
            ("images/obj/Particles/rain.png", rain()),
            ("images/obj/particle_rock2.png", rock()),
            ("particles/stars2.png", stars())]

"""The motocross bike: five pictures per colour, laid out in the built-in scene's frame.

All coordinates are scene metres (y up) at the bike's rest pose, so each part
lines up with the wheels, fork axis and swing arm that the physics uses. One
template, five palettes: only colours change between the colour folders.
"""

import math

from kit import INK, WorldSvg, circle_d, poly_d, smooth_d, f

# Rest-pose geometry (metres), shared with the rider pose and the README.
REAR_AXLE = (0.372, 0.328)
FRONT_AXLE = (2.237, 0.328)
TYRE_R = 0.498
FORK_AXIS = (-0.414, 0.91)            # up the fork, unit length
FORK_NORMAL = (0.91, 0.414)           # across the fork, pointing forward
SWINGARM_PIVOT = (1.05, 0.52)
COUNTERSHAFT = (1.075, 0.53)
TAIL_TIP = (-0.064, 1.024)            # the "tailpipe" body: smoke leaves here
GRIP = (1.60, 1.48)
FOOTPEG = (1.085, 0.33)
SEAT_TOP = (0.86, 1.135)              # where the rider sits
PX_PER_M = 128.0

# Folder words exactly as the game swaps them in (the green one is padded to 16).
PALETTES = {
    "Motocross_Orange": dict(paint="#ff7b1c", light="#ffb35f", dark="#c94e0b",
                             graphic="#ffffff", ink2="#2b2f5c", spring="#ffd23a"),
    "Motocross_Yellow": dict(paint="#ffd21f", light="#fff183", dark="#d69b00",
                             graphic="#2b2f5c", ink2="#2b2f5c", spring="#ff5a3c"),
    "Motocross_Green_": dict(paint="#33c84a", light="#93ef8c", dark="#1b8a33",
                             graphic="#ffffff", ink2="#1d3d27", spring="#ffd23a"),
    "Motocross_Purple": dict(paint="#9552e6", light="#c89cff", dark="#6230ad",
                             graphic="#ffd21f", ink2="#2a1a4a", spring="#ffd21f"),
    "Motocross_Neon": dict(paint="#12e6ff", light="#b5fcff", dark="#0093c4",
                           graphic="#b8ff1c", ink2="#14122a", spring="#b8ff1c"),
}

SEAT = dict(fill="#34303f", light="#585268")
METAL = dict(fill="#c3cbd6", light="#eef2f7", dark="#8b95a5")
CHROME = dict(fill="#dde3ea", light="#ffffff", dark="#98a2b0")
ENGINE = dict(fill="#6c7382", light="#9aa2b3", dark="#4a505d")
TYRE = dict(fill="#3b3645", side="#4a4455", light="#615a70")

OUT = 4.0      # silhouette outline, pixels
IN = 2.5       # inner detail lines, pixels


def fork_point(t, side=0.0):
    """Point t metres up the fork axis from the front axle, `side` metres forward of it."""
    return (FRONT_AXLE[0] + FORK_AXIS[0] * t + FORK_NORMAL[0] * side,
            FRONT_AXLE[1] + FORK_AXIS[1] * t + FORK_NORMAL[1] * side)


def fork_quad(t0, t1, half):
    return [fork_point(t0, -half), fork_point(t0, half), fork_point(t1, half),
            fork_point(t1, -half)]


def lift(points, dy):
    return [(x, y + dy) for x, y in points]


def fork_band(t0, t1, s0, s1):
    """Strip along the fork between two sideways offsets."""
    return [fork_point(t0, s0), fork_point(t0, s1), fork_point(t1, s1), fork_point(t1, s0)]


def capsule(a, b, ra, rb, n=24):
    """Outline around two circles joined by tangents (a tapered arm)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    d = math.hypot(dx, dy)
    base = math.atan2(dy, dx)
    phi = math.acos((ra - rb) / d)
    out = []
    for i in range(n + 1):          # round end at b, from one tangent to the other
        ang = base - phi + (2 * phi) * i / n
        out.append((b[0] + rb * math.cos(ang), b[1] + rb * math.sin(ang)))
    for i in range(n + 1):          # round end at a
        ang = base + phi + (2 * math.pi - 2 * phi) * i / n
        out.append((a[0] + ra * math.cos(ang), a[1] + ra * math.sin(ang)))
    return out


# ----------------------------------------------------------------- wheel

WHEEL_H = 1.011


def wheel(pal):
    s = WorldSvg(-WHEEL_H / 2, WHEEL_H / 2, -WHEEL_H / 2, WHEEL_H, PX_PER_M)
    c = (0.0, 0.0)
    # knobbly tyre silhouette: 22 knobs
    n = 22
    outline = []
    for i in range(n):
        a = i * math.tau / n
        w = math.tau / n
        for fa, r in [(0.0, 0.448), (0.12, 0.482), (0.5, 0.482), (0.62, 0.448)]:
            outline.append((0.0 + r * math.cos(a + fa * w), 0.0 + r * math.sin(a + fa * w)))
    tyre_d = poly_d(s.P(outline))
    side_d = circle_d(0, 0, s.m(0.43))
    s.shape(tyre_d, TYRE["fill"], outline_px=0)
    s.path(side_d, TYRE["side"])
    # a fixed sheen on the sidewall reads as rubber even while it spins
    s.path(smooth_d(s.P([(-0.30, 0.25), (-0.05, 0.40), (0.22, 0.34), (0.05, 0.37)])), "none",
           TYRE["light"], s.m(0.035))
    s.path(tyre_d, "none", INK, s.px(OUT))
    # rim
    s.path(circle_d(0, 0, s.m(0.37)), pal["paint"], INK, s.px(IN))
    s.path(circle_d(0, 0, s.m(0.343)), "none", pal["light"], s.m(0.014),
           ' stroke-dasharray="%s %s"' % (f(s.m(0.5)), f(s.m(1.8))))
    s.path(circle_d(0, 0, s.m(0.315)), "#2d2a36", INK, s.px(IN))
    # spokes: laced pairs, crossing
    for i in range(18):
        a = i * math.tau / 18
        off = 0.42 if i % 2 == 0 else -0.42
        p0 = (0.06 * math.cos(a), 0.06 * math.sin(a))
        p1 = (0.315 * math.cos(a + off), 0.315 * math.sin(a + off))
        s.line(s.P([p0, p1]), METAL["fill"], 2.0)
    # brake disc with holes, hub and axle nut
    s.path(circle_d(0, 0, s.m(0.15)), METAL["fill"], INK, s.px(IN))
    for i in range(6):
        a = i * math.tau / 6 + 0.3
        hx, hy = s.p(0.11 * math.cos(a), 0.11 * math.sin(a))
        s.path(circle_d(hx, hy, s.m(0.018)), METAL["dark"])
    s.path(circle_d(0, 0, s.m(0.075)), pal["paint"], INK, s.px(IN))
    s.path(circle_d(0, 0, s.m(0.03)), METAL["light"], INK, s.px(2))
    return s


# ----------------------------------------------------------------- frame body

BODY_H = 1.073


def body(pal):
    s = WorldSvg(-0.20, 1.93, 0.31, BODY_H, PX_PER_M)
    P = s.P

    # rear shock, mostly hidden behind the side panel and swing arm
    top, bot = (0.98, 0.98), (0.845, 0.50)
    s.tube(P([top, bot]), s.m(0.03), ENGINE["dark"], outline_px=IN)
    coil = []
    for i in range(13):
        t = 0.18 + 0.62 * i / 12.0
        x = top[0] + (bot[0] - top[0]) * t
        y = top[1] + (bot[1] - top[1]) * t
        side = 0.035 if i % 2 == 0 else -0.035
        coil.append((x + side * 0.97, y + side * 0.25))
    s.line(P(coil), INK, 7.0)
    s.line(P(coil), pal["spring"], 3.5)

    # frame tubes
    s.tube(P([(1.76, 1.27), (1.32, 1.03), (1.10, 0.86), (1.04, 0.58)]), s.m(0.055),
           METAL["fill"], METAL["light"], outline_px=IN)
    s.tube(P([(1.77, 1.18), (1.67, 0.80), (1.58, 0.46), (1.22, 0.37), (1.05, 0.50)]),
           s.m(0.045), METAL["fill"], METAL["light"], outline_px=IN)
    s.tube(P([(1.10, 0.98), (0.28, 1.09)]), s.m(0.035), METAL["fill"], outline_px=IN)
    s.tube(P([(1.02, 0.72), (0.40, 1.04)]), s.m(0.03), METAL["dark"], outline_px=IN)
    head = fork_quad(0.94, 1.10, 0.045)
    s.shape(poly_d(P(head)), METAL["dark"], outline_px=IN)

    # engine: crankcase, cylinder with fins, clutch cover
    case = [(1.10, 0.44), (1.20, 0.40), (1.52, 0.40), (1.63, 0.52), (1.59, 0.70), (1.42, 0.77),
            (1.18, 0.75), (1.07, 0.62)]
    s.shape(smooth_d(P(case), tension=0.25), ENGINE["fill"],
            light=[(poly_d(P([(1.0, 0.66), (1.7, 0.66), (1.7, 0.9), (1.0, 0.9)])),
                    ENGINE["light"])],
            shade=[(poly_d(P([(1.0, 0.30), (1.7, 0.30), (1.7, 0.47), (1.0, 0.47)])),
                    ENGINE["dark"])], outline_px=OUT)
    cyl = [(1.30, 0.73), (1.55, 0.70), (1.66, 0.98), (1.40, 1.03)]
    def fins():
        for i in range(6):
            t = 0.14 + 0.14 * i
            a = (1.30 + (1.40 - 1.30) * t, 0.73 + (1.03 - 0.73) * t)
            b = (1.55 + (1.66 - 1.55) * t, 0.70 + (0.98 - 0.70) * t)
            s.line(P([(a[0] - 0.05, a[1]), (b[0] + 0.05, b[1])]), METAL["dark"], 3.0)
    s.shape(poly_d(P(cyl)), METAL["fill"], details=fins, outline_px=OUT)
    s.path(circle_d(*s.p(1.35, 0.56), s.m(0.095)), ENGINE["light"], INK, s.px(IN))
    s.path(circle_d(*s.p(1.35, 0.56), s.m(0.045)), ENGINE["fill"], INK, s.px(2))
    # skid plate
    skid = [(1.07, 0.45), (1.13, 0.36), (1.57, 0.355), (1.65, 0.44), (1.60, 0.46), (1.15, 0.42)]
    s.shape(poly_d(P(skid)), pal["dark"], outline_px=IN)

    # exhaust: hidden link pipe, silencer, dark end cap at the tail tip
    s.tube(P([(0.66, 0.99), (1.12, 0.95)]), s.m(0.05), METAL["dark"], outline_px=IN)
    sil = [(0.68, 0.94), (0.68, 1.045), (0.02, 1.10), (0.02, 0.975)]
    s.shape(smooth_d(P(sil), tension=0.12), METAL["fill"],
            light=[(poly_d(P([(0.0, 1.06), (0.7, 1.02), (0.7, 1.2), (0.0, 1.2)])),
                    METAL["light"])],
            shade=[(poly_d(P([(0.0, 0.9), (0.7, 0.9), (0.7, 0.965), (0.0, 0.995)])),
                    METAL["dark"])], outline_px=OUT)
    s.line(P([(0.47, 0.955), (0.47, 1.07)]), INK, 3.0)
    cap = [(0.04, 0.97), (0.04, 1.10), (-0.035, 1.085), (-0.05, 1.03), (-0.035, 0.985)]
    s.shape(smooth_d(P(cap), tension=0.2), ENGINE["dark"], outline_px=OUT)
    hx, hy = s.p(-0.045, 1.03)
    s.path("M%s,%s a%s,%s 0 1,0 0.01,0 Z" % (f(hx), f(hy - s.m(0.03)), f(s.m(0.014)),
                                              f(s.m(0.03))), INK)

    # rear fender, upswept
    fender = lift([(0.62, 1.16), (0.22, 1.19), (-0.02, 1.245), (-0.15, 1.285), (-0.14, 1.23),
                   (0.06, 1.165), (0.34, 1.09), (0.62, 1.07)], -0.06)
    s.shape(smooth_d(P(fender), tension=0.35), pal["paint"],
            light=[(poly_d(P(lift([(-0.2, 1.235), (0.7, 1.14), (0.7, 1.3), (-0.2, 1.35)], -0.06))),
                    pal["light"])], outline_px=OUT)

    # side panel with the number plate
    panel = lift([(0.50, 1.17), (1.13, 1.17), (1.07, 0.93), (0.88, 0.87), (0.62, 0.96)], -0.06)
    s.shape(smooth_d(P(panel), tension=0.2), pal["paint"],
            shade=[(poly_d(P([(0.4, 0.8), (1.2, 0.8), (1.2, 0.87), (0.4, 0.94)])), pal["dark"])],
            outline_px=OUT)
    ox, oy = s.p(0.84, 0.99)
    s.path("M%s,%s a%s,%s 0 1,0 %s,0 a%s,%s 0 1,0 %s,0 Z" % (
        f(ox - s.m(0.15)), f(oy), f(s.m(0.15)), f(s.m(0.085)), f(s.m(0.30)), f(s.m(0.15)),
        f(s.m(0.085)), f(-s.m(0.30))), "#f6f8fb", INK, s.px(IN))
    seven = lift([(0.79, 1.095), (0.885, 1.095), (0.82, 0.995)], -0.06)
    s.line(P(seven), pal["ink2"], 5.0)

    # radiator shroud / tank with a swoosh graphic and louvres
    shroud = [(1.14, 1.165), (1.50, 1.265), (1.76, 1.31), (1.835, 1.27), (1.79, 1.10),
              (1.67, 0.93), (1.55, 0.865), (1.45, 0.94), (1.36, 1.03), (1.20, 1.06)]
    swoosh = [(1.28, 1.11), (1.62, 1.20), (1.86, 1.21), (1.86, 1.14), (1.63, 1.11), (1.36, 1.03)]
    def graphic():
        s.path(smooth_d(P(swoosh), tension=0.3), pal["graphic"], INK, s.px(2))
        for i in range(3):
            x = 1.62 + 0.05 * i
            s.line(P([(x, 1.09 - 0.03 * i), (x - 0.07, 0.97 - 0.02 * i)]), pal["dark"], 3.0)
    s.shape(smooth_d(P(shroud), tension=0.3), pal["paint"],
            light=[(poly_d(P([(1.1, 1.20), (1.9, 1.26), (1.9, 1.5), (1.1, 1.5)])), pal["light"])],
            shade=[(poly_d(P([(1.3, 0.8), (1.9, 0.8), (1.9, 1.0), (1.4, 1.0)])), pal["dark"])],
            details=graphic, outline_px=OUT)

    # seat
    seat = lift([(0.25, 1.18), (0.70, 1.20), (1.10, 1.23), (1.31, 1.275), (1.33, 1.235),
                 (1.12, 1.165), (0.70, 1.135), (0.30, 1.13), (0.23, 1.15)], -0.075)
    s.shape(smooth_d(P(seat), tension=0.3), SEAT["fill"],
            light=[(poly_d(P(lift([(0.2, 1.19), (1.35, 1.245), (1.35, 1.4), (0.2, 1.4)], -0.075))),
                    SEAT["light"])], outline_px=OUT)
    return s


# ----------------------------------------------------------------- swing arm

CHAIN_H = 0.542
SPROCKET_R = 0.185


def _tangent(c1, r1, c2, r2, sign):
    """Outer tangent between two circles; sign +1 upper run, -1 lower run."""
    dx, dy = c2[0] - c1[0], c2[1] - c1[1]
    d = math.hypot(dx, dy)
    base = math.atan2(dy, dx)
    phi = math.acos((r1 - r2) / d)
    a = base + sign * phi
    return ((c1[0] + r1 * math.cos(a), c1[1] + r1 * math.sin(a)),
            (c2[0] + r2 * math.cos(a), c2[1] + r2 * math.sin(a)))


def chain(pal):
    s = WorldSvg(0.14, 1.16, 0.115, CHAIN_H, PX_PER_M)
    P = s.P
    R, C = REAR_AXLE, COUNTERSHAFT
    # sprocket with teeth and lightening holes
    teeth = []
    n = 26
    for i in range(n):
        a = i * math.tau / n
        w = math.tau / n
        for fa, r in [(0.0, SPROCKET_R - 0.02), (0.25, SPROCKET_R), (0.55, SPROCKET_R),
                      (0.8, SPROCKET_R - 0.02)]:
            teeth.append((R[0] + r * math.cos(a + fa * w), R[1] + r * math.sin(a + fa * w)))
    def holes():
        for i in range(5):
            a = i * math.tau / 5 + 0.4
            hx, hy = s.p(R[0] + 0.10 * math.cos(a), R[1] + 0.10 * math.sin(a))
            s.path(circle_d(hx, hy, s.m(0.035)), pal["dark"], INK, s.px(2))
    s.shape(poly_d(P(teeth)), pal["paint"],
            light=[(circle_d(*s.p(R[0] - 0.03, R[1] + 0.03), s.m(0.12)), pal["light"])],
            details=holes, outline_px=IN + 0.5)
    s.path(circle_d(*s.p(*C), s.m(0.05)), ENGINE["dark"], INK, s.px(IN))
    # chain runs: dark band with link dots
    for sign in (1, -1):
        a, b = _tangent(R, SPROCKET_R - 0.01, C, 0.05, sign)
        s.line(P([a, b]), INK, 9.0)
        s.line(P([a, b]), "#6f6a7c", 4.0)
        for i in range(1, 16):
            t = i / 16.0
            x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            s.path(circle_d(*s.p(x, y), s.m(0.008)), "#c9ccd6")
    # tapered aluminium arm over the chain
    arm = capsule(R, SWINGARM_PIVOT, 0.05, 0.068)
    s.shape(poly_d(P(arm)), METAL["fill"],
            light=[(poly_d(P([(0.3, 0.37), (1.1, 0.55), (1.1, 0.7), (0.3, 0.6)])),
                    METAL["light"])],
            shade=[(poly_d(P([(0.3, 0.0), (1.2, 0.0), (1.2, 0.47), (0.3, 0.30)])),
                    METAL["dark"])], outline_px=OUT)
    s.line(P([(0.50, 0.355), (0.95, 0.475)]), METAL["dark"], 3.0)
    # chain slider near the pivot, axle block and bolts
    slider = [(0.80, 0.525), (1.01, 0.585), (1.02, 0.56), (0.82, 0.50)]
    s.shape(poly_d(P(slider)), "#2d2a36", outline_px=IN)
    s.path(circle_d(*s.p(*R), s.m(0.042)), METAL["dark"], INK, s.px(IN))
    s.path(circle_d(*s.p(*R), s.m(0.02)), METAL["light"], INK, s.px(2))
    s.path(circle_d(*s.p(*SWINGARM_PIVOT), s.m(0.03)), METAL["light"], INK, s.px(IN))
    return s


# ----------------------------------------------------------------- lower fork

FORK_H = 0.632


def fork(pal):
    s = WorldSvg(1.90, 2.33, 0.255, FORK_H, PX_PER_M)
    P = s.P
    slider = fork_quad(0.0, 0.56, 0.048)
    s.shape(poly_d(P(slider)), "#3d4150",
            light=[(poly_d(P(fork_band(0.0, 0.56, -0.06, -0.018))), "#646a7d")],
            outline_px=OUT)
    # top seal ring
    s.shape(poly_d(P(fork_quad(0.51, 0.56, 0.05))), "#23202b", outline_px=IN)
    # plastic fork guard in the bike colour, on the front side
    guard = [fork_point(0.08, 0.0), fork_point(0.11, 0.075), fork_point(0.46, 0.082),
             fork_point(0.51, 0.0)]
    s.shape(smooth_d(P(guard), tension=0.2), pal["paint"],
            light=[(poly_d(P([fork_point(0.0, 0.045), fork_point(0.0, 0.2),
                              fork_point(0.6, 0.2), fork_point(0.6, 0.045)])), pal["light"])],
            outline_px=IN + 0.5)
    # axle lug and nut
    s.path(circle_d(*s.p(*FRONT_AXLE), s.m(0.045)), METAL["fill"], INK, s.px(OUT))
    s.path(circle_d(*s.p(*FRONT_AXLE), s.m(0.02)), METAL["light"], INK, s.px(2))
    return s


# ----------------------------------------------------------------- upper fork, bars, plate

FRONT_H = 0.977


def front(pal):
    s = WorldSvg(1.48, 2.70, 0.615, FRONT_H, PX_PER_M)
    P = s.P
    # high front fender from the lower clamp over the tyre
    fender = [(1.74, 1.17), (2.00, 1.225), (2.35, 1.175), (2.63, 1.075), (2.60, 1.04),
              (2.32, 1.10), (1.98, 1.135), (1.76, 1.10)]
    s.shape(smooth_d(P(fender), tension=0.3), pal["paint"],
            light=[(poly_d(P([(1.7, 1.19), (2.35, 1.15), (2.7, 1.06), (2.7, 1.3), (1.7, 1.3)])),
                    pal["light"])], outline_px=OUT)
    # chrome stanchion
    st = fork_quad(0.38, 1.10, 0.032)
    s.shape(poly_d(P(st)), CHROME["fill"],
            light=[(poly_d(P([fork_point(0.3, -0.012), fork_point(0.3, 0.006),
                              fork_point(1.1, 0.006), fork_point(1.1, -0.012)])),
                    CHROME["light"])],
            shade=[(poly_d(P([fork_point(0.3, 0.018), fork_point(0.3, 0.05),
                              fork_point(1.1, 0.05), fork_point(1.1, 0.018)])), CHROME["dark"])],
            outline_px=OUT)
    # triple clamps
    for t in (0.96, 1.14):
        s.shape(poly_d(P(fork_quad(t, t + 0.055, 0.062))), METAL["fill"],
                light=[(poly_d(P(fork_quad(t + 0.03, t + 0.06, 0.07))), METAL["light"])],
                outline_px=IN + 0.5)
    # handlebar: riser, bar end, grip and lever
    s.tube(P([fork_point(1.19, -0.01), (1.70, 1.50), (1.625, 1.485)]), s.m(0.032), "#4a4f5c",
           outline_px=IN)
    s.tube(P([(1.635, 1.465), (1.73, 1.43)]), s.m(0.012), METAL["fill"], outline_px=2)
    s.path(circle_d(*s.p(*GRIP), s.m(0.03)), "#2b2834", INK, s.px(IN))
    # front number plate on the upper clamp
    plate = [(1.80, 1.42), (1.845, 1.31), (1.95, 1.345), (1.985, 1.50), (1.90, 1.565),
             (1.82, 1.53)]
    s.shape(smooth_d(P(plate), tension=0.25), pal["paint"],
            light=[(poly_d(P([(1.86, 1.40), (1.95, 1.42), (1.96, 1.52), (1.87, 1.53)])),
                    pal["light"])], outline_px=OUT)
    s.line(P([(1.875, 1.47), (1.94, 1.485), (1.91, 1.385)]), pal["ink2"], 3.0)
    return s


PARTS = [("body.png", body), ("chain.png", chain), ("fork.png", fork), ("front.png", front),
         ("wheel.png", wheel)]


def pictures():
    out = []
    for folder, pal in PALETTES.items():
        for name, fn in PARTS:
            out.append(("images/obj/Motocycles/%s/%s" % (folder, name), fn(pal)))
    return out


def geometry_notes():
    """Sizes and points of each picture in pixels from its top-left corner, for the README."""
    pal = PALETTES["Motocross_Orange"]
    b, c, k, fr, w = body(pal), chain(pal), fork(pal), front(pal), wheel(pal)
    return [
        ("body.png", b, [("tail pipe tip", b.pixel(*TAIL_TIP)), ("seat top", b.pixel(*SEAT_TOP)),
                         ("foot peg", b.pixel(*FOOTPEG)),
                         ("swing-arm pivot", b.pixel(*SWINGARM_PIVOT)),
                         ("steering head", b.pixel(*fork_point(1.06)))]),
        ("chain.png", c, [("rear axle", c.pixel(*REAR_AXLE)),
                          ("swing-arm pivot", c.pixel(*SWINGARM_PIVOT))]),
        ("fork.png", k, [("front axle", k.pixel(*FRONT_AXLE)),
                         ("top of the leg on the fork axis", k.pixel(*fork_point(0.56)))]),
        ("front.png", fr, [("grip", fr.pixel(*GRIP)),
                           ("fork axis", fr.pixel(*fork_point(0.38))),
                           ("and", fr.pixel(*fork_point(1.19)))]),
        ("wheel.png", w, [("centre", w.pixel(0, 0))]),
    ]

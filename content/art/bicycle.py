"""The bicycle: frame, wheel and crank pictures, laid out in the bicycle scene's frame.

Coordinates are scene metres (y up) at rest, like the motocross bike's, and the
rider sits exactly as on the motorbike: the saddle under the hip, the bars at
the grip, the crank's axle at the foot pegs. So one rider pose fits both rides.
"""

import math

from kit import INK, WorldSvg, circle_d, poly_d, smooth_d

from bike import FRONT_AXLE, GRIP, REAR_AXLE, SEAT_TOP, FORK_AXIS, PX_PER_M

BOTTOM_BRACKET = (1.085, 0.314)       # the crank body's centre
TYRE_R = 0.498
CRANK_ARM = 0.17
PAINT = dict(paint="#e8343a", light="#ff8a8d", dark="#a81d22")
METAL = dict(fill="#c3cbd6", light="#eef2f7", dark="#8b95a5")
TYRE = dict(fill="#3b3645", light="#615a70")
FOLDER = "images/obj/Bicycles/Bicycle_Red/"

OUT = 4.0
IN = 2.5


def fork_point(t):
    return (FRONT_AXLE[0] + FORK_AXIS[0] * t, FRONT_AXLE[1] + FORK_AXIS[1] * t)


SEAT_CLUSTER = (0.93, 0.98)
HEAD_BOTTOM = fork_point(0.80)
HEAD_TOP = fork_point(0.98)
STEM_TOP = (1.74, 1.36)

# Canvases (x0, x1, y0, height) in scene metres.
FRAME_BOX = (0.22, 2.30, 0.20, 1.36)
WHEEL_H = 1.10
CRANK_H = 0.46


def wheel():
    s = WorldSvg(-WHEEL_H / 2, WHEEL_H / 2, -WHEEL_H / 2, WHEEL_H, PX_PER_M)
    # a thin road tyre: a ring, a rim, 28 straight spokes, a small hub
    s.path(circle_d(0, 0, s.m(TYRE_R - 0.025)), "none", INK, s.m(0.05) + s.px(2 * OUT))
    s.path(circle_d(0, 0, s.m(TYRE_R - 0.025)), "none", TYRE["fill"], s.m(0.05))
    s.path(circle_d(0, 0, s.m(TYRE_R - 0.03)), "none", TYRE["light"], s.m(0.008),
           ' stroke-dasharray="%s %s"' % (s.m(0.4), s.m(1.2)))
    s.path(circle_d(0, 0, s.m(0.43)), "none", INK, s.m(0.03) + s.px(2 * IN))
    s.path(circle_d(0, 0, s.m(0.43)), "none", METAL["fill"], s.m(0.03))
    for i in range(28):
        a = i * math.tau / 28
        off = 0.25 if i % 2 == 0 else -0.25
        p0 = (0.04 * math.cos(a), 0.04 * math.sin(a))
        p1 = (0.415 * math.cos(a + off), 0.415 * math.sin(a + off))
        s.line(s.P([p0, p1]), METAL["dark"], 1.6)
    s.path(circle_d(0, 0, s.m(0.055)), METAL["fill"], INK, s.px(IN))
    s.path(circle_d(0, 0, s.m(0.022)), METAL["light"], INK, s.px(2))
    return s


def frame():
    x0, x1, y0, h = FRAME_BOX
    s = WorldSvg(x0, x1, y0, h, PX_PER_M)
    P = s.P
    tube = s.m(0.055)
    thin = s.m(0.035)
    bb = (BOTTOM_BRACKET[0], BOTTOM_BRACKET[1] + 0.012)
    # stays first, they sit behind the main triangle
    s.tube(P([bb, REAR_AXLE]), thin, PAINT["dark"], outline_px=IN)
    s.tube(P([SEAT_CLUSTER, REAR_AXLE]), thin, PAINT["dark"], outline_px=IN)
    # fork blades from the head to the front axle
    s.tube(P([HEAD_BOTTOM, fork_point(0.45), FRONT_AXLE]), thin, METAL["fill"], METAL["light"],
           outline_px=IN)
    # main triangle
    s.tube(P([bb, HEAD_BOTTOM]), tube, PAINT["paint"], PAINT["light"], outline_px=IN)
    s.tube(P([SEAT_CLUSTER, (HEAD_TOP[0] + 0.02, HEAD_TOP[1] - 0.06)]), tube, PAINT["paint"],
           PAINT["light"], outline_px=IN)
    s.tube(P([bb, SEAT_CLUSTER]), tube, PAINT["paint"], PAINT["light"], outline_px=IN)
    s.tube(P([HEAD_BOTTOM, HEAD_TOP]), s.m(0.07), PAINT["dark"], outline_px=IN)
    # seat post and saddle
    post_top = (SEAT_TOP[0] + 0.01, SEAT_TOP[1] - 0.05)
    s.tube(P([SEAT_CLUSTER, post_top]), s.m(0.03), METAL["fill"], METAL["light"], outline_px=IN)
    sx, sy = SEAT_TOP
    saddle = [(sx - 0.17, sy - 0.02), (sx - 0.12, sy + 0.01), (sx + 0.05, sy), (sx + 0.14, sy - 0.025),
              (sx + 0.12, sy - 0.055), (sx - 0.02, sy - 0.06), (sx - 0.16, sy - 0.06)]
    s.shape(smooth_d(P(saddle)), "#34303f", outline_px=OUT)
    # stem and riser bar up to the grip
    s.tube(P([HEAD_TOP, STEM_TOP]), s.m(0.035), METAL["fill"], METAL["light"], outline_px=IN)
    s.tube(P([STEM_TOP, (GRIP[0] + 0.03, GRIP[1] - 0.01), GRIP]), s.m(0.03), METAL["dark"],
           outline_px=IN)
    s.tube(P([(GRIP[0] + 0.04, GRIP[1] - 0.005), (GRIP[0] - 0.04, GRIP[1] + 0.01)]), s.m(0.045),
           "#34303f", outline_px=IN)
    # the bottom bracket shell; the crank turns over it
    s.path(circle_d(*s.p(*bb), s.m(0.05)), PAINT["dark"], INK, s.px(IN))
    return s


def crank():
    s = WorldSvg(-CRANK_H / 2, CRANK_H / 2, -CRANK_H / 2, CRANK_H, PX_PER_M)
    # chainring with teeth, two arms and pedals: it spins while the rider pedals
    teeth = []
    n = 32
    for i in range(n):
        for fa, r in [(0.0, 0.10), (0.25, 0.115), (0.5, 0.115), (0.75, 0.10)]:
            a = (i + fa) * math.tau / n
            teeth.append((r * math.cos(a), r * math.sin(a)))
    s.shape(poly_d(s.P(teeth)), METAL["fill"], outline_px=IN)
    s.path(circle_d(0, 0, s.m(0.07)), "none", METAL["dark"], s.m(0.02))
    for sign in (1, -1):
        end = (0.0, sign * CRANK_ARM)
        s.tube(s.P([(0.0, 0.0), end]), s.m(0.03), METAL["dark"], outline_px=IN)
        px, py = s.p(*end)
        s.path(poly_d([(px - s.m(0.05), py - s.m(0.015)), (px + s.m(0.05), py - s.m(0.015)),
                       (px + s.m(0.05), py + s.m(0.015)), (px - s.m(0.05), py + s.m(0.015))]),
               "#34303f", INK, s.px(IN))
    s.path(circle_d(0, 0, s.m(0.025)), METAL["light"], INK, s.px(2))
    return s


def picture_box(name):
    """Centre (scene metres) and height of each picture, for the scene generator."""
    x0, x1, y0, h = FRAME_BOX
    return {"frame": (((x0 + x1) / 2.0, y0 + h / 2.0), h),
            "wheel": ((0.0, 0.0), WHEEL_H),
            "crank": ((0.0, 0.0), CRANK_H)}[name]


def pictures():
    return [(FOLDER + "frame.png", frame()), (FOLDER + "wheel.png", wheel()),
            (FOLDER + "crank.png", crank())]

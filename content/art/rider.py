"""The rider: helmet, torso and limb pictures, each drawn upright.

Every limb is drawn along its length, top joint up, as if the rider stood
facing right (+x): the front of a thigh, shin or arm is its right edge. The
pose module turns them into the seated attack position on the bike. Units are
centimetres of the world, y down; PIVOTS gives the joints in those units.
"""

from kit import INK, Svg, poly_d, smooth_d, rrect_d, f

PX_PER_M = 128.0
OUT = 4.0
IN = 2.5

JERSEY = dict(fill="#2f7fe8", light="#76b4ff", dark="#1d56b0")
WHITE = dict(fill="#f4f6fb", dark="#c4cede")
RED = dict(fill="#ec3b35", light="#ff7d70", dark="#b0221f")
PANTS = dict(fill="#2c3a68", light="#4a5d96", dark="#1b2548")
BOOT = dict(fill="#f1f3f8", light="#ffffff", dark="#b5bdcc", buckle="#8891a4", sole="#2e2a37")
BRACE = dict(fill="#9aa3b5", light="#c9cfdb")
LENS = dict(fill="#ffae2b", light="#ffe28a", strap="#2e2a37")

# Picture heights in world units, as the scene sets them.
HEIGHTS = {"character_03": 0.465, "character_07": 0.79, "character_10": 0.414,
           "character_13": 0.228, "character_19": 0.722, "character_22": 0.576}

# Canvas x range (cm) and top y (cm) of each picture's local frame.
CANVAS = {"character_03": (-22.0, 34.0, -24.0), "character_07": (-22.0, 23.0, -0.5),
          "character_10": (-9.5, 9.5, -1.2), "character_13": (-8.0, 10.5, -1.0),
          "character_19": (-11.0, 23.5, -1.2), "character_22": (-11.5, 11.5, -1.0)}

# Joint points in each picture's local frame (cm, y down).
PIVOTS = {
    "character_03": {"neck": (-1.0, 19.0)},
    "character_07": {"neck": (3.0, 3.0), "shoulder": (4.5, 14.0), "hip": (-2.0, 67.0)},
    "character_10": {"shoulder": (0.0, 5.0), "elbow": (0.0, 36.5)},
    "character_13": {"elbow": (0.0, 4.0), "grip": (1.5, 17.0)},
    "character_19": {"knee": (0.0, 7.0), "ankle": (0.0, 56.0), "peg": (7.0, 69.0)},
    "character_22": {"hip": (0.0, 7.0), "knee": (0.5, 50.5)},
}


MARGIN_PX = 2.6      # room for half the outline at the picture's edges


def shrink(name):
    """Centre and factor by which a drawing (laid out edge to edge in CANVAS) is scaled
    so that its outline stays inside the picture."""
    x0, x1, y0 = CANVAS[name]
    h_cm = HEIGHTS[name] * 100.0
    margin_cm = MARGIN_PX / PX_PER_M * 100.0
    return ((x0 + x1) / 2.0, y0 + h_cm / 2.0), (h_cm - 2 * margin_cm) / h_cm


def canvas(name):
    x0, x1, y0 = CANVAS[name]
    h_cm = HEIGHTS[name] * 100.0
    h_px = int(round(HEIGHTS[name] * PX_PER_M))
    unit = h_px / h_cm
    w_px = int(round((x1 - x0) * unit))
    s = Svg(w_px, h_px, (x0, y0, w_px / unit, h_cm))
    s.inner_scale = shrink(name)[1]
    return s


def finish(name, s):
    (cx, cy), k = shrink(name)
    s.body = (['<g transform="translate(%s,%s) scale(%s) translate(%s,%s)">'
               % (f(cx), f(cy), "%.4f" % k, f(-cx), f(-cy))] + s.body + ["</g>"])
    return s


def to_pixel(name, pt):
    s = canvas(name)
    (cx, cy), k = shrink(name)
    x, y = cx + (pt[0] - cx) * k, cy + (pt[1] - cy) * k
    return ((x - s.view[0]) * s.unit_px, (y - s.view[1]) * s.unit_px)


def rect(x0, y0, x1, y1):
    return poly_d([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def helmet():
    s = canvas("character_03")
    # goggle strap sits under the shell's outline on the back
    shell = [(-19.0, -2.0), (-17.0, -12.0), (-9.0, -19.0), (2.0, -20.5), (12.0, -16.0),
             (18.0, -8.0), (22.0, 2.0), (27.0, 8.0), (26.5, 15.0), (18.0, 18.5), (6.0, 19.5),
             (-6.0, 19.0), (-15.0, 13.0)]
    def stripes():
        s.path(smooth_d([(-22, -4), (-12, -17), (4, -23), (16, -19), (16, -13), (3, -16),
                         (-10, -11), (-22, 2)], tension=0.3), RED["fill"])
        s.path(smooth_d([(-22, 5), (-10, -6), (3, -11), (17, -8), (17, -5), (3, -7), (-9, -2),
                         (-22, 10)], tension=0.3), JERSEY["fill"])
        s.path(rect(-30, 8, 40, 30), WHITE["dark"])
    s.shape(smooth_d(shell, tension=0.35), WHITE["fill"], details=stripes, outline_px=OUT)
    # chin guard vent
    s.line([(17.0, 11.0), (23.0, 11.5)], INK, 2.0)
    s.line([(16.5, 14.5), (22.0, 15.0)], INK, 2.0)
    # goggles: strap round the shell, then frame and lens
    s.path(smooth_d([(-19.5, -3.5), (-6.0, -4.5), (10.0, -4.0), (10.0, 2.5), (-6.0, 2.0),
                     (-19.0, 3.5)], tension=0.2), LENS["strap"], INK, s.px(IN))
    frame = rrect_d(9.0, -9.0, 15.0, 12.5, 5.0)
    s.path(frame, "#3a3646", INK, s.px(OUT))
    lens = rrect_d(12.0, -6.5, 10.5, 8.0, 3.5)
    s.shape(lens, LENS["fill"], light=[(poly_d([(12, -6.5), (17, -6.5), (13.5, 1.5), (12, 1.5)]),
                                        LENS["light"])], outline_px=2.0)
    # peak
    peak = [(5.0, -17.5), (19.0, -16.0), (32.0, -12.5), (31.0, -8.5), (17.0, -9.5), (8.0, -11.0)]
    s.shape(smooth_d(peak, tension=0.2), RED["fill"],
            light=[(poly_d([(4, -20), (33, -14), (33, -12), (4, -15)]), RED["light"])],
            outline_px=OUT)
    return s


def torso():
    s = canvas("character_07")
    body = [(-8.0, 2.0), (-16.0, 10.0), (-19.0, 30.0), (-18.5, 50.0), (-17.5, 64.0),
            (-15.5, 74.0), (-8.0, 78.0), (4.0, 77.5), (11.0, 72.0), (14.0, 58.0),
            (17.0, 40.0), (19.5, 24.0), (18.0, 10.0), (9.0, 2.5)]
    def marks():
        s.path(rect(-30, -5, -12.5, 62), JERSEY["dark"])
        s.path(poly_d([(11.5, 4), (30, 4), (30, 58), (9, 58)]), JERSEY["light"])
        # white chest band and a thin red one under it
        s.path(poly_d([(-25, 40), (25, 20), (25, 29), (-25, 49)]), WHITE["fill"], INK, s.px(2))
        s.path(poly_d([(-25, 53), (25, 33), (25, 36.5), (-25, 56.5)]), RED["fill"])
        # pants with belt
        s.path(rect(-30, 61, 30, 90), PANTS["fill"], INK, s.px(IN))
        s.path(rect(-30, 61, 30, 65), RED["fill"], INK, s.px(2))
        s.path(rect(6, 65, 30, 90), PANTS["light"])
        s.path(rect(-30, 72, -12, 90), PANTS["dark"])
    s.shape(smooth_d(body, tension=0.35), JERSEY["fill"], details=marks, outline_px=OUT)
    # collar
    s.path(smooth_d([(-5.0, 3.5), (2.0, 0.5), (10.0, 3.0), (9.0, 7.0), (2.0, 5.0), (-4.0, 7.0)],
                    tension=0.3), RED["fill"], INK, s.px(IN))
    return s


def upper_arm():
    s = canvas("character_10")
    arm = [(-7.5, 5.0), (0.0, -0.5), (7.5, 5.0), (6.5, 22.0), (6.0, 35.0), (0.0, 39.3),
           (-6.0, 35.0), (-7.0, 22.0)]
    def marks():
        s.path(rect(-12, -2, -3.5, 45), JERSEY["dark"])
        s.path(rect(2.5, -2, 12, 45), WHITE["fill"], INK, s.px(2))
        s.path(rect(4.5, -2, 12, 45), WHITE["dark"])
        s.path(rect(-12, 31, 12, 45), RED["fill"], INK, s.px(2))
    s.shape(smooth_d(arm, tension=0.35), JERSEY["fill"], details=marks, outline_px=OUT)
    return s


def lower_arm():
    s = canvas("character_13")
    sleeve = [(-5.5, 2.5), (0.0, -0.3), (5.5, 2.5), (5.0, 13.0), (-4.5, 13.0)]
    def marks():
        s.path(rect(-12, -2, -2.5, 20), JERSEY["dark"])
        s.path(rect(2.5, -2, 12, 20), WHITE["fill"], INK, s.px(2))
    s.shape(smooth_d(sleeve, tension=0.3), JERSEY["fill"], details=marks, outline_px=OUT)
    glove = [(-5.5, 11.0), (5.5, 10.5), (8.5, 14.0), (8.5, 18.8), (4.0, 20.6), (-4.0, 20.4),
             (-6.5, 16.5)]
    def knuckles():
        s.path(rect(-10, 18.5, 12, 30), RED["dark"])
        s.path(rect(-10, 8, 12, 12.5), INK)
        s.path(poly_d([(1.0, 14.0), (9.0, 13.0), (9.0, 16.0), (1.0, 16.5)]), RED["light"])
    s.shape(smooth_d(glove, tension=0.3), RED["fill"], details=knuckles, outline_px=OUT)
    return s


def upper_leg():
    s = canvas("character_22")
    leg = [(-9.0, 6.0), (-3.0, 0.0), (5.0, 0.0), (9.5, 6.0), (9.5, 30.0), (8.0, 48.0),
           (2.0, 55.5), (-5.0, 55.0), (-8.0, 48.0), (-9.5, 28.0)]
    def marks():
        s.path(rect(-14, -2, -5.0, 60), PANTS["dark"])
        s.path(rect(3.5, -2, 14, 60), PANTS["light"])
        # racing stripe down the side
        s.path(rect(-2.0, -2, 1.5, 60), RED["fill"])
    s.shape(smooth_d(leg, tension=0.3), PANTS["fill"], details=marks, outline_px=OUT)
    return s


def lower_leg():
    s = canvas("character_19")
    shin = [(-7.5, 6.0), (0.0, 0.5), (7.5, 5.0), (7.0, 30.0), (-7.0, 30.0)]
    def pants_marks():
        s.path(rect(-14, -2, -4, 40), PANTS["dark"])
    s.shape(smooth_d(shin, tension=0.3), PANTS["fill"], details=pants_marks, outline_px=OUT)
    # knee brace over the knee
    brace = [(-6.0, 3.0), (2.0, -0.5), (9.0, 3.0), (9.5, 12.0), (3.0, 16.0), (-5.0, 13.0)]
    s.shape(smooth_d(brace, tension=0.3), BRACE["fill"],
            light=[(rect(3, -2, 12, 20), BRACE["light"])], outline_px=IN + 0.5)
    boot = [(-8.0, 26.0), (7.5, 25.0), (7.5, 52.0), (12.0, 58.0), (20.5, 62.0), (20.5, 66.5),
            (-8.5, 66.5), (-9.0, 50.0)]
    def boot_marks():
        s.path(rect(-14, 20, -4.5, 70), BOOT["dark"])
        for y in (33.0, 42.0, 51.0):
            s.path(rrect_d(-10.0, y - 2.0, 19.5, 4.5, 1.5), BOOT["buckle"], INK, s.px(2))
            s.path(rrect_d(5.0, y - 2.5, 4.5, 5.5, 1.0), BOOT["light"], INK, s.px(1.5))
    s.shape(smooth_d(boot, tension=0.15), BOOT["fill"], details=boot_marks, outline_px=OUT)
    sole = [(-8.5, 66.0), (20.8, 66.0), (21.0, 70.5), (-8.0, 71.0)]
    s.shape(poly_d(sole), BOOT["sole"], outline_px=IN + 0.5)
    return s


MAKERS = {"character_03": helmet, "character_07": torso, "character_10": upper_arm,
          "character_13": lower_arm, "character_19": lower_leg, "character_22": upper_leg}


def pictures():
    return [("images/obj/Characters/rider0/%s.png" % n, finish(n, fn()))
            for n, fn in MAKERS.items()]

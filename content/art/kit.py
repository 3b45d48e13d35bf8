"""Small SVG toolkit shared by the picture generators.

Every picture is one Svg: its pixel size is the PNG size, its viewBox is in the
generator's own units (centimetres of the world for the bike and rider, pixels
for most props). The house style lives here: one ink colour for outlines, a
fill, one highlight and one shade tone clipped inside the fill, outline last.
"""

import math
import random

INK = "#231d2b"          # outline colour of everything
INK_SOFT = "#4a5670"     # outlines of soft things (clouds, smoke)


def f(v):
    """Short, stable number formatting so the SVG text (and PNG) is reproducible."""
    s = "%.2f" % v
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def poly_d(points, closed=True):
    d = "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in points)
    return d + (" Z" if closed else "")


def smooth_d(points, closed=True, tension=0.5):
    """Catmull-Rom spline through the points as cubic Beziers: round cartoon shapes."""
    n = len(points)
    if n < 3:
        return poly_d(points, closed)
    out = ["M%s,%s" % (f(points[0][0]), f(points[0][1]))]
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else points[-1]
        k = tension / 3.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        out.append("C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]),
                                            f(p2[0]), f(p2[1])))
    if closed:
        out.append("Z")
    return " ".join(out)


def circle_d(cx, cy, r):
    return ("M%s,%s a%s,%s 0 1,0 %s,0 a%s,%s 0 1,0 %s,0 Z"
            % (f(cx - r), f(cy), f(r), f(r), f(2 * r), f(r), f(r), f(-2 * r)))


def ellipse_d(cx, cy, rx, ry):
    return ("M%s,%s a%s,%s 0 1,0 %s,0 a%s,%s 0 1,0 %s,0 Z"
            % (f(cx - rx), f(cy), f(rx), f(ry), f(2 * rx), f(rx), f(ry), f(-2 * rx)))


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    return ("M%s,%s h%s a%s,%s 0 0 1 %s,%s v%s a%s,%s 0 0 1 %s,%s h%s a%s,%s 0 0 1 %s,%s"
            " v%s a%s,%s 0 0 1 %s,%s Z"
            % (f(x + r), f(y), f(w - 2 * r), f(r), f(r), f(r), f(r), f(h - 2 * r), f(r), f(r),
               f(-r), f(r), f(-(w - 2 * r)), f(r), f(r), f(-r), f(-r), f(-(h - 2 * r)), f(r),
               f(r), f(r), f(-r)))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def blob_points(cx, cy, r, n, wobble, rng, squash=1.0):
    """A lumpy closed outline (puffs, rocks, fireballs), deterministic through rng."""
    out = []
    phase = rng.random() * math.tau
    for i in range(n):
        a = phase + i * math.tau / n
        rr = r * (1.0 + wobble * (rng.random() * 2.0 - 1.0))
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * squash))
    return out


def mix(c1, c2, t):
    """Blend two #rrggbb colours."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Svg:
    """One picture. Units: viewBox units; size: PNG pixels."""

    def __init__(self, width_px, height_px, view=None):
        self.w = int(width_px)
        self.h = int(height_px)
        self.view = view if view else (0, 0, self.w, self.h)
        self.defs = []
        self.body = []
        self._ids = 0
        self.inner_scale = 1.0     # set when the drawing is shrunk inside the canvas

    @property
    def unit_px(self):
        """Pixels per viewBox unit (same on both axes by construction)."""
        return self.w / float(self.view[2])

    def px(self, n):
        """A length of n output pixels in viewBox units: outline widths are set in pixels."""
        return n / (self.unit_px * self.inner_scale)

    def new_id(self, stem):
        self._ids += 1
        return "%s%d" % (stem, self._ids)

    def add(self, text):
        self.body.append(text)

    def add_def(self, text):
        self.defs.append(text)

    def clip(self, d):
        cid = self.new_id("c")
        self.add_def('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        return cid

    def path(self, d, fill="none", stroke=None, width=None, extra=""):
        s = '<path d="%s" fill="%s"' % (d, fill)
        if stroke:
            s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
                stroke, f(width if width is not None else self.px(3)))
        self.add(s + extra + "/>")

    def line(self, points, stroke, width_px, closed=False, extra=""):
        self.path(poly_d(points, closed), "none", stroke, self.px(width_px), extra)

    def shape(self, d, fill, light=None, shade=None, outline_px=3.0, ink=INK, details=None):
        """Filled shape + highlight/shade overlays clipped inside + outline on top.

        light / shade: lists of (path d, colour) drawn inside the shape. details: a
        callable run inside the clip for extra marks (stripes, grain)."""
        self.path(d, fill)
        overlays = list(light or []) + list(shade or [])
        if overlays or details:
            cid = self.clip(d)
            self.add('<g clip-path="url(#%s)">' % cid)
            for od, col in overlays:
                self.path(od, col)
            if details:
                details()
            self.add("</g>")
        if outline_px:
            self.path(d, "none", ink, self.px(outline_px))

    def tube(self, points, width, fill, light=None, outline_px=3.0, smooth=False):
        """A round-capped bar along a polyline: ink stroke under a colour stroke."""
        d = smooth_d(points, closed=False) if smooth else poly_d(points, closed=False)
        self.path(d, "none", INK, width + self.px(2 * outline_px))
        self.path(d, "none", fill, width)
        if light:
            self.path(d, "none", light, width * 0.35,
                      ' transform="translate(0,%s)"' % f(-width * 0.18))

    def text(self):
        vb = " ".join(f(v) for v in self.view)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">\n'
                '<defs>%s</defs>\n%s\n</svg>\n' % (self.w, self.h, vb, "\n".join(self.defs),
                                                   "\n".join(self.body)))


def rng(seed):
    return random.Random(seed)


class WorldSvg(Svg):
    """A picture laid out in world metres (y up), as the scene frame of the bike.

    The canvas spans x0..x1 and y0..y0+height metres; `height` is the picture's
    height in world units, so the scene's image scale can be used unchanged."""

    def __init__(self, x0, x1, y0, height, px_per_m=128.0):
        h_px = int(round(height * px_per_m))
        unit = h_px / (height * 100.0)               # pixels per centimetre
        w_px = int(round((x1 - x0) * 100.0 * unit))
        super().__init__(w_px, h_px, (x0 * 100.0, -(y0 + height) * 100.0, w_px / unit,
                                      height * 100.0))
        self.height_m = height

    @staticmethod
    def p(x, y):
        return (x * 100.0, -y * 100.0)

    def P(self, points):
        return [self.p(x, y) for x, y in points]

    def pixel(self, x, y):
        """Scene point (metres) -> pixel in the PNG (origin top-left)."""
        X, Y = self.p(x, y)
        return ((X - self.view[0]) * self.unit_px, (Y - self.view[1]) * self.unit_px)

    def m(self, metres):
        return metres * 100.0

"""The ground line of a section, drawn left to right as a list of pieces.

Sections are laid end to end by x alone (the game never shifts them in y) and
a section's first point is replaced by the end of the one before, so every
ordinary section starts and ends at the same height, BASE_Y, on flat ground:
any of them can follow any other. The first point lies BACK_X behind the
start so that, as the first section of a level, there is ground under the
bike's start and behind it; later sections never see that point.

Points are at least MIN_STEP apart along x and always move right: the drawn
band skips pieces narrower than 5 pixels (0.16 m). Drivable pieces are kept
at or below MAX_SLOPE_DEG; pit walls are marked as such and may be steeper.
"""

import math

BASE_Y = -0.2          # just under the start position of the bike's wheels
BACK_X = -12.0
START_X = 1.0          # first point of the section's own shape
MIN_STEP = 0.25
MAX_STEP = 1.0
MAX_SLOPE_DEG = 35.0


class Ground:
    def __init__(self):
        self.points = [(BACK_X, BASE_Y), (START_X, BASE_Y)]
        self.walls = []            # (x0, x1) ranges allowed to be steep

    @property
    def x(self):
        return self.points[-1][0]

    @property
    def y(self):
        return self.points[-1][1]

    def _curve(self, length, fn, steep=False):
        """fn(t) for t in (0, 1] gives the rise from the current height."""
        x0, y0 = self.x, self.y
        n = max(1, int(math.ceil(length / MAX_STEP)))
        if length / n < MIN_STEP:
            n = max(1, int(length / MIN_STEP))
        for i in range(1, n + 1):
            t = i / float(n)
            self.points.append((x0 + length * t, y0 + fn(t)))
        if steep:
            self.walls.append((x0, x0 + length))
        return self

    def flat(self, length):
        return self._curve(length, lambda t: 0.0)

    def line(self, length, rise, steep=False):
        return self._curve(length, lambda t: rise * t, steep)

    def ease(self, length, rise):
        """An S-curve to a new height; steepest in the middle (rise * pi / 2 / length)."""
        return self._curve(length, lambda t: rise * (1.0 - math.cos(math.pi * t)) / 2.0)

    def hill(self, length, height):
        """Up and back down to the same height (a dip for a negative height)."""
        return self._curve(length, lambda t: height * (1.0 - math.cos(2.0 * math.pi * t)) / 2.0)

    def kicker(self, length, rise):
        """Starts flat, ends at its steepest: a take-off."""
        return self._curve(length, lambda t: rise * (1.0 - math.cos(math.pi * t / 2.0)))

    def landing(self, length, rise):
        """Starts at its steepest, ends flat: a landing slope (negative rise)."""
        return self._curve(length, lambda t: rise * math.sin(math.pi * t / 2.0))

    def y_at(self, x):
        pts = self.points
        if x <= pts[0][0]:
            return pts[0][1]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if x <= x1:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        return pts[-1][1]

    def angle_at(self, x):
        """Slope angle (radians) of the piece under x."""
        pts = self.points
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if x <= x1:
                return math.atan2(y1 - y0, x1 - x0)
        return 0.0

    def check(self, name, closing=True):
        """Raises when the line breaks a rule the game or the bike relies on."""
        pts = self.points
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if x1 - x0 < MIN_STEP - 1e-9:
                raise ValueError("%s: ground points at x=%.3f and %.3f are too close"
                                 % (name, x0, x1))
            deg = math.degrees(math.atan2(abs(y1 - y0), x1 - x0))
            steep_ok = any(a - 1e-6 <= x0 and x1 <= b + 1e-6 for a, b in self.walls)
            if deg > MAX_SLOPE_DEG + 1e-6 and not steep_ok:
                raise ValueError("%s: ground at x=%.1f slopes %.1f degrees" % (name, x0, deg))
        if closing and abs(pts[-1][1] - BASE_Y) > 1e-6:
            raise ValueError("%s: ground ends at y=%.3f, not at %.3f"
                             % (name, pts[-1][1], BASE_Y))
        if closing:
            tail = [p for p in pts if p[0] >= pts[-1][0] - 10.0]
            if any(abs(p[1] - BASE_Y) > 1e-6 for p in tail):
                raise ValueError("%s: the last 10 m must be flat (the next section's "
                                 "entry sensor stands there)" % name)
        head = [p for p in pts if p[0] <= 12.0]
        if any(abs(p[1] - BASE_Y) > 1e-6 for p in head):
            raise ValueError("%s: the first 12 m must be flat (the bike may start there)" % name)

"""Bridge of planks: two pits crossed on wooden planks hinged end to end.

A long hinged span sags under its own weight and bounces under the bike, so
each pit is cut into short spans by narrow rock piers; every span is laid out
with the small sag it settles in.
"""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/plank_bridge.json"
EDGE_GAP = 0.4      # ground edge to the first plank: the tyre rolls over it
WALL = 1.5          # horizontal run of a pit wall
PIER_TOP = 1.0
SAG = 0.2


def pit(g, width, depth, piers):
    """A pit `width` wide from the current point, split by rock piers; returns
    the (left edge, right edge) of each span."""
    spans = []
    count = piers + 1
    floor = (width - 2 * WALL * count - piers * PIER_TOP) / count
    edge = g.x
    for k in range(count):
        g.line(WALL, -depth, steep=True).flat(floor).line(WALL, depth, steep=True)
        spans.append((edge, g.x))
        if k < piers:
            g.flat(PIER_TOP)
            edge = g.x
    return spans


def build():
    g = Ground()
    g.flat(13).hill(30, 2.0).flat(15.6)
    first = pit(g, 26.0, 6.0, 2)                                 # 59.6 .. 85.6
    g.flat(10).hill(34, 3.0).flat(6)
    second = pit(g, 14.0, 4.5, 1)                                # 135.6 .. 149.6
    g.flat(10).hill(36, 3.5).flat(20)
    s = new_section(g, 505, OUTPUT)
    for left, right in first + second:
        s.bridge(left + EDGE_GAP, right - EDGE_GAP, g.y_at(left), sag=SAG, plank_length=1.3)
    s.coin_row(24.0, 5)
    s.coin_row(63.0, 12, silver_every=4)
    s.coin_row(108.0, 5)
    s.coin_row(138.0, 7)
    s.coin_row(172.0, 6, silver_every=6)
    s.clouds(8.0, 205.0)
    return s.scene

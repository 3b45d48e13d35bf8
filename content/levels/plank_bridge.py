"""Bridge of planks: two pits crossed on wooden planks hinged end to end."""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/plank_bridge.json"
EDGE_GAP = 0.4      # ground edge to the first plank: the tyre rolls over it


def build():
    g = Ground()
    g.flat(13).hill(30, 2.0).flat(15.6)
    left1 = g.x                                                  # 59.6
    g.line(2.5, -6.0, steep=True).flat(19.8).line(2.5, 6.0, steep=True)
    right1 = g.x                                                 # 84.4
    g.flat(10).hill(34, 3.0).flat(6)
    left2 = g.x                                                  # 134.4
    g.line(2.0, -4.5, steep=True).flat(10.4).line(2.0, 4.5, steep=True)
    right2 = g.x                                                 # 148.8
    g.flat(10).hill(36, 3.5).flat(8).flat(12)
    s = new_section(g, 505, OUTPUT)
    s.bridge(left1 + EDGE_GAP, right1 - EDGE_GAP, g.y_at(left1))
    s.bridge(left2 + EDGE_GAP, right2 - EDGE_GAP, g.y_at(left2))
    s.coin_row(24.0, 5)
    s.coin_row(63.0, 12, silver_every=4)
    s.coin_row(107.0, 5)
    s.coin_row(137.0, 7)
    s.coin_row(171.0, 6, silver_every=6)
    s.clouds(8.0, 205.0)
    return s.scene

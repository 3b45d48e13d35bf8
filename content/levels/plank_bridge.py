"""Bridge of planks: two pits crossed on wooden planks hinged end to end,
each plank held level by its rope (see Section.bridge)."""

from common import new_section
from props import BLOCKS, CRATES
from ground import Ground

OUTPUT = "templates/terrains/plank_bridge.json"
EDGE_GAP = 0.2      # ground edge to the first plank: the tyre rolls over it


def build():
    g = Ground()
    g.flat(13).hill(30, 2.0).flat(15.6)
    left1 = g.x
    g.line(2.0, -6.0, steep=True).flat(20.0).line(2.0, 6.0, steep=True)
    right1 = g.x
    g.flat(10).hill(34, 3.0).flat(8)
    left2 = g.x
    g.line(1.5, -4.5, steep=True).flat(11.0).line(1.5, 4.5, steep=True)
    right2 = g.x
    g.flat(10).hill(36, 3.5).flat(20)
    s = new_section(g, 505, OUTPUT)
    for a, b in ((left1, right1), (left2, right2)):
        s.pit(a, b, min(g.y_at(a), g.y_at(b)), g.y_at((a + b) / 2.0))
    s.bridge(left1 + EDGE_GAP, right1 - EDGE_GAP, g.y_at(left1))
    s.bridge(left2 + EDGE_GAP, right2 - EDGE_GAP, g.y_at(left2))
    s.coin_row(24.0, 5)
    deck = g.y_at(left1)
    s.coin_row(left1 + 3.0, 12, silver_every=4, level=deck)
    s.coin_row(108.0, 5)
    s.coin_row(left2 + 2.0, 7, level=deck)
    s.coin_row(172.0, 6, silver_every=6)
    s.clouds(8.0, 205.0)
    return s.scene

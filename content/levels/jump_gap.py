"""Jump with a gap: a downhill run-up to a kicker over a pit, a long landing
slope, a second, smaller gap, and the climb back up."""

from common import new_section
from props import BLOCKS, CRATES
from ground import Ground

OUTPUT = "templates/terrains/jump_gap.json"


def build():
    g = Ground()
    g.flat(13).ease(30, -3.0).flat(10)
    g.kicker(10, 2.0)                                            # lip at x = 64
    pit1 = g.x
    g.line(2.0, -6.0, steep=True).flat(3.0).line(2.0, 5.0, steep=True)
    pit1_end = g.x
    g.landing(40, -8.0).flat(10)
    g.kicker(8, 1.5)                                             # lip at x = 129
    pit2 = g.x
    g.line(1.5, -5.0, steep=True).flat(2.0).line(1.5, 4.0, steep=True)
    pit2_end = g.x
    g.landing(30, -5.0).flat(8).ease(50, 14.5).flat(14)
    s = new_section(g, 404, OUTPUT)
    for a, b in ((pit1, pit1_end), (pit2, pit2_end)):
        s.pit(a, b, min(g.y_at(a), g.y_at(b)), g.y_at((a + b) / 2.0))
    s.coin_row(30.0, 5)
    s.coin_row(50.0, 4, silver_every=4)
    s.coin_arc(65.0, g.y_at(64.0) + 1.6, 79.0, g.y_at(79.0) + 1.4, 7, 2.0)
    s.coin_row(112.0, 5)
    s.coin_arc(130.0, g.y_at(129.0) + 1.6, 141.0, g.y_at(141.0) + 1.4, 6, 1.6)
    s.coin_row(185.0, 6, silver_every=3)
    s.clouds(8.0, 230.0)
    return s.scene

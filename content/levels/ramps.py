"""Ramps: wooden kickers at the edges of plateaus, each followed by a long
landing slope, so slow and fast jumps alike come down on a way down."""

from common import new_section
from props import BLOCKS, CRATES
from ground import Ground

OUTPUT = "templates/terrains/ramps.json"


def build():
    g = Ground()
    g.flat(13)
    ramps = []
    coins = []
    for rise, run_up, height in [(3.0, 14.0, 1.0), (4.0, 14.0, 1.3), (4.5, 16.0, 1.5)]:
        g.ease(22, rise).flat(run_up)
        ramps.append((g.x - 4.5, height))        # its top at about the plateau's end
        coins.append(g.x)
        g.landing(34, -rise).flat(12)
    g.hill(30, 2.0).flat(12)
    s = new_section(g, 606, OUTPUT)
    for x, h in ramps:
        s.ramp(x, h)
    for (x, h), edge in zip(ramps, coins):
        y = g.y_at(x)
        s.coin_row(x - 10.0, 4)
        s.coin_arc(edge + 1.0, y + h + 1.6, edge + 14.0, g.y_at(edge + 14.0) + 2.2, 6, 2.0)
    s.coin_row(g.x - 40.0, 5, silver_every=5)
    s.clouds(8.0, g.x - 10.0)
    return s.scene

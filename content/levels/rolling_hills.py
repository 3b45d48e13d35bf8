"""Rolling hills: long smooth waves of growing height, coins over the crests."""

from common import new_section
from props import BLOCKS, CRATES
from ground import Ground

OUTPUT = "templates/terrains/rolling_hills.json"


def build():
    g = Ground()
    g.flat(13).hill(30, 2.5).hill(36, 4.0).flat(6).hill(40, 5.5).hill(28, 2.0)
    g.ease(30, 3.0).flat(8).hill(34, 3.5).flat(4).ease(30, -3.0).flat(12)
    s = new_section(g, 101, OUTPUT)
    s.coin_row(25.8, 5)
    s.coin_row(58.0, 6, silver_every=3)
    s.coin_row(81.4, 3)
    s.coin_row(101.2, 7, lift=1.6)
    s.coin_row(136.8, 5)
    s.coin_row(184.8, 5, silver_every=5)
    s.coin_row(205.0, 6)
    s.coin_row(238.0, 4)
    s.clouds(8.0, 262.0)
    return s.scene

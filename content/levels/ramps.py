"""Ramps: wooden kickers on plateaus and flats, each with room to land."""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/ramps.json"


def build():
    g = Ground()
    g.flat(13).ease(20, 2.5).flat(16).landing(24, -4.0).flat(10).ease(16, 1.5).flat(14)
    g.ease(16, 2.5).flat(10).landing(26, -4.5).flat(10).ease(14, 2.0).flat(10)
    g.hill(30, 2.5).flat(12)
    s = new_section(g, 606, OUTPUT)
    ramps = [(38.0, 1.4), (100.0, 1.2), (133.0, 1.6), (192.0, 1.0)]
    for x, h in ramps:
        s.ramp(x, h)
    s.coin_row(24.0, 4)
    s.coin_arc(42.5, g.y_at(41.0) + 2.6, 56.0, g.y_at(56.0) + 1.4, 6, 2.0)
    s.coin_arc(104.0, g.y_at(103.0) + 2.4, 114.0, g.y_at(114.0) + 1.6, 5, 1.5)
    s.coin_arc(137.5, g.y_at(137.0) + 2.8, 152.0, g.y_at(152.0) + 1.4, 6, 2.2)
    s.coin_arc(195.0, g.y_at(194.0) + 2.2, 203.0, g.y_at(203.0) + 1.6, 4, 1.2)
    s.coin_row(213.0, 4, silver_every=2)
    s.clouds(8.0, 238.0)
    return s.scene

"""Steep climb: three pitches up to a summit, with plateaus to catch breath,
then two long descents back down."""

from common import new_section
from props import BLOCKS, CRATES
from ground import Ground

OUTPUT = "templates/terrains/steep_climb.json"


def build():
    g = Ground()
    g.flat(13).ease(20, 2.0).flat(5).ease(28, 9.0).flat(6).ease(26, 8.0).flat(8)
    g.ease(22, 6.0).flat(12).ease(40, -13.0).flat(8).ease(40, -12.0).flat(14)
    s = new_section(g, 303, OUTPUT)
    s.coin_row(45.0, 6)
    s.coin_row(67.6, 3, silver_every=3)
    s.coin_row(80.0, 6)
    s.coin_row(99.6, 4)
    s.coin_row(130.0, 6, lift=1.5, silver_every=3)
    s.coin_row(181.6, 4)
    s.coin_row(230.0, 5)
    s.clouds(8.0, 235.0)
    return s.scene

"""Finish: a last hill, the finish gate on the flat, then a run-out that
climbs into a bank to stop the bike."""

from common import new_section
from props import CRATES
from ground import Ground

OUTPUT = "templates/levels/finish_00.json"


def build():
    g = Ground()
    g.flat(13).hill(30, 2.0).flat(50).ease(16, 6.0).line(3.0, 6.0, steep=True).flat(3.0)
    s = new_section(g, 900, OUTPUT, closing=False)
    s.finish_line(56.0)
    s.coin_row(26.0, 5)
    s.coin_row(45.0, 5, silver_every=5)
    s.clouds(8.0, 110.0)
    return s.scene

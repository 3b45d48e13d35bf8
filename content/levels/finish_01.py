"""Finish with a drop: up onto a crest, off its lip down a landing slope,
the finish gate on the flat below, then the bank that stops the bike."""

from common import new_section
from props import CRATES
from ground import Ground

OUTPUT = "templates/levels/finish_01.json"


def build():
    g = Ground()
    g.flat(13).ease(24, 3.0).flat(6).kicker(8, 1.0).landing(20, -4.0).flat(38)
    g.ease(16, 6.0).line(3.0, 6.0, steep=True).flat(3.0)
    s = new_section(g, 901, OUTPUT, closing=False)
    s.finish_line(90.0)
    s.coin_row(30.0, 5)
    s.coin_arc(53.0, g.y_at(52.0) + 1.8, 64.0, g.y_at(64.0) + 1.4, 5, 1.2)
    s.coin_row(78.0, 5, silver_every=5)
    s.clouds(8.0, 125.0)
    return s.scene

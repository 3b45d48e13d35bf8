"""Bumps: sets of whoops, small then larger, with flats to land between them."""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/bumps.json"


def build():
    g = Ground()
    g.flat(13)
    for _ in range(7):
        g.hill(6, 0.35)
    g.flat(10)
    for _ in range(5):
        g.hill(10, 0.55)
    g.flat(8)
    for _ in range(3):
        g.hill(16, 1.0)
    g.flat(8)
    for _ in range(6):
        g.hill(7, 0.45)
    g.hill(24, 2.0).flat(12)
    s = new_section(g, 202, OUTPUT)
    s.coin_row(56.0, 4)
    for i in range(6):
        s.coin(101.5 + 7 * i, g.y_at(101.5 + 7 * i) + 1.4, silver=(i == 5))
    s.coin_row(145.0, 3)
    s.coin_row(186.0, 5, lift=1.5)
    s.coin_row(215.0, 4, silver_every=4)
    s.clouds(8.0, 225.0)
    return s.scene

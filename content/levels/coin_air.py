"""Coins in the air: lines of coins too high to roll through, over flats
(a wheelie reaches them) and over kickers (only a full-speed jump does).
Easy to finish, hard to finish with every coin."""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/coin_air.json"


def build():
    g = Ground()
    g.flat(13).flat(20)
    flat1 = g.x - 18.0
    g.hill(24, 1.5).flat(6).kicker(8, 1.4)
    kick1 = g.x
    g.landing(20, -1.4).flat(24)
    flat2 = g.x - 22.0
    g.ease(24, 3.0).flat(6).kicker(8, 1.6)
    kick2 = g.x
    g.landing(26, -4.6).flat(20).hill(30, 2.0).flat(14)
    s = new_section(g, 1505, OUTPUT)
    s.coin_row(flat1, 8, spacing=1.8, lift=2.3, silver_every=4)
    s.coin_row(flat2, 9, spacing=1.8, lift=2.3, silver_every=3)
    for x in (kick1, kick2):
        y = g.y_at(x)
        s.coin_arc(x + 1.0, y + 2.2, x + 14.0, g.y_at(x + 14.0) + 2.6, 7, 3.0)
    s.coin_row(g.x - 40.0, 5)
    s.clouds(8.0, g.x - 10.0)
    return s.scene

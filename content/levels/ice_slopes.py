"""Ice slopes: climbs glazed with ice, where a spinning wheel finds no grip;
only the speed carried onto them gets the bike over. Ice on the way down
too: braking barely slows it."""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/ice_slopes.json"


def build():
    g = Ground()
    g.flat(13).flat(14).ease(30, -3.0).flat(8)
    climb1 = g.x
    g.line(16, 4.0)
    climb1_end = g.x
    g.flat(10).ease(26, -5.0).flat(10)
    flat_ice = g.x
    g.flat(20)
    flat_ice_end = g.x
    g.flat(6)
    climb2 = g.x
    g.line(14, 4.0)
    climb2_end = g.x
    g.flat(10)
    down = g.x
    g.line(20, -4.0)
    down_end = g.x
    g.flat(12).ease(26, 4.0).flat(10).hill(24, 2.0).flat(14)
    s = new_section(g, 1808, OUTPUT)
    for a, b in ((climb1, climb1_end), (flat_ice, flat_ice_end), (climb2, climb2_end),
                 (down, down_end)):
        s.ice(a, b)
    s.coin_row(22.0, 4)
    s.coin_row(climb1 + 2.0, 6, spacing=2.4, lift=1.4)
    s.coin_row(flat_ice + 2.0, 6, spacing=2.8, lift=1.3, silver_every=3)
    s.coin_row(climb2 + 2.0, 5, spacing=2.4, lift=1.4)
    s.coin_arc(down + 1.0, g.y_at(down) + 1.8, down + 12.0, g.y_at(down + 12.0) + 1.8, 5, 1.4)
    s.coin_row(g.x - 30.0, 5, silver_every=5)
    return s.scene

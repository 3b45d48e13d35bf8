"""Frozen lake: a long sheet of ice in a hollow with balls of ice rolling
on it, and a glazed ramp out of it."""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/frozen_lake.json"


def build():
    g = Ground()
    g.flat(13).flat(10).ease(24, -2.5).flat(4)
    lake = g.x
    g.flat(44)
    lake_end = g.x
    g.flat(4)
    ramp = g.x
    g.line(12, 2.5)
    ramp_end = g.x
    g.flat(14).hill(28, 2.4).flat(8).ease(20, -2.5).flat(6)
    lake2 = g.x
    g.flat(24)
    lake2_end = g.x
    g.ease(20, 2.5).flat(14)
    s = new_section(g, 1909, OUTPUT)
    s.ice(lake, lake_end)
    s.ice(ramp, ramp_end)
    s.ice(lake2, lake2_end)
    for x in (lake + 14.0, lake + 15.0, lake + 30.0, lake2 + 10.0):
        s.block(x, g.y_at(x) + 0.05, "ice")
    s.coin_row(20.0, 4)
    s.coin_row(lake + 2.0, 10, spacing=2.6, lift=1.3, silver_every=5)
    s.coin_arc(ramp_end + 1.0, g.y_at(ramp_end) + 1.8, ramp_end + 12.0, g.y_at(ramp_end + 12.0) + 2.0, 5, 1.6)
    s.coin_row(lake2 + 2.0, 7, spacing=2.6, lift=1.3)
    s.coin_row(g.x - 30.0, 4, silver_every=4)
    return s.scene

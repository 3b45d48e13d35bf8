"""Mud bog: wet hollows of deep mud that eat the bike's speed, logs to hop
between them, and a climb out of the last one that wants a run at it."""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/mud_bog.json"


def build():
    g = Ground()
    g.flat(13).flat(10).ease(14, -1.2)
    bog1 = g.x
    g.flat(16)
    bog1_end = g.x
    g.ease(14, 1.2).flat(14)
    log1 = g.x - 7.0
    g.hill(24, 1.5).flat(6).ease(14, -1.5)
    bog2 = g.x
    g.flat(22)
    bog2_end = g.x
    g.ease(20, 4.5).flat(10)
    log2 = bog2 - 8.0
    g.ease(20, -3.0).flat(12)
    bog3 = g.x
    g.flat(12)
    bog3_end = g.x
    g.ease(30, 4.0).flat(8).ease(30, -4.0).flat(14)
    s = new_section(g, 1606, OUTPUT)
    s.mud(bog1, bog1_end, "soft")
    s.mud(bog2, bog2_end, "deep")
    s.mud(bog3, bog3_end, "deep")
    s.log(log1)
    s.log(log2)
    s.coin_row(bog1 + 2.0, 6, spacing=2.2, lift=1.2)
    s.coin_row(bog2 + 3.0, 7, spacing=2.4, lift=1.2, silver_every=3)
    s.coin_row(bog3 + 1.0, 5, spacing=2.2, lift=1.2)
    s.coin_arc(log1 - 1.0, g.y_at(log1) + 1.6, log1 + 5.0, g.y_at(log1) + 1.6, 4, 1.2)
    s.coin_row(g.x - 30.0, 5, silver_every=5)
    s.clouds(8.0, g.x - 10.0)
    return s.scene

"""Log run: a forest track strewn with heavy logs, singly and in pairs, over
rollers and soft mud. Taken fast the logs kick the bike into the air."""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/log_run.json"


def build():
    g = Ground()
    g.flat(13).flat(16)
    logs = [g.x - 6.0]
    g.hill(20, 1.2).flat(14)
    logs += [g.x - 8.0]
    g.ease(18, 2.5).flat(18)
    logs += [g.x - 12.0]
    mud_at = g.x
    g.flat(14)
    mud_end = g.x
    g.hill(22, 1.8).flat(16)
    logs += [g.x - 9.0]
    g.ease(20, -2.5).flat(16)
    logs += [g.x - 10.0]
    g.hill(26, 2.2).flat(14)
    s = new_section(g, 1707, OUTPUT)
    for x in logs:
        s.log(x)
    s.mud(mud_at, mud_end, "soft")
    s.coin_row(20.0, 4)
    for x in logs[::2]:
        s.coin_arc(x - 1.5, g.y_at(x) + 1.7, x + 3.5, g.y_at(x + 3.5) + 1.7, 3, 0.9)
    s.coin_row(mud_at + 1.0, 5, spacing=2.2, lift=1.2)
    s.coin_row(g.x - 30.0, 5, silver_every=5)
    s.clouds(8.0, g.x - 10.0)
    return s.scene

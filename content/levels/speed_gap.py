"""Speed gap: a long run down to a kicker over a wide pit. Too slow and the
bike drops into it; the coins ride the arc of a jump taken at full speed."""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/speed_gap.json"


def build():
    g = Ground()
    g.flat(13).ease(20, 4.0).flat(8).ease(40, -6.0).flat(12)
    g.kicker(10, 2.2)
    lip = g.x
    g.line(2.0, -6.0, steep=True).flat(7.0).line(2.0, 5.0, steep=True)
    far = g.x
    g.landing(36, -6.0).flat(12).ease(40, 6.8).flat(8).hill(26, 1.8).flat(14)
    s = new_section(g, 1202, OUTPUT)
    s.pit(lip, far, min(g.y_at(lip), g.y_at(far)), g.y_at((lip + far) / 2.0))
    s.coin_row(24.0, 4)
    s.coin_row(60.0, 6, silver_every=3)
    top = g.y_at(lip)
    s.coin_arc(lip + 1.0, top + 1.8, far + 10.0, g.y_at(far + 10.0) + 2.0, 8, 3.4)
    s.coin_row(far + 40.0, 5)
    s.coin_row(g.x - 40.0, 5, silver_every=5)
    s.clouds(8.0, g.x - 10.0)
    return s.scene

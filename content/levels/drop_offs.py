"""Drop-offs: ledges stepping down the hillside. Leaving one nose-up lands
the bike on its back wheel and flips it; lean forward over the edge."""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/drop_offs.json"


def build():
    g = Ground()
    g.flat(13).ease(40, 12.0).flat(14)
    edges = []
    for drop, run in ((2.5, 16.0), (3.0, 18.0), (3.5, 18.0)):
        edges.append(g.x)
        g.line(1.0, -drop * 0.6, steep=True).landing(8.0, -drop * 0.4).flat(run)
    g.ease(30, -(g.y - (-0.2))).flat(14)
    s = new_section(g, 1303, OUTPUT)
    s.coin_row(26.0, 5)
    for x in edges:
        s.coin_arc(x + 0.5, g.y_at(x) + 1.4, x + 7.0, g.y_at(x + 7.0) + 1.2, 4, 0.8)
        s.coin_row(x + 12.0, 3)
    s.coin_row(g.x - 30.0, 5, silver_every=5)
    s.clouds(8.0, g.x - 10.0)
    return s.scene

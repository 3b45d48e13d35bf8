"""Bumps: sets of whoops and rollers, small then larger, with flats to land
between them. A roller is long enough that a bike leaving its crest comes
down on its far side, not on the next one's face."""

from common import new_section
from props import BLOCKS, CRATES
from ground import Ground

OUTPUT = "templates/terrains/bumps.json"

# (count, length, height) of each set of bumps.
SETS = [(7, 6.0, 0.35), (5, 10.0, 0.55), (3, 16.0, 1.0), (6, 7.0, 0.45)]
GAPS = [10.0, 8.0, 8.0]


def build():
    g = Ground()
    g.flat(13)
    crests = []
    for k, (count, length, height) in enumerate(SETS):
        for _ in range(count):
            crests.append((g.x + length / 2.0, k))
            g.hill(length, height)
        if k < len(GAPS):
            g.flat(GAPS[k])
    g.hill(24, 2.0).flat(12)
    s = new_section(g, 202, OUTPUT)
    for i, (x, k) in enumerate(crests):
        if k in (1, 2):
            s.coin(x, g.y_at(x) + 1.5, silver=(i % 4 == 3))
    first_flat = 14.0 + SETS[0][0] * SETS[0][1]
    s.coin_row(first_flat + 2.0, 5)
    s.coin_row(g.x - 33.0, 6, silver_every=6)
    s.clouds(8.0, g.x - 10.0)
    return s.scene

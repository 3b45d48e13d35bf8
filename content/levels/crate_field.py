"""Crate field: stacks and rows of crates to smash through, TNT among them."""

from common import new_section
from props import BLOCKS, CRATES
from ground import Ground

OUTPUT = "templates/terrains/crate_field.json"


def pyramid(s, x, rows, kinds):
    """Crates stacked base-wide on the ground; kinds cycles through the crate looks."""
    side = 1.0
    k = 0
    bottom = max(s.stand_y(x + d, 0.5) for d in (-(rows - 1) / 2.0, 0.0, (rows - 1) / 2.0))
    for row in range(rows):
        count = rows - row
        x0 = x - (count - 1) * side / 2.0
        for i in range(count):
            s.crate(x0 + i * side, bottom + row * side * 0.917, kinds[k % len(kinds)], side)
            k += 1


def build():
    g = Ground()
    g.flat(13).flat(10).flat(20).hill(30, 2.5).flat(24).hill(24, 1.5).flat(26)
    g.ease(20, -2.0).flat(20).ease(20, 2.0).flat(14)
    s = new_section(g, 707, OUTPUT)
    pyramid(s, 32.0, 3, ["wood", "wood", "tnt"])
    for i, kind in enumerate(["wood", "tnt", "wood", "metal"]):
        x = 78.0 + 5.0 * i
        s.crate(x, kind=kind)
    pyramid(s, 132.0, 4, ["wood", "metal", "wood", "tnt"])
    for i in range(3):
        x = 172.0 + 6.0 * i
        s.crate(x, kind="wood")
        s.crate(x, s.stand_y(x, 0.46) + 0.917, "tnt" if i == 1 else "wood")
    s.coin_row(18.0, 5)
    s.coin_row(50.0, 6, silver_every=3)
    s.coin_row(100.0, 5)
    s.coin_row(150.0, 5)
    s.coin_row(192.0, 6, silver_every=6)
    s.clouds(8.0, 215.0)
    return s.scene

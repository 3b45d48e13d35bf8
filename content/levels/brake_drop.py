"""Brake before the wall: steep runs down end at stacks of heavy metal
crates and TNT. Hit at full speed they throw the rider; brake, and push
through them."""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/brake_drop.json"


def stack(s, x, columns, rows, kinds):
    k = 0
    bottom = max(s.stand_y(x + c * 0.92, 0.46) for c in range(columns))
    for row in range(rows):
        for col in range(columns):
            s.crate(x + col * 0.92, bottom + row * 0.917, kinds[k % len(kinds)])
            k += 1


def build():
    g = Ground()
    g.flat(13).ease(30, 8.0).flat(8).ease(30, -8.0).flat(22)
    first = g.x - 12.0
    g.ease(26, 7.0).flat(6).ease(24, -7.0).flat(22)
    second = g.x - 12.0
    g.hill(30, 2.5).ease(26, 6.0).flat(5).ease(20, -6.0).flat(24)
    third = g.x - 14.0
    g.flat(20)
    s = new_section(g, 1404, OUTPUT)
    stack(s, first, 2, 2, ["metal", "wood"])
    stack(s, second, 1, 3, ["metal", "tnt", "metal"])
    stack(s, third, 3, 2, ["metal", "tnt", "metal", "wood"])
    s.coin_row(20.0, 4)
    for x in (first, second, third):
        s.coin_row(x - 8.0, 3)
        s.coin_row(x + 4.0, 3, lift=1.0)
    s.coin_row(g.x - 18.0, 4, silver_every=4)
    s.clouds(8.0, g.x - 10.0)
    return s.scene

"""Wall of breakable blocks: walls of wood and stone blocks and a row of ice
balls to break through; each block cracks under strong hits."""

from common import new_section
from props import BLOCKS
from ground import Ground

OUTPUT = "templates/terrains/block_wall.json"


def wall(s, x, columns, rows, kinds):
    side = 1.0
    step = side * 0.906
    bottom = max(s.stand_y(x + c * step, 0.45) for c in range(columns))
    k = 0
    for row in range(rows):
        for col in range(columns):
            s.block(x + col * step, bottom + row * step, kinds[k % len(kinds)], side)
            k += 1


def build():
    g = Ground()
    g.flat(13).flat(26).hill(30, 2.0).flat(24).ease(20, -2.5).flat(24).ease(20, 2.5)
    g.flat(30).hill(24, 1.5).flat(12)
    s = new_section(g, 808, OUTPUT)
    wall(s, 32.0, 2, 3, ["wood"])
    wall(s, 82.0, 3, 2, ["stone", "stone", "wood"])
    for i in range(4):
        x = 122.0 + i * 0.95
        s.block(x, kind="ice")
    wall(s, 170.0, 3, 3, ["wood", "stone", "wood", "wood"])
    s.coin_row(20.0, 5)
    s.coin_row(50.0, 6, silver_every=3)
    s.coin_row(96.0, 5)
    s.coin_row(143.0, 6)
    s.coin_row(193.0, 6, silver_every=3)
    s.clouds(8.0, 218.0)
    return s.scene

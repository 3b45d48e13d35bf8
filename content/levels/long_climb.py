"""Long climb: two long pitches near the steepest a bike holds, then a
ridge of crests and a long way down. Throttle held too hard lifts the front
and flips the bike backwards; the coins on the crests want a jump."""

from common import new_section
from ground import Ground

OUTPUT = "templates/terrains/long_climb.json"


def build():
    g = Ground()
    g.flat(13).flat(8).ease(34, 11.0).flat(6)          # steepest about 27 degrees
    first_top = g.x
    g.ease(36, 12.0).flat(10)
    summit = g.x
    g.hill(18, 1.6).hill(18, 1.6).flat(6)
    g.ease(46, -12.0).flat(8).ease(46, -11.0).flat(14)
    s = new_section(g, 1101, OUTPUT)
    s.coin_row(24.0, 4)
    s.coin_row(first_top - 4.0, 4)
    s.coin_row(summit - 8.0, 4, silver_every=4)
    # Over the crests of the ridge, higher than a bike rolling over them reaches.
    for k, x in enumerate((summit + 9.0, summit + 27.0)):
        s.coin_arc(x - 4.0, g.y_at(x) + 1.6, x + 4.0, g.y_at(x) + 1.6, 4, 1.8)
    s.coin_row(summit + 50.0, 5)
    s.coin_row(g.x - 30.0, 5, silver_every=5)
    s.clouds(8.0, g.x - 10.0)
    return s.scene

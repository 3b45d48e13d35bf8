"""What every section file starts with: its ground body, then its entry sensor."""

from props import Section
from scene import Scene


def new_section(ground, seed, name, closing=True):
    """Checks the ground line and returns a Section with "terrain" as body 0
    and "enterSectionSensor" as body 1."""
    ground.check(name, closing)
    sec = Section(Scene(), ground, seed)
    sec.terrain_body()
    sec.entry_sensor()
    return sec

"""The showroom ground of the selection screens: a level stretch of dirt on
which the current ride stands still behind the cards. The run-out section
that follows it is a level's finish scene."""

from common import Scene, fixture, box

OUTPUT = "Selection.json"

STATIC = 0
GROUND_Y = -0.2
GROUND_X = (-12.0, 30.0)
GROUND_FRICTION = 0.8
SENSOR_X = -3.5
SENSOR_HALF = (0.5, 25.0)


def chain(points):
    return {"chain": {"vertices": {"x": [float(x) for x, _ in points],
                                   "y": [float(y) for _, y in points]},
                      "hasPrevVertex": False, "hasNextVertex": False}}


def build(out_dir):
    scene = Scene()
    x0, x1 = GROUND_X
    # One vertex a metre, as the level sections have them, so the ground
    # band is drawn the same way.
    points = [(x, GROUND_Y) for x in range(int(x0), int(x1) + 1)]
    scene.body("terrain", STATIC, 0.0, 0.0,
               [fixture("ground", chain(points), density=0.0, friction=GROUND_FRICTION)])
    scene.body("enterSectionSensor", STATIC, SENSOR_X, GROUND_Y + 15.0,
               [fixture("sensor", box(*SENSOR_HALF), friction=0.2, sensor=True)])
    return [scene.write(out_dir, OUTPUT)]

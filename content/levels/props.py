"""The things a section holds, placed in metres on its ground.

Which object the game makes of an image follows from the image alone: the
name "finish" makes the finish line, files under "/Blocks/" breakable
blocks, "Bonuses/anim/" coins, "/Clouds/" drifting clouds, "/Crates/"
exploding crates; "bridge_plank.png" and "ramp.png" bodies count as ground
for the bike. Physical outlines follow the pictures' drawn shapes (the pixel
sizes below are those of the art in content/art/props.py).
"""

import math

from ground import BASE_Y
from scene import (DYNAMIC, STATIC, Fixture, box_shape, chain_shape, circle_shape,
                   polygon_shape)

# Drawing order: behind the ground band, behind the bike, in front of it.
Z_CLOUD = -20
Z_DECOR = -5
Z_PROP = -1
Z_COIN = 2

PIC = "images/obj/"
CRATES = {
    "wood": PIC + "Crates/crate.png",
    "tnt": PIC + "Crates/crate_tnt.png",
    "metal": PIC + "Crates/crate_metal.png",
}
CRATE_BOX = 88.0 / 96.0            # drawn box inside the 96 px picture
CRATE_DENSITY = {"wood": 8.0, "tnt": 6.0, "metal": 14.0}

BLOCKS = {
    "wood": PIC + "Blocks/wood/wood-01.png",
    "stone": PIC + "Blocks/stone/stone-01.png",
    "ice": PIC + "Blocks/small/Ice Ball-01.png",
}
BLOCK_BOX = 58.0 / 64.0
BALL_RADIUS = 30.0 / 64.0          # of the picture side, outline included
BLOCK_DENSITY = {"wood": 5.0, "stone": 9.0, "ice": 4.0}

COIN = PIC + "Bonuses/anim/coin.png"
SILVER_COIN = PIC + "Bonuses/anim/coin_silver.png"
COIN_SIZE = 0.7
COIN_RADIUS = 0.32
COIN_LIFT = 1.3                    # above the ground: where the bike's frame passes

MUD = "images/ground/Mud/mud.png"
MUD_ASPECT = 4.0                   # 256 x 64 px
MUD_HEIGHT = 0.9                   # about; each tile is as wide as its share of the patch
MUD_TOP = 8.0 / 64.0               # the mud's surface, down from the picture's top
MUD_DRAG = {"soft": 0.6, "deep": 1.0}   # the sensor's friction is the drag rate (1/s)

ICE = "images/ground/Surfaces/ice.png"
ICE_ASPECT = 8.0                   # 256 x 32 px
ICE_HEIGHT = 0.45                  # about; each tile is as wide as its share of the slab
ICE_DRAWN_HIGH = 0.1
ICE_FRICTION = 0.02                # against a tyre's 1.0: about a seventh of dirt's grip
ICE_RISE = 0.04                    # the slab's top over the ground line
ICE_PIC_TOP = 4.0 / 32.0           # the slab's top, down from the picture's top

LOG = PIC + "Logs/log.png"
LOG_RADIUS = 44.0 / 96.0           # of the picture side
LOG_DENSITY = 25.0                 # a wet trunk: far heavier than a crate

PIT_BACK = "images/ground/pit_back.png"
Z_PIT = -2                         # behind the ground band and the props

CLOUDS = [(PIC + "Clouds/cloud1.png", 2.0), (PIC + "Clouds/cloud2.png", 2.0),
          (PIC + "Clouds/cloud3.png", 2.0)]

FINISH = PIC + "Finish/finish_line.png"
FINISH_ASPECT = 256.0 / 320.0
FINISH_HEIGHT = 5.0
FINISH_FOOT = 6.0 / 320.0          # transparent rows under the post bases

PLANK = PIC + "bridge_plank.png"
PLANK_ASPECT = 4.0
PLANK_BOARD = (122.0 / 128.0, 24.0 / 32.0)   # drawn board inside the picture
PLANK_DENSITY = 30.0

RAMP = PIC + "ramp.png"
RAMP_TIP = (4.0, 124.0)            # pixels: the wedge's low tip and its top corner
RAMP_TOP = (252.0, 4.0)
RAMP_SINK = 0.03                   # the tip sits this far under the ground: no lip

# Entry sensor: a tall post before the section's start, seen by the rider's
# crash sensor. As a level's first section the game moves it 2.5 m on and
# makes it solid: it then stands as a wall just behind the bike's start
# (the bike's rear tyre reaches back to x = -0.13).
SENSOR_X = -3.5
SENSOR_HALF = (0.5, 25.0)
SENSOR_Y = BASE_Y + 15.0

GROUND_FRICTION = 0.8              # dirt: the bike throws dirt from 0.7 to 0.9
PROP_FRICTION = 0.6


class Section:
    """A section scene in the making: its ground and what stands on it."""

    def __init__(self, scene, ground, seed):
        self.scene = scene
        self.ground = ground
        self.rand = Rand(seed)

    # --- the parts every section has ----------------------------------------

    def terrain_body(self):
        fix = Fixture("ground", chain_shape(self.ground.points), GROUND_FRICTION, 0.0)
        self.scene.body("terrain", STATIC, 0.0, 0.0, [fix])

    def entry_sensor(self):
        fix = Fixture("sensor", box_shape(*SENSOR_HALF), 0.2, 0.0, sensor=True)
        self.scene.body("enterSectionSensor", STATIC, SENSOR_X, SENSOR_Y, [fix])

    # --- coins ------------------------------------------------------------------

    def coin(self, x, y, silver=False):
        fix = Fixture("bonus", circle_shape(COIN_RADIUS), 0.2, 1.0, sensor=True)
        b = self.scene.body("bonus", STATIC, x, y, [fix])
        self.scene.image("coin", SILVER_COIN if silver else COIN, 1.0, 0.0, 0.0, COIN_SIZE,
                         body=b, render_order=Z_COIN)

    def coin_row(self, x0, count, spacing=1.6, lift=COIN_LIFT, silver_every=0, level=None):
        """Coins `lift` above the ground (or above height `level`, over a bridge);
        every n-th one silver when silver_every = n."""
        for i in range(count):
            x = x0 + i * spacing
            silver = silver_every > 0 and (i + 1) % silver_every == 0
            base = self.ground.y_at(x) if level is None else level
            self.coin(x, base + lift, silver)

    def coin_arc(self, x0, y0, x1, y1, count, rise):
        """Coins on a parabola from (x0, y0) to (x1, y1) bulging up by `rise`."""
        for i in range(count):
            t = i / float(max(1, count - 1))
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t + 4.0 * rise * t * (1.0 - t)
            self.coin(x, y)

    # --- sky and scenery --------------------------------------------------------

    def clouds(self, x0, x1, every=16.0):
        """Clouds high over the ground, above the trees of the backgrounds,
        where the camera still shows them."""
        x = x0 + self.rand.uniform(0.0, every * 0.5)
        while x < x1:
            file, aspect = CLOUDS[self.rand.below(len(CLOUDS))]
            height = self.rand.uniform(1.3, 2.0)
            lift = self.rand.uniform(6.8, 8.4)
            # Over the highest ground nearby: never down in a pit.
            base = max(self.ground.y_at(x + d) for d in range(-20, 21, 2))
            self.scene.image("cloud", file, aspect, x, base + lift, height,
                             flip=self.rand.below(2) == 1, render_order=Z_CLOUD)
            x += every * self.rand.uniform(0.7, 1.3)

    # --- props ------------------------------------------------------------------

    def stand_y(self, x, half):
        """Where a box of half-width `half` centred at x rests: on the highest
        ground under it, so no corner sinks in."""
        return max(self.ground.y_at(x + d * half) for d in (-1.0, -0.5, 0.0, 0.5, 1.0))

    def crate(self, x, bottom=None, kind="wood", side=1.0):
        """A crate with its bottom at `bottom` (on another crate), or standing on the ground."""
        half = side * CRATE_BOX / 2.0
        if bottom is None:
            bottom = self.stand_y(x, half)
        fix = Fixture("crate", box_shape(half, half), PROP_FRICTION, CRATE_DENSITY[kind])
        b = self.scene.body("crate", DYNAMIC, x, bottom + half, [fix])
        self.scene.image("crate", CRATES[kind], 1.0, 0.0, 0.0, side, body=b,
                         render_order=Z_PROP)
        return half * 2.0

    def block(self, x, bottom=None, kind="wood", side=1.0):
        if bottom is None:
            bottom = self.stand_y(x, side * BLOCK_BOX / 2.0)
        if kind == "ice":
            r = side * BALL_RADIUS
            fix = Fixture("block", circle_shape(r), PROP_FRICTION, BLOCK_DENSITY[kind])
            b = self.scene.body("block", DYNAMIC, x, bottom + r, [fix], angular_damping=0.5)
            size = r * 2.0
        else:
            half = side * BLOCK_BOX / 2.0
            fix = Fixture("block", box_shape(half, half), PROP_FRICTION, BLOCK_DENSITY[kind])
            b = self.scene.body("block", DYNAMIC, x, bottom + half, [fix])
            size = half * 2.0
        self.scene.image("block", BLOCKS[kind], 1.0, 0.0, 0.0, side, body=b,
                         render_order=Z_PROP)
        return size

    def log(self, x, side=0.45):
        """A heavy log lying across the track (seen end on): hop it or push it."""
        r = side * LOG_RADIUS
        bottom = self.stand_y(x, r * 0.5)
        fix = Fixture("log", circle_shape(r), 0.9, LOG_DENSITY)
        b = self.scene.body("log", DYNAMIC, x, bottom + r, [fix], angular_damping=2.0)
        self.scene.image("log", LOG, 1.0, 0.0, 0.0, side, body=b, render_order=Z_PROP)

    def _tiles(self, x0, x1, tile_aspect, tile_height):
        """Pictures are drawn at their own aspect, never stretched: the tiles
        that cover the straight piece from x0 to x1, as (centre, angle, height)
        in the world, each exactly as wide as its share of the piece."""
        y0, y1 = self.ground.y_at(x0), self.ground.y_at(x1)
        length = math.hypot(x1 - x0, y1 - y0)
        angle = math.atan2(y1 - y0, x1 - x0)
        count = max(1, int(math.ceil(length / (tile_aspect * tile_height) - 0.25)))
        width = length / count
        c, s_ = math.cos(angle), math.sin(angle)
        out = []
        for i in range(count):
            d = width * (i + 0.5)
            out.append(((x0 + c * d, y0 + s_ * d), angle, width / tile_aspect))
        return length, angle, out

    def mud(self, x0, x1, kind="deep"):
        """Mud from x0 to x1 on a straight piece of ground: a sensor that drags
        whatever wades through it, under a row of mud pictures (the first on
        the sensor's body, the others on bodies of their own that nothing
        touches)."""
        length, angle, tiles = self._tiles(x0, x1, MUD_ASPECT, MUD_HEIGHT)
        y0, y1 = self.ground.y_at(x0), self.ground.y_at(x1)
        fix = Fixture("mud", box_shape(length / 2.0, 0.45, 0.0, 0.15), MUD_DRAG[kind], 0.0,
                      sensor=True)
        cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        sensor = self.scene.body("mud", STATIC, cx, cy, [fix], angle=angle)
        c, s_ = math.cos(angle), math.sin(angle)
        for i, ((tx, ty), _, h) in enumerate(tiles):
            # The mud's surface a little over the ground line.
            lift = 0.08 + MUD_TOP * h - h / 2.0
            if i == 0:
                lx, ly = c * (tx - cx) + s_ * (ty - cy), -s_ * (tx - cx) + c * (ty - cy)
                self.scene.image("mud", MUD, MUD_ASPECT, lx, ly + lift, h, body=sensor,
                                 render_order=Z_COIN - 1)
            else:
                b = self.scene.body("mudPicture", STATIC, tx, ty, [], angle=angle)
                self.scene.image("mud", MUD, MUD_ASPECT, 0.0, lift, h, body=b,
                                 render_order=Z_COIN - 1)

    def ice(self, x0, x1):
        """A slab of ice on a straight piece of ground from x0 to x1: the tyres
        ride its top, a few centimetres over the ground, with little grip.
        Drawn as a row of ice pictures, the first on the slab's body."""
        length, angle, tiles = self._tiles(x0, x1, ICE_ASPECT, ICE_HEIGHT)
        half = length / 2.0
        # Ends tapered into the ground: a wheel rolls onto it without a lip.
        shape = polygon_shape([(-half, -0.12), (half, -0.12), (half, 0.0),
                               (half - 0.4, ICE_RISE), (-half + 0.4, ICE_RISE), (-half, 0.0)])
        fix = Fixture("ice", shape, ICE_FRICTION, 0.0)
        y0, y1 = self.ground.y_at(x0), self.ground.y_at(x1)
        cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        slab = self.scene.body("ice", STATIC, cx, cy, [fix], angle=angle)
        c, s_ = math.cos(angle), math.sin(angle)
        for i, ((tx, ty), _, h) in enumerate(tiles):
            # Drawn a little high: the band draws its outline over the line it rides on.
            lift = ICE_RISE + ICE_PIC_TOP * h - h / 2.0 + ICE_DRAWN_HIGH
            if i == 0:
                lx = c * (tx - cx) + s_ * (ty - cy)
                self.scene.image("ice", ICE, ICE_ASPECT, lx, lift, h, body=slab,
                                 render_order=Z_COIN - 1)
            else:
                b = self.scene.body("icePicture", STATIC, tx, ty, [], angle=angle)
                self.scene.image("ice", ICE, ICE_ASPECT, 0.0, lift, h, body=b,
                                 render_order=Z_COIN - 1)

    def pit(self, x0, x1, top, bottom):
        """The far wall of a pit between x0 and x1, from its lip at `top` down
        past its floor at `bottom`: square tiles of dark earth, fixed in the
        world behind the ground band, so the pit reads as a hole with depth."""
        width = x1 - x0
        height = top - bottom + 2.0
        cols = max(1, int(math.ceil(width / height)))
        size = width / cols
        rows = max(1, int(math.ceil(height / size)))
        for r in range(rows):
            for k in range(cols):
                self.scene.image("pit", PIT_BACK, 1.0, x0 + size * (k + 0.5),
                                 top - size * (r + 0.5), size * 1.02, render_order=Z_PIT)

    def ramp(self, x, height):
        """A wooden ramp with its low tip at x on the ground, rising to the right."""
        ground_y = self.ground.y_at(x)
        px = height / (RAMP_TIP[1] - RAMP_TOP[1])          # metres per pixel
        length = (RAMP_TOP[0] - RAMP_TIP[0]) * px
        fix = Fixture("ramp", polygon_shape([(0.0, 0.0), (length, 0.0), (length, height)]),
                      1.0, 0.0)
        b = self.scene.body("ramp", STATIC, x, ground_y - RAMP_SINK, [fix])
        self.scene.image("ramp", RAMP, 2.0, (128.0 - RAMP_TIP[0]) * px,
                         (RAMP_TIP[1] - 64.0) * px, 128.0 * px, body=b, render_order=Z_PROP)
        return length

    def bridge(self, x0, x1, deck_y, plank_length=1.25, hang=12.0, slack=0.03):
        """Planks hinged end to end from x0 to x1 with their tops at deck_y.

        A chain of hinged planks sags and bounces under its own weight and the
        bike's (Box2D's solver lets a long chain stretch), which throws the
        bike at the far end. So each plank also hangs on a rope from a point
        `hang` metres above it, with `slack` to spare: the deck stays level
        and still gives a little under the wheels."""
        count = max(2, int(round((x1 - x0) / plank_length)))
        step = (x1 - x0) / count
        board = step / PLANK_BOARD[0]            # picture width for that board
        pic_h = board / PLANK_ASPECT
        thick = pic_h * PLANK_BOARD[1]
        y = deck_y - thick / 2.0                 # the hinges run along the centre line
        mid = (x0 + x1) / 2.0
        top = y + hang
        left = self.scene.body("bridgeAnchor", STATIC, x0, y, [])
        sky = self.scene.body("bridgeRopeAnchor", STATIC, mid, top, [])
        prev, prev_anchor = left, (0.0, 0.0)
        for i in range(count):
            cx = x0 + step * (i + 0.5)
            fix = Fixture("plank", box_shape(step / 2.0, thick / 2.0), 0.9, PLANK_DENSITY)
            b = self.scene.body("bridgePlank", DYNAMIC, cx, y, [fix], angular_damping=0.3,
                                linear_damping=0.05)
            self.scene.image("plank", PLANK, PLANK_ASPECT, 0.0, 0.0, pic_h, body=b,
                             render_order=Z_PROP)
            self.scene.revolute("bridgeHinge", prev, b, prev_anchor, (-step / 2.0, 0.0))
            self.scene.rope("bridgeRope", sky, b, (cx - mid, 0.0), (0.0, 0.0), hang + slack)
            prev, prev_anchor = b, (step / 2.0, 0.0)
        right = self.scene.body("bridgeAnchor", STATIC, x1, y, [])
        self.scene.revolute("bridgeHinge", prev, right, prev_anchor, (0.0, 0.0))

    def finish_line(self, x):
        """The finish gate: a tall sensor post the whole bike passes through."""
        ground_y = self.ground.y_at(x)
        fix = Fixture("finishSensor", box_shape(0.4, 20.0, 0.0, 18.0), 0.2, 0.0, sensor=True)
        b = self.scene.body("finishLine", STATIC, x, ground_y, [fix])
        self.scene.image("finish", FINISH, FINISH_ASPECT, 0.0,
                         FINISH_HEIGHT / 2.0 - FINISH_FOOT * FINISH_HEIGHT - 0.05,
                         FINISH_HEIGHT, body=b, render_order=Z_PROP)


class Rand:
    """A small generator of our own, so the same recipe gives the same file on
    every Python."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 1013904223) & 0xFFFFFFFF or 1

    def next(self):
        # xorshift32
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def uniform(self, a, b):
        return a + (b - a) * (self.next() / 4294967296.0)

    def below(self, n):
        return self.next() % n

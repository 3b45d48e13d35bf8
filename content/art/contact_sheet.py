"""A review montage of the built pictures (never shipped): tools/build-content --contact-sheet.

Shows each ride assembled in its rest pose, the rider and bike parts, world
objects, sheets, particles, and every ground band and background tiled twice
so that seams show.
"""

import os

import bike
from assemble import png_size, image, ride


class Sheet:
    def __init__(self, width):
        self.width = width
        self.y = 20
        self.parts = []

    def title(self, text):
        self.parts.append('<text x="20" y="%d" font-family="DejaVu Sans" font-size="22" '
                          'font-weight="bold" fill="#222">%s</text>' % (self.y + 22, text))
        self.y += 34

    def row(self, items, height, gap=16, scale=1.0, bg=None, tile=1):
        """items: png paths drawn at `scale`, wrapped to the sheet width."""
        x = 20
        row_h = 0
        for path in items:
            w, h = png_size(path)
            w, h = w * scale, h * scale
            if x + w * tile > self.width - 20 and x > 20:
                self.y += row_h + gap
                x, row_h = 20, 0
            if bg:
                self.parts.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>'
                                  % (x, self.y, w * tile, h, bg))
            for t in range(tile):
                self.parts.append(image(path, x + t * w, self.y, w, h))
            self.parts.append('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-size="10" '
                              'fill="#555">%s</text>' % (x, self.y + h + 11,
                                                         os.path.basename(path)))
            x += w * tile + gap
            row_h = max(row_h, h + 14)
        self.y += row_h + gap

    def raw(self, text, height):
        self.parts.append(text)
        self.y += height

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
                '<rect width="100%%" height="100%%" fill="#eef1f5"/>%s</svg>'
                % (self.width, self.y + 20, "\n".join(self.parts)))


def listing(root, rel_dir, names=None):
    d = os.path.join(root, rel_dir)
    if not os.path.isdir(d):
        return []
    files = sorted(n for n in os.listdir(d) if n.endswith(".png"))
    if names:
        files = [n for n in files if any(k in n for k in names)]
    return [os.path.join(d, n) for n in files]


def sheet(root):
    s = Sheet(2200)
    s.title("Rides in their rest pose (ground line under the tyres)")
    ppm = 140.0
    x = 50
    start = s.y
    for folder in bike.PALETTES:
        s.parts.append('<rect x="%d" y="%d" width="425" height="430" fill="#cfe8ff"/>'
                       % (x - 40, start))
        s.parts.append('<rect x="%d" y="%d" width="425" height="%d" fill="#86c96a"/>'
                       % (x - 40, start + 370 + int(0.17 * ppm), 60 - int(0.17 * ppm)))
        s.parts.append(ride(root, folder, x, start + 370, ppm))
        x += 435
    s.y += 450
    s.title("Rider parts (x2) and bike parts")
    s.row(listing(root, "images/obj/Characters/rider0"), 0, scale=2.0, bg="#ffffff")
    for folder in bike.PALETTES:
        s.row(listing(root, "images/obj/Motocycles/" + folder), 0, bg="#ffffff")
    s.title("World objects")
    for d in ("images/obj/Crates", "images/obj/Blocks/wood", "images/obj/Blocks/stone",
              "images/obj/Blocks/small", "images/obj/Bonuses/anim", "images/obj/Clouds",
              "images/obj/Finish", "images/obj"):
        s.row(listing(root, d), 0, bg="#9fd0ff")
    s.title("Sheets, particles")
    s.row(listing(root, "images/obj/Explosions/anim"), 0, scale=2.0, bg="#7a8aa0")
    s.row(listing(root, "images/obj/Particles") + listing(root, "particles"), 0, scale=2.0,
          bg="#44506a")
    s.title("Ground bands, tiled twice")
    s.row(listing(root, "images/terrain"), 0, scale=0.6, bg="#9fd0ff", tile=2)
    s.title("Backgrounds, stacked and tiled twice")
    bg_ids = sorted({n.split("_")[0] for n in os.listdir(os.path.join(root, "images/parallax"))}
                    ) if os.path.isdir(os.path.join(root, "images/parallax")) else []
    for bid in bg_ids:
        layers = listing(root, "images/parallax", [bid + "_"])
        order = ["sky", "sun", "moon", "clouds", "hills", "mountains", "trees", "rocks"]
        layers.sort(key=lambda p: next((i for i, k in enumerate(order) if k in p), 99))
        width = 1000
        out = []
        for p in layers:
            w, h = png_size(p)
            sc = width / float(w)
            tiles = 1 if ("sun" in p or "moon" in p) else 2
            for t in range(tiles):
                out.append(image(p, 20 + t * width, s.y, width, h * sc))
        s.raw("\n".join(out), 520)
    s.title("Selection pictures")
    s.row(listing(root, "images/selection"), 0, scale=0.5, bg="#334")
    ui_sheet(s, root)
    return s.svg()


def ui_sheet(s, root):
    """Menus, HUD and dialogs, each on the kind of ground the game shows it on."""
    top = listing(root, "images")
    def pick(*names):
        return [p for p in top if os.path.basename(p) in names]
    s.title("Buttons and HUD icons, over the race sky and over a dialog")
    buttons = listing(root, "images/buttons")
    s.row(buttons, 0, bg="#9fd0ff")
    s.row(buttons, 0, bg="#35558f")
    s.title("Dialog panel, star highlight; card panel and background tile (tiled twice)")
    s.row(listing(root, "images/dialogs") + pick("highlight.png"), 0, bg="#3b3f4a")
    s.row(listing(root, "images/selection", ["underlay"]), 0, bg="#556070")
    s.row(pick("selection_bg.png"), 0, tile=2)
    s.title("Logo (on the logo screen's white) and title")
    s.row(pick("logo.png"), 0, scale=0.8, bg="#ffffff")
    s.row(pick("title.png"), 0, scale=0.8, bg="#5fbdfb")
    s.title("How-to-play pictures, on the screen's black under its cyan wash")
    s.row(pick("howtophone.png", "howtophone2.png", "howtodotdot.png", "stopsign.png",
               "gosign.png"), 0, bg="#3b6464")

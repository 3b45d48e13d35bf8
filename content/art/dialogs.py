"""The dialog panel (images/dialogs/dialog.png), 900 x 600 px, drawn whole (not sliced).

Layout, in pixels of the picture, for the dialog scenes that place their title,
texts and buttons on it:
- title band: across the panel, y 8 to 132 (centre y 70), saturated so white titles read;
- chequered strip under it: y 132 to 152;
- content well: x 44 to 856, y 176 to 548, a darker inset for subtitles and lines;
- the panel itself: x 10 to 890, y 8 to 580; below it a soft shadow to y 596.
The dialog code tints its body image grey (166) and the text is white, so the
colours are chosen to stay readable both as drawn and darkened by a third.
"""

from kit import INK, Svg, circle_d, poly_d, rrect_d, mix

W, H = 900, 600
PANEL = (10, 8, 880, 572)
TITLE_BOTTOM = 132
STRIP = 20
WELL = (44, 176, 812, 372)

BODY = dict(fill="#4b74b8", light="#6b95d8", shade="#3a5e9c", well="#35558f",
            well_line="#2a4577")
BAND = dict(fill="#ff8a1e", light="#ffb862", shade="#e26a0c")


def rect(x0, y0, x1, y1):
    return poly_d([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def dialog():
    s = Svg(W, H)
    x, y, w, h = PANEL
    s.path(rrect_d(x + 6, y + 16, w - 12, h, 40), INK, extra=' fill-opacity="0.35"')
    panel = rrect_d(x, y, w, h, 40)

    def inside():
        # body tones: a light rim at the top of the body, shade at the bottom
        s.path(rect(x, TITLE_BOTTOM, x + w, y + h), BODY["fill"])
        s.path(rect(x, y + h - 26, x + w, y + h), BODY["shade"])
        # title band with its own highlight and shade
        s.path(rect(x, y, x + w, TITLE_BOTTOM), BAND["fill"])
        s.path(rrect_d(x + 26, y + 12, w - 52, 30, 15), BAND["light"])
        s.path(rect(x, TITLE_BOTTOM - 16, x + w, TITLE_BOTTOM), BAND["shade"])
        # chequered strip: the finish-line motif
        sq = STRIP / 2.0
        n = int(w / sq) + 2
        s.path(rect(x, TITLE_BOTTOM, x + w, TITLE_BOTTOM + STRIP), "#ffffff")
        for row in range(2):
            for i in range(n):
                if (i + row) % 2 == 0:
                    x0 = x + i * sq - 3
                    y0 = TITLE_BOTTOM + row * sq
                    s.path(rect(x0, y0, x0 + sq, y0 + sq), "#2a2433")
        s.line([(x, TITLE_BOTTOM), (x + w, TITLE_BOTTOM)], INK, 4)
        s.line([(x, TITLE_BOTTOM + STRIP), (x + w, TITLE_BOTTOM + STRIP)], INK, 4)
        s.path(rect(x, TITLE_BOTTOM + STRIP + 2, x + w, TITLE_BOTTOM + STRIP + 10),
               BODY["light"])
    s.shape(panel, BODY["fill"], details=inside, outline_px=6)

    wx, wy, ww, wh = WELL
    well = rrect_d(wx, wy, ww, wh, 24)
    def well_shade():
        s.path(rect(wx, wy, wx + ww, wy + 14), BODY["well_line"])
        s.path(rect(wx, wy + wh - 10, wx + ww, wy + wh), mix(BODY["well"], BODY["light"], 0.35))
    s.shape(well, BODY["well"], details=well_shade, outline_px=3, ink=BODY["well_line"])
    # bolts in the corners of the body
    for bx, by in [(x + 20, TITLE_BOTTOM + STRIP + 24), (x + w - 20, TITLE_BOTTOM + STRIP + 24),
                   (x + 20, y + h - 24), (x + w - 20, y + h - 24)]:
        s.path(circle_d(bx, by, 7), "#c3cbd6", INK, 2.5)
        s.line([(bx - 3.5, by - 3.5), (bx + 3.5, by + 3.5)], "#8b95a5", 2)
    return s


def pictures():
    return [("images/dialogs/dialog.png", dialog())]

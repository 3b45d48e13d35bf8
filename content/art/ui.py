"""Menu and HUD pictures: round buttons, status icons, the lock, the star highlight,
the selection screens' background tile and card panel. Units are pixels.

Sizes follow the scales the screens use: the race HUD draws at window height /
1024 (pause 128 px, coin and distance icons 72 px so the two read-outs stacked
90 units apart never touch); the selection toolbar at height / 533 (its
72 px icons fill the top band); the back and rate buttons under the cards at
height / 640, side by side 10 units apart (both 112 px); the how-to play button
at height / 480 (112 px). Pictures that scene files place (restart, toggle
switches, dialog buttons) are drawn large enough to stay sharp there.
"""

import math

from kit import INK, Svg, circle_d, ellipse_d, poly_d, rrect_d, smooth_d, star_points, f, mix
from glyphs import El, stack, band, word

WHITE_SHADE = "#dbe4ef"     # lower part of white icons

BLUE = dict(face="#3d8fe8", light="#86c6ff", shade="#2d72c9", side="#1d4a8a")
ORANGE = dict(face="#ff8a1e", light="#ffbd6b", shade="#e56c0b", side="#a34706")
GREEN = dict(face="#43c14a", light="#93ea86", shade="#2f9c38", side="#1c6927")
GREY = dict(face="#9aa4b4", light="#cbd2dd", shade="#7f899b", side="#525b6d")
PURPLE = dict(face="#9158e3", light="#c29cff", shade="#7442c4", side="#4a2987")
RED = "#ee4036"
GOLD = dict(fill="#ffcf26", light="#fff08c", shade="#f0a00c", edge="#cf7c08")


def disc_radius(size):
    """Radius of a button filling a square picture, its outline kept off the edge."""
    return size / 2.0 - 4.0 - size / 64.0


def button_disc(s, cx, cy, r, pal):
    """A round cartoon button seen slightly from above: face, a lip below, gloss on top."""
    out = max(3.0, r / 12.0)
    lip = r * 0.13
    outer = circle_d(cx, cy, r)
    face = circle_d(cx, cy - lip / 2.0, r - lip / 2.0)
    def inside():
        s.path(face, pal["face"])
        cid = s.clip(face)
        s.add('<g clip-path="url(#%s)">' % cid)
        s.path(ellipse_d(cx, cy + r * 1.02, r * 1.15, r * 0.62), pal["shade"])
        s.path(ellipse_d(cx - r * 0.05, cy - r * 0.6, r * 0.66, r * 0.3), pal["light"])
        s.add("</g>")
        s.path(face, "none", mix(pal["side"], INK, 0.4), out * 0.45)
    s.shape(outer, pal["side"], details=inside, outline_px=out)
    return out


def icon(s, els, r, fill="#ffffff", shade=WHITE_SHADE, depth=True):
    """White button icon with an ink outline and a soft drop shadow under it."""
    out = max(2.5, r / 15.0)
    layers = [(out, INK, 0, r * 0.06, 0.3)] if depth else []
    layers.append((out, INK, 0, 0, 1.0))
    bands = [(band(-2 * r, r * 0.18, 2 * r, 2 * r), shade)] if shade else []
    stack(s, els, fill, layers, bands)


def centred(size):
    """A square canvas whose viewBox is centred on 0, so icons are drawn about the centre."""
    return Svg(size, size, (-size / 2.0, -size / 2.0, size, size))


def arrow_head(tip, direction, length, half):
    dx, dy = direction
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n
    bx, by = tip[0] - dx * length, tip[1] - dy * length
    return [tip, (bx - dy * half, by + dx * half), (bx + dy * half, by - dx * half)]


def arc_pts(cx, cy, rad, a0, a1, n=24):
    return [(cx + rad * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + rad * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def round_button(size, pal, icon_els, extra=None):
    s = centred(size)
    r = disc_radius(size)
    button_disc(s, 0, 0, r, pal)
    s.add('<g transform="translate(0,%s)">' % f(-r * 0.07))    # icons sit on the face
    icon(s, icon_els(r), r)
    if extra:
        extra(s, r)
    s.add("</g>")
    return s


def pill_button(w, h, pal):
    """A blank pill-shaped button in the round buttons' style (face, lip below,
    gloss on top): the game writes its word on the face."""
    s = Svg(w, h)
    out = max(3.0, h / 24.0)
    m = out + 1.0
    r = (h - 2 * m) / 2.0
    lip = r * 0.26
    outer = rrect_d(m, m, w - 2 * m, h - 2 * m, r)
    face = rrect_d(m, m, w - 2 * m, h - 2 * m - lip, r - lip / 2.0)
    def inside():
        s.path(face, pal["face"])
        cid = s.clip(face)
        s.add('<g clip-path="url(#%s)">' % cid)
        s.path(ellipse_d(w / 2.0, h * 1.05, w * 0.7, h * 0.42), pal["shade"])
        s.path(rrect_d(m + r * 0.5, m + r * 0.18, w - 2 * m - r, r * 0.55, r * 0.3), pal["light"])
        s.add("</g>")
        s.path(face, "none", mix(pal["side"], INK, 0.4), out * 0.45)
    s.shape(outer, pal["side"], details=inside, outline_px=out)
    return s


# ----------------------------------------------------------------- icons (about the centre)

def pause_icon(r):
    return [El(poly_d([(x, -r * 0.33), (x, r * 0.33)], False), r * 0.27, cap="round")
            for x in (-r * 0.2, r * 0.2)]


def play_icon(r):
    return [El(poly_d([(-r * 0.24, -r * 0.42), (r * 0.5, 0), (-r * 0.24, r * 0.42)]), r * 0.16,
               filled=True)]


def restart_icon(r):
    rad = r * 0.38
    a0, a1 = -58.0, 232.0
    pts = arc_pts(0, 0, rad, a0, a1)
    end = pts[-1]
    tang = (-math.sin(math.radians(a1)), math.cos(math.radians(a1)))
    tip = (end[0] + tang[0] * r * 0.26, end[1] + tang[1] * r * 0.26)
    return [El(poly_d(pts[:-2], False), r * 0.17, cap="round"),
            El(poly_d(arrow_head(tip, tang, r * 0.36, r * 0.24)), r * 0.07, filled=True)]


def back_icon(r):
    return [El(poly_d([(r * 0.36, 0), (-r * 0.12, 0)], False), r * 0.2, cap="round"),
            El(poly_d(arrow_head((-r * 0.44, 0), (-1, 0), r * 0.38, r * 0.3)), r * 0.1,
               filled=True)]


def info_icon(r):
    """A bold lower-case i: the dot and the stem."""
    return [El(circle_d(0, -r * 0.4, r * 0.11), r * 0.04, filled=True),
            El(poly_d([(0, -r * 0.04), (0, r * 0.4)], False), r * 0.2, cap="round")]


def gear_icon(r):
    teeth = 8
    pts = []
    for i in range(teeth):
        a = i * math.tau / teeth
        w = math.tau / teeth
        for fa, rad in [(-0.2, 0.46), (0.2, 0.46), (0.32, 0.33), (0.68, 0.33)]:
            pts.append((rad * r * math.cos(a + fa * w), rad * r * math.sin(a + fa * w)))
    d = poly_d(pts) + " " + circle_d(0, 0, r * 0.15)
    return [El(d, r * 0.05, filled=True, evenodd=True)]


def speaker_els(r, dx):
    body = [(-0.44, -0.15), (-0.22, -0.15), (0.02, -0.37), (0.02, 0.37), (-0.22, 0.15),
            (-0.44, 0.15)]
    return [El(poly_d([((x + dx) * r, y * r) for x, y in body]), r * 0.08, filled=True)]


def sound_on_icon(r):
    els = speaker_els(r, -0.04)
    for rad in (0.2, 0.36):
        els.append(El(poly_d(arc_pts(0.0, 0, rad * r, -42, 42, 12), False), r * 0.1,
                      cap="round"))
    return els


def sound_off_icon(r):
    return speaker_els(r, -0.1)


def cross_els(r, cx, cy, half, width):
    return [El(poly_d([(cx - half, cy - half), (cx + half, cy + half)], False), width,
               cap="round"),
            El(poly_d([(cx + half, cy - half), (cx - half, cy + half)], False), width,
               cap="round")]


def note_icon(r):
    els = []
    heads = [(-0.25, 0.25), (0.23, 0.15)]
    tilt = math.radians(-22)
    for hx, hy in heads:
        pts = []
        for i in range(16):
            a = i * math.tau / 16
            ex, ey = r * 0.15 * math.cos(a), r * 0.11 * math.sin(a)
            pts.append((hx * r + ex * math.cos(tilt) - ey * math.sin(tilt),
                        hy * r + ex * math.sin(tilt) + ey * math.cos(tilt)))
        els.append(El(smooth_d(pts), r * 0.02, filled=True))
    tops = [(-0.12, -0.32), (0.36, -0.42)]
    for (hx, hy), (tx, ty) in zip(heads, tops):
        els.append(El(poly_d([(tx * r, (hy - 0.02) * r), (tx * r, ty * r)], False), r * 0.08,
                      cap="round"))
    els.append(El(poly_d([(tops[0][0] * r, tops[0][1] * r), (tops[1][0] * r, tops[1][1] * r)],
                         False), r * 0.15, join="round", cap="round"))
    return els


def check_icon(r):
    return [El(poly_d([(-r * 0.32, r * 0.02), (-r * 0.08, r * 0.26), (r * 0.36, -r * 0.26)],
                      False), r * 0.2, join="round", cap="round")]


def red_mark(els):
    """A red cross or slash over an icon: the "off" of sound and music."""
    def draw(s, r):
        icon(s, els(r), r, fill=RED, shade=mix(RED, INK, 0.25), depth=False)
    return draw


# ----------------------------------------------------------------- toggle switch

def toggle(on):
    """The dialog's on/off switch: the game shows "off" tinted black, so that picture
    speaks through its alpha alone: a faint disc with a solid cross."""
    size = 128
    s = centred(size)
    r = disc_radius(size)
    if on:
        button_disc(s, 0, 0, r, GREEN)
        s.add('<g transform="translate(0,%s)">' % f(-r * 0.07))
        icon(s, check_icon(r), r)
        s.add("</g>")
        return s
    s.add('<g opacity="0.45">')
    button_disc(s, 0, 0, r, GREY)
    s.add("</g>")
    s.add('<g transform="translate(0,%s)">' % f(-r * 0.07))
    icon(s, cross_els(r, 0, 0, r * 0.24, r * 0.2), r, fill="#eef1f5", depth=False)
    s.add("</g>")
    return s


# ----------------------------------------------------------------- status icons

def big_star(size=72):
    s = centred(size)
    R = size / 2.0 - 5.0
    pts = star_points(0, R * 0.06, R, R * 0.5)
    out = max(3.0, size / 24.0)
    star = El(poly_d(pts), R * 0.16, filled=True)
    # facets: the arms' left halves catch the light
    # facets: the arms' left halves catch the light, the lower arms' right halves are shaded
    facets = []
    mid = (0, R * 0.06)
    for i in range(5):
        tip = pts[2 * i]
        facets.append((poly_d([mid, pts[(2 * i - 1) % 10], tip]), GOLD["light"]))
        if i in (1, 2, 3):
            facets.append((poly_d([mid, tip, pts[2 * i + 1]]), GOLD["shade"]))
    stack(s, [star], GOLD["fill"], [(out, INK, 0, 0, 1.0)], facets)
    s.path(ellipse_d(-R * 0.2, -R * 0.25, R * 0.09, R * 0.14), "#ffffff")
    return s


def hud_coin(size=72):
    s = centred(size)
    R = size / 2.0 - 4.5
    out = max(3.0, size / 24.0)
    edge = circle_d(0, 0, R)
    def relief():
        s.path(circle_d(R * 0.06, R * 0.08, R * 0.96), GOLD["edge"])
        s.path(circle_d(-R * 0.03, -R * 0.03, R * 0.9), GOLD["fill"])
        s.path(circle_d(0, 0, R * 0.68), "none", GOLD["shade"], out * 0.8)
        st = star_points(0, R * 0.02, R * 0.46, R * 0.2)
        s.path(poly_d([(x + 1.2, y + 1.6) for x, y in st]), GOLD["shade"])
        s.path(poly_d(st), GOLD["light"])
        s.path(ellipse_d(-R * 0.45, -R * 0.5, R * 0.14, R * 0.1), "#ffffff")
    s.shape(edge, GOLD["fill"], details=relief, outline_px=out)
    return s


def distance_icon(size=72):
    """A chequered flag on a pole: distance to the finish."""
    s = centred(size)
    k = size / 72.0
    out = 3.0 * k
    pole = rrect_d(-27 * k, -30 * k, 6 * k, 62 * k, 3 * k)
    s.shape(pole, "#d9dee6", shade=[(rrect_d(-24 * k, -30 * k, 3 * k, 62 * k, 1), "#9aa3b2")],
            outline_px=out)
    s.path(circle_d(-24 * k, -29 * k, 4.5 * k), GOLD["fill"], INK, out * 0.8)
    x0, x1, y0, h = -20 * k, 30 * k, -24 * k, 32 * k
    def wave(x):
        return 3.5 * k * math.sin((x - x0) / (x1 - x0) * math.tau)
    n = 12
    top = [(x0 + (x1 - x0) * i / n, y0 + wave(x0 + (x1 - x0) * i / n)) for i in range(n + 1)]
    bot = [(x, y + h) for x, y in reversed(top)]
    flag = poly_d(top + bot)
    def checks():
        cols, rows = 5, 3
        cw, rh = (x1 - x0) / cols, h / rows
        for row in range(rows):
            for c in range(cols):
                if (row + c) % 2 == 0:
                    xa = x0 + c * cw
                    pts = []
                    for j in range(5):
                        x = xa + cw * j / 4.0
                        pts.append((x, y0 + wave(x) + row * rh))
                    for j in range(4, -1, -1):
                        x = xa + cw * j / 4.0
                        pts.append((x, y0 + wave(x) + (row + 1) * rh))
                    s.path(poly_d(pts), "#2a2433")
        s.path(poly_d([(x, y + h * 0.7) for x, y in top] + [(x, y + 10 * k) for x, y in bot]),
               "#000000", extra=' fill-opacity="0.12"')
    s.shape(flag, "#ffffff", details=checks, outline_px=out)
    return s


# ----------------------------------------------------------------- lock

def lock(w=184, h=224):
    """Padlock over a locked card: steel shackle, gold body, keyhole."""
    s = Svg(w, h)
    out = 5.0
    cx = w / 2.0
    body_top = h * 0.44
    # shackle: an arch drawn as a thick tube
    sw = w * 0.13
    rad = w * 0.28
    arch = [(cx - rad, body_top + 6)] + arc_pts(cx, h * 0.32, rad, 180, 360, 20) + \
        [(cx + rad, body_top + 6)]
    d = poly_d(arch, False)
    s.path(d, "none", INK, sw + 2 * out)
    s.path(d, "none", "#c3cbd6", sw)
    s.path(poly_d(arc_pts(cx, h * 0.32, rad - sw * 0.18, 200, 300, 12), False), "none",
           "#eef2f7", sw * 0.3)
    s.path(poly_d([(cx + rad + sw * 0.2, h * 0.3), (cx + rad + sw * 0.2, body_top)], False), "none",
           "#8b95a5", sw * 0.35)
    body = rrect_d(w * 0.08, body_top, w * 0.84, h * 0.53, w * 0.12)
    def shine():
        s.path(rrect_d(w * 0.08, body_top + h * 0.36, w * 0.84, h * 0.3, 0), GOLD["shade"])
        s.path(rrect_d(w * 0.08, body_top, w * 0.84, h * 0.09, 0), GOLD["light"])
        s.path(rrect_d(w * 0.08, body_top, w * 0.1, h * 0.53, 0), GOLD["light"])
        for y in (body_top + h * 0.12, body_top + h * 0.43):
            s.line([(w * 0.16, y), (w * 0.84, y)], GOLD["edge"], 2.5)
    s.shape(body, GOLD["fill"], details=shine, outline_px=out)
    kc = body_top + h * 0.25
    hole = circle_d(cx, kc, w * 0.075) + " " + poly_d(
        [(cx - w * 0.045, kc), (cx + w * 0.045, kc), (cx + w * 0.07, kc + h * 0.15),
         (cx - w * 0.07, kc + h * 0.15)])
    s.path(hole, "#3a2f2a", INK, 3.0, ' fill-rule="nonzero"')
    s.path(circle_d(cx, kc, w * 0.075), "#3a2f2a")
    for x in (w * 0.17, w * 0.83):
        s.path(circle_d(x, body_top + h * 0.065, 3.5), "#fff6c8", INK, 1.5)
    return s


# ----------------------------------------------------------------- rate button

def rate_button(size=112):
    s = centred(size)
    r = disc_radius(size)
    button_disc(s, 0, 0, r, PURPLE)
    s.add('<g transform="translate(0,%s)">' % f(-r * 0.07))
    pts = star_points(0, -r * 0.14, r * 0.46, r * 0.22)
    st = El(poly_d(pts), r * 0.1, filled=True)
    out = max(2.5, r / 15.0)
    stack(s, [st], GOLD["fill"], [(out, INK, 0, r * 0.06, 0.3), (out, INK, 0, 0, 1.0)],
          [(band(-r, -r * 0.05, r, r), GOLD["shade"])])
    els, wdt, _ = word("RATE", "block", sw=24, spacing=8)
    k = r * 0.26 / 100.0
    tr = "translate(%s,%s) scale(%s) translate(%s,0)" % (f(0), f(r * 0.34), f(k), f(-wdt / 2))
    stack(s, els, "#ffffff", [(out * 0.8, INK, 0, 0, 1.0)], unit=k, transform=tr)
    s.add("</g>")
    return s


# ----------------------------------------------------------------- effects behind things

def highlight(size=256):
    """Slowly turning rays behind a star that has landed: soft, near white, tintable."""
    s = centred(size)
    R = size / 2.0 - 2.0
    gid = s.new_id("g")
    s.add_def('<radialGradient id="%s" cx="0" cy="0" r="%s" gradientUnits="userSpaceOnUse">'
              '<stop offset="0" stop-color="#ffffff" stop-opacity="0.95"/>'
              '<stop offset="0.35" stop-color="#fff7d6" stop-opacity="0.7"/>'
              '<stop offset="1" stop-color="#fff3c4" stop-opacity="0"/></radialGradient>'
              % (gid, f(R)))
    rays = 12
    d = []
    for i in range(rays):
        a = i * math.tau / rays
        w = math.tau / rays * 0.27
        d.append(poly_d([(0, 0), (R * math.cos(a - w), R * math.sin(a - w)),
                         (R * math.cos(a + w), R * math.sin(a + w))]))
    s.path(" ".join(d), "url(#%s)" % gid)
    gid2 = s.new_id("g")
    s.add_def('<radialGradient id="%s" cx="0" cy="0" r="%s" gradientUnits="userSpaceOnUse">'
              '<stop offset="0" stop-color="#ffffff" stop-opacity="0.8"/>'
              '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>'
              % (gid2, f(R * 0.45)))
    s.path(circle_d(0, 0, R * 0.45), "url(#%s)" % gid2)
    return s


def button_shadow(size=160):
    """Soft dark disc under a button, as wide as a 128 px button plus its blur."""
    s = centred(size)
    R = size / 2.0 - 1.0
    gid = s.new_id("g")
    s.add_def('<radialGradient id="%s" cx="0" cy="0" r="%s" gradientUnits="userSpaceOnUse">'
              '<stop offset="0" stop-color="%s" stop-opacity="0.55"/>'
              '<stop offset="0.62" stop-color="%s" stop-opacity="0.42"/>'
              '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
              % (gid, f(R), INK, INK, INK))
    s.path(circle_d(0, 0, R), "url(#%s)" % gid)
    return s


# ----------------------------------------------------------------- selection screens

TILE = 256


def selection_bg():
    """Repeating tile (the screen wraps it in both directions): navy with diagonal bands,
    a wide and a thin one every 64 px, so the pattern closes on itself at 256 px."""
    s = Svg(TILE, TILE)
    corner = poly_d([(0, 0), (0, 1), (1, 1), (1, 0)])
    base = "#27345e"
    # the top-left pixel is a hair short of opaque so the PNG is written as RGBA
    s.path(poly_d([(0, 0), (TILE, 0), (TILE, TILE), (0, TILE)]) + " " + corner, base,
           extra=' fill-rule="evenodd"')
    s.path(poly_d([(0, 0), (1, 0), (1, 1), (0, 1)]), base, extra=' fill-opacity="0.99"')
    period = 64
    for k in range(-5, 5):
        for x, w, col in ((k * period, 22, "#2d3c6b"), (k * period + 40, 5, "#30407a")):
            s.path(poly_d([(x, 0), (x + w, 0), (x + w + TILE, TILE), (x + TILE, TILE)]), col)
    return s


def underlay(w=517, h=388):
    """The card panel; the game tints it, so only its shape shows: a solid
    rounded plate, so nothing behind a card shows through its title band."""
    s = Svg(w, h)
    outer = rrect_d(2, 2, w - 4, h - 4, 30)
    s.path(outer, "#ffffff")
    return s


def pictures():
    B = "images/buttons/"
    out = [
        (B + "pause.png", round_button(128, BLUE, pause_icon)),
        (B + "restart.png", round_button(160, ORANGE, restart_icon)),
        (B + "play.png", round_button(112, GREEN, play_icon)),
        (B + "text_button.png", pill_button(320, 128, GREEN)),
        (B + "text_button_blue.png", pill_button(320, 128, BLUE)),
        # Wide enough for a two-word caption (the terrain screen's track buttons).
        (B + "text_button_wide.png", pill_button(512, 128, GREEN)),
        (B + "text_button_wide_blue.png", pill_button(512, 128, BLUE)),
        (B + "back.png", round_button(112, BLUE, back_icon)),
        (B + "btn_settings.png", round_button(72, BLUE, gear_icon)),
        (B + "info.png", round_button(112, BLUE, info_icon)),
        (B + "btn_soundOn.png", round_button(72, BLUE, sound_on_icon)),
        (B + "btn_soundOff.png", round_button(72, GREY, sound_off_icon,
                                              red_mark(lambda r: cross_els(r, r * 0.3, 0,
                                                                           r * 0.13, r * 0.1)))),
        (B + "btn_musicOn.png", round_button(72, BLUE, note_icon)),
        (B + "btn_musicOff.png", round_button(72, GREY, note_icon, red_mark(
            lambda r: [El(poly_d([(-r * 0.42, -r * 0.42), (r * 0.42, r * 0.42)], False),
                          r * 0.1, cap="round")]))),
        (B + "toggle_btn_on.png", toggle(True)),
        (B + "toggle_btn_off.png", toggle(False)),
        (B + "rate_v1.png", rate_button()),
        (B + "big_star.png", big_star()),
        (B + "coin.png", hud_coin()),
        (B + "distance.png", distance_icon()),
        (B + "lock.png", lock()),
        (B + "button_shadow.png", button_shadow()),
        ("images/highlight.png", highlight()),
        ("images/selection_bg.png", selection_bg()),
        ("images/selection/underlay.png", underlay()),
    ]
    return out

#!/usr/bin/env python3
"""Checks that assets/ is what content/ builds, and that the built files keep the
formats the game relies on.

Rebuilds everything into a scratch folder with tools/build-content, then
compares file by file: PNGs by decoded pixels, WAVs by samples, MP3s by bytes
or, failing that, by decoded length and loudness (encoders may differ in
their last bits). Exit 0 when all agree, 1 with a list of problems, 77 when a
content tool is not installed (the test is then skipped).
"""

import argparse
import math
import os
import shutil
import struct
import subprocess
import sys
import wave
import zlib

GENERATED = (".png", ".wav", ".mp3")
PIXEL_TOLERANCE = 2          # per channel, for rounding in the renderer
MP3_LENGTH_TOLERANCE = 0.03  # seconds
MP3_RMS_TOLERANCE = 0.03     # relative

# Menu, HUD and dialog pictures the game's code loads by name (scene files name the rest).
UI_PICTURES = ["images/buttons/%s.png" % n for n in (
    "back", "big_star", "btn_musicOff", "btn_musicOn", "btn_settings", "btn_soundOff",
    "btn_soundOn", "button_shadow", "coin", "distance", "lock", "pause", "play", "rate_v1",
    "restart", "toggle_btn_off", "toggle_btn_on")] + [
    "images/dialogs/dialog.png", "images/highlight.png", "images/selection_bg.png",
    "images/selection/underlay.png", "images/howtodotdot.png", "images/howtophone.png",
    "images/howtophone2.png", "images/stopsign.png", "images/gosign.png", "images/logo.png",
    "images/title.png", "particles/stars2.png"]


def decode_png(path):
    """(width, height, colour type, bit depth, RGBA bytes or None) from a plain PNG."""
    with open(path, "rb") as fh:
        data = fh.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos = 8
    idat = []
    width = height = depth = ctype = interlace = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if depth != 8 or ctype not in (2, 6) or interlace:
        return width, height, ctype, depth, None
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    out = bytearray(height * stride)
    prev = bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if ftype == 1:
                line[x] = (line[x] + a) & 255
            elif ftype == 2:
                line[x] = (line[x] + b) & 255
            elif ftype == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pr) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    if ctype == 2:
        rgba = bytearray()
        for i in range(0, len(out), 3):
            rgba += out[i:i + 3] + b"\xff"
        out = rgba
    return width, height, ctype, depth, bytes(out)


def png_scanlines(path):
    """Header and inflated image data: equal when the pixels and filters are equal."""
    with open(path, "rb") as fh:
        data = fh.read()
    pos, head, idat = 8, b"", []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IHDR":
            head = data[pos + 8:pos + 8 + length]
        elif kind == b"IDAT":
            idat.append(data[pos + 8:pos + 8 + length])
        pos += 12 + length
    try:
        return head, zlib.decompress(b"".join(idat))
    except zlib.error:
        return head, None


def touches_edge(path):
    """True when a picture has visible pixels on its outermost rows or columns."""
    w, h, _, _, px = decode_png(path)
    if px is None:
        return False
    alpha = px[3::4]
    border = [alpha[x] for x in range(w)] + [alpha[(h - 1) * w + x] for x in range(w)]
    border += [alpha[y * w] for y in range(h)] + [alpha[y * w + w - 1] for y in range(h)]
    return max(border) > 10


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(26)
    w, h = struct.unpack(">II", head[16:24])
    return w, h, head[24], head[25]


def wav_samples(path):
    with wave.open(path, "rb") as w:
        return (w.getnchannels(), w.getframerate(), w.getsampwidth(),
                w.readframes(w.getnframes()))


def decoded_stats(path):
    """Length (s) and RMS of a sound decoded by sox."""
    r = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1",
                        "-r", "44100", "-"], capture_output=True)
    if r.returncode != 0:
        raise ValueError("sox cannot decode it: %s" % r.stderr.decode(errors="replace").strip())
    n = len(r.stdout) // 2
    samples = struct.unpack("<%dh" % n, r.stdout[:2 * n])
    rms = math.sqrt(sum(s * s for s in samples) / float(max(n, 1))) / 32768.0
    return n / 44100.0, rms


def sound_format(path):
    r = subprocess.run(["sox", "--i", path], capture_output=True, text=True)
    info = {}
    for line in r.stdout.splitlines():
        if ":" in line:
            k, v = line.split(":", 1)
            info[k.strip()] = v.strip()
    return info.get("Channels"), info.get("Sample Rate")


def compare(rel, fresh, shipped):
    """None when the shipped file agrees with the fresh build, else why not."""
    with open(fresh, "rb") as a, open(shipped, "rb") as b:
        if a.read() == b.read():
            return None
    if rel.endswith(".png"):
        if png_scanlines(fresh) == png_scanlines(shipped):
            return None            # same filtered pixels, only the compression differs
        fa, fb = decode_png(fresh), decode_png(shipped)
        if fa[:2] != fb[:2]:
            return "size %dx%d, content/ builds %dx%d" % (fb[0], fb[1], fa[0], fa[1])
        if fa[4] is None or fb[4] is None:
            return "unexpected PNG format"
        worst = max(abs(x - y) for x, y in zip(fa[4], fb[4]))
        if worst > PIXEL_TOLERANCE:
            return "pixels differ from what content/ builds (by up to %d)" % worst
        return None
    if rel.endswith(".wav"):
        ca, ra, wa, sa = wav_samples(fresh)
        cb, rb, wb, sb = wav_samples(shipped)
        if (ca, ra, wa) != (cb, rb, wb) or len(sa) != len(sb):
            return "format or length differs from what content/ builds"
        n = len(sa) // 2
        worst = max((abs(x - y) for x, y in zip(struct.unpack("<%dh" % n, sa),
                                                  struct.unpack("<%dh" % n, sb))), default=0)
        return None if worst <= 2 else "samples differ from what content/ builds"
    la, qa = decoded_stats(fresh)
    lb, qb = decoded_stats(shipped)
    if abs(la - lb) > MP3_LENGTH_TOLERANCE:
        return "length %.3f s, content/ builds %.3f s" % (lb, la)
    if abs(qa - qb) > MP3_RMS_TOLERANCE * max(qa, 1e-6):
        return "loudness (RMS) %.4f, content/ builds %.4f" % (qb, qa)
    return None


def format_rules(root, files):
    """What the game's loaders and animations assume about the pictures and sounds."""
    problems = []
    pngs = [f for f in files if f.endswith(".png")]
    for rel in pngs:
        w, h, depth, ctype = png_size(os.path.join(root, rel))
        if depth != 8 or ctype != 6:
            problems.append("%s: not 8-bit RGBA" % rel)
        if w > 2048 or h > 2048:
            problems.append("%s: %dx%d is over 2048 px" % (rel, w, h))
    def size(rel):
        return png_size(os.path.join(root, rel))[:2]
    for rel in pngs:
        w, h = size(rel)
        name = os.path.basename(rel)
        if "/Explosions/anim/" in rel and (h != 64 or w % 64):
            problems.append("%s: sheets are one row of 64 px frames, got %dx%d" % (rel, w, h))
        if rel.endswith("_frames.png") and "Bonuses/anim/" in rel:
            still = rel.replace("_frames.png", ".png")
            if still not in files:
                problems.append("%s: no matching %s" % (rel, still))
            else:
                side = size(still)[0]
                if size(still) != (side, side) or h != side or w % side:
                    problems.append("%s: frames must be squares as wide as %s" % (rel, still))
        if rel.startswith("images/terrain/") and (w != h or w & (w - 1)):
            problems.append("%s: ground bands are square, power-of-two textures" % rel)
        if rel == "images/selection_bg.png" and (w != h or w & (w - 1)):
            problems.append("%s: the tiled background is a square, power-of-two texture" % rel)
        if rel.startswith("images/parallax/") and w != 2 * h:
            problems.append("%s: background layers share one 2:1 frame" % rel)
        if "/Blocks/" in rel and name.endswith("-01.png"):
            steps = [rel.replace("-01.png", "-%02d.png" % k) for k in range(1, 5)]
            missing = [s for s in steps if s not in files]
            if missing:
                problems.append("%s: missing damage steps %s" % (rel, ", ".join(missing)))
            elif len({size(s) for s in steps}) != 1:
                problems.append("%s: damage steps differ in size" % rel)
        if "/Blocks/" in rel and name.endswith("-01.png") and \
                rel.find("01") != rel.rfind("-01.png") + 1:
            problems.append("%s: the first '01' in the path must be the damage step" % rel)
        framed = rel.startswith(("images/buttons/", "images/dialogs/")) or (
            rel.count("/") == 1 and rel.startswith("images/") and name != "selection_bg.png")
        if (framed or rel.startswith("images/obj/") and "/Explosions/" not in rel) and \
                touches_edge(os.path.join(root, rel)):
            problems.append("%s: the drawing runs into the picture's edge (clipped)" % rel)
    for rel in UI_PICTURES:
        if rel not in files:
            problems.append("%s: the game loads it, but content/ does not build it" % rel)
    for rel in files:
        if rel.endswith((".wav", ".mp3")):
            channels, rate = sound_format(os.path.join(root, rel))
            if channels != "1" or rate != "44100":
                problems.append("%s: expected mono 44100 Hz, got %s channels at %s" %
                                (rel, channels, rate))
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repo", required=True)
    ap.add_argument("--work", required=True, help="scratch folder for the fresh build")
    args = ap.parse_args()

    for tool in ("rsvg-convert", "sox", "lame"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed (librsvg2-bin, sox, libsox-fmt-mp3, lame)" % tool)
            return 77

    assets = os.path.join(args.repo, "assets")
    fresh = os.path.join(args.work, "fresh")
    shutil.rmtree(fresh, ignore_errors=True)
    r = subprocess.run([sys.executable, os.path.join(args.repo, "tools", "build-content"),
                        "--out", fresh, "--no-scenes"], capture_output=True, text=True)
    if r.returncode != 0:
        print("tools/build-content failed:\n%s%s" % (r.stdout, r.stderr))
        return 1

    built = []
    for base, _, names in os.walk(fresh):
        for n in names:
            built.append(os.path.relpath(os.path.join(base, n), fresh))
    built.sort()
    problems = []
    for rel in built:
        shipped = os.path.join(assets, rel)
        if not os.path.isfile(shipped):
            problems.append("%s: missing from assets/" % rel)
            continue
        why = compare(rel, os.path.join(fresh, rel), shipped)
        if why:
            problems.append("%s: %s" % (rel, why))
    # files left in the generated folders that content/ no longer makes
    for d in sorted({os.path.dirname(r) for r in built}):
        for n in sorted(os.listdir(os.path.join(assets, d))):
            rel = os.path.join(d, n)
            if n.endswith(GENERATED) and rel not in built:
                problems.append("%s: in assets/ but content/ no longer builds it" % rel)
    problems += format_rules(assets, [f for f in built if os.path.isfile(os.path.join(assets, f))])

    if problems:
        print("assets/ does not agree with content/ (run tools/build-content):")
        for p in problems:
            print("  " + p)
        return 1
    print("assets/ agrees with content/: %d files" % len(built))
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Sound recipes: every effect and the menu tune, synthesised with sox.

All output is mono, 44.1 kHz, 16 bit; mp3s are encoded by lame at a fixed bit
rate. sox runs with -R (fixed seeds for its noise) and -D (no dither), so a
rebuild gives the same samples. Each recipe renders parts into a scratch
folder, mixes or joins them, trims, normalises and writes the final file.
"""

import os
import shutil
import subprocess
from concurrent.futures import ThreadPoolExecutor

RATE = 44100


class Kit:
    """Scratch folder plus small helpers around the sox command line."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.n = 0
        os.makedirs(tmp, exist_ok=True)

    def path(self, stem="p"):
        self.n += 1
        return os.path.join(self.tmp, "%s%04d.wav" % (stem, self.n))

    def sox(self, inputs, out, effects, mix=False):
        cmd = ["sox", "-R", "-D", "-V1"]
        if mix:
            cmd.append("-m")
        cmd += inputs if inputs else ["-n"]
        cmd += ["-r", str(RATE), "-b", "16", "-c", "1", out] + [str(e) for e in effects]
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0:
            raise RuntimeError("sox failed: %s\n%s" % (" ".join(cmd), r.stderr))
        return out

    def synth(self, dur, layers, effects=()):
        """layers: (wave, frequency or 'f0-f1' sweep, gain dB); summed into one file."""
        parts = []
        for wave, freq, gain in layers:
            p = self.path("s")
            args = ["synth", "%.4f" % dur, wave] + ([freq] if freq else [])
            self.sox(None, p, args + ["vol", "%.2fdB" % gain])
            parts.append(p)
        out = self.path("m")
        if len(parts) == 1:
            return self.sox(parts, out, list(effects))
        return self.sox(parts, out, list(effects), mix=True)

    def place(self, items, effects=()):
        """Mix parts at offsets: items (file, start seconds)."""
        padded = []
        for f_, start in items:
            p = self.path("o")
            self.sox([f_], p, ["pad", "%.4f" % start, "0"])
            padded.append(p)
        out = self.path("x")
        return self.sox(padded, out, list(effects), mix=len(padded) > 1)

    def join(self, files, effects=()):
        out = self.path("j")
        return self.sox(files, out, list(effects))


def hz(note):
    """'C5', 'F#4', 'Bb3' -> frequency; A4 = 440 Hz."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[note[0]]
    rest = note[1:]
    if rest[0] == "#":
        semis += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semis -= 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def fz(freq):
    return "%.3f" % freq


def finish(k, src, dest, fade_out=0.0, peak_db=-1.0):
    """Normalise, optional fade, then write wav or encode mp3 by the file name."""
    eff = ["gain", "-n", "%.1f" % peak_db]
    if fade_out > 0:
        eff = ["fade", "t", "0", "-0", "%.3f" % fade_out] + eff
    if dest.endswith(".wav"):
        k.sox([src], dest, eff)
        return
    wav = k.sox([src], k.path("f"), eff)
    bitrate = "80" if "music" in dest else "96"
    r = subprocess.run(["lame", "--quiet", "-m", "m", "-b", bitrate, "--noreplaygain", wav, dest],
                       capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError("lame failed for %s: %s" % (dest, r.stderr))


# ----------------------------------------------------------------- effects

def pickup(k):
    """Bright two-note coin chime."""
    a = k.synth(0.12, [("sine", fz(hz("E6")), 0), ("sine", fz(hz("E7")), -12)],
                ["fade", "l", "0.002", "0.12", "0.1"])
    b = k.synth(0.38, [("sine", fz(hz("B6")), 0), ("triangle", fz(hz("B7")), -14)],
                ["fade", "l", "0.002", "0.38", "0.34"])
    return k.place([(a, 0.0), (b, 0.075)],
                   ["pad", "0", "0.2", "reverb", "20", "50", "30", "trim", "0", "0.5"])


def periodic_engine(k, base, noise_vol, cutoff, drive, tremolo, tremolo_depth):
    """One second of engine that loops seamlessly: whole-Hz tones, one second of noise
    repeated, filters settled by rendering three seconds and keeping the middle one."""
    noise = k.sox(None, k.path("n"), ["synth", "1", "brownnoise", "vol", noise_vol,
                                      "repeat", "2"])
    tone = k.synth(3.0, [("sawtooth", str(base), 0), ("square", str(2 * base), -9),
                         ("sine", str(base // 2), -4)])
    return k.sox([noise, tone], k.path("e"),
                 ["lowpass", cutoff, "overdrive", drive, "tremolo", tremolo, tremolo_depth,
                  "trim", "1", "1"], mix=True)


def engine(k):
    return periodic_engine(k, 46, "0.5", "800", "10", "12", "45")


def engine_gas(k):
    return periodic_engine(k, 92, "0.6", "1600", "16", "23", "35")


def tire_squeak(k):
    squeal = k.synth(0.5, [("sine", "2250-2450", 0), ("sine", "3400-3600", -10)],
                     ["tremolo", "31", "50", "fade", "t", "0.02", "0.5", "0.15"])
    hiss = k.synth(0.5, [("pinknoise", "", -14)], ["sinc", "1800-3200",
                                                   "fade", "t", "0.02", "0.5", "0.2"])
    return k.place([(squeal, 0), (hiss, 0)])


def thud(k, dur, f0, f1, noise_db):
    body = k.synth(dur, [("sine", "%d-%d" % (f0, f1), 0)], ["fade", "l", "0", str(dur),
                                                             str(dur * 0.9)])
    knock = k.synth(0.08, [("brownnoise", "", noise_db)], ["lowpass", "700",
                                                           "fade", "l", "0", "0.08", "0.07"])
    return k.place([(body, 0), (knock, 0)])


def block_collision(k):
    return k.place([(thud(k, 0.28, 140, 55, -2), 0)], ["overdrive", "6"])


def block_destroyed(k):
    parts = [(thud(k, 0.3, 110, 40, 0), 0.0)]
    for i, (start, dur, centre) in enumerate([(0.02, 0.12, 900), (0.09, 0.1, 1400),
                                              (0.17, 0.14, 700), (0.28, 0.1, 1200),
                                              (0.4, 0.16, 600)]):
        grit = k.synth(dur, [("whitenoise", "", -4 - 2 * i)],
                       ["sinc", "%d-%d" % (centre - 400, centre + 500),
                        "fade", "l", "0.002", str(dur), str(dur * 0.8)])
        parts.append((grit, start))
    return k.place(parts, ["pad", "0", "0.2", "reverb", "25"])


def tnt_explosion(k):
    rumble = k.synth(1.5, [("brownnoise", "", 0)], ["lowpass", "900",
                                                     "fade", "l", "0.005", "1.5", "1.45"])
    crack = k.synth(0.25, [("whitenoise", "", -3)], ["highpass", "1500",
                                                      "fade", "l", "0", "0.25", "0.24"])
    boom = k.synth(0.9, [("sine", "75-28", 0)], ["fade", "l", "0", "0.9", "0.85"])
    return k.place([(rumble, 0), (crack, 0), (boom, 0)], ["overdrive", "18", "pad", "0", "0.4",
                                                          "reverb", "40", "trim", "0", "1.8"])


def bonecrack(k):
    parts = []
    for start in (0.0, 0.028, 0.07, 0.11):
        snap = k.synth(0.014, [("whitenoise", "", 0)], ["highpass", "1500",
                                                         "fade", "l", "0", "0.014", "0.012"])
        parts.append((snap, start))
    crunch = k.synth(0.12, [("whitenoise", "", -6)], ["sinc", "800-2000",
                                                       "fade", "l", "0", "0.12", "0.1"])
    thump = k.synth(0.14, [("sine", "170-60", -2)], ["fade", "l", "0", "0.14", "0.12"])
    return k.place(parts + [(crunch, 0.02), (thump, 0.0)], ["trim", "0", "0.35"])


def click(k):
    tick = k.synth(0.035, [("sine", "1900-900", 0), ("square", "3800", -18)],
                   ["fade", "l", "0", "0.035", "0.03"])
    return k.place([(tick, 0)], ["pad", "0", "0.02"])


def textsplash(k):
    whoosh = k.synth(0.42, [("pinknoise", "", 0)], ["sinc", "600-3500",
                                                     "fade", "h", "0.18", "0.42", "0.22"])
    pop = k.synth(0.14, [("sine", "380-920", -2), ("triangle", "760-1840", -12)],
                  ["fade", "l", "0.003", "0.14", "0.12"])
    return k.place([(whoosh, 0), (pop, 0.28)], ["trim", "0", "0.5"])


def star_explosion(k):
    notes = ["E6", "G6", "C7", "E7", "G7", "C8"]
    parts = []
    for i, n in enumerate(notes):
        ping = k.synth(0.16, [("sine", fz(hz(n)), 0), ("triangle", fz(hz(n) * 2), -16)],
                       ["fade", "l", "0.002", "0.16", "0.15"])
        parts.append((ping, 0.05 * i))
    burst = k.synth(0.25, [("whitenoise", "", -8)], ["highpass", "3000",
                                                      "fade", "l", "0", "0.25", "0.24"])
    parts.append((burst, 0))
    return k.place(parts, ["pad", "0", "0.5", "reverb", "55", "trim", "0", "0.9"])


def level_complete(k):
    lead = [("C5", 0.0, 0.14), ("E5", 0.13, 0.14), ("G5", 0.26, 0.14), ("C6", 0.39, 0.26),
            ("G5", 0.66, 0.12), ("C6", 0.79, 1.1)]
    parts = []
    for n, start, dur in lead:
        tone = k.synth(dur, [("square", fz(hz(n)), -4), ("triangle", fz(hz(n)), 0)],
                       ["lowpass", "5000", "fade", "t", "0.004", str(dur),
                        str(min(0.08, dur * 0.5))])
        parts.append((tone, start))
    for n in ("E6", "G6"):
        tone = k.synth(1.1, [("triangle", fz(hz(n)), -5)],
                       ["fade", "t", "0.004", "1.1", "0.6"])
        parts.append((tone, 0.79))
    for n, start, dur in (("C3", 0.0, 0.36), ("G3", 0.39, 0.36), ("C3", 0.79, 1.1)):
        parts.append((k.synth(dur, [("triangle", fz(hz(n)), -2)],
                              ["fade", "t", "0.004", str(dur), "0.1"]), start))
    return k.place(parts, ["pad", "0", "0.4", "reverb", "30", "trim", "0", "2.3"])


def buy(k):
    ka = k.synth(0.05, [("whitenoise", "", -4)], ["sinc", "2000-6000",
                                                   "fade", "l", "0", "0.05", "0.045"])
    bell1 = k.synth(0.3, [("sine", fz(hz("E7")), 0), ("sine", fz(hz("E7") * 2.76), -14)],
                    ["fade", "l", "0.002", "0.3", "0.28"])
    bell2 = k.synth(0.45, [("sine", fz(hz("G7")), 0), ("sine", fz(hz("G7") * 2.76), -14)],
                    ["fade", "l", "0.002", "0.45", "0.42"])
    return k.place([(ka, 0), (bell1, 0.05), (bell2, 0.14)],
                   ["pad", "0", "0.3", "reverb", "35", "trim", "0", "0.8"])


# ----------------------------------------------------------------- menu tune

BPM = 120
SLOT = 60.0 / BPM / 2          # one eighth note: 0.25 s = 11025 samples
CHORDS = {"C": ("C3", ["C4", "E4", "G4"]), "Am": ("A2", ["A3", "C4", "E4"]),
          "F": ("F2", ["F3", "A3", "C4"]), "G": ("G2", ["G3", "B3", "D4"])}
PROGRESSION = ["C", "Am", "F", "G"] * 4
# Melody, eight slots a bar: a note, "-" holds the previous one, "." is a rest.
MELODY = """
E5 . G5 . C6 - G5 E5 | A5 - G5 E5 C5 . E5 . | F5 . A5 . C6 - A5 F5 | G5 - - B5 D6 - B5 G5
E5 . G5 . C6 - G5 E5 | A5 - G5 E5 C5 . E5 . | F5 . A5 . C6 - A5 F5 | D6 C6 B5 G5 D5 . G5 .
C6 . C6 D6 E6 - D6 C6 | A5 . A5 C6 E6 - C6 A5 | F5 A5 C6 A5 F6 - E6 C6 | D6 - B5 G5 B5 D6 G6 -
E6 D6 C6 G5 E5 G5 C6 - | C6 B5 A5 E5 C5 E5 A5 - | A5 G5 F5 C5 F5 A5 C6 D6 | B5 - G5 - D5 . . .
"""
DRUMS = "k h s h k k s h"       # kick, hat, snare per eighth, every bar


class Segments:
    """Rendered notes exactly n slots long, cached by their recipe."""

    def __init__(self, k):
        self.k = k
        self.cache = {}

    def get(self, key, make):
        if key not in self.cache:
            self.cache[key] = make()
        return self.cache[key]

    def tone(self, layers, slots, release, gain_db=0.0):
        dur = slots * SLOT
        def make():
            sound = min(dur, max(0.05, dur - 0.02))
            return self.k.synth(sound, layers,
                                ["fade", "t", "0.004", "%.4f" % sound, "%.4f" % release,
                                 "vol", "%.2fdB" % gain_db, "pad", "0", "%.4f" % (dur - sound)])
        return self.get(("tone", tuple(layers), slots, release, gain_db), make)

    def rest(self, slots):
        return self.get(("rest", slots), lambda: self.k.sox(
            None, self.k.path("r"), ["trim", "0", "%.4f" % (slots * SLOT)]))

    def drum(self, kind):
        def make():
            parts = []
            if "k" in kind:
                parts.append(self.k.synth(0.14, [("sine", "130-45", 0)],
                                          ["fade", "l", "0", "0.14", "0.12"]))
            if "s" in kind:
                parts.append(self.k.synth(0.12, [("whitenoise", "", -5)],
                                          ["sinc", "900-5000", "fade", "l", "0", "0.12", "0.11"]))
            if "h" in kind:
                parts.append(self.k.synth(0.03, [("whitenoise", "", -12)],
                                          ["highpass", "6000", "fade", "l", "0", "0.03", "0.028"]))
            padded = [self.k.sox([p], self.k.path("d"), ["pad", "0", "0.3", "trim", "0",
                                                         "%.4f" % SLOT]) for p in parts]
            if len(padded) == 1:
                return padded[0]
            return self.k.sox(padded, self.k.path("d"), [], mix=True)
        return self.get(("drum", kind), make)


def melody_track(seg):
    slots = MELODY.replace("|", " ").split()
    out = []
    i = 0
    while i < len(slots):
        tok = slots[i]
        n = 1
        while i + n < len(slots) and slots[i + n] == "-":
            n += 1
        if tok == ".":
            out.append(seg.rest(n))
        else:
            f_ = hz(tok)
            out.append(seg.tone([("square", fz(f_), -3), ("triangle", fz(f_ * 2), -15)], n, 0.06))
        i += n
    return out


def bass_track(seg):
    out = []
    for chord in PROGRESSION:
        root = hz(CHORDS[chord][0])
        for octave in (1, 1, 2, 1, 1, 2, 1, 2):
            out.append(seg.tone([("triangle", fz(root * octave), 0),
                                 ("square", fz(root * octave), -16)], 1, 0.05))
    return out


def chord_track(seg):
    out = []
    for chord in PROGRESSION:
        notes = CHORDS[chord][1]
        layers = [("square", fz(hz(n)), -6) for n in notes]
        stab = seg.tone(layers, 1, 0.09)
        for j in range(8):
            out.append(stab if j % 2 == 1 else seg.rest(1))
    return out


def drum_track(seg):
    pattern = DRUMS.split()
    out = []
    for bar in range(len(PROGRESSION)):
        for j, kind in enumerate(pattern):
            if bar % 4 == 3 and j >= 6:
                kind = "sh"        # a small fill into the next phrase
            out.append(seg.drum(kind))
    return out


def selection_bg_music(k):
    seg = Segments(k)
    tracks = []
    for build, gain in ((melody_track, -4), (bass_track, -3), (chord_track, -16),
                        (drum_track, -6)):
        files = build(seg)
        tracks.append(k.join(files, ["vol", "%ddB" % gain]))
    total = len(PROGRESSION) * 8 * SLOT
    return k.sox(tracks, k.path("song"), ["lowpass", "9000", "trim", "0", "%.4f" % total],
                 mix=True)


SOUNDS = [
    ("sounds/pickup.wav", pickup, 0.0),
    ("sounds/engine.wav", engine, 0.0),
    ("sounds/engine_gas.mp3", engine_gas, 0.0),
    ("sounds/tire_squeak.mp3", tire_squeak, 0.0),
    ("sounds/block_collision.mp3", block_collision, 0.0),
    ("sounds/block_destroyed.mp3", block_destroyed, 0.15),
    ("sounds/tnt_explosion.mp3", tnt_explosion, 0.3),
    ("sounds/bonecrack.wav", bonecrack, 0.0),
    ("sounds/click.mp3", click, 0.0),
    ("sounds/textsplash.wav", textsplash, 0.05),
    ("sounds/star_explosion.mp3", star_explosion, 0.2),
    ("sounds/level_complete.mp3", level_complete, 0.4),
    ("sounds/buy.mp3", buy, 0.1),
    ("sounds/selection_bg_music.mp3", selection_bg_music, 0.0),
]

# Loops must keep their exact length and ends: no fade, normalised only.
LOOPS = ("sounds/engine.wav", "sounds/engine_gas.mp3", "sounds/selection_bg_music.mp3")


def build(out_root, tmp, only="", jobs=1):
    """Render every sound whose path contains `only`; returns the relative paths written."""
    def one(item):
        rel, fn, fade = item
        k = Kit(os.path.join(tmp, os.path.basename(rel).split(".")[0]))
        dest = os.path.join(out_root, rel)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        finish(k, fn(k), dest, 0.0 if rel in LOOPS else fade)
        shutil.rmtree(k.tmp, ignore_errors=True)
        return rel

    todo = [s for s in SOUNDS if only in s[0]]
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        return list(pool.map(one, todo))

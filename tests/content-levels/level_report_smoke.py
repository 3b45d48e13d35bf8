#!/usr/bin/env python3
"""tools/level-report end to end on one level: both riders race it, the
table, the aims and a decodable PNG come out."""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

tool, exe = sys.argv[1], sys.argv[2]
with tempfile.TemporaryDirectory(prefix="level-report-smoke-") as tmp:
    png = os.path.join(tmp, "plot.png")
    out = subprocess.run([sys.executable, tool, "--exe", exe, "--terrains", "meadow", "--levels", "0,5",
                          "--seeds", "1", "--jobs", "4", "--png", png],
                         capture_output=True, text=True, timeout=300)
    problems = []
    if out.returncode != 0:
        problems.append("exit code %d: %s" % (out.returncode, out.stderr[-800:]))
    for needle in ("meadow       0 premade", "meadow       5 random", "aims (4 races)",
                   "careful rider finishes", "careless rider finishes"):
        if needle not in out.stdout:
            problems.append("output lacks %r" % needle)
    if not os.path.isfile(png):
        problems.append("no picture written")
    else:
        data = open(png, "rb").read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            problems.append("the picture is not a PNG")
        else:
            w, h = struct.unpack(">II", data[16:24])
            at, idat = 8, b""
            while at < len(data):
                n = struct.unpack(">I", data[at:at + 4])[0]
                if data[at + 4:at + 8] == b"IDAT":
                    idat += data[at + 8:at + 8 + n]
                at += 12 + n
            if len(zlib.decompress(idat)) != h * (1 + 3 * w):
                problems.append("the picture's rows do not decode to %d x %d" % (w, h))
    if problems:
        print("\n".join(problems))
        print(out.stdout)
        sys.exit(1)
print("ok")

#!/usr/bin/env python3
"""Plays tests/journey/journey.input through the game binary and checks the
scenes it passes through, in order.

    check-journey.py TAVROX_EXE INPUT_FILE
"""

import os
import subprocess
import sys
import tempfile

EXPECTED = [
    "CompanyLogoLayer",
    "LandingLayer",
    "SelectionsQuorvelRideWrapper",
    "SelectionsQuorvelCategoryWrapper",
    "Howto",
    "GameLayer",
    "SelectionsQuorvelCategoryWrapper",
]


def main():
    exe, script = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="tavrox-journey") as data:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        run = subprocess.run(
            [exe, "--headless", "--window", "960x540", "--trace", "--autopilot", "--seed", "1",
             "--input", script, "--frames", "2900", "--data-dir", data],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True,
            env=env, timeout=300)
    if run.returncode != 0:
        sys.stderr.write(run.stderr)
        print("tavrox exited with %d" % run.returncode)
        return 1
    lines = run.stdout.splitlines()
    scenes = [line.split(" ", 1)[1] for line in lines if line.startswith("scene ")]
    if scenes != EXPECTED:
        print("scenes: %s\nexpected: %s" % (scenes, EXPECTED))
        return 1
    if "notify game over" not in lines:
        print("the race never ended")
        return 1
    print("journey: " + " -> ".join(scenes))
    return 0


if __name__ == "__main__":
    sys.exit(main())

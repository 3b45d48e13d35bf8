#!/usr/bin/env python3
"""Plays a keyboard-only or gamepad-only timeline through the game binary
(with 2000 coins in a fresh store) and checks the screens and dialogs it
passes through and what the store holds at the end: a ride bought, the
music switched off, a race run and left, and the quit question declined.

    check-menu-journey.py TAVROX_EXE INPUT_FILE
"""

import json
import os
import subprocess
import sys
import tempfile

EXPECTED_SCENES = [
    "CompanyLogoLayer",
    "LandingLayer",
    "SelectionsQuorvelRideWrapper",
    "SelectionsQuorvelCategoryWrapper",
    # The back key closed the settings dialog first, then left the screen.
    "SelectionsQuorvelRideWrapper",
    "SelectionsQuorvelCategoryWrapper",
    "Howto",
    "GameLayer",
    "SelectionsQuorvelCategoryWrapper",
    "SelectionsQuorvelRideWrapper",
    "LandingLayer",
    # Declining the quit question keeps the game going.
    "SelectionsQuorvelRideWrapper",
]
EXPECTED_DIALOGS = ["OkCancelBuyDialog", "SettingsDialog", "PauseGame", "QuitDialog"]


def fnv1a64(text):
    h = 0xcbf29ce484222325
    for byte in text.encode("utf-8"):
        h = ((h ^ byte) * 0x100000001b3) & 0xffffffffffffffff
    return "%016x" % h


def write_store(folder, coins):
    values = {"availablecoins": {"t": "i", "v": coins}}
    compact = json.dumps(values, separators=(",", ":"), sort_keys=True)
    with open(os.path.join(folder, "settings.json"), "w") as out:
        json.dump({"format": 1, "values": values, "check": fnv1a64(compact)}, out)


def stored(folder):
    with open(os.path.join(folder, "settings.json")) as f:
        return {k: v["v"] for k, v in json.load(f)["values"].items()}


def main():
    exe, script = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="tavrox-menus") as data:
        write_store(data, 2000)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        run = subprocess.run(
            [exe, "--headless", "--window", "1280x720", "--trace", "--seed", "1",
             "--input", script, "--frames", "1400", "--data-dir", data],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True,
            env=env, timeout=300)
        if run.returncode != 0:
            sys.stderr.write(run.stderr)
            print("tavrox exited with %d" % run.returncode)
            return 1
        lines = run.stdout.splitlines()
        values = stored(data)
    problems = []
    scenes = [line.split(" ", 1)[1] for line in lines if line.startswith("scene ")]
    if scenes != EXPECTED_SCENES:
        problems.append("scenes: %s\n  expected: %s" % (scenes, EXPECTED_SCENES))
    dialogs = [line.split(" ", 1)[1] for line in lines if line.startswith("dialog ")]
    if dialogs != EXPECTED_DIALOGS:
        problems.append("dialogs: %s\n  expected: %s" % (dialogs, EXPECTED_DIALOGS))
    want = {"availablecoins": 1500, "islock-motoxy": False, "music": False}
    for key, value in want.items():
        if values.get(key) != value:
            problems.append("stored %s = %r, expected %r" % (key, values.get(key), value))
    if "notify exit game" not in lines:
        problems.append("the race was never left through its pause dialog")
    if problems:
        print("\n".join(problems))
        return 1
    print("menus: " + " -> ".join(scenes))
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Every scene file the level generator writes, by recipe module."""

RECIPES = [
    "rolling_hills",
    "steep_climb",
    "jump_gap",
    "plank_bridge",
    "ramps",
    "crate_field",
    "block_wall",
    "bumps",
    "finish_00",
    "finish_01",
]

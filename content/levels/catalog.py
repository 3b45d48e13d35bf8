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
    "long_climb",
    "speed_gap",
    "drop_offs",
    "brake_drop",
    "coin_air",
    "mud_bog",
    "log_run",
    "ice_slopes",
    "frozen_lake",
    "finish_00",
    "finish_01",
]

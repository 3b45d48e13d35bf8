#pragma once

namespace objectstest {

// Bodies: 0 ground (top at y = 0), 1 block (static, at 0, 0.5), 2 crate
// (dynamic, at 10, 0.5), 3 coin (static sensor, r 0.5 at 20, 1), 4 finish
// (static sensor, 1 x 4 at 30, 2), 5 plank (dynamic, at 40, 3, angle 0.5).
// One image on each but the ground, plus a silver coin and a cloud fixed in
// the world.
inline constexpr const char* kObjectScene = R"({
  "gravity": {"x": 0, "y": -9.8},
  "body": [
    {"name": "ground", "type": 0, "position": 0, "fixture": [
      {"friction": 0.8, "polygon": {"vertices": {"x": [-50, 50, 50, -50], "y": [-1, -1, 0, 0]}}}]},
    {"name": "block", "type": 0, "position": {"x": 0, "y": 0.5}, "fixture": [
      {"density": 1, "polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]},
    {"name": "crate", "type": 2, "position": {"x": 10, "y": 0.5}, "fixture": [
      {"density": 1, "friction": 0.8, "polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.5, -0.5, 0.5, 0.5]}}}]},
    {"name": "coin", "type": 0, "position": {"x": 20, "y": 1}, "fixture": [
      {"sensor": true, "density": 1, "circle": {"radius": 0.5, "center": 0}}]},
    {"name": "finish", "type": 0, "position": {"x": 30, "y": 2}, "fixture": [
      {"sensor": true, "polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-2, -2, 2, 2]}}}]},
    {"name": "plank", "type": 2, "awake": true, "position": {"x": 40, "y": 3}, "angle": 0.5, "fixture": [
      {"density": 1, "polygon": {"vertices": {"x": [-1, 1, 1, -1], "y": [-0.1, -0.1, 0.1, 0.1]}}}]}
  ],
  "image": [
    {"name": "block", "file": "images/obj/Blocks/small/Ice Ball-01.png", "body": 1, "center": 0, "scale": 1, "renderOrder": 2},
    {"name": "crate", "file": "images/obj/Crates/crate.png", "body": 2, "center": 0, "scale": 1, "renderOrder": 3},
    {"name": "coin", "file": "images/obj/Bonuses/anim/coin.png", "body": 3, "center": 0, "scale": 1, "renderOrder": 4},
    {"name": "silver", "file": "images/obj/Bonuses/anim/silver_coin.png", "body": -1, "center": {"x": 3, "y": 3}, "scale": 1},
    {"name": "cloud", "file": "images/obj/Clouds/cloud1.png", "body": -1, "center": {"x": 0, "y": 8}, "scale": 2, "renderOrder": -5},
    {"name": "finish", "file": "images/obj/finish_line.png", "body": 4, "center": 0, "scale": 4},
    {"name": "plank", "file": "images/obj/Decor/tree.png", "body": 5, "center": {"x": 1, "y": 0}, "angle": 0.2, "scale": 1, "renderOrder": -3}
  ]
})";

}  // namespace objectstest

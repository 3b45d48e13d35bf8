/*
 * Writes scene JSON by streaming numbers between raw-string pieces. Images name their body by its
 * place in the body array, so the order of writing fixes the indices: terrain 0, entry sensor 1,
 * coins from 2, then the finish line.
 */
#include "tests/support/SectionScene.h"

#include <sstream>

namespace testsupport {

std::string flatSectionScene(float length, float y, int coins, float finishAt) {
    std::ostringstream s;
    s << R"({"gravity": {"x": 0, "y": -10}, "body": [)";
    // The chain has three points: a length of 100 gives x = -12, 50 and 100, so the ground starts
    // 12 m before the origin.
    s << R"({"name": "terrain", "type": 0, "position": {"x": 0, "y": 0}, "fixture": [)"
      << R"({"name": "ground", "friction": 1, "chain": {"vertices": {"x": [-12, )" << length * 0.5f << ", "
      << length << R"(], "y": [)" << y << ", " << y << ", " << y << "]}}}]},";
    // Centred at y + 5 and reaching 10 each way, the sensor spans y - 5 to y + 15.
    s << R"({"name": "enterSectionSensor", "type": 0, "position": {"x": -3.5, "y": )" << y + 5
      << R"(}, "fixture": [{"name": "sensor", "sensor": true, "polygon": {"vertices": )"
      << R"({"x": [-0.5, 0.5, 0.5, -0.5], "y": [-10, -10, 10, 10]}}}]})";
    // Coins stand 2 m apart: x = 10, 12, 14 and so on.
    for (int i = 0; i < coins; ++i) {
        s << R"(, {"name": "bonus", "type": 0, "position": {"x": )" << 10 + 2 * i << R"(, "y": )" << y + 1.1f
          << R"(}, "fixture": [{"name": "bonus", "sensor": true, "circle": {"radius": 0.35, "center": 0}}]})";
    }
    if (finishAt > 0.f) {
        s << R"(, {"name": "finishLine", "type": 0, "position": {"x": )" << finishAt << R"(, "y": )" << y
          << R"(}, "fixture": [{"name": "finishSensor", "sensor": true, "polygon": {"vertices": )"
          << R"({"x": [-0.3, 0.3, 0.3, -0.3], "y": [0, 0, 6, 6]}}}]})";
    }
    s << R"(], "image": [)";
    bool first = true;
    for (int i = 0; i < coins; ++i) {
        s << (first ? "" : ", ") << R"({"name": "coin", "file": "images/obj/Bonuses/anim/coin.png", "body": )"
          << 2 + i << R"(, "center": 0, "scale": 0.7, "renderOrder": 2})";
        first = false;
    }
    if (finishAt > 0.f) {
        // With 3 coins the finish body is number 5. With none, its image is the first in the array
        // and takes no comma.
        s << (first ? "" : ", ") << R"({"name": "finish", "file": "images/obj/Finish/finish_line.png", "body": )"
          << 2 + coins << R"(, "center": {"x": 0, "y": 3}, "scale": 6, "renderOrder": 3})";
    }
    s << "]}";
    return s.str();
}

}  // namespace testsupport

#pragma once
#include <string>

namespace testsupport {

// A flat race section, as scene-file text: a ground chain `length` m long at
// height `y` (m), the entry sensor, `coins` coin bonuses from x = 10 m on,
// and with `finishAt` > 0 the finish line at that x.
std::string flatSectionScene(float length, float y, int coins, float finishAt);

}  // namespace testsupport

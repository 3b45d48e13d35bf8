/*
 * Formats a race's outcome as one line of key=value fields, with flags as 0 or 1 and distances
 * rounded to one decimal.
 */
#include "game/race/RaceResult.h"

#include <cstdio>

std::string RaceResult::line() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "race-result finished=%d crashed=%d distance=%.1f finish=%.1f coins=%d bonuses=%d/%d "
                  "time=%.2f frames=%lld",
                  finished ? 1 : 0, crashed ? 1 : 0, double(distance), double(finish), coins, pickups,
                  bonuses, double(time), frames);
    return text;
}

#include "game/dialogs/GameOverLines.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {
// Beyond this the read-out stops growing (and stays inside an int).
constexpr double kMaxSeconds = 100.0 * 3600.0;
}  // namespace

std::string GameOverLines::formatTime(float seconds) {
    double t = static_cast<double>(seconds);
    if (!std::isfinite(t) || t < 0.0) t = 0.0;
    if (t > kMaxSeconds) t = kMaxSeconds;
    // A float stands for the nearest whole millisecond when it lies within its
    // own precision of it: 59.999f is 59.99900055 and must not lose a
    // millisecond to truncation, nor gain a second.
    double ms = t * 1000.0;
    const double whole = std::nearbyint(ms);
    const double tolerance = ms * static_cast<double>(FLT_EPSILON) + 1e-9;
    if (std::fabs(ms - whole) <= tolerance) ms = whole;
    const long long totalMs = static_cast<long long>(std::floor(ms));
    const int wholeSeconds = static_cast<int>(totalMs / 1000);
    const int thousandths = static_cast<int>(totalMs % 1000);
    char text[32];
    // Three digits for the thousandths: with two, 65.05 s would read 01.05.50
    // and look like half a second.
    std::snprintf(text, sizeof text, "%02d.%02d.%03d", wholeSeconds / 60, wholeSeconds % 60,
                  thousandths);
    return text;
}

std::string GameOverLines::coinsLine(int coins, const std::string& coinsWord) {
    return "+" + std::to_string(coins) + " " + coinsWord;
}

std::string GameOverLines::starBonusLine(int stars, const std::string& coinsWord,
                                         const std::string& starsWord) {
    return "+" + std::to_string(stars * kCoinsPerStar) + " " + coinsWord + "(" +
           std::to_string(stars) + " " + starsWord + ")";
}

std::string GameOverLines::distanceLine(int metres, const std::string& distanceWord) {
    return distanceWord + ": " + std::to_string(metres) + "m";
}

std::string GameOverLines::timeLine(float seconds, const std::string& timeWord) {
    return timeWord + ": " + formatTime(seconds);
}

bool GameOverLines::shouldShowInterstitial(bool ready, int gameOverCount) {
    return ready && gameOverCount > 0 && gameOverCount % kAdvertSpacing == 0;
}

bool GameOverLines::shouldOfferRating(bool finished, bool rateOffered, bool rated,
                                      int levelIndex) {
    return finished && !rateOffered && !rated && levelIndex > 0 && levelIndex % 2 == 1;
}

#pragma once
#include <string>

// The game-over dialog's texts and decisions, kept free of the scene so they
// can be checked on their own.
class GameOverLines {
public:
    // "mm.ss.mmm": whole minutes, remaining whole seconds, thousandths
    // truncated ("%02d.%02d.%03d", so 65.25 s reads 01.05.250 and 60 s 01.00.000).
    // Negative or non-finite times read as 0.
    static std::string formatTime(float seconds);

    static std::string coinsLine(int coins, const std::string& coinsWord = "Coins");
    static std::string starBonusLine(int stars, const std::string& coinsWord = "Coins",
                                     const std::string& starsWord = "Stars");
    static std::string distanceLine(int metres, const std::string& distanceWord = "Distance");
    static std::string timeLine(float seconds, const std::string& timeWord = "Your Time");

    static constexpr int kCoinsPerStar = 100;
    // Every third game over shows a ready interstitial instead of loading one.
    static constexpr int kAdvertSpacing = 3;
    static constexpr int kRatingReward = 1000;

    static bool shouldShowInterstitial(bool ready, int gameOverCount);
    // Only after a finish, once per run, never once rated, and only after the
    // second, fourth, ... level (odd index).
    static bool shouldOfferRating(bool finished, bool rateOffered, bool rated, int levelIndex);
};

#pragma once
#include <memory>
#include <string>

#include "engine/base/Color.h"

// Run-wide style values and counters, and the small stored-settings
// operations every screen uses (switches, sounds, vibration, rating, locks,
// level index, stars). Every write is flushed at once, so a value survives
// the app being killed right after it changed.
class CommonSettings {
public:
    // Made on first use; reads the window size then, so the view must exist.
    static CommonSettings* getInstance();
    // Tests only: rebuilds the instance (re-reading window size and host).
    static void resetForTests();

    int gameOverCount = 0;       // game-over dialogs opened this run (spaces the adverts)
    float largeFontSize = 0.f;   // titles: window height / 14.2
    float normalFontSize = 0.f;  // ordinary labels: window height / (568 / 15)
    float smallFontSize = 0.f;   // small labels: normalFontSize * 0.8
    eng::Color3B textColor{255, 255, 255};
    eng::Color3B accentColor{72, 100, 159};  // the selection toolbar's gradient
    eng::Color3B greyColor{166, 166, 166};
    bool rateOffered = false;    // the rating dialog was offered this run
    bool kindleFire = false;     // the host says the device is a Kindle Fire

    // Writes "music"; off stops the music, on starts the selection music.
    void setMusic(bool on);
    bool isMusicOn() const;
    bool isFxOn() const;
    bool isVibrateOn() const;
    // Writes one of the switches ("fx", "music", "vibrate").
    void setSwitch(const std::string& key, bool on);

    // One-shot effect, only while "fx" is on.
    void playFx(const std::string& file);
    void playClickSound();
    void vibrateIfOn();

    bool isRated() const;
    // Stores "rated" and sends the player to the store's rating page.
    void setRated();

    // name: a ride key, or "categoryselection" + terrain key.
    bool isLocked(const std::string& name) const;
    void unlock(const std::string& name);

    int getCurrentLevelIndex(const std::string& category) const;
    void setCurrentLevelIndex(const std::string& category, int index);

    // Every user-visible text passes here; there is one language, so the
    // default comes back unchanged.
    std::string getText(const std::string& key, const std::string& defaultText) const;

    // Stars of the levels reached in a terrain (indices below its level index).
    int getStars(const std::string& category) const;
    // Stores stars 0..3 for one level; any other count is ignored.
    void setStars(const std::string& category, int level, int stars);

    // Longest run of levels getStars walks: a damaged store holding a huge
    // level index must not stall the menus.
    static constexpr int kMaxCountedLevels = 100000;

private:
    CommonSettings();
    static std::unique_ptr<CommonSettings>& slot();
};

/*
 * Works out text sizes from the window height once, when the instance is built, and wraps the
 * settings store in small typed reads and writes. A read goes to the store at the time of the call
 * and passes a default for a key not stored yet, so no copy kept here can go stale. A write sets
 * its key and flushes before any sound starts or the host is called. Effects and vibration check
 * their switch when asked, so a changed switch counts from the next call on.
 */
#include "game/data/CommonSettings.h"

#include <climits>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/StoredKeys.h"
#include "game/host/GoogleBilling.h"

namespace {

constexpr const char* kSelectionMusic = "sounds/selection_bg_music.mp3";
constexpr const char* kClickSound = "sounds/click.mp3";
constexpr float kSelectionMusicVolume = 0.3f;
// Text sizes are 40 and 15 points on a 568-point-high window.
constexpr double kLargeFontDivisor = 14.2;
constexpr double kNormalFontDivisor = 37.86666666666667;
constexpr double kSmallFontFactor = 0.8;

eng::SettingsStore& store() { return *eng::SettingsStore::getInstance(); }

}  // namespace

std::unique_ptr<CommonSettings>& CommonSettings::slot() {
    static std::unique_ptr<CommonSettings> instance(new CommonSettings());
    return instance;
}

CommonSettings* CommonSettings::getInstance() { return slot().get(); }

void CommonSettings::resetForTests() {
    std::unique_ptr<CommonSettings>& s = slot();
    // The old instance is destroyed before the new one is built, so a pointer kept from an earlier
    // getInstance() dangles after this call.
    s.reset();
    s.reset(new CommonSettings());
}

CommonSettings::CommonSettings() {
    const double height = eng::Director::getInstance()->getWinSize().height;
    largeFontSize = static_cast<float>(height / kLargeFontDivisor);
    normalFontSize = static_cast<float>(height / kNormalFontDivisor);
    // Needs normalFontSize, so it comes after that line: a 568-point window gives 15 there and 12
    // here.
    smallFontSize = static_cast<float>(static_cast<double>(normalFontSize) * kSmallFontFactor);
    kindleFire = GoogleBilling::Google::isKindleFire();
}

void CommonSettings::setMusic(bool on) {
    store().setBoolForKey(StoredKeys::kMusic, on);
    store().flush();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    if (!on) {
        audio->stopBackgroundMusic(false);
    } else if (isMusicOn()) {
        // Set before playing, so that the track does not start at whatever volume was in force
        // before.
        audio->setBackgroundMusicVolume(kSelectionMusicVolume);
        audio->playBackgroundMusic(kSelectionMusic, true);
    }
}

bool CommonSettings::isMusicOn() const {
    return store().getBoolForKey(StoredKeys::kMusic, StoredKeys::kMusicDefault);
}

bool CommonSettings::isFxOn() const {
    return store().getBoolForKey(StoredKeys::kFx, StoredKeys::kFxDefault);
}

bool CommonSettings::isVibrateOn() const {
    return store().getBoolForKey(StoredKeys::kVibrate, StoredKeys::kVibrateDefault);
}

void CommonSettings::setSwitch(const std::string& key, bool on) {
    store().setBoolForKey(key, on);
    store().flush();
}

void CommonSettings::playFx(const std::string& file) {
    if (!isFxOn()) return;
    eng::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void CommonSettings::playClickSound() { playFx(kClickSound); }

void CommonSettings::vibrateIfOn() {
    if (isVibrateOn()) GoogleBilling::Google::vibrate();
}

bool CommonSettings::isRated() const {
    return store().getBoolForKey(StoredKeys::kRated, StoredKeys::kRatedDefault);
}

void CommonSettings::setRated() {
    // Stored before the host opens the rating page, so the player counts as rated even if the app
    // is left there without a rating.
    store().setBoolForKey(StoredKeys::kRated, true);
    store().flush();
    GoogleBilling::Google::doRating();
}

bool CommonSettings::isLocked(const std::string& name) const {
    return store().getBoolForKey(StoredKeys::lock(name), StoredKeys::kLockedDefault);
}

void CommonSettings::unlock(const std::string& name) {
    store().setBoolForKey(StoredKeys::lock(name), false);
    store().flush();
}

int CommonSettings::getCurrentLevelIndex(const std::string& category) const {
    return store().getIntegerForKey(StoredKeys::currentLevelIndex(category),
                                    StoredKeys::kCountDefault);
}

void CommonSettings::setCurrentLevelIndex(const std::string& category, int index) {
    store().setIntegerForKey(StoredKeys::currentLevelIndex(category), index);
    store().flush();
}

std::string CommonSettings::getText(const std::string& /*key*/,
                                    const std::string& defaultText) const {
    return defaultText;
}

int CommonSettings::getStars(const std::string& category) const {
    int reached = getCurrentLevelIndex(category);
    if (reached > kMaxCountedLevels) {
        eng::log("level index %d of terrain \"%s\" is implausible, counting stars of the first %d",
                 reached, category.c_str(), kMaxCountedLevels);
        reached = kMaxCountedLevels;
    }
    // A damaged store may hold any int per level: sum wide, answer clamped.
    long long sum = 0;
    // With a level index of 3, levels 0, 1 and 2 count. A zero or negative index skips the loop
    // and gives 0 stars.
    for (int i = 0; i < reached; ++i) {
        sum += store().getIntegerForKey(StoredKeys::stars(category, i), StoredKeys::kCountDefault);
    }
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

// A count of -1 converts to 4294967295 and is refused just as 4 is. An accepted count replaces the
// stored one even when it is lower, so a caller that wants to keep the best result must compare
// first.
void CommonSettings::setStars(const std::string& category, int level, int stars) {
    // Unsigned, so that a negative count fails the same test.
    if (static_cast<unsigned>(stars) > 3u) return;
    store().setIntegerForKey(StoredKeys::stars(category, level), stars);
    store().flush();
}

/*
 * Opens the settings dialog in the fixture's scene, taps its buttons and compares three things
 * that have to agree: the state a switch reports, the picture and colour it shows, and the value
 * in the settings store. Further tests follow a flip to the file on disk, to the click sounds and
 * to the menu music, and check the focus boxes and the closing slide. Most tests open the dialog
 * with show() and get their tap points from buttonPoint() by the action name. Because a dialog
 * takes its starting state from the store, stored values have to be in place before show().
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ToolbarFixture.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/FocusNavigator.h"
#include "game/data/CommonSettings.h"
#include "game/dialogs/SettingsDialog.h"
#include "game/dialogs/ToggleOnOffButton.h"
#include "game/scene/RUBEImageInfo.h"
#include "tests/support/TempDir.h"

namespace {

eng::SettingsStore& store() { return *eng::SettingsStore::getInstance(); }

// The helpers below compare texture pointers, which relies on the cache giving the same object for
// the same file each time.
eng::Texture2D* texture(const char* file) {
    return eng::TextureCache::getInstance()->addImage(file);
}

bool showsOn(ToggleOnOffButton* button) {
    eng::Sprite* sprite = button->getImageInfo()->sprite;
    // Picture and colour must both match: a switch with the on picture that is still black does
    // not count as on.
    return sprite->getTexture() == texture(ToggleOnOffButton::kOnFile) &&
           sprite->getColor() == button->getOwnColor();
}

bool showsOff(ToggleOnOffButton* button) {
    eng::Sprite* sprite = button->getImageInfo()->sprite;
    // The off look is the off picture tinted black, whatever the image's own colour is.
    return sprite->getTexture() == texture(ToggleOnOffButton::kOffFile) &&
           sprite->getColor() == eng::Color3B(0, 0, 0);
}

// What the settings file on disk says about a switch (-1: not there).
int storedOnDisk(const testsupport::TempDir& dir, const char* key) {
    // Reads the file afresh on each call and leaves the store alone, so a value held only in
    // memory does not count.
    std::ifstream in(dir.file("settings.json"));
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!in || !Json::parseFromStream(builder, in, &root, &errors)) return -1;
    // A missing key yields a null JSON value, which is not a bool and so ends in -1 like an
    // unreadable file.
    const Json::Value& value = root["values"][key]["v"];
    if (!value.isBool()) return -1;
    return value.asBool() ? 1 : 0;
}

// Looks at direct children only, and the whole text has to match.
bool hasLabel(eng::Node* node, const std::string& text) {
    for (eng::Node* child : node->getChildren()) {
        auto* label = dynamic_cast<eng::Label*>(child);
        if (label && label->getString() == text) return true;
    }
    return false;
}

class SettingsDialogTest : public ToolbarFixture {
protected:
    SettingsDialog* show() {
        SettingsDialog* d = SettingsDialog::create(true, true);
        scene->addChild(d, 10);
        // Gives the dialog time to arrive, as tap points read while it is still moving would be
        // out of date by the time of the tap.
        frames(62);
        return d;
    }
};

TEST_F(SettingsDialogTest, BuildsItsSwitchesCaptionsAndTextsFromTheSceneFile) {
    SettingsDialog* d = show();
    // These three are expected on without the test storing anything, so this checks their defaults
    // as well.
    for (int tag :
         {SettingsDialog::kFxTag, SettingsDialog::kMusicTag, SettingsDialog::kVibrateTag}) {
        ToggleOnOffButton* button = d->getSwitch(tag);
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_TRUE(button->isOn()) << tag;
        EXPECT_TRUE(showsOn(button)) << tag;
    }
    EXPECT_EQ(d->getSwitch(SettingsDialog::kMusicTag)->getImageName(), "music");
    // Assist starts off, the ghost on.
    ASSERT_NE(d->getSwitch(SettingsDialog::kAssistTag), nullptr);
    EXPECT_FALSE(d->getSwitch(SettingsDialog::kAssistTag)->isOn());
    EXPECT_TRUE(showsOff(d->getSwitch(SettingsDialog::kAssistTag)));
    ASSERT_NE(d->getSwitch(SettingsDialog::kGhostTag), nullptr);
    EXPECT_TRUE(d->getSwitch(SettingsDialog::kGhostTag)->isOn());
    for (const char* text :
         {"SETTINGS", "SFX", "Music", "Vibrate", "Assist", "Ghost", "OK", "Design & Code: Plexa"}) {
        EXPECT_TRUE(hasLabel(d, text)) << text;
    }
    for (const std::string& line : logs)
        EXPECT_EQ(line.find("not registered"), std::string::npos) << line;
}

TEST_F(SettingsDialogTest, TheFocusRingGoesRoundASwitchAndItsCaptionNotThroughWords) {
    SettingsDialog* d = show();
    std::vector<eng::FocusTarget> targets;
    d->collectFocusTargets(targets);
    ASSERT_EQ(targets.size(), 6u);  // five switches and OK
    std::vector<eng::Label*> words;
    // Hidden and empty labels are left out: a box crossing one of them cuts through nothing that
    // can be seen.
    for (eng::Node* child : d->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child))
            if (label->isVisible() && !label->getString().empty()) words.push_back(label);
    auto contains = [](const eng::Rect& outer, const eng::Rect& inner) {
        // Allows half a point on each side for rounding: an outer span of 10 to 50 takes in 9.6 to
        // 50.4, but not 9.4 to 50.
        return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMaxX() <= outer.getMaxX() + 0.5f &&
               inner.getMinY() >= outer.getMinY() - 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
    };
    int captions = 0;
    for (const eng::FocusTarget& t : targets) {
        for (eng::Label* label : words) {
            SCOPED_TRACE(label->getString());
            const eng::Rect r = eng::FocusNavigator::worldRectOf(label);
            // The comparisons are strict, so rectangles that merely share an edge do not cross.
            // The result matters only for labels that are not wholly inside the box.
            const bool crosses = r.getMinX() < t.rect.getMaxX() && t.rect.getMinX() < r.getMaxX() &&
                                 r.getMinY() < t.rect.getMaxY() && t.rect.getMinY() < r.getMaxY();
            if (contains(t.rect, r)) ++captions;
            else EXPECT_FALSE(crosses) << "a focus box cuts through words";
        }
    }
    // Each switch takes its caption in, OK its word; the credit stays out.
    EXPECT_EQ(captions, 6);
}

TEST_F(SettingsDialogTest, EffectsAndVibrationSwitchesStoreEachFlip) {
    struct Case {
        const char* action;
        int tag;
        const char* key;
    };
    for (const Case& c : {Case{"onFxChange", SettingsDialog::kFxTag, "fx"},
                          Case{"onVibrateChange", SettingsDialog::kVibrateTag, "vibrate"}}) {
        // Each round starts from a reset store, so the key found at its end was written by this
        // round's taps.
        store().resetForTests();
        SettingsDialog* d = show();
        ToggleOnOffButton* button = d->getSwitch(c.tag);
        tap(buttonPoint(d, c.action));
        // With true as the fallback, this passes only if the tap really stored false.
        EXPECT_FALSE(store().getBoolForKey(c.key, true)) << c.action;
        EXPECT_FALSE(button->isOn()) << c.action;
        EXPECT_TRUE(showsOff(button))
            << c.action << ": the release must not bring the on look back";
        tap(buttonPoint(d, c.action));
        EXPECT_TRUE(store().hasKey(c.key)) << c.action;
        EXPECT_TRUE(store().getBoolForKey(c.key, false))
            << c.action << ": twice leaves it as it was";
        EXPECT_TRUE(showsOn(button)) << c.action;
        // Removed so that the next round's taps meet one dialog and not two on top of each other.
        d->removeFromParent();
    }
}

TEST_F(SettingsDialogTest, AssistAndGhostSwitchesFlipFromTheirOwnDefaults) {
    struct Case {
        const char* action;
        int tag;
        const char* key;
        // The state with nothing stored. It differs between the two switches, so the expected
        // values are derived from it.
        bool before;
    };
    for (const Case& c : {Case{"onAssistChange", SettingsDialog::kAssistTag, "assist", false},
                          Case{"onGhostChange", SettingsDialog::kGhostTag, "ghost", true}}) {
        store().resetForTests();
        SettingsDialog* d = show();
        tap(buttonPoint(d, c.action));
        EXPECT_TRUE(store().hasKey(c.key)) << c.action;
        // A missing key would return c.before and fail: for assist the fallback is false while
        // true is expected.
        EXPECT_EQ(store().getBoolForKey(c.key, c.before), !c.before) << c.action;
        EXPECT_EQ(d->getSwitch(c.tag)->isOn(), !c.before) << c.action;
        d->removeFromParent();
    }
}

TEST_F(SettingsDialogTest, EachFlipReachesTheDiskAtOnce) {
    testsupport::TempDir dir("settings-dialog");
    // Opened before the dialog is shown, so that the flips go to settings.json in this folder.
    ASSERT_TRUE(store().open(dir.path().string()));
    SettingsDialog* d = show();
    const eng::Vec2 fx = buttonPoint(d, "onFxChange");
    tap(fx);
    // Nothing asks the store to save between the tap and this read, so the flip itself must have
    // written the file.
    EXPECT_EQ(storedOnDisk(dir, "fx"), 0);
    tap(fx);
    EXPECT_EQ(storedOnDisk(dir, "fx"), 1);
    tap(buttonPoint(d, "onMusicChange"));
    EXPECT_EQ(storedOnDisk(dir, "music"), 0);
    // Reset while the folder still exists; dir is destroyed at the end of this body, and the store
    // outlives it.
    store().resetForTests();
}

TEST_F(SettingsDialogTest, EffectsOffSilencesTheClicks) {
    SettingsDialog* d = show();
    const eng::Vec2 fx = buttonPoint(d, "onFxChange");
    tap(fx);  // heard: the click comes before the switch goes off
    // Counted after the first tap, whose own click is still heard. The next two attempts, one by
    // tap and one by direct call, must leave this number as it is.
    const int clicks = audio->effectPlayCount();
    tap(buttonPoint(d, "onVibrateChange"));
    CommonSettings::getInstance()->playClickSound();
    EXPECT_EQ(audio->effectPlayCount(), clicks);
    tap(fx);
    CommonSettings::getInstance()->playClickSound();
    // Only an increase is asked for, as the tap that turns effects on may or may not click itself.
    EXPECT_GT(audio->effectPlayCount(), clicks);
}

TEST_F(SettingsDialogTest, MusicSwitchStartsAndStopsTheMenuMusic) {
    // Stored before show(), because the switch takes its starting look from the store.
    store().setBoolForKey("music", false);
    SettingsDialog* d = show();
    ToggleOnOffButton* music = d->getSwitch(SettingsDialog::kMusicTag);
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->isOn());
    EXPECT_TRUE(showsOff(music)) << "stored off: starts in the off look";

    tap(buttonPoint(d, "onMusicChange"));
    EXPECT_TRUE(store().getBoolForKey("music", false));
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_EQ(audio->musicFile(), "sounds/selection_bg_music.mp3");
    EXPECT_TRUE(audio->musicLooping());
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.3f);
    // One tap must start the music once; a second start would go unnoticed by isMusicPlaying().
    EXPECT_EQ(audio->musicPlayCount(), 1);
    EXPECT_TRUE(showsOn(music));

    tap(buttonPoint(d, "onMusicChange"));
    EXPECT_FALSE(store().getBoolForKey("music", true));
    EXPECT_FALSE(audio->isMusicPlaying());
    // Still 1: switching off stops the music without starting it again.
    EXPECT_EQ(audio->musicPlayCount(), 1);
}

TEST_F(SettingsDialogTest, OkAndTheBackKeySlideOutLeftAndRemoveIt) {
    {
        SettingsDialog* d = show();
        // Leaving the scene drops the parent's reference. This one keeps the dialog alive, so that
        // getParent() can be asked afterwards.
        eng::RefPtr<SettingsDialog> keep(d);
        backKey();
        EXPECT_TRUE(d->isClosing()) << "the back key is the OK button";
        frames(65);
        EXPECT_EQ(d->getParent(), nullptr);
    }
    SettingsDialog* d = show();
    eng::RefPtr<SettingsDialog> keep(d);
    const float rest = d->getRestPosition().x;
    tap(buttonPoint(d, "ok"));
    EXPECT_TRUE(d->isClosing());
    frames(30);
    // Part of the way through the exit the dialog must still be in the scene, so it slides out and
    // does not vanish at once.
    EXPECT_EQ(d->getParent(), scene);
    tap(buttonPoint(d, "ok"));  // a second request while leaving changes nothing
    // 30 and 35 frames add up to the 65 given to the back key above, so the second tap earns the
    // exit no extra frames.
    frames(35);
    EXPECT_EQ(d->getParent(), nullptr);
    // The exit ends at the mirror image of the rest position: resting at x = 480, the dialog would
    // stop at -480.
    EXPECT_NEAR(d->getPositionX(), -rest, 1e-3f);
}

TEST_F(SettingsDialogTest, ASwitchKeepsItsImagesColourWhenOnAndTurnsBlackWhenOff) {
    for (bool startOn : {true, false}) {
        eng::Sprite* sprite = eng::Sprite::create(ToggleOnOffButton::kOnFile);
        ASSERT_NE(sprite, nullptr);
        // The sprite is in no scene here, so this reference is what keeps it alive through the
        // round.
        eng::RefPtr<eng::Sprite> keep(sprite);
        // Set before the button is created, which is when it notes its own colour. Started off, it
        // must still remember this colour and not the black it puts on.
        sprite->setColor(eng::Color3B(200, 120, 40));
        RUBEImageInfo info;
        info.sprite = sprite;
        ToggleOnOffButton* button = ToggleOnOffButton::create(&info, "fx", startOn);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getOwnColor(), eng::Color3B(200, 120, 40));
        EXPECT_EQ(button->isOn(), startOn);
        EXPECT_TRUE(startOn ? showsOn(button) : showsOff(button)) << startOn;
        // toggle() takes the wanted state and does not flip the current one.
        button->toggle(!startOn);
        EXPECT_TRUE(startOn ? showsOff(button) : showsOn(button)) << startOn;
        // When the round started off, the switch is already on here, so this also checks that a
        // repeated call leaves the colour intact.
        button->toggle(true);
        EXPECT_EQ(sprite->getColor(), eng::Color3B(200, 120, 40));
    }
    // Without an image the switch still keeps its state.
    ToggleOnOffButton* bare = ToggleOnOffButton::create(nullptr, "music", false);
    ASSERT_NE(bare, nullptr);
    // Only the state can be checked: showsOn() and showsOff() go through the image info, which
    // this button was created without.
    bare->toggle(true);
    EXPECT_TRUE(bare->isOn());
}

}  // namespace

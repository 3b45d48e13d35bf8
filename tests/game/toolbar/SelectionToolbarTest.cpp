/*
 * Puts a SelectionToolbar into the fixture's scene and checks what a player would see and what
 * gets stored: sizes, the coin or star read-out, the sound and music switches and the settings
 * dialog. Tests build the toolbar with make(), then reach its parts through helpers that search
 * the children by tag or type. Coins, stars and settings live in singletons, so most tests set
 * those first and build the toolbar afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "ToolbarFixture.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/dialogs/SettingsDialog.h"
#include "game/selection/SelectionToolbar.h"

namespace {

class SelectionToolbarTest : public ToolbarFixture {
protected:
    // Adds the toolbar to the scene and steps one frame before returning, so tests look at it
    // after it has run there.
    SelectionToolbar* make(SelectionToolbar::TOOL_TYPE type, bool withSettings = true) {
        SelectionToolbar* t = SelectionToolbar::create("CHOOSE", withSettings, true, type);
        scene->addChild(t, 5);
        frames(1);
        return t;
    }

    // Gives a marker text where a lookup fails, so a failed comparison tells a missing menu from a
    // missing label without dereferencing null.
    static std::string statusText(SelectionToolbar* t) {
        eng::Node* status = t->getChildByTag(SelectionToolbar::kStatusMenuTag);
        if (!status) return "<no status menu>";
        auto* item = dynamic_cast<eng::MenuItemLabel*>(
            status->getChildByTag(SelectionToolbar::kStatusLabelTag));
        return item ? item->getLabel()->getString() : "<no status label>";
    }

    // The item of the (first) menu holding the switches: sound, music, settings.
    static eng::Menu* buttonMenu(SelectionToolbar* t) {
        for (eng::Node* child : t->getChildren()) {
            auto* menu = dynamic_cast<eng::Menu*>(child);
            if (menu && menu->getTag() != SelectionToolbar::kStatusMenuTag) return menu;
        }
        return nullptr;
    }

    // Counts by type and not by tag, since a lookup by tag yields a single child and would hide a
    // second dialog.
    int dialogsOpen(SelectionToolbar* t) {
        int n = 0;
        for (eng::Node* child : t->getChildren())
            if (dynamic_cast<SettingsDialog*>(child)) ++n;
        return n;
    }
};

TEST_F(SelectionToolbarTest, SizesFollowTheWindowHeight) {
    struct Case {
        float height;
        float fontSize;
        float scale;
    };
    // From 640 to 320 both values halve. At 240 the same proportion would give 13.5 and 0.45, but
    // 18 and 0.6 are expected: sizes stop shrinking there.
    for (const Case& c :
         {Case{640.f, 36.f, 1.2f}, Case{320.f, 18.f, 0.6f}, Case{240.f, 18.f, 0.6f}}) {
        useWindow(c.height * 16.f / 9.f, c.height);
        SelectionToolbar* t = make(SelectionToolbar::TOOL_COINS);
        EXPECT_FLOAT_EQ(t->getStatusFontSize(), c.fontSize) << c.height;
        EXPECT_FLOAT_EQ(t->getItemScale(), c.scale) << c.height;
    }
}

TEST_F(SelectionToolbarTest, CoinReadOutFollowsAPurchaseAtOnce) {
    GameSettingsSingleton* game = GameSettingsSingleton::getInstance();
    game->setAvailableCoins(500);
    SelectionToolbar* t = make(SelectionToolbar::TOOL_COINS);
    EXPECT_EQ(t->getCount(), 500);
    EXPECT_EQ(statusText(t), "500");
    game->spendCoins(500);
    // Read with no frame stepped in between, so the text has to change within spendCoins itself.
    EXPECT_EQ(statusText(t), "0");
    // Other changes wait for the next purchase or screen.
    game->setAvailableCoins(70);
    EXPECT_EQ(statusText(t), "0");
    // Posted by hand with no purchase, which shows that the notification alone refreshes the text,
    // and from the current balance of 70.
    eng::NotificationCenter::getInstance()->postNotification(
        GameSettingsSingleton::kCoinsSpentNotification);
    EXPECT_EQ(statusText(t), "70");
}

TEST_F(SelectionToolbarTest, StarReadOutShowsTheStarsOfAllTerrains) {
    CommonSettings* common = CommonSettings::getInstance();
    common->setCurrentLevelIndex("meadow", 2);
    common->setStars("meadow", 0, 3);
    common->setStars("meadow", 1, 2);
    common->setCurrentLevelIndex("glacier", 1);
    common->setStars("glacier", 0, 1);
    common->setStars("glacier", 1, 3);  // not reached yet: not counted
    SelectionToolbar* t = make(SelectionToolbar::TOOL_STARS);
    EXPECT_EQ(t->getCount(), GameSettingsSingleton::getInstance()->getTotalStars());
    // Meadow gives 3 + 2 and glacier 1. A result of 9 would mean that glacier's level 1, at its
    // current index, had been counted too.
    EXPECT_EQ(statusText(t), "6");
}

TEST_F(SelectionToolbarTest, OnlyTheSettingsButtonShows) {
    for (bool withSettings : {true, false}) {
        SelectionToolbar* t = make(SelectionToolbar::TOOL_COINS, withSettings);
        eng::Menu* menu = buttonMenu(t);
        ASSERT_NE(menu, nullptr);
        int toggles = 0, shown = 0;
        for (eng::Node* item : menu->getChildren()) {
            if (dynamic_cast<eng::MenuItemToggle*>(item)) {
                ++toggles;
                EXPECT_FALSE(item->isVisible());
            } else if (item->isVisible()) {
                ++shown;
            }
        }
        // The two toggles must exist in both variants although they are hidden; withSettings
        // decides only about the remaining button.
        EXPECT_EQ(toggles, 2) << withSettings;
        EXPECT_EQ(shown, withSettings ? 1 : 0);
        t->removeFromParent();
    }
}

TEST_F(SelectionToolbarTest, SettingsButtonOpensOneDialogAtATime) {
    SelectionToolbar* t = make(SelectionToolbar::TOOL_COINS);
    eng::MenuItemSprite* settings = nullptr;
    for (eng::Node* item : buttonMenu(t)->getChildren())
        if (!settings) settings = dynamic_cast<eng::MenuItemSprite*>(item);
    ASSERT_NE(settings, nullptr);
    // Taken once, before a dialog covers the button, so that later taps land on the same spot.
    const eng::Vec2 at = viewPointOf(settings);
    const int clicks = audio->effectPlayCount("sounds/click.mp3");
    tap(at);
    EXPECT_EQ(dialogsOpen(t), 1);
    EXPECT_NE(dynamic_cast<SettingsDialog*>(t->getChildByTag(SelectionToolbar::kSettingsDialogTag)),
              nullptr);
    EXPECT_EQ(audio->effectPlayCount("sounds/click.mp3"), clicks + 1);
    frames(62);
    tap(at);  // the dialog holds every touch
    // Calling the handler directly goes round the touch handling, so the toolbar itself has to
    // refuse a second dialog.
    t->menuInfoCallback(nullptr);
    EXPECT_EQ(dialogsOpen(t), 1);
    backKey();  // closes the settings dialog as its OK does
    // The dialog stays a child while it leaves, and dialogsOpen would still count it if asked too
    // early.
    frames(65);
    EXPECT_EQ(dialogsOpen(t), 0);
    tap(at);
    EXPECT_EQ(dialogsOpen(t), 1) << "opens again once closed";
}

TEST_F(SelectionToolbarTest, HiddenSwitchesStillStoreWhenSelected) {
    SelectionToolbar* t = make(SelectionToolbar::TOOL_COINS);
    eng::MenuItemToggle* sound = nullptr;
    eng::MenuItemToggle* music = nullptr;
    for (eng::Node* item : buttonMenu(t)->getChildren()) {
        // The first toggle found becomes sound and the next one music, so this relies on their
        // order in the menu.
        if (auto* toggle = dynamic_cast<eng::MenuItemToggle*>(item))
            (sound ? music : sound) = toggle;
    }
    ASSERT_NE(music, nullptr);
    // Activated directly, as an invisible item is not something a tap can be expected to reach.
    sound->activate();  // to index 1: off
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_FALSE(eng::SettingsStore::getInstance()->getBoolForKey("fx", true));
    music->activate();
    EXPECT_FALSE(eng::SettingsStore::getInstance()->getBoolForKey("music", true));
    EXPECT_FALSE(audio->isMusicPlaying());
    music->activate();
    EXPECT_TRUE(audio->isMusicPlaying());
}

TEST_F(SelectionToolbarTest, AGoneToolbarNoLongerListens) {
    SelectionToolbar* t = make(SelectionToolbar::TOOL_COINS);
    t->removeFromParent();
    // The pool may still hold a reference after the removal; emptying it lets the toolbar be
    // destroyed before the coins call. From here on t must not be used.
    eng::AutoreleasePool::getInstance().clear();
    GameSettingsSingleton::getInstance()->spendCoins(0);
    SUCCEED();
}

TEST_F(SelectionToolbarTest, WithoutItsPicturesItLogsAndStillCounts) {
    GameSettingsSingleton::getInstance()->setAvailableCoins(42);
    // Changed before make(), so that the toolbar looks for its pictures in a folder that has none.
    eng::FileUtils::getInstance()->setSearchPaths({"/nonexistent-toolbar-assets"});
    SelectionToolbar* t = make(SelectionToolbar::TOOL_COINS);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(statusText(t), "42");
    EXPECT_FALSE(logs.empty());
    // The settings dialog without its scene file: a title-less box, no crash.
    t->menuInfoCallback(nullptr);
    auto* dialog =
        dynamic_cast<SettingsDialog*>(t->getChildByTag(SelectionToolbar::kSettingsDialogTag));
    ASSERT_NE(dialog, nullptr);
    // With no scene file there are no switches, and asking for one gives null.
    EXPECT_EQ(dialog->getSwitch(SettingsDialog::kFxTag), nullptr);
    // Closing must still work on the bare box: after its exit it removes itself from the toolbar.
    dialog->ok();
    frames(70);
    EXPECT_EQ(t->getChildByTag(SelectionToolbar::kSettingsDialogTag), nullptr);
}

}  // namespace

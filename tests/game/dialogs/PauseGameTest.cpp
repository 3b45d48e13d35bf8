/*
 * Presses the pause dialog's buttons, the back key and the focus keys, and listens for the
 * notifications its callbacks post. A choice first slides the dialog out, which takes about one
 * second, and then runs one callback; the dialog stays in the scene until someone removes it. Once
 * a choice is made, later presses are ignored. Waits are in frames of 1/60 s: 30 to look during
 * the slide, 65 or more to look after it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "DialogFixture.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FocusNavigator.h"
#include "game/dialogs/PauseGame.h"

namespace {

eng::Label* labelWithText(eng::Node* node, const std::string& text) {
    for (eng::Node* child : node->getChildren()) {
        auto* label = dynamic_cast<eng::Label*>(child);
        if (label && label->getString() == text) return label;
    }
    return nullptr;
}

class PauseGameTest : public DialogFixture {
protected:
    // Shown and at rest, with the callbacks the race screen gives it: each
    // posts its notification with the dialog as sender.
    PauseGame* showPause(int levelIndex = 0) {
        // The first argument asks for the slide in, hence the 62 frames below, 1.03 s, before
        // anything is pressed.
        PauseGame* d = PauseGame::create(true, levelIndex, true);
        scene->addChild(d, 10, 100001);
        d->setCallbacks(
            [d]() { eng::NotificationCenter::getInstance()->postNotification("exit game", d); },
            [d]() { eng::NotificationCenter::getInstance()->postNotification("resume game", d); },
            [d]() { eng::NotificationCenter::getInstance()->postNotification("restart game", d); });
        frames(62);
        return d;
    }

    void listen(PauseGame* sender) {
        for (const char* name : {"exit game", "resume game", "restart game"}) {
            // The sender narrows the count to this one dialog. The captured name points to a
            // string literal, so it outlives the observer.
            eng::NotificationCenter::getInstance()->addObserver(
                this, name, [this, name](eng::Ref*) { ++heard[name]; }, sender);
        }
    }

    std::map<std::string, int> heard;
};

TEST_F(PauseGameTest, ButtonsSlideOutThenPostTheirNotificationOnce) {
    struct Case {
        const char* action;
        const char* notification;
        bool toRight;
    };
    for (const Case& c : {Case{"newGame", "exit game", false}, Case{"resumeGame", "resume game", true},
                          Case{"restartGame", "restart game", true}}) {
        heard.clear();
        PauseGame* d = showPause();
        listen(d);
        const float rest = d->getRestPosition().x;
        tap(buttonPoint(d, c.action));
        frames(30);
        EXPECT_TRUE(heard.empty()) << c.action << ": only after the slide";
        frames(35);
        EXPECT_EQ(heard[c.notification], 1) << c.action;
        // Looking up a key with [] adds it, so after the check above a size of 1 means that no
        // other notification was heard.
        EXPECT_EQ(heard.size(), 1u) << c.action;
        EXPECT_NEAR(d->getPositionX(), c.toRight ? 3.f * rest : -rest, 1e-3f) << c.action;
        EXPECT_EQ(d->getParent(), scene) << "the race screen removes it";
        frames(90);
        EXPECT_EQ(heard[c.notification], 1) << c.action;
        // A dialog built in the next pass may get the same address, and observers left over would
        // then count its notification twice.
        eng::NotificationCenter::getInstance()->removeAllObservers(this);
        d->removeFromParent();
    }
}

TEST_F(PauseGameTest, OnlyTheFirstChoiceCounts) {
    PauseGame* d = showPause();
    listen(d);
    // Both points are read at rest, since the buttons move with the dialog once the slide starts.
    const eng::Vec2 restart = buttonPoint(d, "restartGame");
    const eng::Vec2 exit = buttonPoint(d, "newGame");
    tap(restart);
    frames(5);
    tap(restart, 2);
    tap(exit, 3);
    // 2 s leave time for a second slide to end, so a press accepted by mistake would show in the
    // counts.
    frames(120);
    EXPECT_EQ(heard["restart game"], 1);
    EXPECT_EQ(heard["exit game"], 0);
}

TEST_F(PauseGameTest, WithoutCallbacksAButtonOnlySlidesOut) {
    PauseGame* d = PauseGame::create(false, 0, true);
    scene->addChild(d, 10);
    const float rest = d->getRestPosition().x;
    tap(buttonPoint(d, "resumeGame"));
    frames(65);
    EXPECT_NEAR(d->getPositionX(), 3.f * rest, 1e-3f);
    EXPECT_EQ(d->getParent(), scene);
}

TEST_F(PauseGameTest, CallbackMayRemoveTheDialog) {
    PauseGame* d = PauseGame::create(false, 0, true);
    scene->addChild(d, 10, 100001);
    int resumed = 0;
    // Removes the dialog from inside its own closing step, so whatever runs the callback must cope
    // with the dialog going away. The test does not use d after this either.
    d->setCallbacks(nullptr, [this, &resumed]() {
        ++resumed;
        scene->removeChildByTag(100001);
    }, nullptr);
    tap(buttonPoint(d, "resumeGame"));
    frames(65);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(scene->getChildByTag(100001), nullptr);
}

TEST_F(PauseGameTest, TitleAndLevelNumberCountFromOne) {
    // Index 0 reads Level 1 and index 9 reads Level 10, which also tries a number of two digits.
    for (int index : {0, 9}) {
        PauseGame* d = PauseGame::create(false, index, true);
        eng::Label* title = labelWithText(d, "PAUSED");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getTag(), 0);
        EXPECT_NE(labelWithText(d, "Level " + std::to_string(index + 1)), nullptr) << index;
    }
}

TEST_F(PauseGameTest, BackKeyResumesOnce) {
    PauseGame* d = showPause(2);
    listen(d);
    backKey();
    backKey();  // a second press while it slides out
    frames(90);
    EXPECT_EQ(heard["resume game"], 1);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(PauseGameTest, KeysStartOnResumeAndPressAButtonAsATapDoes) {
    PauseGame* d = showPause();
    listen(d);
    eng::FocusNavigator* nav = eng::FocusNavigator::getInstance();
    nav->setHighlightVisible(true);
    eng::FocusSource* source = nullptr;
    eng::FocusTarget target;
    ASSERT_TRUE(nav->getFocus(source, target));
    EXPECT_EQ(static_cast<const _buttonInfo*>(target.key)->onTouchEndName, "resumeGame");
    // One step right of resume is restart, as the notification counted below confirms.
    nav->move(eng::FocusNavigator::Direction::Right);
    nav->pressBegan();
    // Fetched again, because the target read earlier describes the button that had the focus
    // before the move.
    ASSERT_TRUE(nav->getFocus(source, target));
    EXPECT_TRUE(static_cast<const _buttonInfo*>(target.key)->highlighted) << "pressed look";
    nav->pressEnded();
    frames(70);
    EXPECT_EQ(heard["restart game"], 1);
    EXPECT_EQ(heard.size(), 1u);
    // The navigator is a singleton, so the setting is put back for later users.
    nav->setHighlightVisible(false);
}

TEST_F(PauseGameTest, PressSlidOffAndReleasedElsewhereFiresNothing) {
    PauseGame* d = showPause();
    listen(d);
    const eng::Vec2 on = buttonPoint(d, "restartGame");
    touchDown(on);
    // Let go 20 below the top edge of the view, off the button: the press is dropped and the
    // dialog does not move at all.
    touchUp(eng::Vec2(on.x, 20.f));
    frames(70);
    EXPECT_TRUE(heard.empty());
    EXPECT_FLOAT_EQ(d->getPositionX(), d->getRestPosition().x);
}

}  // namespace

/*
 * Checks the dialog with an OK and a cancel function, and the rating dialog, from the press to the
 * removal. A press starts a slide of about one second, and only at its end does the chosen
 * function run and the dialog leave the scene. The direction tells which path was taken: left for
 * OK, right for cancel and for the back key. The tests therefore press, and look again after about
 * 65 frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/dialogs/OkCancel.h"
#include "game/dialogs/RateAppDialog.h"

namespace {

eng::Label* labelWithText(eng::Node* node, const std::string& text) {
    for (eng::Node* child : node->getChildren()) {
        auto* label = dynamic_cast<eng::Label*>(child);
        if (label && label->getString() == text) return label;
    }
    return nullptr;
}

// Looks in the list of buttons that take presses, which is separate from whether a button's
// picture is visible.
bool hasButton(OkCancel* d, const std::string& action) {
    for (const _buttonInfo& b : d->getButtons())
        if (b.onTouchEndName == action) return true;
    return false;
}

class OkCancelTest : public DialogFixture {
protected:
    // Counts the two functions; the dialog rests on screen.
    OkCancel* show(OkCancel::DialogType kind) {
        // The second argument turns the slide in off, so the buttons can be pressed at once with
        // no frames run first.
        OkCancel* d = OkCancel::create(kind, false, true);
        scene->addChild(d, 100, 1);
        d->setCallbacks([this]() { ++oks; }, [this]() { ++cancels; });
        return d;
    }
    int oks = 0;
    int cancels = 0;
};

TEST_F(OkCancelTest, EachButtonSlidesItsWayRunsItsFunctionAndRemovesTheDialog) {
    struct Case {
        const char* action;
        bool toRight;
        int oks, cancels;
    };
    for (const Case& c : {Case{"ok", false, 1, 0}, Case{"cancel", true, 0, 1}}) {
        oks = cancels = 0;
        OkCancel* d = show(OkCancel::OK_CANCEL);
        // The dialog removes itself when the slide ends, so a reference is held to read its parent
        // and position afterwards; release gives it back.
        d->retain();
        const float rest = d->getRestPosition().x;
        tap(buttonPoint(d, c.action));
        frames(30);
        EXPECT_EQ(oks + cancels, 0) << c.action;
        EXPECT_EQ(d->getParent(), scene);
        frames(35);
        EXPECT_EQ(oks, c.oks) << c.action;
        EXPECT_EQ(cancels, c.cancels) << c.action;
        EXPECT_EQ(d->getParent(), nullptr) << c.action;
        // With a rest x of 5, OK ends at -5 and cancel at 15.
        EXPECT_NEAR(d->getPositionX(), c.toRight ? 3.f * rest : -rest, 1e-3f) << c.action;
        d->release();
    }
}

TEST_F(OkCancelTest, TextsOfBothKinds) {
    OkCancel* both = show(OkCancel::OK_CANCEL);
    ASSERT_NE(labelWithText(both, "OK"), nullptr);
    EXPECT_EQ(labelWithText(both, "OK")->getTag(), 0);
    ASSERT_NE(labelWithText(both, "Cancel"), nullptr);
    EXPECT_EQ(labelWithText(both, "Cancel")->getTag(), 1);
    // These pictures only mark where texts and the single OK button go, so they must not show.
    for (const char* hidden : {"okLabel", "cancelLabel", "okOnlyPos", "title", "subtitle"})
        EXPECT_FALSE(both->getSpriteWithImageName(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(both->getSpriteWithImageName("cancel")->isVisible());
}

TEST_F(OkCancelTest, OkOnlyHasNoCancelAndItsOkStandsAtTheOkOnlyPlace) {
    OkCancel* d = show(OkCancel::OK_ONLY);
    EXPECT_EQ(labelWithText(d, "Cancel"), nullptr);
    EXPECT_EQ(d->getChildByTag(1), nullptr);
    EXPECT_FALSE(d->getSpriteWithImageName("cancel")->isVisible());
    EXPECT_FALSE(hasButton(d, "cancel")) << "a hidden button takes no presses";
    RUBEImageInfo* ok = d->getRUBEImageInfoByName("ok");
    RUBEImageInfo* place = d->getRUBEImageInfoByName("okOnlyPos");
    ASSERT_TRUE(ok && place && ok->body);
    // Presses are found through the body, so it has to move to the marker as well as the label;
    // otherwise the button would be seen in one place and pressed in another.
    EXPECT_FLOAT_EQ(ok->body->GetPosition().x, place->center.x);
    EXPECT_FLOAT_EQ(ok->body->GetPosition().y, place->center.y);
    eng::Node* okLabel = d->getChildByTag(0);
    ASSERT_NE(okLabel, nullptr);
    EXPECT_FLOAT_EQ(okLabel->getPositionX(), place->sprite->getPositionX());
    EXPECT_FLOAT_EQ(okLabel->getPositionY(), place->sprite->getPositionY());
    // The OK picture followed its body.
    frames(1);
    EXPECT_NEAR(ok->sprite->getPositionX(), place->center.x, 1e-4f);
    tap(buttonPoint(d, "ok"));
    frames(65);
    EXPECT_EQ(oks, 1);
}

TEST_F(OkCancelTest, BackKeyTakesTheCancelPathForBothKinds) {
    for (OkCancel::DialogType kind : {OkCancel::OK_ONLY, OkCancel::OK_CANCEL}) {
        oks = cancels = 0;
        // OK_ONLY has no cancel button, yet the back key still runs the cancel function and not
        // OK.
        OkCancel* d = show(kind);
        d->retain();
        const float rest = d->getRestPosition().x;
        backKey();
        frames(10);
        // Ten frames in, the slide is still going; a second cancel accepted here would raise the
        // count to 2.
        backKey();  // while sliding out: ignored
        frames(55);
        EXPECT_EQ(oks, 0) << kind;
        EXPECT_EQ(cancels, 1) << kind;
        EXPECT_NEAR(d->getPositionX(), 3.f * rest, 1e-3f) << kind;
        EXPECT_EQ(d->getParent(), nullptr);
        d->release();
    }
}

TEST_F(OkCancelTest, RateDialogRewardsOnlyWhenAccepted) {
    struct Case {
        const char* action;
        bool withReward;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{"ok", true, {1000}}, Case{"ok", false, {}},
                          Case{"cancel", true, {}}}) {
        // A fresh list for each case: {1000} means one call with 1000, and {} means no call at
        // all.
        std::vector<int> rewards;
        RateAppDialog* d = c.withReward
                               ? RateAppDialog::create(OkCancel::OK_CANCEL,
                                                       [&rewards](int coins) { rewards.push_back(coins); })
                               : RateAppDialog::create(OkCancel::OK_CANCEL, nullptr);
        ASSERT_NE(d, nullptr);
        scene->addChild(d, 100);
        frames(62);  // slides in
        tap(buttonPoint(d, c.action));
        frames(65);
        EXPECT_EQ(rewards, c.expected) << c.action << " " << c.withReward;
        // This holds for the case with no reward function too: OK must still finish the slide and
        // take the dialog away.
        EXPECT_EQ(scene->getChildren().size(), 0u) << "it removed itself";
    }
}

TEST_F(OkCancelTest, RateDialogTexts) {
    RateAppDialog* d = RateAppDialog::create(OkCancel::OK_CANCEL, nullptr);
    for (const char* text : {"RATE", "Cancel", "Please consider rating 5 STARS"})
        EXPECT_NE(labelWithText(d, text), nullptr) << text;
    // The OK label keeps tag 0 under its new wording, so a lookup by tag still finds it.
    EXPECT_EQ(dynamic_cast<eng::Label*>(d->getChildByTag(0))->getString(), "RATE") << "the OK text";
    EXPECT_FALSE(d->getSpriteWithImageName("title2")->isVisible());
    EXPECT_FALSE(d->getSpriteWithImageName("subtitle2")->isVisible());
}

}  // namespace

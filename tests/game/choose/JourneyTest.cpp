/*
 * Plays one continuous run through the game's scenes, from the logo over both choices and a race
 * to the terrain screen, with an autopilot at the controls during the race. Every step finds the
 * running screen by its type, works out a view point for a button or card and taps it, then steps
 * frames until the next scene should be there. Each stage depends on the one before, so a missing
 * screen ends the test at once. The stars won in the race are kept to compare with the text on the
 * terrain card at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/app/CompanyLogoLayer.h"
#include "game/app/Howto.h"
#include "game/app/LandingLayer.h"
#include "game/app/LandingLayerControls.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/dialogs/BaseDialog.h"
#include "game/dialogs/GameOver.h"
#include "game/race/Autopilot.h"
#include "game/race/GameLayer.h"
#include "game/race/InGameLayer.h"
#include "game/scene/ButtonRUBELayer.h"
#include "game/selection/CustomTableViewLayer.h"
#include "game/selection/SelectionsQuorvelCategory.h"
#include "game/selection/SelectionsQuorvelCategoryWrapper.h"
#include "game/selection/SelectionsQuorvelRide.h"
#include "game/selection/SelectionsQuorvelRideWrapper.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// The size is used in three places that must agree: the engine's view, the flip of y in
// cardPoint() and the autopilot.
constexpr float kViewW = 960.f;
constexpr float kViewH = 540.f;
// 14400 frames, four minutes at 60 frames a second. It keeps a race that never ends from hanging
// the test.
constexpr int kRaceFrameLimit = 60 * 60 * 4;

}  // namespace

// The whole way from the logo to a won race and back to the terrain choice,
// driven only by touches and keys on the running scenes, as a player would.
class JourneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.start(eng::Size(kViewW, kViewH));
        eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
        CommonSettings::resetForTests();
        GameSettingsSingleton::resetForTests();
        BaseDialog::setShownHook(nullptr);
    }

    void TearDown() override {
        if (HasFailure())
            for (const std::string& line : logs) std::fprintf(stderr, "log: %s\n", line.c_str());
        GameSettingsSingleton::resetForTests();
        engine.stop();
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) eng::Director::getInstance()->mainLoop();
    }
    // Null when no scene runs, the scene is empty or its first child is another type, so a null
    // result also means that the expected screen was not reached.
    template <class T>
    static T* running() {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<T*>(s->getChildren()[0]) : nullptr;
    }
    // A touch down and up at a view point (origin top left).
    static void tap(const eng::Vec2& p) {
        const intptr_t ids[] = {1};
        const float xs[] = {p.x};
        const float ys[] = {p.y};
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->handleTouchesBegin(1, ids, xs, ys);
        events->handleTouchesEnd(1, ids, xs, ys);
    }
    // Circles are aimed at their own center, other shapes at the origin of their body. An unknown
    // action fails the test but does not stop it, and the point returned lies far outside the
    // view.
    static eng::Vec2 buttonPoint(ButtonRUBELayer* layer, const std::string& action) {
        for (const _buttonInfo& b : layer->getButtons()) {
            if (b.onTouchEndName != action || !b.fixture) continue;
            b2Vec2 local(0.f, 0.f);
            if (b.fixture->GetType() == b2Shape::e_circle)
                local = static_cast<const b2CircleShape*>(b.fixture->GetShape())->m_p;
            return layer->worldToScreen(b.fixture->GetBody()->GetWorldPoint(local));
        }
        ADD_FAILURE() << "no button for " << action;
        return eng::Vec2(-1000.f, -1000.f);
    }
    // The view point over the middle of a table cell.
    static eng::Vec2 cardPoint(SelectionsQuorvel* screen, int cell) {
        // Nothing is scrolled here, so the card must already be laid out, as it would be for a
        // player who taps what is in sight.
        eng::TableViewCell* c = screen->getTableView()->cellAtIndex(cell);
        if (!c) {
            ADD_FAILURE() << "cell " << cell << " is not on screen";
            return eng::Vec2(-1000.f, -1000.f);
        }
        const eng::Vec2 gl = c->convertToWorldSpace(
            eng::Vec2(screen->getCellWidth() * 0.5f, screen->getCellHeight() * 0.5f));
        // World space counts y from the bottom and touches count it from the top, so y is flipped:
        // a card center at 140 is touched at 540 - 140 = 400.
        return eng::Vec2(gl.x, kViewH - gl.y);
    }
    // Reads the info line drawn on a card. A missing cell or line gives a placeholder text, which
    // then appears in the failed comparison.
    static std::string cardLine(SelectionsQuorvel* screen, int cell) {
        eng::TableViewCell* c = screen->getTableView()->cellAtIndex(cell);
        if (!c) return "<no cell>";
        for (eng::Node* child : c->getChildren())
            if (auto* card = dynamic_cast<CustomTableViewLayer*>(child))
                if (auto* line = dynamic_cast<eng::Label*>(
                        card->getChildByTag(CustomTableViewLayer::kTagInfoLabel)))
                    return line->getString();
        return "<no line>";
    }

    testsupport::HeadlessEngine engine;
    std::vector<std::string> logs;
};

TEST_F(JourneyTest, LogoToAWonRaceAndBackToTheTerrainChoice) {
    eng::Director::getInstance()->runWithScene(CompanyLogoLayer::scene());
    frames(1);
    ASSERT_NE(running<CompanyLogoLayer>(), nullptr);

    // Two seconds are 120 frames at 60 a second; the few extra leave room for the change of scene.
    frames(125);
    LandingLayer* landing = running<LandingLayer>();
    ASSERT_NE(landing, nullptr) << "the logo hands over after 2 s";
    tap(buttonPoint(landing->getControls(), "play"));
    frames(2);

    auto* rides = running<SelectionsQuorvelRideWrapper>();
    ASSERT_NE(rides, nullptr) << "play leads to the ride choice";
    ASSERT_NE(rides->getScreen(), nullptr);
    tap(cardPoint(rides->getScreen(), 1));
    frames(2);
    EXPECT_EQ(GameSettingsSingleton::getInstance()->getCurrentHeroId(), "motoxo");

    auto* terrains = running<SelectionsQuorvelCategoryWrapper>();
    ASSERT_NE(terrains, nullptr) << "a ride leads to the terrain choice";
    ASSERT_NE(terrains->getScreen(), nullptr);
    // Read before any race, as the starting point for the same check at the end.
    EXPECT_EQ(cardLine(terrains->getScreen(), 1), "LEVEL: 1 | STARS: 0");
    tap(cardPoint(terrains->getScreen(), 1));
    frames(2);
    EXPECT_EQ(GameSettingsSingleton::getInstance()->getCurrentCategory(), "meadow");

    ASSERT_NE(running<Howto>(), nullptr) << "the first race starts with the how-to screen";
    tap(eng::Vec2(kViewW * 0.3f, kViewH * 0.4f));
    frames(2);

    GameLayer* race = running<GameLayer>();
    ASSERT_NE(race, nullptr);
    Autopilot pilot(*eng::Director::getInstance()->getEventDispatcher());
    pilot.setViewSize(kViewW, kViewH);
    int frame = 0;
    // Steers first and then steps, so each frame runs with fresh input. The loop ends when the
    // game over dialog appears or the frame limit is reached.
    for (; frame < kRaceFrameLimit && !race->getChildByTag(GameLayer::TAG_GAMEOVER_DIALOG); ++frame) {
        pilot.drive(race->getRaceWorld());
        frames(1);
    }
    // Lets go of the controls before the dialog is tapped, so that no held input mixes with that
    // touch.
    pilot.release();
    // Also catches a loop that ran into the limit, since the race is then not finished; the
    // message tells how many frames it took.
    ASSERT_EQ(race->getRaceState(), GameLayer::kFinished) << "after " << frame << " frames";
    // Read while the race still exists, because the tap on the dialog leads away from it.
    const int stars = race->getStars();
    EXPECT_GT(stars, 0);

    // 720 frames, or 12 seconds at 60 a second, before the button's position is read.
    frames(60 * 12);  // the dialog's show
    auto* over = dynamic_cast<GameOver*>(race->getChildByTag(GameLayer::TAG_GAMEOVER_DIALOG));
    ASSERT_NE(over, nullptr);
    const b2Body* levels = over->getButtonBody(GameOver::kLevelButton);
    ASSERT_NE(levels, nullptr);
    tap(over->worldToScreen(levels->GetPosition()));
    frames(90);

    // The earlier pointer belonged to the terrain screen left before the race, so the new one is
    // fetched.
    terrains = running<SelectionsQuorvelCategoryWrapper>();
    ASSERT_NE(terrains, nullptr) << "leaving the race leads to the terrain choice";
    ASSERT_NE(terrains->getScreen(), nullptr);
    // This was the only race, so the card's total must equal its stars, and the level has moved
    // from 1 to 2.
    EXPECT_EQ(cardLine(terrains->getScreen(), 1), "LEVEL: 2 | STARS: " + std::to_string(stars));
}

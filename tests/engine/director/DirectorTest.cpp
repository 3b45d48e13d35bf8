/*
 * Checks how the Director changes scenes, advances frames, frees autoreleased objects and hands
 * its scene to a render backend. Most scenes here write enter, update, exit and destroyed into a
 * journal, and the tests compare the whole list, so the order of events counts and not just the
 * result. A frame first swaps in a pending scene, then runs updates, and drains the autorelease
 * pool at its end. Tests that keep a raw scene pointer rely on the director or a parent holding
 * the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/engine/director/CoreTestSupport.h"

using namespace eng;
using coretest::CoreTest;

namespace {

// Points at the running test's journal, or is null when no test is listening. It is global because
// a scene can outlive the code that created it and still has to report its destruction.
std::vector<std::string>* g_journal = nullptr;

// Writes its life cycle into the journal.
class JournalScene : public Scene {
public:
    // The returned scene has one reference, which belongs to the autorelease pool. It must be
    // given to the director or to a parent before the frame ends, or the drain destroys it.
    static JournalScene* create(const std::string& name) {
        auto* s = new JournalScene();
        s->init();
        s->_label = name;
        s->autorelease();
        return s;
    }
    ~JournalScene() override { note("destroyed"); }
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    // Noted before the base class leaves, the mirror image of onEnter, so both notes are made
    // while the scene is entered.
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void update(float dt) override {
        note("update");
        lastDt = dt;
    }
    float lastDt = 0.f;

private:
    void note(const std::string& what) {
        // The check is needed because the destructor notes too, and it may run while no journal is
        // set.
        if (g_journal) g_journal->push_back(_label + " " + what);
    }
    std::string _label;
};

class DirectorTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Set after the base set-up, so the journal starts empty for each test.
        g_journal = &journal;
    }
    void TearDown() override {
        // The reset destroys the scene that is still running, and its notes go into the journal.
        // The pointer must therefore be cleared after it, but before the journal member dies.
        CoreTest::TearDown();
        g_journal = nullptr;
    }
    std::vector<std::string> journal;
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheNextFrameOldExitsFirst) {
    auto* a = JournalScene::create("a");
    a->scheduleUpdate();
    director->replaceScene(a);
    EXPECT_EQ(director->getRunningScene(), scene) << "pending until the next frame";
    frames(1);
    ASSERT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(journal, (std::vector<std::string>{"a enter", "a update"}))
        << "the new scene updates in the frame it enters";

    journal.clear();
    auto* b = JournalScene::create("b");
    std::vector<Scene*> hooked;
    director->setSceneChangeHook([&](Scene* s) {
        hooked.push_back(s);
        journal.push_back("hook");
    });
    director->replaceScene(b);
    a->update(0.f);  // still the running scene's update until the frame starts
    journal.clear();
    frames(1);
    // The old scene leaves and is freed before the new one enters, so a must not be touched after
    // this frame. There is no "a update" because the swap comes before the updates, and no "b
    // update" because b never asked for them. The hook runs once the new scene has entered.
    EXPECT_EQ(journal, (std::vector<std::string>{"a exit", "a destroyed", "b enter", "hook"}));
    EXPECT_EQ(hooked, std::vector<Scene*>{b});
}

// There is one pending place and the later call takes it over. The first scene never enters, so
// its journal holds no enter or exit.
TEST_F(DirectorTest, OnlyTheLastOfTwoPendingScenesEverEnters) {
    director->replaceScene(JournalScene::create("first"));
    director->replaceScene(JournalScene::create("second"));
    frames(1);
    // The dropped one is freed by the frame's autorelease drain, unentered.
    EXPECT_EQ(journal, (std::vector<std::string>{"second enter", "first destroyed"}));
}

// The timer is due after 30 frames and the move lasts 600. Within the 60 frames below, the timer
// would have fired and the move could not have ended by itself, so both results can only come from
// the cleanup.
TEST_F(DirectorTest, OldSceneIsCleanedUpItsActionsAndTimersStop) {
    auto* layer = LayerColor::create(Color4B::WHITE);
    scene->addChild(layer);
    layer->runAction(MoveBy::create(10.f, Vec2(100.f, 0.f)));
    int fired = 0;
    layer->scheduleOnce([&](float) { ++fired; }, 0.5f, "later");
    // Keeps the layer alive after its scene is gone, so that it can still be asked about its
    // state.
    RefPtr<LayerColor> keep(layer);

    director->replaceScene(Scene::create());
    frames(60);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(keep->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(keep->isScheduled("later"));
    EXPECT_FALSE(keep->isRunning());
}

TEST_F(DirectorTest, NullOrRunningSceneReplacementIsHarmless) {
    coretest::LogCatcher logs;
    director->replaceScene(nullptr);
    EXPECT_TRUE(logs.contains("null scene"));
    // Replacing the running scene with itself must not take it through exit and cleanup.
    director->replaceScene(scene);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
}

// The step passed to update is the set interval, not measured time, which makes frame counts in
// tests exact. Intervals of zero or less are refused and the last good one, 1/30, stays.
TEST_F(DirectorTest, UpdatesGetTheFixedIntervalAndStoppedLoopDoesNothing) {
    auto* s = JournalScene::create("s");
    s->scheduleUpdate();
    director->replaceScene(s);
    frames(1);
    EXPECT_FLOAT_EQ(s->lastDt, 1.f / 60.f);

    director->setAnimationInterval(1.0 / 30.0);
    frames(1);
    EXPECT_FLOAT_EQ(s->lastDt, 1.f / 30.f);
    director->setAnimationInterval(-1.0);
    director->setAnimationInterval(0.0);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30.0);

    // A stopped loop neither updates nor counts frames, so the total is the same after five calls.
    // It counts again after startAnimation, and stops for good after end.
    uint64_t before = director->getTotalFrames();
    journal.clear();
    director->stopAnimation();
    EXPECT_FALSE(director->isAnimating());
    frames(5);
    EXPECT_EQ(director->getTotalFrames(), before);
    EXPECT_TRUE(journal.empty());
    director->startAnimation();
    frames(2);
    EXPECT_EQ(director->getTotalFrames(), before + 2);

    director->end();
    EXPECT_TRUE(director->isEnding());
    frames(3);
    EXPECT_EQ(director->getTotalFrames(), before + 2);
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    auto* orphan = JournalScene::create("orphan");
    auto* kept = JournalScene::create("kept");
    scene->addChild(kept);
    EXPECT_EQ(orphan->getReferenceCount(), 1u);
    // One reference from the pool and one from the parent. The drain takes the first away, so the
    // later removeFromParent drops the last one and destroys the node at once, without waiting for
    // a frame.
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"kept enter", "orphan destroyed"}));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
    journal.clear();
    kept->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"kept exit", "kept destroyed"}));
}

TEST_F(DirectorTest, DrawsTheRunningSceneIntoTheBackendWithTheWindowSize) {
    // Lives on the stack while the director holds only its address, so it must be taken out again
    // before the test returns.
    coretest::RecordingBackend backend;
    director->setRenderBackend(&backend);
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    frames(1);
    EXPECT_EQ(backend.stats().quads, 1u);
    auto v = backend.allVertices();
    // One quad has four corners. The backend forgets its calls when a frame begins, so these come
    // from the last frame alone.
    ASSERT_EQ(v.size(), 4u);
    float maxX = 0.f, maxY = 0.f;
    for (auto& p : v) {
        maxX = std::max(maxX, p.position.x);
        maxY = std::max(maxY, p.position.y);
    }
    EXPECT_FLOAT_EQ(maxX, coretest::kWinWidth);
    EXPECT_FLOAT_EQ(maxY, coretest::kWinHeight);
    director->setRenderBackend(nullptr);
    frames(1);
    EXPECT_NE(director->getRenderBackend(), &backend);
}

TEST_F(DirectorTest, WindowSizeComesFromTheViewAndCoordinatesFlip) {
    EXPECT_EQ(director->getWinSize(), Size(coretest::kWinWidth, coretest::kWinHeight));
    // The view counts y from the top and GL from the bottom, so 20 becomes 320 - 20 = 300. Doing
    // both conversions gives the start value again.
    EXPECT_EQ(director->convertToGL(Vec2(10.f, 20.f)), Vec2(10.f, coretest::kWinHeight - 20.f));
    EXPECT_EQ(director->convertToUI(director->convertToGL(Vec2(3.f, 7.f))), Vec2(3.f, 7.f));
    director->setView(nullptr);
    EXPECT_EQ(director->getWinSize(), Director::kDefaultWinSize);
}

TEST_F(DirectorTest, ResetForTestsDropsTheSceneAndRestoresDefaults) {
    auto* s = JournalScene::create("s");
    director->replaceScene(s);
    frames(1);
    director->setAnimationInterval(0.5);
    director->stopAnimation();
    journal.clear();
    // The scene exits and is destroyed within this call, with no frame in between. The fixture
    // resets once more at tear-down, so a reset must also work on an empty director.
    director->resetForTests();
    EXPECT_EQ(journal, (std::vector<std::string>{"s exit", "s destroyed"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getView(), nullptr);
    EXPECT_TRUE(director->isAnimating());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), Director::kDefaultAnimationInterval);
    EXPECT_EQ(director->getTotalFrames(), 0u);
}

}  // namespace

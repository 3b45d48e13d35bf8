/*
 * Feeds host touches and motion samples to the dispatcher and checks who is told, in which order
 * and with which coordinates. A one-by-one listener that returns true from began claims the touch
 * and gets its later phases, and if it also swallows, listeners further down never see that touch.
 * All-at-once listeners get what is left as a list, without claiming. The other tests follow the
 * Touch objects, which are reused for later fingers unless someone still holds them, and the input
 * that must be dropped.
 */
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "engine/base/Log.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"

using Log = std::vector<std::string>;

// Adds an all-at-once recorder to the fixture's one-by-one recorder, so that both kinds write to
// the same log and their relative order can be compared.
class TouchDispatchTest : public EventsFixture {
protected:
    eng::EventListenerTouchAllAtOnce* allRecorder(const std::string& name) {
        auto* l = eng::EventListenerTouchAllAtOnce::create();
        // Builds one callback per phase. The phase pointer may be captured as it is because it
        // points to string literals, which live as long as the program. One touch in began gives
        // "all:beganx1".
        auto rec = [this, name](const char* phase) {
            return [this, name, phase](const std::vector<eng::Touch*>& ts, eng::Event*) {
                log.push_back(name + ":" + phase + "x" + std::to_string(ts.size()));
            };
        };
        l->onTouchesBegan = rec("began");
        l->onTouchesMoved = rec("moved");
        l->onTouchesEnded = rec("ended");
        l->onTouchesCancelled = rec("cancelled");
        return l;
    }
};

// Claims, swallowing and what the all-at-once listener below still sees.
TEST_F(TouchDispatchTest, ClaimedTouchesGoOnlyToTheirClaimers) {
    // One row of the table: what the two one-by-one listeners answer and whether they swallow,
    // with the whole log expected for a began, moved, ended sequence.
    struct Case {
        const char* what;
        bool topClaims, topSwallows, bottomClaims, bottomSwallows;
        Log expected;
    };
    // Swallowing works only together with a claim. In the third row top swallows but returns
    // false, so the touch goes on to bottom and to the all-at-once listener, and top hears nothing
    // after began. In the last row nobody claims, yet the all-at-once listener still gets all
    // three phases.
    const Case cases[] = {
        {"swallowed", true, true, true, true,
         {"top:began", "top:moved", "top:ended"}},
        {"claimed, not swallowed", true, false, true, false,
         {"top:began", "bottom:began", "all:beganx1", "top:moved", "bottom:moved", "all:movedx1",
          "top:ended", "bottom:ended", "all:endedx1"}},
        {"claimed by the lower one only", false, true, true, false,
         {"top:began", "bottom:began", "all:beganx1", "bottom:moved", "all:movedx1", "bottom:ended",
          "all:endedx1"}},
        {"swallowed by the lower one", false, true, true, true,
         {"top:began", "bottom:began", "bottom:moved", "bottom:ended"}},
        {"nobody claims", false, true, false, true,
         {"top:began", "bottom:began", "all:beganx1", "all:movedx1", "all:endedx1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Repeats the director steps of SetUp so that nodes and listeners of the previous row
        // can't add to this log. The main loop has to run before the touches, as the scene enters
        // there and listeners on nodes that aren't running hear nothing.
        director()->resetForTests();
        scene = eng::Scene::create();
        director()->runWithScene(scene);
        director()->mainLoop();
        log.clear();
        eng::Node* top = addNode(scene, 2);
        eng::Node* bottom = addNode(scene, 1);
        eng::Node* back = addNode(scene, 0);
        dispatcher()->addEventListenerWithSceneGraphPriority(recorder("top", c.topClaims, c.topSwallows), top);
        dispatcher()->addEventListenerWithSceneGraphPriority(recorder("bottom", c.bottomClaims, c.bottomSwallows), bottom);
        dispatcher()->addEventListenerWithSceneGraphPriority(allRecorder("all"), back);
        touch('b', 7, 10.f, 10.f);
        touch('m', 7, 20.f, 10.f);
        touch('e', 7, 20.f, 10.f);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0);
    }
}

TEST_F(TouchDispatchTest, HostIdsMapToTouchesWithViewAndGlPoints) {
    eng::Touch* seen[3] = {};
    auto* l = eng::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        seen[0] = t;
        return true;
    };
    l->onTouchMoved = [&](eng::Touch* t, eng::Event*) { seen[1] = t; };
    l->onTouchEnded = [&](eng::Touch* t, eng::Event*) {
        seen[2] = t;
        // 720 high window: view y 20 is GL y 700.
        EXPECT_EQ(t->getStartLocationInView(), eng::Vec2(100.f, 20.f));
        // View y grows downwards and GL y upwards, so the move to 30 gives 720 - 30 = 690 and the
        // end at 70 gives 650. The delta is current minus previous in GL points: (160 - 130, 650 -
        // 690) = (30, -40).
        EXPECT_EQ(t->getStartLocation(), eng::Vec2(100.f, 700.f));
        EXPECT_EQ(t->getPreviousLocation(), eng::Vec2(130.f, 690.f));
        EXPECT_EQ(t->getLocation(), eng::Vec2(160.f, 650.f));
        EXPECT_EQ(t->getDelta(), eng::Vec2(30.f, -40.f));
        EXPECT_EQ(t->getLocationInView(), eng::Vec2(160.f, 70.f));
    };
    dispatcher()->addEventListenerWithFixedPriority(l, 1);
    const intptr_t hostId = 123456789;
    touch('b', hostId, 100.f, 20.f);
    touch('m', 999, 1.f, 1.f);     // unknown id: nothing
    // If this begin were accepted, the start point checked above would read (5, 5) in the view.
    touch('b', hostId, 5.f, 5.f);  // already down: nothing
    touch('m', hostId, 130.f, 30.f);
    touch('e', hostId, 160.f, 70.f);
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    // Also proves that onTouchEnded ran. Without that call its expectations would be skipped
    // silently.
    EXPECT_EQ(seen[0], seen[2]);
    // Listeners see a small number for the place the touch occupies, not the host's own id.
    EXPECT_EQ(seen[0]->getID(), 0);
}

TEST_F(TouchDispatchTest, TenTouchesAtMostAndEachKeepsItsOwnTouch) {
    std::vector<eng::Touch*> began;
    auto* l = eng::EventListenerTouchAllAtOnce::create();
    l->onTouchesBegan = [&](const std::vector<eng::Touch*>& ts, eng::Event*) {
        began.insert(began.end(), ts.begin(), ts.end());
    };
    dispatcher()->addEventListenerWithFixedPriority(l, 1);
    intptr_t ids[12];
    float xs[12], ys[12];
    for (int i = 0; i < 12; ++i) {
        ids[i] = 100 + i;
        xs[i] = float(i);
        ys[i] = 0.f;
    }
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& s) { lines.push_back(s); });
    dispatcher()->handleTouchesBegin(12, ids, xs, ys);
    eng::setLogSink(nullptr);
    // Fatal on purpose: the loop below indexes ten entries.
    ASSERT_EQ(began.size(), 10u);
    EXPECT_EQ(lines.size(), 1u);  // told once, not per extra finger
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 10);
    // The positions are read after the whole batch, so two fingers sharing one Touch would show up
    // as a wrong x.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(began[i]->getLocationInView().x, float(i));

    // A freed place takes the next finger.
    dispatcher()->handleTouchesEnd(1, &ids[3], &xs[3], &ys[3]);
    began.clear();
    // Finger 103 held place 3 and has just ended. Finger 111, turned away in the first batch, now
    // begins again and must get that place.
    dispatcher()->handleTouchesBegin(1, &ids[11], &xs[11], &ys[11]);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0]->getID(), 3);
}

TEST_F(TouchDispatchTest, RetainedTouchIsNotRecycledForTheNextFinger) {
    eng::RefPtr<eng::Touch> kept;
    auto* l = eng::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        // Holds only the first touch, so the second finger is free to show whether it was given
        // another object.
        if (!kept) kept.reset(t);
        return true;
    };
    dispatcher()->addEventListenerWithFixedPriority(l, 1);
    touch('b', 1, 10.f, 10.f);
    touch('e', 1, 11.f, 10.f);
    // After this, the test's own reference is what protects the touch. If it were reused anyway,
    // the next begin would change its position from (11, 10) to (500, 500).
    eng::AutoreleasePool::getInstance().clear();
    touch('b', 2, 500.f, 500.f);
    EXPECT_EQ(kept->getLocationInView(), eng::Vec2(11.f, 10.f));
    touch('e', 2, 500.f, 500.f);
}

TEST_F(TouchDispatchTest, CancelAllTouchesTellsTheClaimers) {
    eng::Node* n = addNode(scene, 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("n", true), n);
    touch('b', 1, 10.f, 10.f);
    touch('b', 2, 20.f, 10.f);
    // Both fingers are still down and claimed, so the claimer is told once for each, and with
    // cancelled rather than ended.
    dispatcher()->cancelAllTouches();
    EXPECT_EQ(log, (Log{"n:began", "n:began", "n:cancelled", "n:cancelled"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0);
}

// The Touch object of a finished finger is recycled: a claim that outlived
// it (its claimer was paused) must not catch the next finger's moves.
TEST_F(TouchDispatchTest, ClaimsOfAPausedListenerEndWithTheTouch) {
    eng::Node* n = addNode(scene, 0);
    bool claim = true;
    eng::Touch* first = nullptr;
    auto* l = eng::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        if (!first) first = t;
        log.push_back(claim ? "claim" : "pass");
        return claim;
    };
    l->onTouchMoved = [&](eng::Touch*, eng::Event*) { log.push_back("moved"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    touch('b', 1, 10.f, 10.f);
    n->pause();
    // The finger lifts while the listener is paused and can't be told. The claim must be dropped
    // all the same, not only when an end is delivered.
    touch('e', 1, 10.f, 10.f);
    EXPECT_FALSE(l->hasClaimed(first));
    n->resume();
    // Lets go of references still waiting in the pool, so that the first Touch object is free for
    // the next finger.
    eng::AutoreleasePool::getInstance().clear();
    claim = false;
    eng::Touch* second = nullptr;
    auto* spy = eng::EventListenerTouchOneByOne::create();
    spy->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        second = t;
        return false;
    };
    // The spy runs ahead of the node's listener to learn which object the second finger got. It
    // returns false, so it neither claims the touch nor keeps it from the listener under test.
    dispatcher()->addEventListenerWithFixedPriority(spy, -1);
    touch('b', 1, 10.f, 10.f);
    touch('m', 1, 12.f, 10.f);
    touch('e', 1, 12.f, 10.f);
    EXPECT_EQ(second, first);  // recycled, so the stale claim would have matched
    EXPECT_EQ(log, (Log{"claim", "pass"}));
}

TEST_F(TouchDispatchTest, HostileSamplesAreIgnored) {
    eng::Node* n = addNode(scene, 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("n", true), n);
    touch('b', 1, std::nanf(""), 10.f);
    // A negative count, and then a count of one with no arrays behind it, must return before any
    // element is read and without taking up a place.
    dispatcher()->handleTouchesBegin(-3, nullptr, nullptr, nullptr);
    dispatcher()->handleTouchesBegin(1, nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0);
}

TEST_F(TouchDispatchTest, AccelerometerSamplesOnlyWhileTheDeviceSendsThem) {
    std::vector<double> xs;
    auto* l = eng::EventListenerAcceleration::create([&](eng::Acceleration* a, eng::Event*) { xs.push_back(a->x); });
    dispatcher()->addEventListenerWithSceneGraphPriority(l, addNode(scene, 0));
    eng::Acceleration sample;
    sample.x = 0.5;
    dispatcher()->dispatchAcceleration(sample);  // accelerometer off: dropped
    // The device reset in SetUp leaves the accelerometer off, which is why the first sample was
    // lost. TearDown resets it again for later tests.
    eng::Device::setAccelerometerEnabled(true);
    dispatcher()->dispatchAcceleration(sample);
    sample.x = std::nan("");
    dispatcher()->dispatchAcceleration(sample);  // broken sample: dropped
    EXPECT_EQ(xs, (std::vector<double>{0.5}));
}

TEST_F(TouchDispatchTest, EventsBuiltByTheCallerRunTheSameRules) {
    eng::Node* n = addNode(scene, 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("n", true), n);
    eng::Touch* t = eng::Touch::create();
    t->setTouchInfo(0, 10.f, 10.f);
    std::vector<eng::Touch*> touches{t};
    eng::EventTouch began(eng::EventTouch::EventCode::BEGAN, touches);
    eng::EventTouch ended(eng::EventTouch::EventCode::ENDED, touches);
    // No host id is involved here, so the claim has to be made and ended by dispatchEvent itself:
    // began is claimed, and the first ended is delivered and closes the claim.
    dispatcher()->dispatchEvent(&began);
    dispatcher()->dispatchEvent(&ended);
    dispatcher()->dispatchEvent(&ended);  // no longer claimed
    EXPECT_EQ(log, (Log{"n:began", "n:ended"}));
    EXPECT_EQ(t->getLocation(), eng::Vec2(10.f, 710.f));
}

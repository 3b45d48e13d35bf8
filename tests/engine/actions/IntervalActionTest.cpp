/*
 * Runs timed and instant actions on nodes in a live scene and checks the values they leave after a
 * fixed number of frames. Time passes only through frames(n), where each frame is worth 1/60 s, so
 * half a second is 30 frames. An action given to runAction is stepped by those frames until it is
 * done, and then the node drops it. The tests read state just before, at and after a boundary,
 * which makes the frame counts exact and not rough waits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "tests/engine/director/CoreTestSupport.h"

using namespace eng;
using coretest::CoreTest;

namespace {

// The start values differ from a node's usual defaults on purpose: position (10, 20), scale 2,
// rotation 30, opacity 100. An action that ignored the current state, or mixed up absolute and
// relative targets, would then end on a visibly different number.
class ActionTest : public CoreTest {
protected:
    Node* addNode() {
        Node* n = Node::create();
        n->setPosition(10, 20);
        n->setScale(2.f);
        n->setRotation(30.f);
        n->setOpacity(100);
        scene->addChild(n);
        return n;
    }
};

// One row of the table below. make is a factory, so each action is created just before it runs, on
// a fresh node, and read picks the one property that is compared.
struct Probe {
    const char* name;
    std::function<Action*()> make;
    std::function<float(Node*)> read;
    float atHalf;
    float atEnd;
};

// One second at 1/60 s: half way after 30 frames, done after 60.
TEST_F(ActionTest, EachActionsMidPointAndEndState) {
    auto x = [](Node* n) { return n->getPositionX(); };
    auto y = [](Node* n) { return n->getPositionY(); };
    auto sx = [](Node* n) { return n->getScaleX(); };
    auto sy = [](Node* n) { return n->getScaleY(); };
    auto rot = [](Node* n) { return n->getRotation(); };
    auto op = [](Node* n) { return float(n->getOpacity()); };
    // Expected values follow from addNode's start state. MoveTo x goes from 10 to 110, so it is 60
    // half way, while ScaleBy multiplies 2 by 3 and passes 4 on its way to 6. RotateTo 350 from 30
    // turns back 40 degrees instead of forward 320, so it passes 10 and ends at -10, not at 350.
    const Probe probes[] = {
        {"MoveTo x", [] { return MoveTo::create(1.f, Vec2(110, -80)); }, x, 60, 110},
        {"MoveTo y", [] { return MoveTo::create(1.f, Vec2(110, -80)); }, y, -30, -80},
        {"MoveBy", [] { return MoveBy::create(1.f, Vec2(-20, 40)); }, y, 40, 60},
        {"ScaleTo", [] { return ScaleTo::create(1.f, 4.f); }, sx, 3, 4},
        {"ScaleTo xy", [] { return ScaleTo::create(1.f, 1.f, 0.f); }, sy, 1, 0},
        {"ScaleBy", [] { return ScaleBy::create(1.f, 3.f); }, sx, 4, 6},
        {"RotateBy", [] { return RotateBy::create(1.f, -90.f); }, rot, -15, -60},
        {"RotateTo short way", [] { return RotateTo::create(1.f, 350.f); }, rot, 10, -10},
        {"FadeTo", [] { return FadeTo::create(1.f, 200); }, op, 150, 200},
        {"FadeIn", [] { return FadeIn::create(1.f); }, op, 178, 255},
        {"FadeOut", [] { return FadeOut::create(1.f); }, op, 50, 0},
        {"DelayTime", [] { return DelayTime::create(1.f); }, x, 10, 10},
    };
    for (const Probe& p : probes) {
        Node* n = addNode();
        Action* a = n->runAction(p.make());
        frames(30);
        // The wide tolerance leaves room for whole-number opacity: FadeIn from 100 to 255 is at
        // 177.5 half way. The end value must be exact, so it gets a tight one.
        EXPECT_NEAR(p.read(n), p.atHalf, 1.0f) << p.name << " half way";
        frames(29);
        // Frame 59 is the last point where the pointer is used. After frame 60 the node has
        // dropped the finished action, so the later checks go through the node.
        EXPECT_FALSE(a->isDone()) << p.name << " one frame early";
        frames(1);
        EXPECT_NEAR(p.read(n), p.atEnd, 1e-3f) << p.name << " at the end";
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << p.name;
        n->removeFromParent();
    }
}

// A relative move must add its own step to the current position, not set start plus progress.
// Otherwise the two moves would overwrite each other and the jump of 100 made half way would be
// lost; here x ends at 10 + 60 + 100 = 170 and y at 50.
TEST_F(ActionTest, MoveByAddsToMovesMadeMeanwhile) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    n->runAction(MoveBy::create(1.f, Vec2(0, 30)));
    frames(30);
    n->setPositionX(n->getPositionX() + 100);
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 10 + 60 + 100, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 20 + 30, 1e-3);
}

TEST_F(ActionTest, SequenceRunsInOrderAndInstantsFireAtTheBoundary) {
    Node* n = addNode();
    std::vector<int> firedAt;
    int frame = 0;
    // Counts frames from a scheduled callback. Since actions step earlier in the frame, a CallFunc
    // in the 30th frame still reads 29, and one in the 60th reads 59.
    n->schedule([&](float) { ++frame; }, "count");
    n->runAction(Sequence::create(CallFunc::create([&] { firedAt.push_back(frame); }),
                                  DelayTime::create(0.5f),
                                  CallFunc::create([&] { firedAt.push_back(frame); }),
                                  MoveBy::create(0.5f, Vec2(30, 0)),
                                  CallFunc::create([&] { firedAt.push_back(frame); }), nullptr));
    frames(29);
    EXPECT_EQ(firedAt, std::vector<int>{0});
    frames(1);
    EXPECT_EQ(firedAt, (std::vector<int>{0, 29})) << "actions step before the frame's updates";
    // The move starts in the frame where the delay ends but has made no progress yet, so x is
    // still 10.
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    frames(30);
    EXPECT_EQ(firedAt, (std::vector<int>{0, 29, 59}));
    EXPECT_NEAR(n->getPositionX(), 40, 1e-3);
}

// Actions without duration must not cost a frame each, so both calls and the Hide happen in a
// single step. The argument list is read up to the first nullptr: Show stands behind it, is not
// counted, and the node stays hidden. An empty vector still gives a usable sequence of duration 0.
TEST_F(ActionTest, SequenceOfInstantsRunsInOneStepAndNullEndsTheList) {
    Node* n = addNode();
    std::string out;
    auto* seq = Sequence::create(CallFunc::create([&] { out += "a"; }), Hide::create(),
                                 CallFunc::create([&] { out += "b"; }), nullptr, Show::create());
    EXPECT_EQ(seq->getActionCount(), 3u);
    n->runAction(seq);
    frames(1);
    EXPECT_EQ(out, "ab");
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{})->getDuration(), 0.f);
}

TEST_F(ActionTest, SpawnRunsSideBySideForTheLongestDuration) {
    Node* n = addNode();
    auto* spawn = Spawn::create(MoveBy::create(0.5f, Vec2(50, 0)), RotateBy::create(1.f, 60.f), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.f);
    n->runAction(spawn);
    // After 30 frames the shorter move is complete at 10 + 50 = 60 and the rotation is half way at
    // 30 + 30 = 60. The move must then hold its end value while the rotation goes on to 90.
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(n->getRotation(), 60, 1e-3);
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(n->getRotation(), 90, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// Each round of a relative action starts from where the last one ended, so three moves of 10 lead
// from 10 to 40 in 45 frames. A child without duration does all its rounds in one frame. A
// sequence that ends in an instant must fire it at the end of every round, including the last.
TEST_F(ActionTest, RepeatRestartsRelativeActionsAndCountsInstants) {
    Node* n = addNode();
    n->runAction(Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 3));
    frames(45);
    EXPECT_NEAR(n->getPositionX(), 40, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    int calls = 0;
    n->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    frames(1);
    EXPECT_EQ(calls, 4);

    n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }), nullptr), 2));
    frames(30);
    EXPECT_EQ(calls, 5);
    frames(30);
    EXPECT_EQ(calls, 6);
}

TEST_F(ActionTest, RepeatForeverCarriesOnUntilStopped) {
    Node* n = addNode();
    n->setRotation(0);
    Action* spin = n->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    spin->setTag(7);
    // 150 frames are 2.5 turns of 90 degrees, hence 225. Stopping leaves the node at the angle it
    // has reached and makes the tag lookup return null.
    frames(150);
    EXPECT_NEAR(n->getRotation(), 225, 1e-2);
    EXPECT_EQ(n->getActionByTag(7), spin);
    n->stopActionByTag(7);
    frames(30);
    EXPECT_NEAR(n->getRotation(), 225, 1e-2);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
}

TEST_F(ActionTest, ReverseUndoesAndCloneIsIndependent) {
    Node* n = addNode();
    auto* there = Sequence::create(MoveBy::create(0.5f, Vec2(30, 10)), ScaleBy::create(0.5f, 2.f),
                                   RotateBy::create(0.5f, 45.f), nullptr);
    auto* back = there->reverse();
    ASSERT_NE(back, nullptr);
    // The clone runs first and the reversed sequence after it, each 1.5 s long, which makes 180
    // frames. The scale goes from 2 to 4 and back to 2, and the other values return to their start
    // as well.
    n->runAction(Sequence::create(there->clone(), back, nullptr));
    frames(180);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 20, 1e-3);
    EXPECT_NEAR(n->getScale(), 2, 1e-4);
    EXPECT_NEAR(n->getRotation(), 30, 1e-3);

    Node* m = addNode();
    m->runAction(FadeOut::create(0.5f)->reverse());
    m->runAction(Repeat::create(MoveBy::create(0.5f, Vec2(5, 0)), 2)->reverse());
    m->runAction(Hide::create()->reverse());  // Show
    // Hidden after runAction but before the first frame, so the node can only become visible again
    // if the reversed Hide acts when it is stepped.
    m->setVisible(false);
    frames(60);
    EXPECT_EQ(m->getOpacity(), 255);
    EXPECT_NEAR(m->getPositionX(), 0, 1e-3);
    EXPECT_TRUE(m->isVisible());
}

// An absolute action doesn't know where it started, so it has nothing to return to. One such child
// makes the whole sequence irreversible, and a scale factor of 0 has no inverse.
TEST_F(ActionTest, ActionsWithoutReverseSayWhy) {
    coretest::LogCatcher logs;
    EXPECT_EQ(MoveTo::create(1, Vec2())->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2()), FadeTo::create(1, 3), nullptr)->reverse(), nullptr);
    EXPECT_EQ(ScaleBy::create(1, 0.f)->reverse(), nullptr);
    EXPECT_TRUE(logs.contains("MoveTo has no reverse"));
    EXPECT_TRUE(logs.contains("FadeTo has no reverse"));
}

}  // namespace

/*
 * Tests the scene node, the base of the things placed in the scene tree. The transform tests need
 * no director: they build nodes, map points and compare the results with worked numbers. The
 * others run on the core fixture, where adding a node to the scene starts it and frames() advances
 * actions, timers and drawing. Nodes are reference counted and created with a reference that a
 * later frame drains, so tests that keep a node off the scene across frames hold it in a RefPtr.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RotateBy.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "tests/engine/director/CoreTestSupport.h"

using namespace eng;
using coretest::CoreTest;

namespace {

// Compares within 1e-3, since rotated points carry rounding error. The text names the table row or
// conversion that failed.
void expectNear(const Vec2& got, const Vec2& want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// Sets every input of the transform. The anchor is a fraction of the size, the rotation is in
// degrees and positive angles turn clockwise.
Node* makeNode(const Vec2& pos, const Size& size, const Vec2& anchor, float sx, float sy, float rot) {
    Node* n = Node::create();
    n->setPosition(pos);
    n->setContentSize(size);
    n->setAnchorPoint(anchor);
    n->setScale(sx, sy);
    n->setRotation(rot);
    return n;
}

TEST(NodeTransformTest, PositionAnchorScaleAndClockwiseRotation) {
    // Each row maps a local point to the parent's space: subtract the anchor in points, scale,
    // rotate, then add the position. For the first row, (0, 0) - (50, 25) + (200, 100) = (150,
    // 75). In the last row (1, 0) is scaled to (2, 0) and turned by -90, that is counterclockwise,
    // to (0, 2).
    struct Case {
        const char* name;
        Vec2 pos;
        Size size;
        Vec2 anchor;
        float sx, sy, rot;
        Vec2 local, world;
    };
    const Case cases[] = {
        {"anchor middle", {200, 100}, {100, 50}, {0.5f, 0.5f}, 1, 1, 0, {0, 0}, {150, 75}},
        {"anchor middle, far corner", {200, 100}, {100, 50}, {0.5f, 0.5f}, 1, 1, 0, {100, 50}, {250, 125}},
        {"scale about the origin", {10, 10}, {0, 0}, {0, 0}, 2, 3, 0, {1, 1}, {12, 13}},
        {"90 clockwise turns +x to -y", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {1, 0}, {0, -1}},
        {"90 clockwise turns +y to +x", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {0, 1}, {1, 0}},
        {"rotation pivots on the anchor", {50, 50}, {20, 10}, {0.5f, 0.5f}, 1, 1, 180, {10, 5}, {50, 50}},
        {"scale then rotate", {0, 0}, {0, 0}, {0, 0}, 2, 1, -90, {1, 0}, {0, 2}},
    };
    for (const Case& c : cases) {
        Node* n = makeNode(c.pos, c.size, c.anchor, c.sx, c.sy, c.rot);
        // The nodes have no parent, so the space they map into is also the world.
        expectNear(n->getNodeToParentTransform().apply(c.local), c.world, c.name);
    }
}

TEST(NodeTransformTest, ConvertRoundTripsThroughNestedNodes) {
    // The chain mixes uneven scales, a mirrored axis and odd angles, so a wrong order of
    // multiplication shows up. No scale is zero, which keeps every transform invertible.
    Node* root = makeNode({30, -20}, {200, 100}, {0.25f, 0.75f}, 1.5f, 0.5f, 33);
    Node* mid = makeNode({-12, 40}, {10, 10}, {0.5f, 0.5f}, -1, 2, -120);
    Node* leaf = makeNode({5, 5}, {64, 32}, {1, 0}, 0.3f, 0.3f, 271);
    root->addChild(mid);
    mid->addChild(leaf);
    for (Vec2 p : {Vec2(0, 0), Vec2(64, 32), Vec2(-17.5f, 230)}) {
        expectNear(leaf->convertToNodeSpace(leaf->convertToWorldSpace(p)), p, "node -> world -> node");
        expectNear(leaf->convertToWorldSpace(leaf->convertToNodeSpace(p)), p, "world -> node -> world");
        // The AR variants measure from the node's anchor instead of its lower-left corner.
        expectNear(leaf->convertToNodeSpaceAR(leaf->convertToWorldSpaceAR(p)), p, "AR variants");
    }
    // World = the chain of parent transforms.
    Vec2 viaChain = root->getNodeToParentTransform().apply(
        mid->getNodeToParentTransform().apply(leaf->getNodeToParentTransform().apply({3, 4})));
    // The innermost transform is applied first: leaf, then mid, then root.
    expectNear(leaf->convertToWorldSpace({3, 4}), viaChain);
    expectNear(leaf->convertToWorldSpaceAR(Vec2::ZERO), leaf->convertToWorldSpace(leaf->getAnchorPointInPoints()));
}

// The transform is read after each setter, so a cached value is in place when the next setter
// runs. A setter that failed to mark it stale would give the previous result.
TEST(NodeTransformTest, CachedTransformFollowsChanges) {
    Node* n = makeNode({0, 0}, {10, 10}, {0, 0}, 1, 1, 0);
    expectNear(n->getNodeToParentTransform().apply({1, 1}), {1, 1});
    n->setPosition(5, 0);
    expectNear(n->getNodeToParentTransform().apply({1, 1}), {6, 1});
    n->setScale(2);
    // Scaling acts before the position is added: 5 + 2 * 1 = 7 and 0 + 2 * 1 = 2.
    expectNear(n->getNodeToParentTransform().apply({1, 1}), {7, 2});
    n->setAnchorPoint({1, 1});
    // With the anchor at the far corner, local (10, 10) is the anchor itself and lands on the
    // position.
    expectNear(n->getNodeToParentTransform().apply({10, 10}), {5, 0});
    n->setContentSize({20, 20});  // moves the anchor in points
    expectNear(n->getNodeToParentTransform().apply({20, 20}), {5, 0});
}

TEST(NodeTransformTest, BoundingBoxIsInParentSpace) {
    Node* n = makeNode({200, 100}, {100, 50}, {0.5f, 0.5f}, 2, 2, 0);
    Rect box = n->getBoundingBox();
    // Scaled by 2 the node is 200 by 100, centred on its position, so the box starts at (200 -
    // 100, 100 - 50).
    EXPECT_NEAR(box.getMinX(), 100, 1e-3);
    EXPECT_NEAR(box.getMinY(), 50, 1e-3);
    EXPECT_NEAR(box.size.width, 200, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
    n->setRotation(90);
    box = n->getBoundingBox();
    // A quarter turn swaps width and height, and the centre stays because the anchor is the
    // middle.
    EXPECT_NEAR(box.size.width, 100, 1e-3);
    EXPECT_NEAR(box.size.height, 200, 1e-3);
    EXPECT_NEAR(box.getMidX(), 200, 1e-3);
}

// A bad value leaves the old one untouched. One bad component rejects the whole pair: the size
// keeps both 3 and 4, although the height passed was valid.
TEST(NodeTransformTest, NonFiniteGeometryIsIgnored) {
    Node* n = makeNode({1, 2}, {3, 4}, {0, 0}, 1, 1, 10);
    n->setPosition(NAN, 0);
    n->setScale(INFINITY);
    n->setRotation(NAN);
    n->setContentSize({NAN, 1});
    EXPECT_EQ(n->getPosition(), Vec2(1, 2));
    EXPECT_EQ(n->getScaleX(), 1.f);
    EXPECT_EQ(n->getRotation(), 10.f);
    EXPECT_EQ(n->getContentSize(), Size(3, 4));
}

class NodeTest : public CoreTest {};

TEST_F(NodeTest, LayerPositionIsItsLowerLeftCornerAndItFillsTheWindow) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(coretest::kWinWidth, coretest::kWinHeight));
    layer->setPosition(10, 20);
    expectNear(layer->convertToWorldSpace({0, 0}), {10, 20});
    layer->setScale(2);  // about the middle
    // The position places the corner, but scaling still pivots on the anchor in the middle.
    // Doubling pushes the corner out by half the window, 240 by 160.
    expectNear(layer->convertToWorldSpace({0, 0}), {10 - 240, 20 - 160});
    layer->setAnchorPoint({0, 0});  // the scene layers' camera setup
    // Now the pivot is the corner, so 10 + 2 * 5 = 20 and 20 + 2 * 5 = 30.
    expectNear(layer->convertToWorldSpace({5, 5}), {20, 30});
}

TEST_F(NodeTest, ChildrenOrderByZThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1, 11);
    parent->addChild(b, -1, 12);
    parent->addChild(c, 1, "c");
    parent->addChild(d);
    // Adding without a z uses 0, which puts d between b at -1 and the two at 1. Those two keep the
    // order they were added in.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, a, c}));
    parent->reorderChild(a, 1);  // same z, but now the latest arrival
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, c, a}));
    // Changing z on the child itself must also re-sort the parent's list.
    c->setLocalZOrder(-5);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, b, d, a}));
    EXPECT_EQ(parent->getChildByTag(12), b);
    EXPECT_EQ(parent->getChildByName("c"), c);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
}

TEST_F(NodeTest, ChildrenAreRetainedAndBadAddsAreRefused) {
    coretest::LogCatcher logs;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // One reference comes from creation and has not been drained yet, the other from the parent.
    // The counts in this test hold only because no frame runs in between.
    EXPECT_EQ(child->getReferenceCount(), 2u);
    EXPECT_EQ(child->getParent(), parent);

    Node* other = Node::create();
    other->addChild(child);  // already has a parent
    child->addChild(parent); // cycle
    parent->addChild(parent);
    parent->addChild(nullptr);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    // Each of the four refused adds logs one line, and none of them alters the tree.
    EXPECT_EQ(logs.lines.size(), 4u);

    parent->removeChild(child);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
    parent->removeChild(child);  // not a child any more: nothing happens

    Node* holder = Node::create();
    // A user object is retained until it is replaced, here by null.
    holder->setUserObject(child);
    EXPECT_EQ(child->getReferenceCount(), 2u);
    holder->setUserObject(nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
}

// Counts onEnter/onExit; may add a child from its onEnter.
class Tracker : public Node {
public:
    // The child made in onEnter uses the default false, so the adding stops after one level.
    static Tracker* create(bool addOnEnter = false) {
        auto* n = new Tracker();
        n->init();
        n->_addOnEnter = addOnEnter;
        n->autorelease();
        return n;
    }
    // The base call comes first, so the child is added after the node's own entering. The check on
    // added keeps a second entering from adding another child.
    void onEnter() override {
        Node::onEnter();
        ++enters;
        if (_addOnEnter && !added) {
            added = Tracker::create();
            addChild(added);
        }
    }
    void onExit() override {
        ++exits;
        Node::onExit();
    }
    int enters = 0, exits = 0;
    // Not owned here: the parent's child list holds the reference, so the pointer is good while
    // the node stays a child.
    Tracker* added = nullptr;

private:
    bool _addOnEnter = false;
};

// Covers a child present before entering and one added in the middle of it. The second could be
// reached both by addChild and by the parent's walk over its children, so its count must still be
// 1.
TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeOnce) {
    Tracker* parent = Tracker::create(true);
    Tracker* child = Tracker::create();
    parent->addChild(child);
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(parent->enters, 1);
    EXPECT_EQ(child->enters, 1);
    ASSERT_NE(parent->added, nullptr);
    EXPECT_EQ(parent->added->enters, 1) << "added during onEnter, entered once";

    // Leaving without cleanup still sends onExit through the subtree.
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->exits, 1);
    EXPECT_EQ(parent->added->exits, 1);
}

TEST_F(NodeTest, CascadingOpacityAndColourAreOptIn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
    child->setOpacity(128);
    // Displayed opacity is the product along the cascading parents, 128 * 128 / 255 = 64, while
    // the node's own value stays 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);

    Node* grandchild = Node::create();
    child->addChild(grandchild);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child itself does not cascade";
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(255);
    // With the parent back at 255 only the child's 128 is left, and the change has to travel down
    // two levels.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(false);
    // Switching the cascade off must undo the tint already handed down.
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsWithoutCleanupKeepsThem) {
    // This reference keeps the node alive while it has no parent and frames drain the creation
    // reference.
    RefPtr<Node> n(Node::create());
    scene->addChild(n.get());
    n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    // A frame is a sixtieth of a second, so the move covers one point per frame. 10 frames before
    // and 50 after the pause make up the full 60; the 10 in between must not count.
    frames(10);
    n->removeFromParentAndCleanup(false);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    frames(10);  // off stage: paused
    scene->addChild(n.get());
    frames(50);
    EXPECT_NEAR(n->getPositionX(), 60.f, 1e-3);

    n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    n->removeFromParent();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, DestroyedNodeTakesItsActionsAndTimersAlong) {
    {
        RefPtr<Node> n(Node::create());
        scene->addChild(n.get());
        n->runAction(RotateBy::create(5.f, 90));
        n->scheduleOnce([](float) { FAIL() << "fired after the node died"; }, 0.5f, "t");
        n->scheduleUpdate();
        // Removed without cleanup, the node still has its action, timer and update, so the
        // destructor is what has to clear them.
        n->removeFromParentAndCleanup(false);
        // Once the creation reference is gone, the RefPtr holds the last one and the node dies at
        // the closing brace.
        frames(1);  // drains the creation reference
    }
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(director->getScheduler()->getUpdateCount(), 0u);
    // Runs well past the timer's half second, so a timer that survived would fire and fail the
    // test.
    frames(60);
}

TEST_F(NodeTest, PauseHoldsActionsAndResumeContinues) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    frames(30);
    n->pause();
    frames(30);
    // Only the first 30 frames moved the node; the paused 30 are not caught up later.
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3);
    n->resume();
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 60.f, 1e-3);
}

// Removes itself from its parent while being drawn.
class SelfRemover : public Node {
public:
    static SelfRemover* create() {
        auto* n = new SelfRemover();
        n->init();
        n->autorelease();
        return n;
    }
    // Counts before removing, because the removal can drop the last reference to the node.
    void draw(Renderer&, const AffineTransform&) override {
        ++draws;
        removeFromParent();
    }
    int draws = 0;
};

TEST_F(NodeTest, ANodeMayRemoveItselfWhileDrawn) {
    RefPtr<SelfRemover> watch(SelfRemover::create());
    scene->addChild(watch.get());
    // A sibling after the removed node makes the drawing walk go on over a list that has just
    // shrunk.
    scene->addChild(Node::create());
    frames(3);
    // Three frames ran, but after the first the node was no longer in the tree.
    EXPECT_EQ(watch->draws, 1);
    EXPECT_EQ(watch->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(NodeTest, ListenersFollowPauseAndGoWithCleanup) {
    EventDispatcher* events = director->getEventDispatcher();
    RefPtr<Node> n(Node::create());
    scene->addChild(n.get());
    int heard = 0;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode, Event*) { ++heard; };
    // Ties the listener to the node, so pausing the node silences it and cleaning the node up
    // removes it.
    events->addEventListenerWithSceneGraphPriority(keys, n.get());
    events->dispatchKeyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(heard, 1);
    n->pause();
    events->dispatchKeyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(heard, 1);
    n->resume();
    events->dispatchKeyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(heard, 2);
    // Compared as a difference, so listeners registered elsewhere don't matter.
    std::size_t before = events->getListenerCount();
    n->removeFromParent();
    EXPECT_EQ(events->getListenerCount(), before - 1);
}

TEST_F(NodeTest, GetSceneFindsTheRoot) {
    Node* n = Node::create();
    Node* deep = Node::create();
    n->addChild(deep);
    // The topmost node is not a scene yet, so there is nothing to return.
    EXPECT_EQ(deep->getScene(), nullptr);
    scene->addChild(n);
    EXPECT_EQ(deep->getScene(), scene);
}

}  // namespace

/*
 * Drives actions through whole director frames and checks what nodes and sprites look like
 * afterwards. The first group covers bookkeeping and actions that stop, remove or start others
 * while being stepped; the second covers sprite animation. Timings assume 60 frames to the second,
 * so frames(30) is half a second. Objects from create() are autoreleased and a frame drains the
 * pool, so whatever must outlive a frame needs an owner such as the scene or a RefPtr.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/director/CoreTestSupport.h"

using namespace eng;
using coretest::CoreTest;

namespace {

class ActionManagerTest : public CoreTest {
protected:
    // The scene owns the node; the returned pointer is good only while the node stays in it.
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
};

TEST_F(ActionManagerTest, TagsCountsAndStopping) {
    Node* n = addNode();
    Action* a = n->runAction(MoveBy::create(1, Vec2(1, 0)));
    Action* b = n->runAction(RotateBy::create(1, 10));
    Action* c = n->runAction(FadeOut::create(1));
    a->setTag(1);
    b->setTag(2);
    c->setTag(2);
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
    // Two actions carry tag 2. The one added first is found, and stopActionByTag removes just that
    // one, which leaves c to be found next.
    EXPECT_EQ(n->getActionByTag(2), b);
    n->stopActionByTag(2);
    EXPECT_EQ(n->getActionByTag(2), c);
    n->stopAction(a);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->runAction(c);  // already running: refused
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->runAction(nullptr), nullptr);
}

TEST_F(ActionManagerTest, ActionsOfANodeOffStageWaitForItToEnter) {
    // Nothing else owns this node while it is off stage, so a raw pointer would dangle after the
    // first frame.
    RefPtr<Node> n(Node::create());
    n->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    // Twice the action's length, so a position still at 0 shows that its clock has not started.
    // After entering, 30 frames cover the full 0.5 s.
    frames(60);
    EXPECT_EQ(n->getPositionX(), 0.f);
    scene->addChild(n.get());
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3);
}

TEST_F(ActionManagerTest, StoppingFromInsideASequenceEndsItThere) {
    Node* n = addNode();
    int after = 0;
    // The first call stops the sequence it belongs to. The second call is instant and would
    // otherwise follow in the same frame, so after staying 0 shows that the sequence broke off at
    // once.
    n->runAction(Sequence::create(CallFunc::create([n] { n->stopAllActions(); }),
                                  CallFunc::create([&] { ++after; }), MoveBy::create(1, Vec2(50, 0)), nullptr));
    // A second action on the same node, stepped after the first in the same frame.
    n->runAction(MoveBy::create(1, Vec2(0, 50)));
    frames(60);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
}

TEST_F(ActionManagerTest, ActionMayRemoveItsOwnTargetForGood) {
    std::vector<std::string> journal;
    Node* n = addNode();
    frames(1);  // the scene now holds the only reference
    // RemoveSelf drops the last reference to n in the middle of its own sequence, after about 6
    // frames. From then on n must not be touched, which is why the checks below go through the
    // scene and the sibling.
    n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                  CallFunc::create([&] { journal.push_back("after removal"); }),
                                  MoveBy::create(1, Vec2(1, 1)), nullptr));
    Node* sibling = addNode();
    sibling->runAction(CallFunc::create([&] { journal.push_back("sibling"); }));
    frames(30);
    EXPECT_EQ(scene->getChildrenCount(), 0u + 1u);
    EXPECT_EQ(scene->getChildren()[0], sibling);
    EXPECT_EQ(journal, std::vector<std::string>{"sibling"});
    // No entry for the removed node may linger in the manager.
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RunningAnActionFromAnActionStartsNextFrame) {
    Node* n = addNode();
    Node* other = addNode();
    // Adds one action to the node being stepped and one to a node added later. Both must wait,
    // wherever their target stands in the order.
    n->runAction(CallFunc::create([&] {
        // Lasts exactly one frame, so the full 5 is reached on the second frame.
        n->runAction(MoveBy::create(1.f / 60.f, Vec2(5, 0)));
        other->runAction(MoveBy::create(1.f / 60.f, Vec2(5, 0)));
    }));
    frames(1);
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_EQ(other->getPositionX(), 0.f);
    frames(1);
    EXPECT_NEAR(n->getPositionX(), 5.f, 1e-4);
    EXPECT_NEAR(other->getPositionX(), 5.f, 1e-4);
}

class AnimateTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Opaque white RGBA, 32 x 8 pixels of 4 bytes. The sheet is cut into four 8 x 8 frames at
        // x = 0, 8, 16 and 24.
        std::vector<uint8_t> px(32 * 8 * 4, 255);
        sheetRef.reset(Texture2D::createWithRGBA(px.data(), 32, 8));
        sheet = sheetRef.get();
        for (int i = 0; i < 4; ++i) {
            // held owns the frames, and frames4 lists the same ones as the raw pointers that
            // Animation takes.
            held.emplace_back(SpriteFrame::create(sheet, Rect(i * 8.f, 0, 8, 8)));
            frames4.push_back(held.back().get());
        }
    }
    // The fixture keeps its own references: the frame drain frees anything
    // only autoreleased.
    RefPtr<Texture2D> sheetRef;
    std::vector<RefPtr<SpriteFrame>> held;
    Texture2D* sheet = nullptr;
    std::vector<SpriteFrame*> frames4;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayOverAllLoops) {
    // Starts on the whole sheet, which matches none of the four frames, so a hit below comes from
    // the animation.
    Sprite* s = Sprite::createWithTexture(sheet, Rect(0, 0, 32, 8));
    scene->addChild(s);
    // 4 frames x 0.1 s x 2 loops = 0.8 s, or 48 game frames.
    Animation* anim = Animation::createWithSpriteFrames(frames4, 0.1f, 2);
    auto* animate = Animate::create(anim);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    s->runAction(animate);
    std::vector<int> shown;
    // The first look is at 0.05 s and the second at 0.10 s, already on frame 1, so the opening 0
    // appears once. The last look, at 0.8 s, still finds frame 3, which makes three in a row.
    for (int f = 0; f < 48; f += 3) {
        frames(3);
        for (int i = 0; i < 4; ++i)
            if (s->isFrameDisplayed(frames4[size_t(i)])) shown.push_back(i);
    }
    // Every 50 ms: frames 0..3 twice, ending on the last.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2, 2, 3, 3, 3}));
}

TEST_F(AnimateTest, RestoresTheOriginalFrameAndReversePlaysBackwards) {
    Sprite* s = Sprite::createWithTexture(sheet, Rect(0, 0, 32, 8));
    scene->addChild(s);
    // Held because it is used again after 40 frames have drained the pool.
    RefPtr<Animation> anim(Animation::createWithSpriteFrames(frames4, 0.1f));
    anim->setRestoreOriginalFrame(true);
    s->runAction(Animate::create(anim.get()));
    // 10 frames are about 0.17 s, inside the second 0.1 s slot. The 30 that follow pass the 0.4 s
    // end, when the whole sheet comes back.
    frames(10);
    EXPECT_TRUE(s->isFrameDisplayed(frames4[1]));
    frames(30);
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 32, 8));

    s->runAction(Animate::create(anim.get())->reverse());
    frames(1);
    EXPECT_TRUE(s->isFrameDisplayed(frames4[3]));
}

TEST_F(AnimateTest, NonSpriteTargetsAndEmptyAnimationsDoNothing) {
    coretest::LogCatcher logs;
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Animate::create(Animation::createWithSpriteFrames(frames4, 0.1f)));
    frames(50);
    EXPECT_TRUE(logs.contains("not a sprite"));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    Sprite* s = Sprite::createWithTexture(sheet);
    scene->addChild(s);
    // With no frames to show, the action must finish by itself and not stay on the sprite.
    s->runAction(Animate::create(Animation::create()));
    frames(2);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

}  // namespace

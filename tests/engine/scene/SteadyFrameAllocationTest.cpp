/*
 * Builds a scene of 200 textured sprites, some of them under endless actions, inside a node that
 * turns on each update, and asserts that running it makes no counted allocation once warm. The
 * set-up and five warm-up frames come before the counter exists, so just the 120 steady frames are
 * measured.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/director/CoreTestSupport.h"
#include "tests/support/AllocationCounter.h"

using namespace eng;
using coretest::CoreTest;

namespace {

class Spinner : public Node {
public:
    static Spinner* create() {
        auto* n = new Spinner();
        n->init();
        n->autorelease();
        return n;
    }
    void update(float dt) override { setRotation(getRotation() + dt * 30.f); }
};

class SteadyFrameTest : public CoreTest {};

TEST_F(SteadyFrameTest, AFrameOfMovingSpritesAllocatesNothing) {
    std::vector<uint8_t> px(16 * 16 * 4, 200);
    Texture2D* textures[] = {Texture2D::createWithRGBA(px.data(), 16, 16),
                             Texture2D::createWithRGBA(px.data(), 16, 16)};
    scene->addChild(LayerColor::create(Color4B(20, 40, 60, 255)), -1);
    Spinner* spinner = Spinner::create();
    spinner->scheduleUpdate();
    scene->addChild(spinner);
    // Neighbours alternate between two textures and cycle through three z orders, so the draw
    // order mixes both. Every tenth sprite rotates (20 of them) and every 25th moves back and
    // forth (8); sprites 0, 50, 100 and 150 do both.
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::createWithTexture(textures[i % 2]);
        s->setPosition(float(i), float(i % 17) * 10.f);
        s->setLocalZOrder(i % 3);
        spinner->addChild(s);
        if (i % 10 == 0) s->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
        if (i % 25 == 0)
            s->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)), nullptr)));
    }
    scene->addChild(Label::createWithSystemFont("1234m / 5678m", "Helvetica", 20));
    frames(5);  // warm up: pools and batches reach their size

    testsupport::AllocationCounter allocations;
    frames(120);
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace

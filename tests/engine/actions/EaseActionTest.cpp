/*
 * Checks the elastic eases first as bare curves, by calling ease() with a time from 0 to 1, and
 * then as actions that move and scale nodes over director frames. The curve tests establish exact
 * endpoints, and the action tests rely on them to land on target. As in the other frame-driven
 * tests, 60 frames make one second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "tests/engine/director/CoreTestSupport.h"

using namespace eng;
using coretest::CoreTest;

namespace {

TEST(EaseCurveTest, ElasticCurvesKeepTheirEndpointsAndShape) {
    // One inner action serves all the eases here; only the curves are evaluated and nothing is
    // run.
    RefPtr<ActionInterval> inner(DelayTime::create(1.f));
    for (float period : {0.3f, 0.45f, 0.6f, 0.65f}) {
        // The order matters: below, 0 is in, 1 is out and 2 is in-out.
        RefPtr<ActionEase> eases[] = {EaseElasticIn::create(inner.get(), period),
                                      EaseElasticOut::create(inner.get(), period),
                                      EaseElasticInOut::create(inner.get(), period)};
        for (auto& e : eases) {
            EXPECT_EQ(e->ease(0.f), 0.f) << period;
            EXPECT_EQ(e->ease(1.f), 1.f) << period;
            // Continuous near the ends: no jump when the special case kicks in.
            EXPECT_NEAR(e->ease(0.001f), 0.f, 0.01f) << period;
            EXPECT_NEAR(e->ease(0.999f), 1.f, 0.01f) << period;
        }
        EXPECT_NEAR(eases[2]->ease(0.5f), 0.5f, 1e-5f) << "in-out meets in the middle";
        EXPECT_NEAR(eases[2]->ease(0.5f - 1e-4f), 0.5f, 0.01f);
        // Out overshoots past 1 early on, In dips below 0 late; they mirror.
        float maxOut = 0.f, minIn = 0.f;
        // Leaves out 0 and 1, which are checked exactly above. The mirror rule pairs, for example,
        // in at 0.25 with out at 0.75.
        for (int i = 1; i < 100; ++i) {
            float t = i / 100.f;
            maxOut = std::max(maxOut, eases[1]->ease(t));
            minIn = std::min(minIn, eases[0]->ease(t));
            EXPECT_NEAR(eases[0]->ease(t), 1.f - eases[1]->ease(1.f - t), 1e-4f);
            EXPECT_NEAR(eases[2]->ease(t), 1.f - eases[2]->ease(1.f - t), 1e-4f) << "in-out is symmetric";
        }
        EXPECT_GT(maxOut, 1.f) << period;
        EXPECT_LT(minIn, 0.f) << period;
    }
}

TEST(EaseCurveTest, BadPeriodAndNullInner) {
    coretest::LogCatcher logs;
    EXPECT_EQ(EaseElasticInOut::create(nullptr, 0.3f), nullptr);
    EXPECT_TRUE(logs.contains("null inner"));
    RefPtr<EaseElasticOut> e(EaseElasticOut::create(DelayTime::create(1), -2.f));
    EXPECT_FLOAT_EQ(e->getPeriod(), EaseElasticOut::kDefaultPeriod);
    // NaN compares false with everything, so a plain "period <= 0" test would let it through.
    RefPtr<EaseElasticIn> n(EaseElasticIn::create(DelayTime::create(1), NAN));
    EXPECT_FLOAT_EQ(n->getPeriod(), EaseElasticIn::kDefaultPeriod);
}

class EaseActionTest : public CoreTest {};

TEST_F(EaseActionTest, EasedSlideEndsExactlyOnTarget) {
    // The dialog slide: 1 s elastic in-out from off screen to rest.
    Node* dialog = Node::create();
    dialog->setPosition(300, 40);
    scene->addChild(dialog);
    // Moves from 300 to 100. The curve gives 0.5 at half time, so x is about 200 after 30 frames.
    dialog->runAction(EaseElasticInOut::create(MoveTo::create(1.f, Vec2(100, 40)), 0.65f));
    frames(30);
    EXPECT_NEAR(dialog->getPositionX(), 200, 1.f);
    frames(30);
    EXPECT_FLOAT_EQ(dialog->getPositionX(), 100);
    EXPECT_EQ(dialog->getNumberOfRunningActions(), 0u);

    // The banner pop: scale by 100 from 1/100, overshooting on the way.
    Node* banner = Node::create();
    banner->setScale(0.01f);
    scene->addChild(banner);
    // 0.01 x 100 = 1, reached after 2.5 s, which is 150 frames. The scale is sampled every frame
    // because the overshoot is gone by the end.
    banner->runAction(EaseElasticInOut::create(ScaleBy::create(2.5f, 100.f), 0.3f));
    float biggest = 0.f;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        biggest = std::max(biggest, banner->getScale());
    }
    EXPECT_NEAR(banner->getScale(), 1.f, 1e-5f);
    EXPECT_GT(biggest, 1.f);
}

TEST_F(EaseActionTest, EaseReverseAndClone) {
    auto* in = EaseElasticIn::create(MoveBy::create(1, Vec2(10, 0)), 0.4f);
    auto* rev = in->reverse();
    // An ease-in reverses into an ease-out with the same period. ASSERT, because the cast below
    // depends on the type.
    ASSERT_NE(dynamic_cast<EaseElasticOut*>(rev), nullptr);
    EXPECT_FLOAT_EQ(static_cast<EaseElasticOut*>(rev)->getPeriod(), 0.4f);
    Node* n = Node::create();
    scene->addChild(n);
    // The clone goes from 0 to 10 and rev comes back to 0, one second each, hence 120 frames.
    n->runAction(Sequence::create(in->clone(), rev, nullptr));
    frames(120);
    EXPECT_NEAR(n->getPositionX(), 0, 1e-4);
}

}  // namespace

/*
 * Builds small dialogs on the base class and checks their life: sliding in, resting, swallowing
 * touches, answering the back key and sliding out. A probe subclass supplies the scene file and
 * the texts and counts the hooks, while the fixture supplies a running scene and steps time in
 * frames of 1/60 s. A slide takes about one second, so the tests look once about halfway, when its
 * end must not have been reported, and again just after 60 frames, when it must. Positions are
 * compared with the rest position: 3 times its x is the place on the right, minus its x the place
 * on the left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "DialogFixture.h"
#include "engine/actions/CallFunc.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/dialogs/BaseDialog.h"
#include "game/dialogs/PauseGame.h"

namespace {

// A dialog on the pause scene that counts what the base calls.
class ProbeDialog : public BaseDialog {
public:
    static ProbeDialog* create(bool animateIn, bool underlay, float delay, bool popIn = false) {
        auto* d = new ProbeDialog();
        // Without animation init already reaches onShowDONE, so a flag set after init would come
        // too late for the title's pop.
        d->titlePopIn = popIn;
        // Called on the finished object and not from a constructor, so the base's virtual calls
        // reach the overrides below.
        d->init(animateIn, underlay, delay);
        d->autorelease();
        return d;
    }
    std::string getFilename() override { return "templates/dialogs/GamePause.json"; }
    std::string getTitle() override { return title; }
    std::string getSubtitle() override { return subtitle; }
    void onShowDONE() override {
        ++shown;
        BaseDialog::onShowDONE();
    }
    void onBack() override { ++backs; }

    // Static, so a test can change them before create, which reads them while it builds the
    // labels. The values outlive a test, so SetUp puts them back.
    static std::string title;
    static std::string subtitle;
    int shown = 0;
    int backs = 0;
};
std::string ProbeDialog::title = "PROBE";
std::string ProbeDialog::subtitle = "sub";

// A layer under the dialogs that counts every touch it hears, either way.
struct TouchCounter {
    int oneByOne = 0;
    int allAtOnce = 0;
    eng::Layer* layer = nullptr;

    // Hangs two listeners on one layer at z 0, below the dialogs that are added at z 10. The
    // lambdas hold a pointer to this counter, so it must stay in place for as long as touches are
    // sent.
    void attach(eng::Scene* scene) {
        layer = eng::Layer::create();
        scene->addChild(layer, 0);
        auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        auto* single = eng::EventListenerTouchOneByOne::create();
        single->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++oneByOne;
            return true;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(single, layer);
        auto* all = eng::EventListenerTouchAllAtOnce::create();
        all->onTouchesBegan = [this](const std::vector<eng::Touch*>&, eng::Event*) { ++allAtOnce; };
        dispatcher->addEventListenerWithSceneGraphPriority(all, layer);
    }
};

// Looks at direct children only, so a label nested deeper is not found. The pointers are borrowed
// from the node.
std::vector<eng::Label*> labels(eng::Node* node) {
    std::vector<eng::Label*> out;
    for (eng::Node* child : node->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) out.push_back(label);
    return out;
}

eng::Label* labelWithText(eng::Node* node, const std::string& text) {
    for (eng::Label* label : labels(node))
        if (label->getString() == text) return label;
    return nullptr;
}

class BaseDialogTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // One test empties these shared texts; without the reset, tests run after it would build
        // dialogs with no title.
        ProbeDialog::title = "PROBE";
        ProbeDialog::subtitle = "sub";
    }
};

TEST_F(BaseDialogTest, SlidesInFromThreeTimesItsRestingX) {
    ProbeDialog* d = ProbeDialog::create(true, false, 0.f);
    scene->addChild(d, 10);
    const eng::Vec2 rest = d->getRestPosition();
    // With a rest x of 0, three times the rest x would be the rest position itself and the checks
    // below would prove nothing.
    ASSERT_GT(rest.x, 0.f);
    EXPECT_FLOAT_EQ(d->getPositionX(), 3.f * rest.x);
    EXPECT_FLOAT_EQ(d->getPositionY(), rest.y);
    EXPECT_EQ(d->shown, 0);
    frames(2);
    EXPECT_NE(d->getPositionX(), 3.f * rest.x) << "the slide starts at once";
    // This makes 32 frames (0.53 s), still inside the slide. The next 30 make 62 (1.03 s), just
    // past its end, and the last 30 show that onShowDONE does not run again.
    frames(30);
    EXPECT_EQ(d->shown, 0);
    frames(30);
    EXPECT_NEAR(d->getPositionX(), rest.x, 1e-3f);
    EXPECT_EQ(d->shown, 1);
    frames(30);
    EXPECT_EQ(d->shown, 1);
}

TEST_F(BaseDialogTest, DelayedSlideWaitsOffScreenFirst) {
    ProbeDialog* d = ProbeDialog::create(true, false, 1.f);
    scene->addChild(d, 10);
    const float rest = d->getRestPosition().x;
    // 58 frames are 0.97 s, just inside the 1 s delay. The 64 after them make 122, or 2.03 s,
    // enough for the delay and the slide together.
    frames(58);
    EXPECT_FLOAT_EQ(d->getPositionX(), 3.f * rest);
    frames(64);
    EXPECT_NEAR(d->getPositionX(), rest, 1e-3f);
    EXPECT_EQ(d->shown, 1);
}

TEST_F(BaseDialogTest, WithoutAnimationItIsShownBeforeInitReturnsAndTitlePops) {
    ProbeDialog* d = ProbeDialog::create(false, false, 0.f, true);
    EXPECT_EQ(d->shown, 1);
    EXPECT_FLOAT_EQ(d->getPositionX(), d->getRestPosition().x);
    eng::Node* title = d->getChildByTag(0);
    ASSERT_NE(title, nullptr);
    // Read before any frame runs, this is the shrunken scale, one hundredth of the full one. The
    // pop has to multiply it by 100, give or take one percent of the final size.
    const float start = title->getScaleX();
    scene->addChild(d, 10);
    frames(100);
    EXPECT_NEAR(title->getScaleX(), start * 100.f, start * 1.f) << "grows back to full size";
}

TEST_F(BaseDialogTest, CloseSlidesToEitherSideThenRunsTheFollowUp) {
    for (int toRight : {0, 1}) {
        ProbeDialog* d = ProbeDialog::create(false, false, 0.f);
        scene->addChild(d, 10);
        const eng::Vec2 rest = d->getRestPosition();
        int followed = 0;
        // The action runs when the slide ends and writes to a local of this pass, so the frames
        // that finish it must run inside the pass.
        d->closeDialog(eng::CallFunc::create([&followed]() { ++followed; }), toRight);
        frames(30);
        EXPECT_EQ(followed, 0);
        frames(32);
        EXPECT_EQ(followed, 1);
        // Both ends lie equally far from rest: with a rest x of 5, right is 15 and left is -5,
        // each 10 away.
        EXPECT_NEAR(d->getPositionX(), toRight ? 3.f * rest.x : -rest.x, 1e-3f) << toRight;
        EXPECT_FLOAT_EQ(d->getPositionY(), rest.y);
        EXPECT_EQ(d->getParent(), scene) << "closing does not remove the dialog";
        d->removeFromParent();
    }
}

TEST_F(BaseDialogTest, SwallowsEveryTouchWhileOpenWithOrWithoutUnderlay) {
    TouchCounter under;
    under.attach(scene);
    // A tap with no dialog open proves that both listeners work, so the zeros below mean swallowed
    // touches and not deaf listeners.
    tap(eng::Vec2(100.f, 100.f));
    EXPECT_EQ(under.oneByOne, 1);
    EXPECT_EQ(under.allAtOnce, 1);

    for (bool underlay : {false, true}) {
        under.oneByOne = under.allAtOnce = 0;
        ProbeDialog* d = ProbeDialog::create(true, underlay, 0.f);
        scene->addChild(d, 10);
        tap(eng::Vec2(100.f, 100.f), 2);  // during the slide
        frames(70);
        // These two points lie near opposite corners of the 960 x 540 view, so swallowing has to
        // cover the whole view and not only the dialog's picture.
        tap(eng::Vec2(5.f, 5.f), 3);
        tap(eng::Vec2(955.f, 535.f), 4);
        EXPECT_EQ(under.oneByOne + under.allAtOnce, 0) << "underlay " << underlay;
        d->removeFromParent();
        tap(eng::Vec2(100.f, 100.f), 5);
        // The layer hears touches again right after the removal, so the dialog's swallowing must
        // end together with its place in the scene.
        EXPECT_EQ(under.oneByOne, 1);
    }
}

TEST_F(BaseDialogTest, UnderlayIsDarkAndCoversTheWindowAtRest) {
    ProbeDialog* d = ProbeDialog::create(false, true, 0.f);
    eng::LayerColor* shade = nullptr;
    for (eng::Node* child : d->getChildren())
        if (auto* c = dynamic_cast<eng::LayerColor*>(child)) shade = c;
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getLocalZOrder(), -1);
    EXPECT_EQ(shade->getOpacity(), 180);
    scene->addChild(d, 10);
    const eng::Rect box = shade->getBoundingBox();
    // The box is in the dialog's own coordinates, so its corners are converted to world space
    // before they are compared with the window, which runs from (0, 0) to (960, 540).
    const eng::Vec2 lowLeft = d->convertToWorldSpace(eng::Vec2(box.getMinX(), box.getMinY()));
    const eng::Vec2 upRight = d->convertToWorldSpace(eng::Vec2(box.getMaxX(), box.getMaxY()));
    EXPECT_NEAR(lowLeft.x, 0.f, 0.5f);
    EXPECT_NEAR(lowLeft.y, 0.f, 0.5f);
    EXPECT_NEAR(upRight.x, 960.f, 0.5f);
    EXPECT_NEAR(upRight.y, 540.f, 0.5f);

    // Only autoreleased and never added to the scene, so it is inspected at once, with no frame in
    // between.
    ProbeDialog* bare = ProbeDialog::create(false, false, 0.f);
    for (eng::Node* child : bare->getChildren())
        EXPECT_EQ(dynamic_cast<eng::LayerColor*>(child), nullptr);
}

TEST_F(BaseDialogTest, BackKeyReachesOnBackOnly) {
    ProbeDialog* d = ProbeDialog::create(false, false, 0.f);
    scene->addChild(d, 10);
    backKey();
    EXPECT_EQ(d->backs, 1);
    eng::Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(eng::KeyCode::KEY_SPACE);
    EXPECT_EQ(d->backs, 1);
}

TEST_F(BaseDialogTest, PlaceholdersBecomeLabelsAndAreHidden) {
    ProbeDialog* d = ProbeDialog::create(false, false, 0.f);
    eng::Label* title = labelWithText(d, "PROBE");
    ASSERT_NE(title, nullptr);
    // The pop tests find the title by tag 0, so the subtitle further down must carry another tag.
    EXPECT_EQ(title->getTag(), 0);
    EXPECT_EQ(title->getLocalZOrder(), 100);
    RUBEImageInfo* place = d->getRUBEImageInfoByName("title");
    ASSERT_NE(place, nullptr);
    // The placeholder only lends the label its position; left visible, it would show together with
    // the text.
    EXPECT_FALSE(place->sprite->isVisible());
    EXPECT_FLOAT_EQ(title->getPositionX(), place->center.x);
    EXPECT_FLOAT_EQ(title->getPositionY(), place->center.y);
    // 12 / 540 is about 0.0222. Pop-in is off here, so the title has its full scale from the
    // start.
    EXPECT_FLOAT_EQ(title->getScaleX(), 12.f / 540.f);
    eng::Label* sub = labelWithText(d, "sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(sub->getTag(), 0);
    EXPECT_LT(sub->getSystemFontSize(), title->getSystemFontSize());

    RUBEImageInfo* body = d->getRUBEImageInfoByName("dialogBody");
    RUBEImageInfo* header = d->getRUBEImageInfoByName("dialogHeader");
    ASSERT_TRUE(body && header);
    EXPECT_EQ(body->sprite->getColor(), eng::Color3B(166, 166, 166));
    EXPECT_EQ(header->sprite->getColor(), eng::Color3B(72, 100, 159));
    EXPECT_EQ(header->sprite->getOpacity(), 15);
}

TEST_F(BaseDialogTest, EmptyTextsMakeNoLabelsButStillHideThePlaceholders) {
    ProbeDialog::title.clear();
    ProbeDialog::subtitle.clear();
    // Pop-in is asked for with no title to pop. Without animation the dialog counts as shown
    // inside create, so create has to cope with the missing label too.
    ProbeDialog* d = ProbeDialog::create(false, false, 0.f, true);
    EXPECT_TRUE(labels(d).empty());
    EXPECT_EQ(d->getChildByTag(0), nullptr);
    EXPECT_FALSE(d->getRUBEImageInfoByName("title")->sprite->isVisible());
    EXPECT_FALSE(d->getRUBEImageInfoByName("subtitle")->sprite->isVisible());
    d->doEaseElasticInOut(nullptr, true, nullptr);  // nothing to pop: no crash
}

TEST_F(BaseDialogTest, IsTheContactListenerOfItsWorld) {
    struct Spy : ProbeDialog {
        int begins = 0;
        void BeginContact(b2Contact*) override { ++begins; }
    };
    // create would build a plain ProbeDialog, so the spy is made here with the same steps in the
    // same order.
    auto* d = new Spy();
    d->init(false, false, 0.f);
    d->autorelease();
    b2World* world = d->getWorld();
    ASSERT_NE(world, nullptr);
    // A box dropped onto a floor far from the dialog's own bodies.
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // The box's lower edge is at 0.4 - 0.2 = 0.2 and the floor's top at 0.1, so the box starts 0.1
    // above the floor and has to fall before contact begins.
    def.position.Set(100.f, 0.4f);
    b2PolygonShape shape;
    shape.SetAsBox(0.2f, 0.2f);
    world->CreateBody(&def)->CreateFixture(&shape, 1.f);
    b2BodyDef floorDef;
    floorDef.position.Set(100.f, 0.f);
    b2PolygonShape floor;
    floor.SetAsBox(5.f, 0.1f);
    world->CreateBody(&floorDef)->CreateFixture(&floor, 0.f);
    // The dialog is not in the scene, so the world is stepped by hand, for at most 60 steps or 1
    // s, ending at the first contact.
    for (int i = 0; i < 60 && d->begins == 0; ++i) world->Step(1.f / 60.f, 8, 3);
    EXPECT_GE(d->begins, 1);
}

TEST_F(BaseDialogTest, ShownHookHearsEachDialogOnceWithItsClass) {
    std::vector<std::string> seen;
    // typeid on the dereferenced pointer gives the class of the object itself, not BaseDialog. The
    // hook refers to a local of this test, and the fixture's TearDown clears it.
    BaseDialog::setShownHook([&seen](BaseDialog* d) { seen.push_back(typeid(*d).name()); });
    PauseGame* pause = PauseGame::create(true, 0, true);
    EXPECT_TRUE(seen.empty()) << "not before it is on screen";
    scene->addChild(pause, 10);
    // No frame has run and the slide has yet to move: the hook fires on entering the scene, not at
    // the end of the slide as onShowDONE does.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], typeid(PauseGame).name());
    frames(3);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(BaseDialogTest, RingBurstIsAddedAndRemovesItself) {
    ProbeDialog* d = ProbeDialog::create(false, false, 0.f);
    scene->addChild(d, 10);
    const size_t before = d->getChildren().size();
    d->createExplodingRingParticleOnce(eng::Vec2(0.f, 3.f));
    ASSERT_EQ(d->getChildren().size(), before + 1);
    eng::Node* ring = nullptr;
    for (eng::Node* child : d->getChildren())
        if (dynamic_cast<eng::ParticleSystem*>(child)) ring = child;
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(ring->getPositionY(), 3.f);
    EXPECT_EQ(ring->getLocalZOrder(), 10);
    // 960 is the view width, which makes the scale about 0.0169.
    EXPECT_FLOAT_EQ(ring->getScaleX(), 960.f * 0.0000176f);
    // 600 frames are 10 s, longer than the burst lives. After that the ring pointer may no longer
    // be valid, so only the child count is checked.
    frames(600);
    EXPECT_EQ(d->getChildren().size(), before);
}

}  // namespace

/*
 * Drives menus and their items with simulated touches and direct calls, then checks the held look,
 * the callbacks and the layout. SetUp gives each test a reset director with a headless view and an
 * empty scene, and runs the main loop once before the test body. The touch helpers take view
 * points with y down and hand them to the director's dispatcher, which finds the menu through the
 * scene. Item positions are y up from the window middle, so the menu helper converts between the
 * two. Log lines are collected in the fixture for the test of a missing picture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"

namespace {

// Headless 960 x 540 window; touches go through the real dispatcher.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director* director = eng::Director::getInstance();
        director->resetForTests();
        director->setView(eng::HeadlessView::create(eng::Size(960.f, 540.f)));
        backend = std::make_unique<eng::NullRenderBackend>();
        director->setRenderBackend(backend.get());
        // The sink captures the fixture, so TearDown has to take it out again before the fixture
        // goes away.
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
        scene = eng::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
    }
    void TearDown() override {
        eng::Director* director = eng::Director::getInstance();
        // The director holds a plain pointer to the backend, so it is reset and detached before
        // the backend is freed. The log sink goes last, so lines logged during the teardown still
        // reach a live vector.
        director->resetForTests();
        eng::AutoreleasePool::getInstance().clear();
        director->setRenderBackend(nullptr);
        backend.reset();
        eng::setLogSink(nullptr);
    }

    // A plain item `w` x `h` points counting its activations.
    eng::MenuItem* item(float w, float h, int* fired) {
        // The item keeps a pointer to the caller's counter, so the counter must outlive every
        // activation.
        eng::MenuItem* it = eng::MenuItem::create([fired](eng::Ref*) { ++*fired; });
        it->setContentSize(eng::Size(w, h));
        return it;
    }
    // A menu in the running scene with the item at view point `at`.
    eng::Menu* menuWith(eng::MenuItem* it, eng::Vec2 at) {
        // For example, view point (200, 100) becomes (-280, 170): 200 - 480 across, and 540 - 100
        // - 270 up.
        eng::Menu* menu = eng::Menu::createWithArray({it});
        // GL y up; the menu's origin is the window middle.
        it->setPosition(at.x - 480.f, (540.f - at.y) - 270.f);
        scene->addChild(menu);
        return menu;
    }
    // One finger per call: the id ties a down, its moves and its up together, so a test with two
    // fingers passes different ids. The addresses are those of by-value parameters and hold only
    // during the call.
    void down(eng::Vec2 p, intptr_t id = 1) { dispatcher()->handleTouchesBegin(1, &id, &p.x, &p.y); }
    void move(eng::Vec2 p, intptr_t id = 1) { dispatcher()->handleTouchesMove(1, &id, &p.x, &p.y); }
    void up(eng::Vec2 p, intptr_t id = 1) { dispatcher()->handleTouchesEnd(1, &id, &p.x, &p.y); }
    eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }

    eng::Sprite* solid(int w, int h) {
        // Four bytes of 255 for each pixel give opaque white; 50 x 20 takes 4000 bytes.
        std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
        return eng::Sprite::createWithTexture(eng::Texture2D::createWithRGBA(px.data(), w, h));
    }

    std::unique_ptr<eng::NullRenderBackend> backend;
    eng::Scene* scene = nullptr;
    std::vector<std::string> logs;
};

// The item is centred on (200, 100), so it covers x 150 to 250 and y 80 to 120. Moves to x 230 and
// 240 stay on it, while x 300 and 400 are off it.
TEST_F(MenuTest, FiresOnReleaseInsideOnly) {
    int fired = 0;
    eng::MenuItem* it = item(100.f, 40.f, &fired);
    menuWith(it, {200.f, 100.f});

    down({210.f, 110.f});
    EXPECT_TRUE(it->isSelected());
    EXPECT_EQ(fired, 0);
    move({230.f, 90.f});
    EXPECT_TRUE(it->isSelected());
    up({230.f, 90.f});
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(it->isSelected());

    // Off and released outside: nothing; back on: held look again.
    down({200.f, 100.f});
    move({400.f, 100.f});
    EXPECT_FALSE(it->isSelected());
    move({240.f, 100.f});
    EXPECT_TRUE(it->isSelected());
    move({400.f, 300.f});
    up({400.f, 300.f});
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(it->isSelected());

    // A touch that lands beside it is not claimed.
    down({300.f, 100.f});
    // The release is over the item, yet nothing fires, because the touch began outside it.
    up({200.f, 100.f});
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, ClaimedTouchesAreSwallowed) {
    int fired = 0, below = 0;
    menuWith(item(100.f, 40.f, &fired), {200.f, 100.f});
    auto* listener = eng::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&below](const std::vector<eng::Touch*>&, eng::Event*) { ++below; };
    eng::Node* under = eng::Node::create();
    // The order of -1 puts this node behind the menu, so with scene graph priority the menu is
    // offered the touch first.
    scene->addChild(under, -1);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, under);

    down({200.f, 100.f});
    up({200.f, 100.f});
    // The first touch hits the item and goes no further. The second, at (600, 400), misses it and
    // reaches the listener behind.
    EXPECT_EQ(below, 0);
    down({600.f, 400.f});
    up({600.f, 400.f});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, DisabledItemsAndMenusDoNothing) {
    int fired = 0;
    eng::MenuItem* it = item(100.f, 40.f, &fired);
    eng::Menu* menu = menuWith(it, {200.f, 100.f});
    it->setEnabled(false);
    down({200.f, 100.f});
    EXPECT_FALSE(it->isSelected());
    up({200.f, 100.f});
    // Calling it directly shows that the item itself refuses while disabled, not just the touch
    // path.
    it->activate();
    EXPECT_EQ(fired, 0);

    it->setEnabled(true);
    menu->setEnabled(false);
    down({200.f, 100.f});
    up({200.f, 100.f});
    // Enabled again before hiding, so that being invisible is the one thing left to stop the
    // touch.
    menu->setEnabled(true);
    menu->setVisible(false);
    down({200.f, 100.f});
    up({200.f, 100.f});
    EXPECT_EQ(fired, 0);
}

TEST_F(MenuTest, OneTouchAtATime) {
    int a = 0, b = 0;
    eng::MenuItem* first = item(100.f, 40.f, &a);
    eng::Menu* menu = menuWith(first, {200.f, 100.f});
    eng::MenuItem* second = item(100.f, 40.f, &b);
    // View point (400, 100), covering x 350 to 450, clear of the first item's 150 to 250.
    second->setPosition(400.f - 480.f, (540.f - 100.f) - 270.f);
    menu->addItem(second);

    down({200.f, 100.f}, 1);
    // A second finger lands while the first is still held; the menu ignores it until the first is
    // released.
    down({400.f, 100.f}, 2);
    EXPECT_FALSE(second->isSelected());
    up({400.f, 100.f}, 2);
    up({200.f, 100.f}, 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(MenuTest, ToggleCyclesAndReportsItsIndex) {
    int fired = 0;
    int subFired = 0;
    // The sub-items count separately from the toggle, to show that a tap runs the toggle's
    // callback and not theirs.
    eng::MenuItem* on = item(60.f, 30.f, &subFired);
    eng::MenuItem* off = item(80.f, 30.f, &subFired);
    eng::MenuItemToggle* toggle = eng::MenuItemToggle::createWithCallback(
        [&fired](eng::Ref*) { ++fired; }, {on, off});
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getSelectedItem(), on);
    EXPECT_EQ(on->getParent(), toggle);
    EXPECT_FLOAT_EQ(toggle->getContentSize().width, 60.f);

    menuWith(toggle, {300.f, 300.f});
    // The tap moves the index from 0 to 1. Only the selected sub-item is a child, so the first
    // loses its parent, and the toggle's width follows from 60 to 80.
    down({300.f, 300.f});
    up({300.f, 300.f});
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(off->getParent(), toggle);
    EXPECT_EQ(on->getParent(), nullptr);
    EXPECT_FLOAT_EQ(toggle->getContentSize().width, 80.f);
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);  // wraps
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(subFired, 0);

    toggle->setSelectedIndex(7);  // ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    toggle->setEnabled(false);
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    // Disabling the toggle also reaches the sub-item it shows.
    EXPECT_FALSE(on->isEnabled());
}

TEST_F(MenuTest, SpriteItemShowsTheLookOfItsState) {
    eng::Sprite* normal = solid(50, 20);
    eng::Sprite* pressed = solid(50, 20);
    eng::Sprite* disabled = solid(50, 20);
    eng::MenuItemSprite* it = eng::MenuItemSprite::create(normal, pressed, disabled);
    ASSERT_NE(it, nullptr);
    EXPECT_FLOAT_EQ(it->getContentSize().width, 50.f);
    // Visibility in the order normal, pressed, disabled; exactly one is expected to be true in
    // each state.
    auto shown = [&]() {
        return std::vector<bool>{normal->isVisible(), pressed->isVisible(), disabled->isVisible()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    it->selected();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    it->unselected();
    it->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));

    // Without a pressed look the normal one stays.
    eng::Sprite* only = solid(10, 10);
    eng::MenuItemSprite* plain = eng::MenuItemSprite::create(only);
    plain->selected();
    EXPECT_TRUE(only->isVisible());
}

TEST_F(MenuTest, ImageItemNeedsItsNormalPicture) {
    // With no search paths the pictures cannot be found, so creation has to fail with null and log
    // the missing name.
    eng::FileUtils::getInstance()->setSearchPaths({});
    EXPECT_EQ(eng::MenuItemImage::create("nope/normal.png", "nope/pressed.png", nullptr), nullptr);
    bool said = false;
    for (const std::string& l : logs) said = said || l.find("nope/normal.png") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(MenuTest, LabelItemGrowsWhileHeldAndGreysWhenDisabled) {
    eng::Label* label = eng::Label::createWithSystemFont("Play", "Helvetica", 20.f);
    // Label creation gives null where the font is not available, and there is then nothing to
    // measure.
    if (!label) GTEST_SKIP() << "no system font here";
    eng::MenuItemLabel* it = eng::MenuItemLabel::create(label);
    ASSERT_NE(it, nullptr);
    EXPECT_FLOAT_EQ(it->getContentSize().width, label->getContentSize().width);
    it->selected();
    EXPECT_FLOAT_EQ(it->getScale(), 1.2f);
    it->unselected();
    EXPECT_FLOAT_EQ(it->getScale(), 1.f);
    it->setEnabled(false);
    EXPECT_EQ(label->getColor().r, it->getDisabledColor().r);
    it->setEnabled(true);
    EXPECT_EQ(label->getColor().r, 255);
}

TEST_F(MenuTest, AlignmentCentresTheItemsWithPadding) {
    int n = 0;
    eng::MenuItem* a = item(100.f, 20.f, &n);
    eng::MenuItem* b = item(50.f, 40.f, &n);
    eng::MenuItem* c = item(30.f, 10.f, &n);
    // This menu is never added to the scene: alignment works in the menu's own coordinates,
    // centred on 0.
    eng::Menu* menu = eng::Menu::createWithArray({a, b, c});

    menu->alignItemsHorizontallyWithPadding(10.f);  // 100 + 10 + 50 + 10 + 30 = 200
    // The row runs from -100 to 100: a is centred at -100 + 50, b starts at 10 and is centred at
    // 35, c starts at 70 and is centred at 85.
    EXPECT_FLOAT_EQ(a->getPositionX(), -50.f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 35.f);
    EXPECT_FLOAT_EQ(c->getPositionX(), 85.f);
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.f);

    menu->alignItemsVerticallyWithPadding(5.f);  // 20 + 5 + 40 + 5 + 10 = 80, first on top
    // The column starts at 40 and goes down: 40 - 10 = 30, then 15 - 20 = -5, then -30 - 5 = -35.
    // The x left from the horizontal pass is set back to 0.
    EXPECT_FLOAT_EQ(a->getPositionY(), 30.f);
    EXPECT_FLOAT_EQ(b->getPositionY(), -5.f);
    EXPECT_FLOAT_EQ(c->getPositionY(), -35.f);
    EXPECT_FLOAT_EQ(c->getPositionX(), 0.f);

    b->setScale(2.f);  // scaled items take their drawn size
    menu->alignItemsHorizontallyWithPadding(0.f);  // 100 + 100 + 30
    // The total is 230, so the row starts at -115: -115 + 50, then -15 + 50, then 85 + 15.
    EXPECT_FLOAT_EQ(a->getPositionX(), -65.f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 35.f);
    EXPECT_FLOAT_EQ(c->getPositionX(), 100.f);
}

TEST_F(MenuTest, AnItemCanRemoveItsMenuFromItsCallback) {
    eng::Menu* menu = nullptr;
    // The menu is captured by reference because it is assigned after the item is made. The
    // callback detaches the menu while its touch is still being handled, so both must stay alive
    // until that returns.
    eng::MenuItem* it = eng::MenuItem::create([&menu](eng::Ref*) { menu->removeFromParent(); });
    it->setContentSize(eng::Size(40.f, 40.f));
    menu = menuWith(it, {100.f, 100.f});
    down({100.f, 100.f});
    up({100.f, 100.f});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace

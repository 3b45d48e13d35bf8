#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

using Dir = eng::FocusNavigator::Direction;

// A layer that is a modal layer while on stage, as the game's dialogs are.
class ModalLayer : public eng::Layer {
public:
    static ModalLayer* create() {
        auto* layer = new ModalLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onEnter() override {
        eng::Layer::onEnter();
        eng::FocusNavigator::getInstance()->pushModal(this);
    }
    void onExit() override {
        eng::FocusNavigator::getInstance()->popModal(this);
        eng::Layer::onExit();
    }
};

// Headless 960 x 540 window with named 100 x 60 menu items placed by their
// centres in view points (origin top left).
class FocusNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director* director = eng::Director::getInstance();
        director->resetForTests();
        nav()->reset();
        director->setView(eng::HeadlessView::create(eng::Size(960.f, 540.f)));
        backend = std::make_unique<eng::NullRenderBackend>();
        director->setRenderBackend(backend.get());
        scene = eng::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
    }
    void TearDown() override {
        eng::Director* director = eng::Director::getInstance();
        director->resetForTests();
        eng::AutoreleasePool::getInstance().clear();
        director->setRenderBackend(nullptr);
        backend.reset();
        nav()->reset();
    }
    static eng::FocusNavigator* nav() { return eng::FocusNavigator::getInstance(); }

    // Items of one menu added to `parent`.
    eng::Menu* menu(eng::Node* parent, const std::map<std::string, eng::Vec2>& items) {
        eng::Menu* m = eng::Menu::create();
        for (const auto& [name, at] : items) {
            eng::MenuItem* it = eng::MenuItem::create([this, name = name](eng::Ref*) { fired += name + " "; });
            it->setContentSize(eng::Size(100.f, 60.f));
            it->setName(name);
            it->setPosition(at.x - 480.f, (540.f - at.y) - 270.f);
            m->addItem(it);
        }
        parent->addChild(m);
        return m;
    }
    // Name of the focused item ("" for none).
    std::string focused() {
        eng::FocusSource* source = nullptr;
        eng::FocusTarget target;
        if (!nav()->getFocus(source, target)) return "";
        return static_cast<const eng::Node*>(target.key)->getName();
    }
    void focusOn(eng::Menu* m, const std::string& name) {
        nav()->setHighlightVisible(true);
        nav()->setFocus(m, m->getChildByName(name));
        ASSERT_EQ(focused(), name);
    }
    void press() {
        nav()->pressBegan();
        nav()->pressEnded();
    }

    std::unique_ptr<eng::NullRenderBackend> backend;
    eng::Scene* scene = nullptr;
    std::string fired;
};

TEST_F(FocusNavigatorTest, MovesToTheNearestTargetInThePressedDirection) {
    // Two rows of three, and N just below and right of TL.
    eng::Menu* m = menu(scene, {{"TL", {200.f, 150.f}}, {"TM", {480.f, 150.f}}, {"TR", {760.f, 150.f}},
                 {"BL", {200.f, 420.f}}, {"BM", {480.f, 420.f}}, {"BR", {760.f, 420.f}},
                 {"N", {300.f, 260.f}}});
    const struct {
        const char* from;
        Dir dir;
        const char* to;
    } cases[] = {
        {"TL", Dir::Right, "TM"},  // straight ahead beats the nearer N off to the side
        {"TM", Dir::Right, "TR"},
        {"TR", Dir::Right, "TR"},  // nothing further: stays
        {"TM", Dir::Left, "TL"},
        {"TM", Dir::Down, "BM"},
        {"BR", Dir::Up, "TR"},
        {"BR", Dir::Left, "BM"},
        {"BM", Dir::Down, "BM"},
        {"TL", Dir::Down, "N"},    // below and overlapping its column
        {"BL", Dir::Up, "N"},
    };
    for (const auto& c : cases) {
        focusOn(m, c.from);
        nav()->move(c.dir);
        EXPECT_EQ(focused(), c.to) << c.from << " " << int(c.dir);
    }
}

TEST_F(FocusNavigatorTest, FirstKeyShowsTheHighlightThenPressesGoThroughTheItem) {
    eng::Menu* m = menu(scene, {{"A", {200.f, 270.f}}, {"B", {450.f, 270.f}}});
    auto* b = dynamic_cast<eng::MenuItem*>(m->getChildByName("B"));
    EXPECT_FALSE(nav()->isHighlightVisible());
    nav()->pressBegan();  // only shows where the focus is: the item nearest the middle
    nav()->pressEnded();
    EXPECT_TRUE(nav()->isHighlightVisible());
    EXPECT_EQ(focused(), "B");
    EXPECT_EQ(fired, "");

    nav()->pressBegan();
    EXPECT_TRUE(b->isSelected()) << "held look while the key is down";
    nav()->pressEnded();
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(fired, "B ");

    // A touch hides the highlight and drops a press in progress.
    nav()->pressBegan();
    nav()->setHighlightVisible(false);
    nav()->pressEnded();
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(fired, "B ");
    // The next key shows the focus where it was rather than moving it.
    nav()->move(Dir::Left);
    EXPECT_EQ(focused(), "B");
    nav()->move(Dir::Left);
    EXPECT_EQ(focused(), "A");

    // A disabled or hidden item cannot be focused.
    b->setEnabled(false);
    nav()->move(Dir::Right);
    EXPECT_EQ(focused(), "A");
}

TEST_F(FocusNavigatorTest, AnOpenModalLayerOwnsTheFocusAndGivesItBackWhenItCloses) {
    eng::Menu* m = menu(scene, {{"A", {200.f, 270.f}}, {"B", {480.f, 270.f}}, {"C", {760.f, 270.f}}});
    focusOn(m, "C");
    EXPECT_FALSE(nav()->getActiveModal());

    ModalLayer* dialog = ModalLayer::create();
    menu(dialog, {{"OK", {400.f, 400.f}}, {"NO", {600.f, 400.f}}});
    scene->addChild(dialog, 10);
    EXPECT_EQ(nav()->getActiveModal(), dialog);
    EXPECT_EQ(focused(), "OK");  // nearest the middle of the window
    nav()->move(Dir::Right);
    EXPECT_EQ(focused(), "NO");
    nav()->move(Dir::Up);  // the screen's items under it take no part
    EXPECT_EQ(focused(), "NO");

    // A second dialog over the first, closed again: back to the first's focus.
    ModalLayer* second = ModalLayer::create();
    menu(second, {{"X", {480.f, 100.f}}});
    dialog->addChild(second);
    EXPECT_EQ(focused(), "X");
    press();
    EXPECT_EQ(fired, "X ");
    second->removeFromParent();
    EXPECT_EQ(focused(), "NO");

    dialog->removeFromParent();
    EXPECT_FALSE(nav()->getActiveModal());
    EXPECT_EQ(focused(), "C") << "back where it was before the dialog opened";
    press();
    EXPECT_EQ(fired, "X C ");
}

TEST_F(FocusNavigatorTest, KeysAreTheGameControlsOnlyWhileADirectControlLayerRunsUncovered) {
    menu(scene, {{"PAUSE", {900.f, 40.f}}});
    nav()->setHighlightVisible(true);
    eng::Rect box;
    EXPECT_TRUE(nav()->keysDriveMenus());
    EXPECT_TRUE(nav()->getHighlightRect(box));
    eng::Layer* race = eng::Layer::create();
    nav()->addDirectControl(race);
    EXPECT_TRUE(nav()->keysDriveMenus()) << "not on stage yet";
    scene->addChild(race);
    EXPECT_FALSE(nav()->keysDriveMenus());
    EXPECT_FALSE(nav()->getHighlightRect(box)) << "no highlight over a race";
    ModalLayer* pause = ModalLayer::create();
    race->addChild(pause);
    EXPECT_TRUE(nav()->keysDriveMenus());
    pause->removeFromParent();
    EXPECT_FALSE(nav()->keysDriveMenus());
    nav()->removeDirectControl(race);
    EXPECT_TRUE(nav()->keysDriveMenus());
}

}  // namespace

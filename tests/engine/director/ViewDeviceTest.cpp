/*
 * Tests how views are created, how device switches are stored and passed to the view, and how the
 * live application is found. The view factory, the GL attributes, the device switches and the
 * director are shared state that outlives a single test, so a test that changes one of them puts
 * it back before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/director/Application.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/director/View.h"

using namespace eng;

namespace {

// Poses as a view with a real window. It keeps the last value given to setKeepScreenOn in keepOn,
// so a test can tell whether the device call got this far.
class WindowView : public View {
public:
    static WindowView* create() {
        auto* v = new WindowView();
        v->autorelease();
        return v;
    }
    Size getFrameSize() const override { return Size(800.f, 600.f); }
    bool isHeadless() const override { return false; }
    void setKeepScreenOn(bool on) override { keepOn = on; }
    bool keepOn = false;
};

TEST(ViewTest, CreateWithTitleUsesTheFactoryElseAHeadlessView) {
    View::setFactory(nullptr);
    View* plain = View::createWithTitle("Race");
    EXPECT_TRUE(plain->isHeadless());
    EXPECT_EQ(plain->getTitle(), "Race");
    EXPECT_EQ(plain->getFrameSize(), HeadlessView::kDefaultSize);

    std::string asked;
    // The lambda writes to a local by reference, so this factory must be replaced before the test
    // returns.
    View::setFactory([&](const std::string& title) -> View* {
        asked = title;
        return WindowView::create();
    });
    View* window = View::createWithTitle("Tavrox");
    EXPECT_EQ(asked, "Tavrox");
    EXPECT_FALSE(window->isHeadless());

    View::setFactory([](const std::string&) -> View* { return nullptr; });
    EXPECT_TRUE(View::createWithTitle("x")->isHeadless()) << "a failing factory falls back";
    View::setFactory(nullptr);
}

TEST(ViewTest, HeadlessSizeRejectsUnusableValues) {
    // One bad side discards the whole size: the height of 10 is usable here, yet the result is the
    // full default and not a mix of the two.
    EXPECT_EQ(HeadlessView::create(Size(0.f, 10.f))->getFrameSize(), HeadlessView::kDefaultSize);
    EXPECT_EQ(HeadlessView::create(Size(-3.f, 10.f))->getFrameSize(), HeadlessView::kDefaultSize);
    EXPECT_EQ(HeadlessView::create(Size(320.f, 480.f))->getFrameSize(), Size(320.f, 480.f));
}

TEST(ViewTest, GLContextAttrsRoundTrip) {
    GLContextAttrs attrs{5, 6, 5, 0, 16, 0};
    View::setGLContextAttrs(attrs);
    GLContextAttrs back = View::getGLContextAttrs();
    EXPECT_EQ(back.green, 6);
    EXPECT_EQ(back.depth, 16);
    EXPECT_EQ(back.stencil, 0);
    View::setGLContextAttrs(GLContextAttrs{});
}

TEST(DeviceTest, SwitchesAreKeptAndKeepScreenOnReachesTheView) {
    Director::getInstance()->resetForTests();
    Device::resetForTests();
    EXPECT_FALSE(Device::isAccelerometerEnabled());
    Device::setAccelerometerEnabled(true);
    EXPECT_TRUE(Device::isAccelerometerEnabled());
    Device::setAccelerometerInterval(0.05f);
    // Neither bad value may replace 0.05. NaN needs its own case because it compares false with
    // everything, so a plain "below zero" test would let it through.
    Device::setAccelerometerInterval(-1.f);
    Device::setAccelerometerInterval(std::nanf(""));
    EXPECT_FLOAT_EQ(Device::getAccelerometerInterval(), 0.05f);

    Device::setKeepScreenOn(true);  // no view: only remembered
    EXPECT_TRUE(Device::isKeepScreenOn());
    WindowView* view = WindowView::create();
    Director::getInstance()->setView(view);
    // The stored switch is already on, but the newly attached view must still end up with the
    // value.
    Device::setKeepScreenOn(true);
    EXPECT_TRUE(view->keepOn);
    Device::resetForTests();
    Director::getInstance()->resetForTests();
}

class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(ApplicationTest, GetInstanceIsTheOneAlive) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        // The inner scope ends the app's life, so the last check shows that no dangling pointer is
        // left behind.
        TestApp app;
        EXPECT_EQ(Application::getInstance(), &app);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

}  // namespace

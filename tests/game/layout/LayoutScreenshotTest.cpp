/*
 * Puts the game's screens and dialogs on a hidden GL window and measures the result. A Screens
 * object owns the window and the engine for one aspect; a test builds a scene, hands it to the
 * director, advances some frames and only then reads node rectangles and pixels, because positions
 * change while things slide in. The dialogs come from one table of cases and go through the same
 * measurements, and the selection screens share a template function. Where no GL window can be
 * opened the tests skip instead of failing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/app/Howto.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/dialogs/GameOver.h"
#include "game/dialogs/InfoDialog.h"
#include "game/dialogs/OkCancelBuyDialog.h"
#include "game/dialogs/PauseGame.h"
#include "game/dialogs/QuitDialog.h"
#include "game/dialogs/SettingsDialog.h"
#include "game/replay/TrackPanel.h"
#include "game/selection/CustomTableViewLayer.h"
#include "game/selection/SelectionToolbar.h"
#include "game/selection/SelectionsQuorvelCategory.h"
#include "game/selection/SelectionsQuorvelCategoryWrapper.h"
#include "game/selection/SelectionsQuorvelRide.h"
#include "game/selection/SelectionsQuorvelRideWrapper.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/HeadlessEngine.h"

// Under Xvfb, at 16:9, 20:9 and 4:3: every screen and dialog keeps its words
// inside their boxes and buttons, its buttons inside its panel, and a dialog's
// shade covers the window while it slides in. Geometry and single pixels are
// measured; the pictures are written next to the build for a look.
namespace {

// The name goes into the window, the picture's file name and the test's name. GoogleTest accepts
// just letters, digits and underscores there, which is why it reads 16x9 and not 16:9.
struct Aspect {
    const char* name;
    int w, h;
};
// 20:9 at a width the virtual screen holds.
const Aspect kAspects[] = {{"16x9", 1280, 720}, {"20x9", 1920, 864}, {"4x3", 1024, 768}};

// World coordinates make nodes with different parents comparable, which the checks below depend
// on.
eng::Rect rectOf(const eng::Node* node) { return eng::FocusNavigator::worldRectOf(node); }

// `inner` inside `outer`, with a pixel of slack for rounding.
::testing::AssertionResult inside(const eng::Rect& inner, const eng::Rect& outer) {
    // Applied outwards on all four sides: an outer span of 0 to 100 accepts an inner one from -1
    // to 101.
    constexpr float slack = 1.f;
    if (inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
        inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << inner.getMinX() << "," << inner.getMinY() << ")-(" << inner.getMaxX() << ","
           << inner.getMaxY() << ") leaves (" << outer.getMinX() << "," << outer.getMinY() << ")-("
           << outer.getMaxX() << "," << outer.getMaxY() << ")";
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at x = 100 and one starting at x = 100 pass as separate.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// Looks at direct children only; a label nested deeper is not returned. Hidden and empty labels
// are left out because they have no words to measure.
std::vector<eng::Label*> labelsOf(eng::Node* node) {
    std::vector<eng::Label*> out;
    for (eng::Node* child : node->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child))
            if (label->isVisible() && !label->getString().empty()) out.push_back(label);
    return out;
}

// One aspect's engine drawing with GL into a hidden window of its size.
class Screens {
public:
    // Either early return leaves ready false. Callers look at gl.error first, to skip, and then at
    // ready, to fail, before they touch the engine.
    explicit Screens(const Aspect& a) : aspect(a), gl(a.name, a.w, a.h) {
        if (!gl.error.empty()) return;
        ready = engine.startWithGL(eng::Size(float(a.w), float(a.h)));
        if (!ready) return;
        // The search path is set before the settings singletons are reset, so that data they read
        // from then on is found in the source tree's assets.
        eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
        CommonSettings::resetForTests();
        GameSettingsSingleton::resetForTests();
    }
    // The engine is stopped only if it started. The device is reset in either case, since a test
    // may have overridden the keyboard flag and the next one must not inherit it.
    ~Screens() {
        if (ready) engine.stop();
        eng::Device::resetForTests();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop();
    }
    // The last frame, or empty.
    std::vector<uint8_t> frame() {
        std::vector<uint8_t> rgba;
        if (!engine.readFrame(rgba)) rgba.clear();
        return rgba;
    }
    // Colour at a GL point (y up) of a frame read back top row first.
    const uint8_t* pixel(const std::vector<uint8_t>& rgba, int x, int y) const {
        // Row 0 of the data is the top of the picture, so y is flipped: at 1280x720 the point (0,
        // 0) is row 719, byte offset 719 * 1280 * 4. The caller must pass a non-empty frame and a
        // point inside the window.
        return &rgba[(std::size_t(aspect.h - 1 - y) * aspect.w + x) * 4];
    }
    // Writes nothing when no frame could be read. The quit dialog at 16:9 ends up as
    // layout-quit-16x9.png in the build directory.
    void save(const std::string& name) {
        std::vector<uint8_t> rgba = frame();
        if (!rgba.empty())
            eng::PngWriter::write(std::string(TAVROX_BINARY_DIR "/layout-") + name + "-" + aspect.name +
                                      ".png",
                                  rgba, aspect.w, aspect.h);
    }
    eng::Rect window() const { return eng::Rect(0.f, 0.f, float(aspect.w), float(aspect.h)); }

    // Declaration order matters here: gl is constructed before engine and destroyed after it, so
    // the window outlives the engine that draws into it.
    const Aspect aspect;
    testsupport::GLTestWindow gl;
    testsupport::HeadlessEngine engine;
    bool ready = false;
};

// Holds a factory and not a dialog, because the table is built once while a dialog has to be
// created anew for each run, after the engine has started. The title and the button words are
// compared with label strings for equality, so they must match the drawn text exactly.
struct DialogCase {
    const char* name;
    std::function<BaseDialog*()> make;
    std::string title;
    std::vector<std::string> buttonWords;  // words that must sit on a button picture
};

// Both outcomes share the same distances, coins and time; the stars, the finished flag, the track
// code and the assist mark are what differ between the two pictures.
GameOver* gameOver(bool finished) {
    GameOver::GameOverData* data = GameOver::GameOverData::create();
    data->stars = finished ? 3 : 0;
    data->distance = 12345;
    data->bestDistance = 23456;
    data->coins = 250;
    data->time = 65.25f;
    data->finished = finished;
    // A generated level's code after a finish, the assist mark after a fall.
    if (finished) data->trackCode = "7KQ2MX4D";
    data->assisted = !finished;
    return GameOver::create(*data);
}

// Having exactly the price counts as enough. 900 coins against 500 gives the OK and Cancel pair,
// 499 against 500 is one short and leaves OK alone.
OkCancelBuyDialog* purchase(int coins, int price) {
    auto* params = OkCancelBuyDialog::DataParams::create();
    params->availableCoins = coins;
    params->coinPrice = price;
    return OkCancelBuyDialog::create(coins >= price ? OkCancel::OK_CANCEL : OkCancel::OK_ONLY, params);
}

const std::vector<DialogCase>& dialogCases() {
    // The lambdas run only when a test calls make, so building this table needs no engine. An
    // empty word list skips the word-on-button check; the buttons themselves are still held to the
    // panel.
    static const std::vector<DialogCase> cases = {
        {"settings", [] { return SettingsDialog::create(true, true); }, "SETTINGS", {"OK"}},
        {"about", [] { return InfoDialog::create(); }, "ABOUT", {"OK"}},
        {"quit", [] { return QuitDialog::create(); }, "QUIT", {"OK", "Cancel"}},
        {"buy", [] { return purchase(900, 500); }, "COINS TO UNLOCK", {"OK", "Cancel"}},
        {"short", [] { return purchase(499, 500); }, "TO UNLOCK YOU NEED", {"OK"}},
        {"pause", [] { return PauseGame::create(true, 8, true); }, "PAUSED", {}},
        {"finish", [] { return gameOver(true); }, "FINISH!", {}},
        {"fall", [] { return gameOver(false); }, "FAILED!", {}},
    };
    return cases;
}

// One run per aspect, so the three can go side by side.
class LayoutScreenshot : public ::testing::TestWithParam<Aspect> {};

TEST_P(LayoutScreenshot, DialogsShadeTheWindowAndKeepTheirWordsAndButtonsInside) {
    {
        const Aspect& aspect = GetParam();
        Screens screens(aspect);
        if (!screens.gl.error.empty()) GTEST_SKIP() << "no GL window: " << screens.gl.error;
        ASSERT_TRUE(screens.ready);
        // Declared outside the loop so that it carries over from dialog to dialog. A negative
        // value means no title has been measured yet; the first one sets the height that the later
        // ones must match.
        float titleDrop = -1.f;  // title middle under the panel top, a share of the panel
        for (const DialogCase& c : dialogCases()) {
            SCOPED_TRACE(c.name);
            // Each case gets a scene of its own, so nothing of the previous dialog is left in the
            // measurements or the picture.
            eng::Scene* scene = eng::Scene::create();
            eng::Director::getInstance()->runWithScene(scene);
            // A white screen under the dialog: any undimmed pixel shows as white.
            scene->addChild(eng::LayerColor::create(eng::Color4B(255, 255, 255, 255),
                                                    float(aspect.w), float(aspect.h)),
                            -10);
            BaseDialog* dialog = c.make();
            ASSERT_NE(dialog, nullptr);
            scene->addChild(dialog, 10);

            // Through the slide the whole window is shaded, edges included.
            for (int step = 0; step < 4; ++step) {
                // Samples the slide after 2, 14, 26 and 38 frames in total, so that the shade is
                // tested early in the movement as well as near its end.
                screens.frames(step == 0 ? 2 : 12);
                std::vector<uint8_t> rgba = screens.frame();
                ASSERT_FALSE(rgba.empty());
                const int w = aspect.w, h = aspect.h;
                // GL coordinates with y up: the right edge at the middle, bottom and top, then the
                // middle of the left edge and of the top. A shade that moved along with the panel
                // would uncover some of these.
                const int spots[][2] = {{w - 1, h / 2}, {w - 1, 1}, {w - 1, h - 2}, {0, h / 2}, {w / 2, h - 2}};
                for (const auto& spot : spots) {
                    const uint8_t* p = screens.pixel(rgba, spot[0], spot[1]);
                    // The brightest channel decides. Under a black shade the white layer drops
                    // below 200 from about 22 percent opacity, as 255 * 0.78 is 199, so the test
                    // asks for clear dimming and not for an exact shade.
                    EXPECT_LT(std::max({p[0], p[1], p[2]}), 200)
                        << "undimmed pixel at (" << spot[0] << "," << spot[1] << ") after frame step " << step;
                }
            }
            // Long enough for the game-over show's buttons and lines.
            screens.frames(dynamic_cast<GameOver*>(dialog) ? 100 : 30);
            screens.save(c.name);

            // The panel is the sprite made from this image. Everything further down is measured
            // against its rectangle, so a missing one ends the test.
            eng::Sprite* body = dialog->getSpriteWithImageName("dialogBody");
            ASSERT_NE(body, nullptr);
            const eng::Rect panel = rectOf(body);
            EXPECT_TRUE(inside(panel, screens.window())) << "the panel leaves the window";
            // The title band and checker line: the top 176 of the panel's 600 pixels.
            const float bandHeight = panel.size.height * 176.f / 600.f;
            // With y up the band starts below the panel's top edge: a panel 450 high has a band of
            // 450 * 176 / 600 = 132, from getMaxY() - 132 up to getMaxY().
            const eng::Rect band(panel.getMinX(), panel.getMaxY() - bandHeight, panel.size.width, bandHeight);

            bool sawTitle = false;
            for (eng::Label* label : labelsOf(dialog)) {
                SCOPED_TRACE(label->getString());
                const eng::Rect box = rectOf(label);
                EXPECT_TRUE(inside(box, panel)) << "text leaves the panel";
                // Tested separately because a slightly tilted label can still have a world
                // rectangle that fits the panel.
                EXPECT_NEAR(label->getRotation(), 0.f, 0.01f) << "a tilted line";
                if (label->getString() == c.title) {
                    sawTitle = true;
                    EXPECT_TRUE(inside(box, band)) << "the title leaves its band";
                    // A share of the panel's height, so panels of different sizes compare. With
                    // the top at 600, a height of 400 and the title's middle at 560 the drop is
                    // 0.1; the others may differ by 0.01.
                    const float drop = (panel.getMaxY() - box.getMidY()) / panel.size.height;
                    if (titleDrop < 0.f) titleDrop = drop;
                    EXPECT_NEAR(drop, titleDrop, 0.01f) << "titles at different heights";
                } else {
                    // Any other text must have its top edge at or under the band's lower edge,
                    // with one unit allowed for rounding.
                    EXPECT_LE(box.getMaxY(), band.getMinY() + 1.f) << "text in the title band";
                }
            }
            EXPECT_TRUE(sawTitle);

            // Every button on screen is inside the panel; the words of the
            // pill buttons are inside their pills.
            std::vector<eng::Rect> shown;
            for (const _buttonInfo& button : dialog->getButtons()) {
                if (!button.sprite || !button.sprite->isVisible()) continue;
                const eng::Rect box = rectOf(button.sprite);
                if (!overlap(box, screens.window())) continue;  // waits off screen (the fall's play)
                EXPECT_TRUE(inside(box, panel)) << "button " << button.onTouchEndName << " leaves the panel";
                // Collects only buttons that are visible and on the window. The word check and the
                // button counts further down rely on that.
                shown.push_back(box);
            }
            for (const std::string& word : c.buttonWords) {
                SCOPED_TRACE(word);
                eng::Label* label = nullptr;
                // The search does not stop at a match, so if two labels carry the same word the
                // last one is measured.
                for (eng::Label* l : labelsOf(dialog))
                    if (l->getString() == word) label = l;
                ASSERT_NE(label, nullptr);
                const eng::Rect box = rectOf(label);
                bool onButton = false;
                // One button that holds the word completely is enough; which button it is does not
                // matter.
                for (const eng::Rect& b : shown) onButton = onButton || inside(box, b);
                EXPECT_TRUE(onButton) << "the word is not inside its button";
            }
            // The name is wrapped in a string because comparing two const char pointers with ==
            // would compare addresses. Two buttons with middles at 300 and 500 are centred on a
            // panel whose middle is 400, give or take 2.
            if (std::string(c.name) == "fall") {
                ASSERT_EQ(shown.size(), 2u);
                EXPECT_NEAR((shown[0].getMidX() + shown[1].getMidX()) * 0.5f, panel.getMidX(), 2.f)
                    << "the two buttons are not centred";
            }
            if (std::string(c.name) == "finish") {
                EXPECT_EQ(shown.size(), 3u);
            }
        }
    }
}

TEST_P(LayoutScreenshot, HowtoKeepsEachPictureAndItsWordsInTheirOwnPlace) {
    {
        const Aspect& aspect = GetParam();
        // A new Screens for each pass, whose destructor resets the device, keeps the keyboard flag
        // of one pass out of the next.
        for (bool keys : {true, false}) {
            SCOPED_TRACE(std::string(aspect.name) + (keys ? " with keys" : " touch only"));
            Screens screens(aspect);
            if (!screens.gl.error.empty()) GTEST_SKIP() << "no GL window: " << screens.gl.error;
            ASSERT_TRUE(screens.ready);
            // Has to be set before the scene is built, since the number of zones and the key texts
            // depend on it.
            eng::Device::setHasKeyboard(keys);
            eng::Scene* scene = Howto::scene();
            ASSERT_NE(scene, nullptr);
            eng::Director::getInstance()->runWithScene(scene);
            screens.frames(3);
            if (keys) screens.save("howto");
            Howto* howto = nullptr;
            for (eng::Node* child : scene->getChildren())
                if (auto* h = dynamic_cast<Howto*>(child)) howto = h;
            ASSERT_NE(howto, nullptr);

            const std::vector<Howto::Zone>& zones = howto->getZones();
            // Brake, go, lean forward, lean back and, with keys, the way back.
            ASSERT_EQ(zones.size(), keys ? 5u : 4u);
            std::size_t keyLines = 0;
            for (std::size_t i = 0; i < zones.size(); ++i) {
                SCOPED_TRACE(i);
                const Howto::Zone& zone = zones[i];
                EXPECT_TRUE(inside(zone.box, screens.window()));
                EXPECT_FALSE(overlap(zone.box, howto->getPlayBox())) << "the play button is in a zone";
                // Starting at i + 1 visits each pair of zones once and never compares a zone with
                // itself.
                for (std::size_t j = i + 1; j < zones.size(); ++j)
                    EXPECT_FALSE(overlap(zone.box, zones[j].box)) << "zones " << i << " and " << j;
                ASSERT_GE(zone.contents.size(), 2u);
                for (std::size_t a = 0; a < zone.contents.size(); ++a) {
                    const eng::Rect box = rectOf(zone.contents[a]);
                    EXPECT_TRUE(inside(box, zone.box)) << "part " << a << " leaves its zone";
                    for (std::size_t b = a + 1; b < zone.contents.size(); ++b)
                        EXPECT_FALSE(overlap(box, rectOf(zone.contents[b]))) << "parts " << a << " and " << b;
                }
                // The spaces around the word matter: a bare "or" would also match inside
                // "forward". The count is a sum over the zones, compared after the loop.
                for (eng::Node* n : zone.contents)
                    if (auto* label = dynamic_cast<eng::Label*>(n))
                        if (label->getString().find(" or ") != std::string::npos) ++keyLines;
            }
            EXPECT_EQ(keyLines, keys ? 5u : 0u) << "the keys show on a desktop only";
        }
    }
}

// The ride in the showroom stands at a quarter of the width; the cards keep
// clear of it, their words stay inside them and the toolbar's parts apart.
template <typename Wrapper>
void checkSelection(Screens& screens, const char* name) {
    SCOPED_TRACE(name);
    // Both names are compiled for either wrapper and the choice falls at run time: the ride screen
    // reads its own list, the terrain screen the general game data.
    eng::Scene* scene = Wrapper::scene(std::is_same<Wrapper, SelectionsQuorvelRideWrapper>::value
                                           ? "motoxlist.json"
                                           : "gamedata.json");
    ASSERT_NE(scene, nullptr);
    eng::Director::getInstance()->runWithScene(scene);
    // The layout is measured only after these frames, and the saved picture shows the same state.
    screens.frames(20);
    screens.save(name);
    Wrapper* wrapper = nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* w = dynamic_cast<Wrapper*>(child)) wrapper = w;
    ASSERT_NE(wrapper, nullptr);
    SelectionScrollView* screen = wrapper->getScreen();
    ASSERT_NE(screen, nullptr);
    eng::TableView* table = screen->getTableView();
    ASSERT_NE(table, nullptr);

    const float W = float(screens.aspect.w), H = float(screens.aspect.h);
    // The ride's middle at a quarter of the width plus 15 percent of the height for its half
    // width. At 1280x720 that is 320 + 108 = 428, and a card has to start to the right of it.
    const float rideRight = W * 0.25f + H * 0.15f;
    // Read once and shared by the cards below. An empty frame only drops the colour check; the
    // geometry is still tested.
    const std::vector<uint8_t> shot = screens.frame();
    int cards = 0;
    for (eng::Node* cell : table->getContainer()->getChildren()) {
        if (!cell->isVisible()) continue;
        for (eng::Node* child : cell->getChildren()) {
            auto* card = dynamic_cast<CustomTableViewLayer*>(child);
            if (!card) continue;
            ++cards;
            // front() on an empty list is undefined behaviour, so this has to stop the function
            // before the next line.
            ASSERT_FALSE(card->getChildren().empty());
            const eng::Rect panel = rectOf(card->getChildren().front());  // the underlay
            EXPECT_GT(panel.getMinX(), rideRight) << "a card over the showroom ride";
            EXPECT_LE(panel.getMaxY(), H * 0.86f + 1.f) << "a card up in the toolbar";
            // The title band of an open card is the panel's own slate, not
            // the sky or the sun behind it.
            const int bandX = int(panel.getMinX() + panel.size.width * 0.05f);
            // The sample lies 5 percent in from the left and 4 percent down from the top. On a
            // panel of 400 by 300 that is 20 to the right and 12 below the upper left corner.
            const int bandY = int(panel.getMaxY() - panel.size.height * 0.04f);
            // Locked cards are left out, and so are cards that reach past the left or right side
            // of the window: pixel() does no range check, so a point beyond the frame would read
            // the wrong bytes.
            if (!shot.empty() && !card->getChildByTag(CustomTableViewLayer::kTagLock) && bandX >= 0 &&
                panel.getMaxX() <= W) {
                const uint8_t* band = screens.pixel(shot, bandX, bandY);
                const int slate[3] = {34, 40, 52};
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(int(band[c]), slate[c], 3) << "the backdrop shows through a card, channel " << c;
            }
            // A card without one of these labels is accepted. The static_cast inside is unchecked,
            // so both tags must stay on Label nodes.
            for (int tag : {CustomTableViewLayer::kTagTitle, CustomTableViewLayer::kTagInfoLabel}) {
                eng::Node* label = card->getChildByTag(tag);
                if (!label) continue;
                SCOPED_TRACE(static_cast<eng::Label*>(label)->getString());
                EXPECT_TRUE(inside(rectOf(label), panel)) << "card text leaves its card";
            }
        }
    }
    // Without a minimum, an empty table would pass because the loop above had nothing to measure.
    EXPECT_GE(cards, 1);
    EXPECT_EQ(screen->getButtonMenu()->getChildren().size(), 2u) << "back and rate buttons";
    for (eng::Node* button : screen->getButtonMenu()->getChildren())
        EXPECT_TRUE(inside(rectOf(button), screens.window()));

    // The terrain screen's track buttons: pills with their word inside, on
    // the window, clear of the cards, of the back and rate buttons and of
    // each other.
    TrackPanel* tracks = nullptr;
    for (eng::Node* child : screen->getChildren())
        if (auto* t = dynamic_cast<TrackPanel*>(child)) tracks = t;
    // The condition is evaluated at run time and both branches compile for either wrapper. A track
    // panel is required on the terrain screen and must be absent on the ride screen.
    if (std::is_same<Wrapper, SelectionsQuorvelCategoryWrapper>::value) {
        ASSERT_NE(tracks, nullptr);
        eng::Node* menu = tracks->getChildByTag(TrackPanel::kMenuTag);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->getChildren().size(), 2u);
        // Starts with the menu buttons and the visible cells. Each pill is added after its own
        // check, so the second pill is also tested against the first.
        std::vector<eng::Rect> taken;
        for (eng::Node* button : screen->getButtonMenu()->getChildren()) taken.push_back(rectOf(button));
        for (eng::Node* cell : table->getContainer()->getChildren())
            if (cell->isVisible()) taken.push_back(eng::FocusNavigator::worldRectOfShown(cell));
        for (eng::Node* pill : menu->getChildren()) {
            const eng::Rect box = rectOf(pill);
            auto* word = dynamic_cast<eng::Label*>(pill->getChildByTag(TrackPanel::kWordTag));
            ASSERT_NE(word, nullptr);
            SCOPED_TRACE(word->getString());
            EXPECT_TRUE(inside(box, screens.window()));
            EXPECT_TRUE(inside(rectOf(word), box)) << "the word leaves its pill";
            for (const eng::Rect& other : taken) EXPECT_FALSE(overlap(box, other));
            taken.push_back(box);
        }
    } else {
        EXPECT_EQ(tracks, nullptr);
    }

    SelectionToolbar* toolbar = nullptr;
    for (eng::Node* child : screen->getChildren())
        if (auto* t = dynamic_cast<SelectionToolbar*>(child)) toolbar = t;
    ASSERT_NE(toolbar, nullptr);
    std::vector<eng::Rect> parts;
    for (eng::Node* child : toolbar->getChildren()) {
        if (!child->isVisible()) continue;
        if (dynamic_cast<eng::Label*>(child)) {
            parts.push_back(rectOf(child));
            continue;
        }
        // A child that is not a label is treated as a container, one level deep. Hidden items and
        // those without width are skipped, as they take no room on the toolbar.
        for (eng::Node* item : child->getChildren())
            if (item->isVisible() && rectOf(item).size.width > 0.f) parts.push_back(rectOf(item));
    }
    ASSERT_GE(parts.size(), 4u);  // title, settings, status icon and count
    for (std::size_t a = 0; a < parts.size(); ++a) {
        EXPECT_TRUE(inside(parts[a], screens.window())) << "toolbar part " << a;
        for (std::size_t b = a + 1; b < parts.size(); ++b)
            EXPECT_FALSE(overlap(parts[a], parts[b])) << "toolbar parts " << a << " and " << b;
    }
    // The settings button keeps to the left, away from the backdrop's sun.
    float settingsX = W;
    // Begins at the full width and shrinks to the smallest left edge among the parts. That edge
    // has to lie in the first tenth, below 128 on a window 1280 wide.
    for (const eng::Rect& r : parts) settingsX = std::min(settingsX, r.getMinX());
    EXPECT_LT(settingsX, W * 0.1f);
}

TEST_P(LayoutScreenshot, SelectionScreensKeepTheRideInViewAndTheirWordsInside) {
    {
        const Aspect& aspect = GetParam();
        Screens screens(aspect);
        if (!screens.gl.error.empty()) GTEST_SKIP() << "no GL window: " << screens.gl.error;
        ASSERT_TRUE(screens.ready);
        // A fatal assertion inside the helper returns only from the helper, so the terrain screen
        // is still checked after the ride screen has failed.
        checkSelection<SelectionsQuorvelRideWrapper>(screens, "ride");
        checkSelection<SelectionsQuorvelCategoryWrapper>(screens, "terrain");
    }
}

INSTANTIATE_TEST_SUITE_P(Aspects, LayoutScreenshot, ::testing::ValuesIn(kAspects),
                         [](const ::testing::TestParamInfo<Aspect>& info) {
                             return std::string("w") + info.param.name;
                         });

}  // namespace

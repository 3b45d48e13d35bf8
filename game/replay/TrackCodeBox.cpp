/*
 * Shows a modal box that gathers typed text in `_typed`, echoes it in the field and turns it into
 * a race. The keyboard and the two buttons meet in the same handlers: Enter and RIDE both reach
 * `onTextEntered`, Escape and CLOSE both reach `onTextCancelled`. A good code is decoded, set up
 * through `TrackRace::begin` and only then followed by the race scene; a bad one leaves the box
 * open with the reason shown. The box receives text input from the end of `initBox` until it
 * rides, closes or is destroyed.
 */
#include "game/replay/TrackCodeBox.h"

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "game/data/CommonSettings.h"
#include "game/race/GameLayer.h"
#include "game/replay/RunSession.h"
#include "game/replay/TrackCode.h"
#include "game/replay/TrackRace.h"

namespace {
constexpr const char* kFont = "Helvetica";
}

TrackCodeBox* TrackCodeBox::create() {
    auto* box = new TrackCodeBox();
    if (!box->initBox()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

// Covers a box destroyed without `closeBox`, for instance along with its screen, so text input
// does not keep a pointer to it.
TrackCodeBox::~TrackCodeBox() { eng::TextInput::close(this); }

bool TrackCodeBox::initBox() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (!eng::LayerColor::initWithColor(eng::Color4B(10, 20, 40, 215), win.width, win.height)) return false;
    const float big = win.height / 12.f, small = win.height / 26.f;
    // May return null when the label cannot be made, which is why users of `_field` and `_message`
    // test them first.
    auto label = [&](const std::string& text, float size, float y, eng::Color3B colour) {
        eng::Label* l = eng::Label::createWithSystemFont(text, kFont, size);
        if (!l) return l;
        l->setColor(colour);
        l->setPosition(eng::Vec2(win.width * 0.5f, y));
        addChild(l, 1);
        return l;
    };
    label("TRACK CODE", big, win.height * 0.72f, eng::Color3B(255, 255, 255));
    // The field: a darker well the code is typed into.
    if (eng::LayerColor* well = eng::LayerColor::create(eng::Color4B(0, 0, 0, 200), win.width * 0.5f, big * 1.5f)) {
        well->setPosition(eng::Vec2(win.width * 0.25f, win.height * 0.55f - big * 0.75f));
        addChild(well, 0);
    }
    _field = label("_", big, win.height * 0.55f, eng::Color3B(255, 230, 120));
    _message = label("Type or paste a code, then Enter", small, win.height * 0.42f, eng::Color3B(220, 220, 220));

    auto button = [&](const char* text, eng::MenuItem::Callback action, float x) -> eng::MenuItem* {
        eng::Label* l = eng::Label::createWithSystemFont(text, kFont, small * 1.4f);
        if (!l) return nullptr;
        l->setColor(eng::Color3B(255, 255, 255));
        eng::MenuItemLabel* item = eng::MenuItemLabel::create(l, std::move(action));
        if (item) item->setPosition(eng::Vec2(x, 0.f));
        return item;
    };
    std::vector<eng::MenuItem*> items;
    if (eng::MenuItem* ride = button("RIDE", [this](eng::Ref*) { onTextEntered(); }, -win.width * 0.12f))
        items.push_back(ride);
    if (eng::MenuItem* close = button("CLOSE", [this](eng::Ref*) { onTextCancelled(); }, win.width * 0.12f))
        items.push_back(close);
    if (eng::Menu* menu = eng::Menu::createWithArray(items)) {
        menu->setPosition(eng::Vec2(win.width * 0.5f, win.height * 0.28f));
        addChild(menu, 2);
    }

    // Nothing under the box is touched while it is open.
    auto* swallow = eng::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch, which is what lets the listener swallow it.
    swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);
    // Left to the end, so typed text arrives only once the field and message have been set up.
    eng::TextInput::open(this);
    return true;
}

void TrackCodeBox::showTyped() {
    if (_field) _field->setString(_typed + "_");
}

// Reads the label itself, so until a code fails this is the opening hint.
std::string TrackCodeBox::getMessage() const { return _message ? _message->getString() : std::string(); }

void TrackCodeBox::onTextTyped(const std::string& utf8) {
    for (char c : utf8) {
        // Printable ASCII only: a code has nothing else, and a paste may bring anything.
        if (c < 0x20 || c > 0x7E) continue;
        // Only kept characters count. The limit of 24 leaves an eight-character code ample room
        // for spaces and dashes.
        if (_typed.size() >= kMaxTyped) break;
        _typed += c;
    }
    showTyped();
}

void TrackCodeBox::onTextErased() {
    // One byte is one character here, since only ASCII gets in.
    if (!_typed.empty()) _typed.pop_back();
    showTyped();
}

void TrackCodeBox::onTextEntered() {
    // Once a race has been set up, a second Enter or click must not build the track again.
    if (_riding) return;
    LevelRecipe recipe;
    std::string error;
    if (!TrackCode::decode(_typed, RunSession::terrainKeys(), recipe, error)) {
        if (_message) {
            _message->setString(error);
            _message->setColor(eng::Color3B(255, 140, 120));
        }
        return;
    }
    std::string code;
    // Encoding again gives the one canonical spelling, so "o" and "0", or a code with and without
    // dashes, share one level name and therefore one best run. The result is not tested because a
    // decoded recipe already fits a code.
    TrackCode::encode(recipe, RunSession::terrainKeys(), code, error);
    if (!TrackRace::begin(recipe, "track-" + code)) {
        if (_message) _message->setString("This track cannot be built");
        return;
    }
    // Set only after the track is built, so a refused code can be corrected and tried again.
    _riding = true;
    CommonSettings::getInstance()->playClickSound();
    eng::TextInput::close(this);
    if (eng::Scene* race = GameLayer::scene()) eng::Director::getInstance()->replaceScene(race);
}

void TrackCodeBox::onTextCancelled() { closeBox(); }

void TrackCodeBox::closeBox() {
    // Removal may drop the last reference while a button's callback is still running inside the
    // box; this holds it until the function returns.
    eng::RefPtr<TrackCodeBox> keep(this);
    eng::TextInput::close(this);
    removeFromParentAndCleanup(true);
}

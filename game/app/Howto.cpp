/*
 * Builds a one-page riding guide, laid out by hand from the window size, and leaves it for either
 * the race or the terrain selection. init() registers the touch and key listeners, then places the
 * edge zones, the middle rows, the way back and the play button, with later parts sized from the
 * room the edge boxes leave. The resulting boxes are kept in zones and playBox for callers to
 * inspect. playLevel() and goBack() share the starting flag, so that one scene change at most gets
 * through.
 */
#include "game/app/Howto.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/base/Log.h"
#include "game/data/CommonSettings.h"
#include "game/data/StoredKeys.h"
#include "game/host/GoogleBilling.h"
#include "game/race/GameLayer.h"
#include "game/selection/SelectionsQuorvelCategoryWrapper.h"

namespace {

constexpr const char* kBoldFont = "Helvetica:bold";

// Pixels of the pictures: the zone marker, the signs and the part of each
// phone picture that is drawn (its right side is left clear).
constexpr float kMarkerW = 220.f, kMarkerH = 360.f;
constexpr float kSignPx = 192.f;
constexpr float kPhoneDrawnW = 372.f, kPhoneH = 230.f;

// The game's colours: the navy of the dialog panels, darker towards the
// ground, and the star gold for the keys.
const eng::Color4B kSkyTop(72, 100, 159, 255);
const eng::Color4B kSkyBottom(26, 36, 62, 255);
const eng::Color4B kText(255, 255, 255, 255);
const eng::Color4B kKeys(255, 214, 90, 255);

// A centred label no wider than maxWidth (the font shrinks to fit), with a
// thin dark rim so it reads over the pictures too.
eng::Label* addLabel(eng::Node* parent, const std::string& text, const char* font, float size,
                     const eng::Color4B& colour, float maxWidth) {
    eng::Label* label =
        eng::Label::createWithSystemFont(text, font, size, eng::Size::ZERO, eng::TextAlign::Center);
    if (!label) return nullptr;
    const float width = label->getContentSize().width;
    // Width is taken to grow in step with the font size, so one correction is enough: size 30
    // measured 400 wide against a maxWidth of 300 becomes 22.5. A maxWidth of zero or less turns
    // the limit off.
    if (maxWidth > 0.f && width > maxWidth) label->setSystemFontSize(size * maxWidth / width);
    // Has to follow the shrink: the rim is 5% of the font size read back here, so a shrunk label
    // gets a thinner rim too.
    label->enableOutline(label->getSystemFontSize() * 0.05f);
    label->setTextColor(colour);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    parent->addChild(label, 2);
    return label;
}

// Content size leaves out the node's own scale, so these two multiply it in to get the room a node
// really takes. A null node counts as 0, which lets the layout sums go on when a picture or label
// could not be made.
float heightOf(const eng::Node* node) { return node ? node->getContentSize().height * node->getScaleY() : 0.f; }
float widthOf(const eng::Node* node) { return node ? node->getContentSize().width * node->getScaleX() : 0.f; }

}  // namespace

// The scene comes back even when the layer could not be made, so a non-null result does not prove
// that the page is in it.
eng::Scene* Howto::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (Howto* layer = create()) scene->addChild(layer);
    return scene;
}

Howto* Howto::create() {
    auto* layer = new Howto();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Howto::init() {
    if (!eng::Layer::init()) return false;
    auto* touches = eng::EventListenerTouchAllAtOnce::create();
    // The touch positions are ignored, so lifting a finger anywhere starts the race. The play
    // button calls the same method; if one tap reaches both, the starting flag turns the second
    // call away.
    touches->onTouchesEnded = [this](const std::vector<eng::Touch*>&, eng::Event*) { playLevel(); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touches, this);

    // The back key (Escape or Backspace on a desktop) returns to the terrains.
    auto* backKey = eng::EventListenerKeyboard::create();
    backKey->onKeyReleased = [this](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::KEY_BACK) goBack();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        backKey, this);

    GoogleBilling::Google::disableAds();

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    const bool keys = eng::Device::hasKeyboard();

    if (eng::LayerGradient* sky = eng::LayerGradient::create(kSkyTop, kSkyBottom)) {
        sky->setContentSize(eng::Size(W, H));
        addChild(sky, -1);
    }

    // The brake and go zones at the screen edges, as tall as the design has
    // them, lifted clear of the play button in the lower right corner.
    const float pad = H * 0.03f;
    // Scale of the marker picture: 1 at a height of 600, held back so that a box takes at most 30%
    // of the window width. For 800 x 600 it is min(1, 240 / 220) = 1, a box of 220 x 360.
    const float s = std::min(H / 600.f, W * 0.3f / kMarkerW);
    const float boxW = kMarkerW * s, boxH = kMarkerH * s;
    // The box is centred at 57% of the height, but its bottom stays at 27% or higher because the
    // way back and the play button go underneath. At 800 x 600 both terms give 162: 342 - 180 and
    // 0.27 * 600.
    const float boxY = std::max(H * 0.27f, H * 0.57f - boxH * 0.5f);
    layoutEdgeZone(eng::Rect(pad, boxY, boxW, boxH), "images/stopsign.png", "TOUCH TO\nBRAKE",
                   keys ? "\xE2\x86\x90 or A" : nullptr, keys ? "pad LT / B" : nullptr);
    layoutEdgeZone(eng::Rect(W - pad - boxW, boxY, boxW, boxH), "images/gosign.png",
                   "TOUCH TO\nGO!", keys ? "\xE2\x86\x92 or D" : nullptr, keys ? "pad RT / A" : nullptr);

    const float gap = H * 0.03f;
    // The middle gets what the two edge boxes leave, with a gap on either side. At 800 x 600 pad
    // and gap are 18 and a box is 220 wide, so the area starts at x = 256 and is 800 - 2 * 256 =
    // 288 wide.
    layoutMiddle(eng::Rect(pad + boxW + gap, H * 0.03f, W - 2.f * (pad + boxW + gap), H * 0.94f),
                 keys);

    // The way back, with the other keys, under the brake zone.
    if (keys) {
        Zone zone;
        zone.box = eng::Rect(pad, pad, boxW, std::max(0.f, boxY - 2.f * pad));
        eng::Label* words = addLabel(this, "BACK", kBoldFont, H * 0.045f, kText, boxW);
        eng::Label* hint = addLabel(this, "Esc or Backspace", kBoldFont, H * 0.036f, kKeys, boxW);
        if (words && hint) {
            // Words and hint are centred in the box as one block: the words hang from its top and
            // the hint stands on its bottom, which leaves gap * 0.3 between them.
            const float blockH = heightOf(words) + gap * 0.3f + heightOf(hint);
            const float top = zone.box.getMidY() + blockH * 0.5f;
            words->setPosition(eng::Vec2(zone.box.getMidX(), top - heightOf(words) * 0.5f));
            hint->setPosition(eng::Vec2(zone.box.getMidX(), top - blockH + heightOf(hint) * 0.5f));
            zone.contents = {words, hint};
            zones.push_back(zone);
        }
    }

    // Play in the lower right corner, below the go zone.
    const float playSize = std::min(H * 0.2f, boxY - 2.f * pad);
    if (eng::MenuItemImage* play =
            eng::MenuItemImage::create("images/buttons/play.png", "images/buttons/play.png",
                                       [this](eng::Ref*) { playLevel(); })) {
        const eng::Size item = play->getContentSize();
        // Scales the picture to playSize, which at 800 x 600 is min(120, 162 - 36) = 120, so the
        // button fits below the go zone with a pad above and below. A picture without height keeps
        // scale 1 instead of dividing by zero.
        const float k = item.height > 0.f ? playSize / item.height : 1.f;
        play->setScale(k);
        if (eng::Menu* menu = eng::Menu::createWithArray({play})) {
            // Taken as the button's centre: half the scaled picture plus the pad in from the
            // corner. playBox is worked out from the same point, so the two must change together;
            // it keeps its default value if the button or menu could not be made.
            const eng::Vec2 at(W - item.width * 0.5f * k - pad, item.height * 0.5f * k + pad);
            menu->setPosition(at);
            addChild(menu, 3);
            playBox = eng::Rect(at.x - item.width * 0.5f * k, at.y - item.height * 0.5f * k,
                                item.width * k, item.height * k);
        }
    }
    starting = false;
    return true;
}

// Stretches the dotted marker over the box, then gathers whichever of sign, words and hint could
// be made, adds up their heights and places them from the top down. A part that is missing takes
// no room, so the others stay centred. The marker is not listed in the zone's contents.
void Howto::layoutEdgeZone(const eng::Rect& box, const char* signFile, const char* text,
                           const char* keysText, const char* padText) {
    Zone zone;
    zone.box = box;
    if (eng::Sprite* marker = eng::Sprite::create("images/howtodotdot.png")) {
        marker->setScale(box.size.width / marker->getContentSize().width,
                         box.size.height / marker->getContentSize().height);
        marker->setPosition(eng::Vec2(box.getMidX(), box.getMidY()));
        addChild(marker, 0);
    }
    // Sign, words and keys stacked and centred in the dotted box.
    const float inner = box.size.width * 0.84f;
    const float spacing = box.size.height * 0.03f;
    std::vector<eng::Node*> stack;
    if (eng::Sprite* sign = eng::Sprite::create(signFile)) {
        // Bounded by both sides of the box so that room is left for the words: for 220 x 360 it is
        // min(136.4, 144) = 136.4, a scale of about 0.71 for the 192 pixel sign.
        const float size = std::min(box.size.width * 0.62f, box.size.height * 0.4f);
        sign->setScale(size / kSignPx);
        addChild(sign, 1);
        stack.push_back(sign);
    }
    if (eng::Label* words = addLabel(this, text, kBoldFont, box.size.height * 0.09f, kText, inner))
        stack.push_back(words);
    std::string hint;
    if (keysText) hint = keysText;
    // The line break is added only when a keyboard text comes first, so a pad text on its own does
    // not begin with an empty line.
    if (padText) hint += std::string(hint.empty() ? "" : "\n") + padText;
    if (!hint.empty()) {
        if (eng::Label* k = addLabel(this, hint, kBoldFont, box.size.height * 0.07f, kKeys, inner))
            stack.push_back(k);
    }
    float total = 0.f;
    for (eng::Node* n : stack) total += heightOf(n);
    // There is one gap fewer than there are parts. The empty stack is handled apart because size()
    // is unsigned and 0 - 1 would wrap to a huge number.
    total += spacing * float(stack.empty() ? 0 : stack.size() - 1);
    // y grows upwards, so the stack starts half its height above the middle and top moves down.
    // Parts 100, 60 and 40 high with a spacing of 10 total 220, and their centres land at +60, -30
    // and -90 from the middle.
    float top = box.getMidY() + total * 0.5f;
    for (eng::Node* n : stack) {
        n->setPosition(eng::Vec2(box.getMidX(), top - heightOf(n) * 0.5f));
        top -= heightOf(n) + spacing;
        zone.contents.push_back(n);
    }
    zones.push_back(zone);
}

// Splits the area into two equal rows, each with a phone picture and a text block. The labels are
// made and measured first, since the room they leave decides how large the phone can be. The
// phone's scale then decides between the two arrangements, and the positions follow from that.
void Howto::layoutMiddle(const eng::Rect& area, bool withKeys) {
    const float H = eng::Director::getInstance()->getWinSize().height;
    struct Row {
        const char* phone;
        const char* text;
        const char* keys;
    };
    const Row rows[] = {
        {"images/howtophone.png", "LEAN\nFORWARD", "\xE2\x86\x91 or W\npad stick right"},
        {"images/howtophone2.png", "LEAN\nBACKWARDS", "\xE2\x86\x93 or S\npad stick left"},
    };
    const float rowH = area.size.height * 0.5f;
    const float gap = H * 0.025f;
    for (int i = 0; i < 2; ++i) {
        const Row& row = rows[i];
        Zone zone;
        // Rows are listed from the top but y grows upwards, so row 0 is lifted by a whole rowH
        // into the upper half and row 1 sits at the bottom of the area.
        zone.box = eng::Rect(area.getMinX(), area.getMinY() + rowH * float(1 - i), area.size.width, rowH);
        // A narrow middle (4:3) stacks the words under the phone: one line
        // each leaves the phone more room.
        std::string text = row.text;
        // At 800 x 600 the middle is 288 wide, less than 0.7 * 600 = 420, so the two words share a
        // line. The key texts keep their line break either way.
        if (area.size.width < H * 0.7f) std::replace(text.begin(), text.end(), '\n', ' ');
        eng::Label* words = addLabel(this, text, kBoldFont, H * 0.052f, kText, area.size.width);
        eng::Label* keys = withKeys ? addLabel(this, row.keys, kBoldFont, H * 0.042f, kKeys, area.size.width)
                                    : nullptr;
        const float blockW = std::max(widthOf(words), widthOf(keys));
        const float blockH = heightOf(words) + (keys ? gap * 0.4f + heightOf(keys) : 0.f);

        eng::Sprite* phone = eng::Sprite::create(row.phone);
        if (phone) {
            // Only the drawn part of the picture counts; its clear right side goes.
            phone->setTextureRect(eng::Rect(0.f, 0.f, kPhoneDrawnW, kPhoneH));
            addChild(phone, 1);
        }
        // Words beside the phone where the row is wide, under it where narrow:
        // whichever shows the phone bigger.
        const float limit = H / 600.f;
        // Both candidates stop at limit and leave 8% of the row height free; beside loses width to
        // the words, under loses height. Take a 288 wide area at 800 x 600, with rowH 282, gap 15
        // and a text block of 200 x 80: beside is (288 - 15 - 200) / 372 = 0.20, under is (259.4 -
        // 15 - 80) / 230 = 0.71, so the words go under the phone.
        const float beside = std::min({limit, rowH * 0.92f / kPhoneH,
                                       (area.size.width - gap - blockW) / kPhoneDrawnW});
        const float under = std::min({limit, area.size.width / kPhoneDrawnW,
                                      (rowH * 0.92f - gap - blockH) / kPhoneH});
        const bool side = beside >= under;
        // When the words leave no room even the larger candidate can be negative, and a negative
        // scale would mirror the picture; at 0 it just vanishes.
        const float ps = std::max(0.f, side ? beside : under);
        const float phoneW = kPhoneDrawnW * ps, phoneH = kPhoneH * ps;
        eng::Vec2 phoneAt, blockAt;
        const float midY = zone.box.getMidY();
        if (side) {
            // Phone, gap and text are centred as one group, so both centres are measured from the
            // group's left edge. The other branch does the same from the top edge.
            const float left = area.getMidX() - (phoneW + gap + blockW) * 0.5f;
            phoneAt = eng::Vec2(left + phoneW * 0.5f, midY);
            blockAt = eng::Vec2(left + phoneW + gap + blockW * 0.5f, midY);
        } else {
            const float top = midY + (phoneH + gap + blockH) * 0.5f;
            phoneAt = eng::Vec2(area.getMidX(), top - phoneH * 0.5f);
            blockAt = eng::Vec2(area.getMidX(), top - phoneH - gap - blockH * 0.5f);
        }
        // Without the picture the words still stand where they would beside or under it, because
        // phoneW and phoneH come from the constants and not from the sprite.
        if (phone) {
            phone->setScale(ps);
            phone->setPosition(phoneAt);
            zone.contents.push_back(phone);
        }
        const float blockTop = blockAt.y + blockH * 0.5f;
        if (words) {
            words->setPosition(eng::Vec2(blockAt.x, blockTop - heightOf(words) * 0.5f));
            zone.contents.push_back(words);
        }
        if (keys) {
            keys->setPosition(eng::Vec2(blockAt.x, blockTop - blockH + heightOf(keys) * 0.5f));
            zone.contents.push_back(keys);
        }
        zones.push_back(zone);
    }
}

// The terrain scene is built before anything changes. If that fails, starting is still false and
// the page goes on answering both the back key and touches.
void Howto::goBack() {
    if (starting) return;
    eng::Scene* terrains = SelectionsQuorvelCategoryWrapper::scene("gamedata.json");
    if (!terrains) return;
    starting = true;  // one scene change from here, whichever it is
    CommonSettings::getInstance()->playClickSound();
    eng::Director::getInstance()->replaceScene(terrains);
}

void Howto::playLevel() {
    if (starting) return;
    // A race screen that cannot be built (broken level files) leaves this
    // screen as it was, still answering touches, and counts no visit.
    GameLayer* screen = nullptr;
    eng::Scene* race = makeRaceScene ? makeRaceScene(&screen) : GameLayer::scene(&screen);
    // A scene alone is not enough: the maker hands back the race layer through screen, and a scene
    // that arrives without it counts as a failure too.
    if (!race || !screen) {
        eng::log("how-to: the race screen could not be made; staying on this screen");
        return;
    }
    // Set only once the race is known to exist, so a failed attempt can be repeated, and before
    // the count is raised, so a further touch cannot count the same visit twice.
    starting = true;
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setIntegerForKey(StoredKeys::kHowToShowCount,
                            store->getIntegerForKey(StoredKeys::kHowToShowCount, StoredKeys::kCountDefault) + 1);
    // Written out before the scene is replaced, so the new count does not wait for some later
    // flush.
    store->flush();
    CommonSettings::getInstance()->playClickSound();
    eng::Director::getInstance()->replaceScene(race);
}

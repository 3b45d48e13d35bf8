/*
 * Turns fixtures of a loaded scene into buttons that touches and keys can press. While the scene
 * loads, images are aligned to the screen edges as their sprites are made; then fixtures are
 * matched with registered actions, sprites and hover pictures and kept in one list. A touch looks
 * up the fixture under it, lights the matching entry and holds it as the press until that touch
 * ends or is cancelled. Key presses share the highlight and action code but give way to a held
 * touch.
 */
#include "game/scene/ButtonRUBELayer.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/FocusNavigator.h"
#include "game/data/CommonSettings.h"
#include "rube/b2dJson.h"
#include "rube/b2dJsonImage.h"

namespace {

const char* const kClickSound = "sounds/click.mp3";

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }

uint8_t clampByte(int v) { return static_cast<uint8_t>(std::min(255, std::max(0, v))); }

// Shows `file` on the sprite at its own size, tinted.
void showPicture(eng::Sprite* sprite, const std::string& file, const int tint[4]) {
    eng::Texture2D* tex = eng::Director::getInstance()->getTextureCache()->addImage(file);
    if (tex) {
        sprite->setTexture(tex);
        sprite->setTextureRect(eng::Rect(eng::Vec2(0.f, 0.f), tex->getContentSize()));
    }
    sprite->setColor(eng::Color3B(clampByte(tint[0]), clampByte(tint[1]), clampByte(tint[2])));
    sprite->setOpacity(clampByte(tint[3]));
}

}  // namespace

int getAllImagesOnBody(const std::vector<b2dJsonImage*>& allImages, const b2Body* body,
                       std::vector<b2dJsonImage*>& result) {
    for (b2dJsonImage* image : allImages)
        if (image && image->body == body) result.push_back(image);
    return static_cast<int>(result.size());
}

bool ButtonRUBELayer::init() { return RUBELayer::init(); }

// On a 1280 by 720 screen this gives 720 / 6.4 = 112.5 points per world unit.
float ButtonRUBELayer::initialWorldScale() {
    eng::Size win = winSize();
    return std::min(win.width, win.height) / 6.4f;
}

eng::Vec2 ButtonRUBELayer::initialWorldOffset() {
    eng::Size win = winSize();
    return eng::Vec2(std::max(win.width, win.height) * 0.5f, 0.f);
}

bool ButtonRUBELayer::allowPinchZoom() { return false; }

std::string ButtonRUBELayer::getFilename() { return filename; }

void ButtonRUBELayer::afterLoadProcessing(b2dJson* json) {
    // The base makes the sprites and their records, which the button setup looks up, so it has to
    // run first.
    RUBELayer::afterLoadProcessing(json);
    setupButtonActions(json);
    // Buttons may have moved to the screen edges.
    setImagePositionsFromPhysicsBodies();
    eng::AudioEngine::getInstance()->preloadEffect(kClickSound);
}

// Runs just after an image's record is stored and before sprites are placed on their bodies, so
// moving the body is enough. Both properties are margins in percent of the screen width;
// ALIGN_RIGHT wins when both are set.
void ButtonRUBELayer::afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                                const b2dJsonImage* image) {
    if (!json || !imageInfo || !image || !imageInfo->body || !imageInfo->sprite) return;
    const b2dJsonCustomProperties& props = image->customProperties;
    float W = winSize().width;
    float k = initialWorldScale();
    if (k <= 0.f) return;
    eng::Sprite* sprite = imageInfo->sprite;
    float s = sprite->getContentSize().width * sprite->getScaleX() * 0.5f;
    b2Body* body = imageInfo->body;

    float x;
    if (props.hasFloat("ALIGN_RIGHT")) {
        float p = props.getFloat("ALIGN_RIGHT", 0.f);
        // A margin outside 0 to 100 leaves the body where the scene file put it.
        if (p < 0.f || p > 100.f) return;
        // At 1280 by 720 with a sprite 2 units wide and a margin of 10: 640 / 112.5 - 1 - 128 /
        // 112.5 is about 3.55, which puts the sprite's right edge 128 points from the screen's
        // edge.
        x = (W * 0.5f) / k - s - (p / 100.f * W) / k;
    } else if (props.hasFloat("ALIGN_LEFT")) {
        float p = props.getFloat("ALIGN_LEFT", 0.f);
        if (p < 0.f || p > 100.f) return;
        // A few points of extra margin on the left, where the thumb rests.
        x = (-W * 0.5f) / k + s + (p / 100.f * W + 4.f) / k;
    } else {
        return;
    }
    body->SetTransform(b2Vec2(x, body->GetPosition().y), body->GetAngle());
}

// The entries point at fixtures and sprites that the base call gets rid of, and pressedButton
// points into the list, so all of them are dropped first.
void ButtonRUBELayer::clear() {
    buttons.clear();
    pressedButton = nullptr;
    pressedTouch = nullptr;
    RUBELayer::clear();
}

bool ButtonRUBELayer::allowButtonPresses() { return true; }

bool ButtonRUBELayer::actOnTouchDown() { return false; }

void ButtonRUBELayer::registerSelector(const std::string& name, Selector selector) {
    selectors[name] = std::move(selector);
}

ButtonRUBELayer::Selector ButtonRUBELayer::getSelectorByName(const std::string& name) const {
    auto it = selectors.find(name);
    return it == selectors.end() ? Selector() : it->second;
}

_buttonInfo* ButtonRUBELayer::getButtonInfo(const b2Fixture* fixture) {
    if (!fixture) return nullptr;
    for (_buttonInfo& b : buttons)
        if (b.fixture == fixture) return &b;
    return nullptr;
}

// The picture is touched only when the state changes, so repeated move events don't fetch the
// texture again. Without a hover picture the sprite is darkened, and showing the normal picture
// brings its tint back.
void ButtonRUBELayer::setButtonHighlighted(_buttonInfo* button, bool on) {
    if (!button || !allowButtonPresses()) return;
    bool changed = button->highlighted != on;
    button->highlighted = on;
    if (!changed || !button->sprite) return;
    if (on) {
        if (button->hoverFile.empty())
            button->sprite->setColor(eng::Color3B(128, 128, 128));
        else
            showPicture(button->sprite, button->hoverFile, button->hoverTint);
    } else if (!button->normalFile.empty()) {
        showPicture(button->sprite, button->normalFile, button->normalTint);
    }
}

void ButtonRUBELayer::doButtonTouch(eng::Touch* touch) {
    if (!pressedButton) return;
    // Off the button the lookup gives null or another entry, so sliding away before the release
    // fires nothing.
    if (getButtonInfo(getTouchedFixture(touch)) != pressedButton) return;
    pressButton(pressedButton);
}

void ButtonRUBELayer::pressButton(_buttonInfo* button) {
    if (!button || !allowButtonPresses() || !button->selector) return;
    CommonSettings::getInstance()->playFx(kClickSound);
    // The action may close or reload this layer: keep it and the action alive.
    eng::RefPtr<ButtonRUBELayer> keep(this);
    // A copy, because an action that reloads the scene clears the list and with it the entry
    // button points to.
    Selector action = button->selector;
    action();
}

void ButtonRUBELayer::onEnter() {
    RUBELayer::onEnter();
    eng::FocusNavigator::getInstance()->addSource(this);
}

void ButtonRUBELayer::onExit() {
    eng::FocusNavigator::getInstance()->removeSource(this);
    RUBELayer::onExit();
}

// The key is the address of a list entry. It is only compared, not followed, so one kept from
// before a reload can't lead to a destroyed entry.
_buttonInfo* ButtonRUBELayer::buttonForFocusKey(const void* key) {
    for (_buttonInfo& b : buttons)
        if (&b == key) return &b;
    return nullptr;
}

void ButtonRUBELayer::collectFocusTargets(std::vector<eng::FocusTarget>& out) {
    if (!allowButtonPresses()) return;
    for (const _buttonInfo& b : buttons) {
        if (!b.selector || !b.sprite) continue;
        // A button shows only when its picture and every node up to this layer do.
        bool shown = b.sprite->getOpacity() > 0;
        for (const eng::Node* n = b.sprite; shown && n && n != this; n = n->getParent())
            shown = n->isVisible();
        if (!shown) continue;
        eng::FocusTarget target;
        // List entries don't move when others are added, so the address can serve as a key until
        // the next clear.
        target.key = &b;
        target.rect = withCaption(eng::FocusNavigator::worldRectOf(b.sprite));
        target.preferred = !preferredFocusAction.empty() && b.onTouchEndName == preferredFocusAction;
        out.push_back(target);
    }
}

// Takes in visible, non-empty labels that are direct children. For a button 100 by 100 with its
// bottom at 200, a caption's top must lie between 140 and 250, its middle within the button's
// sides, and its width may be up to 160.
eng::Rect ButtonRUBELayer::withCaption(const eng::Rect& button) const {
    const float w = button.size.width, h = button.size.height;
    // Pills and other wide buttons carry their words inside.
    if (w <= 0.f || h <= 0.f || w > h * 1.3f) return button;
    eng::Rect box = button;
    for (eng::Node* child : getChildren()) {
        auto* label = dynamic_cast<eng::Label*>(child);
        if (!label || !label->isVisible() || label->getString().empty()) continue;
        const eng::Rect words = eng::FocusNavigator::worldRectOf(label);
        // Its caption: centred under it, close by, and not much wider.
        if (words.getMidX() < button.getMinX() || words.getMidX() > button.getMaxX()) continue;
        if (words.getMaxY() > button.getMidY() || words.getMaxY() < button.getMinY() - h * 0.6f) continue;
        if (words.size.width > w * 1.6f) continue;
        box = box.unionWithRect(words);
    }
    return box;
}

void ButtonRUBELayer::focusPressBegan(const void* key) {
    // A finger holding a button has the layer's one press.
    if (pressedButton) return;
    if (_buttonInfo* b = buttonForFocusKey(key)) setButtonHighlighted(b, true);
}

void ButtonRUBELayer::focusPressEnded(const void* key, bool fire) {
    if (pressedButton) return;
    _buttonInfo* b = buttonForFocusKey(key);
    if (!b) return;
    eng::RefPtr<ButtonRUBELayer> keep(this);
    // The highlight goes first, since the action may clear the list and destroy this entry.
    setButtonHighlighted(b, false);
    if (fire) pressButton(b);
}

// Expects the sprites to exist and the actions to be registered. It moves bodies, so the sprites
// must be placed again afterwards.
void ButtonRUBELayer::setupButtonActions(b2dJson* json) {
    if (!json || !world) return;
    std::vector<b2dJsonImage*> allImages;
    json->getAllImages(allImages);
    float W = winSize().width;
    float layerScale = getScale();

    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            _buttonInfo info;
            info.fixture = fixture;
            info.onTouchEndName = json->getCustomString(fixture, "onTouchEnd", "");

            std::vector<b2dJsonImage*> onBody;
            getAllImagesOnBody(allImages, body, onBody);
            eng::Sprite* sprite = nullptr;
            if (!onBody.empty()) {
                const b2dJsonImage* buttonImage = onBody.front();
                sprite = getAnySpriteOnBody(body);
                if (onBody.size() >= 2 && fixture->GetType() == b2Shape::e_polygon) {
                    // Several pictures on one body: the one over this fixture.
                    const b2Vec2 centroid =
                        static_cast<const b2PolygonShape*>(fixture->GetShape())->m_centroid;
                    // Negative means no image measured yet, since a squared distance can't be.
                    // Both points are body-local: with the fixture's centre at (1, 0), pictures at
                    // (0.9, 0.1) and (-1, 0) score 0.02 and 4, and the first wins.
                    float best = -1.f;
                    for (const b2dJsonImage* image : onBody) {
                        float d = (image->center - centroid).LengthSquared();
                        if (best < 0.f || d < best) {
                            best = d;
                            buttonImage = image;
                        }
                    }
                    sprite = getSpriteWithImageName(buttonImage->name);
                }
                info.normalFile = buttonImage->file;
                for (int i = 0; i < 4; ++i) info.normalTint[i] = buttonImage->colorTint[i];
                // A picture named play is paired with play_hover, which may sit on any body; just
                // its file and tint are used.
                const std::string hoverName = buttonImage->name + "_hover";
                for (const b2dJsonImage* image : allImages) {
                    if (image && image->name == hoverName) {
                        info.hoverFile = image->file;
                        for (int i = 0; i < 4; ++i) info.hoverTint[i] = image->colorTint[i];
                        break;
                    }
                }
            }
            info.sprite = sprite;

            if (sprite && layerScale > 0.f) {
                // Zero means no offset, and offsetRight wins over offsetLeft. With 1280 points at
                // scale 112.5 the view is about 11.38 units wide, so a sprite 2 wide with
                // offsetRight 32 goes to 5.69 - 1 - 32 * 0.03125 = 3.69; offsetLeft 32 gives
                // -3.69.
                info.offsetRight = json->getCustomInt(fixture, "offsetRight", 0);
                info.offsetLeft = json->getCustomInt(fixture, "offsetLeft", 0);
                float Ww = W / layerScale;
                float w = sprite->getContentSize().width * sprite->getScaleX();
                float y = body->GetPosition().y;
                if (info.offsetRight != 0) {
                    float x = Ww * 0.5f - w * 0.5f - static_cast<float>(info.offsetRight) * 0.03125f;
                    body->SetTransform(b2Vec2(x, y), 0.f);
                } else if (info.offsetLeft != 0) {
                    float x = -(Ww * 0.5f - w * 0.5f - static_cast<float>(info.offsetLeft) * 0.03125f);
                    body->SetTransform(b2Vec2(x, y), 0.f);
                }
            }

            if (!info.onTouchEndName.empty()) {
                info.selector = getSelectorByName(info.onTouchEndName);
                if (!info.selector)
                    eng::log("scene buttons: action '%s' is not registered",
                             info.onTouchEndName.c_str());
            }
            // Fixtures with neither an action nor a hover picture are left out; one whose action
            // isn't registered can stay in for its hover picture alone.
            if (info.selector || !info.hoverFile.empty()) buttons.push_back(std::move(info));
        }
    }
}

void ButtonRUBELayer::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    RUBELayer::onTouchesBegan(touches, event);
    if (pressedButton || touches.empty()) return;
    eng::Touch* touch = touches.front();
    pressedTouch = touch;
    pressedButton = getButtonInfo(getTouchedFixture(touch));
    if (pressedButton) setButtonHighlighted(pressedButton, true);
    // Fires at once on layers that act on touch down; the end handler then skips the action, so it
    // runs once per press.
    if (actOnTouchDown()) doButtonTouch(touch);
}

void ButtonRUBELayer::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    RUBELayer::onTouchesMoved(touches, event);
    if (touches.empty() || touches.front() != pressedTouch || !pressedButton) return;
    bool over = getButtonInfo(getTouchedFixture(pressedTouch)) == pressedButton;
    setButtonHighlighted(pressedButton, over);
}

void ButtonRUBELayer::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    // An action may drop the last outside reference to this layer, and the loop still writes
    // members afterwards.
    eng::RefPtr<ButtonRUBELayer> keep(this);
    RUBELayer::onTouchesEnded(touches, event);
    for (eng::Touch* touch : touches) {
        if (!pressedTouch || touch != pressedTouch) continue;
        setButtonHighlighted(pressedButton, false);
        if (!actOnTouchDown()) doButtonTouch(touch);
        pressedTouch = nullptr;
        pressedButton = nullptr;
    }
}

void ButtonRUBELayer::onTouchesCancelled(const std::vector<eng::Touch*>& touches,
                                         eng::Event* event) {
    // Named on the base so that this class's own end handler, which would fire the button, isn't
    // reached.
    RUBELayer::onTouchesEnded(touches, event);  // drops a mouse joint
    for (eng::Touch* touch : touches) {
        if (!pressedTouch || touch != pressedTouch) continue;
        setButtonHighlighted(pressedButton, false);
        pressedTouch = nullptr;
        pressedButton = nullptr;
    }
}

/*
 * Runs a modal panel: it slides in, shades what lies behind, claims touches and the back key, and
 * slides out again. init sets up input, shade and entry slide; onEnter and onExit register the
 * dialog with the focus navigator; visit re-places the shade before each draw. Images of the
 * loaded scene are recognised by name and either coloured or replaced by text labels. closeDialog
 * blocks further button presses and leaves whatever comes after the slide to its follow-up action.
 */
#include "game/dialogs/BaseDialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseElasticInOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/FocusNavigator.h"
#include "game/data/CommonSettings.h"
#include "rube/b2dJsonImage.h"

namespace {

// A single hook serves all dialogs, so setting a new one replaces the last. As a local static it
// is built on first use, whatever the order of static initialisation.
BaseDialog::ShownHook& shownHook() {
    static BaseDialog::ShownHook hook;
    return hook;
}

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }

// Runs the steps in order, leaving out a missing follow-up.
eng::FiniteTimeAction* sequenceOf(std::vector<eng::FiniteTimeAction*> steps) {
    std::vector<eng::FiniteTimeAction*> present;
    for (eng::FiniteTimeAction* step : steps) {
        if (step) present.push_back(step);
    }
    // A lone step is handed back as it is; closing without a follow-up, for instance, runs just
    // the slide.
    if (present.size() == 1) return present.front();
    return eng::Sequence::create(present);
}

}  // namespace

void BaseDialog::setShownHook(ShownHook hook) { shownHook() = std::move(hook); }

BaseDialog::BaseDialog() { titlePopIn = false; }

BaseDialog::~BaseDialog() {
    // The world goes with the base layer; it must not call back into a
    // half-destroyed dialog.
    if (world) world->SetContactListener(nullptr);
}

// A failed base set-up is only logged, and the answer is true regardless. With animateIn false,
// onShowDONE runs before init returns; otherwise it runs once the slide has ended.
bool BaseDialog::init(bool animateIn, bool underlay, float delay) {
    if (!ButtonRUBELayer::init()) eng::log("dialog: the scene layer set-up failed");
    listenForInput();
    restPosition = getPosition();
    const float x = restPosition.x;
    const float y = restPosition.y;

    if (underlay) {
        // The layer is scaled to world units: the shade undoes its scale and,
        // before every draw, its offset, so it covers the window while the
        // dialog slides as well as at rest.
        const eng::Size win = winSize();
        auto* shade = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), win.width, win.height);
        if (shade) {
            shade->setAnchorPoint(eng::Vec2(0.f, 0.f));
            shade->setOpacity(getUnderlayOpacity());
            addChild(shade, -1);
            this->underlay = shade;
            placeUnderlay();
        }
    }

    if (animateIn) {
        // Starts at three times the resting x: a dialog resting at 400 comes in from 1200, while
        // one resting at 0 would not travel.
        setPosition(eng::Vec2(3.f * x, y));
        auto* slide = eng::EaseElasticInOut::create(eng::MoveTo::create(kSlideSeconds, restPosition),
                                                    kShowRate);
        auto* done = eng::CallFunc::create([this]() { onShowDONE(); });
        if (delay == 0.f) {
            runAction(sequenceOf({slide, done}));
        } else {
            runAction(sequenceOf({eng::DelayTime::create(delay), slide, done}));
        }
    } else {
        onShowDONE();
    }
    return true;
}

void BaseDialog::listenForInput() {
    // One touch at a time, claimed and swallowed: nothing under an open
    // dialog reacts. This replaces the scene layer's all-at-once listeners.
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListenersForTarget(this);
    auto* touches = eng::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    touches->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode k, eng::Event* e) { onKeyReleased(k, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

void BaseDialog::onEnter() {
    ButtonRUBELayer::onEnter();
    eng::FocusNavigator::getInstance()->pushModal(this);
    // The hook hears of a dialog once in its life, although each entry pushes it as modal again.
    // The flag is set before the call, so a hook that causes a re-entry is not called twice.
    if (reportedShown) return;
    reportedShown = true;
    if (shownHook()) shownHook()(this);
}

void BaseDialog::placeUnderlay() {
    if (!underlay) return;
    // The layer's scale multiplies its children's scale and position, so both are divided by it
    // here. With the dialog at (400, 240) and scale 40, the shade gets scale 0.025 and position
    // (-10, -6); 400 + 40 * -10 = 0 brings it back to the corner. A zero scale counts as 1 to
    // avoid dividing by it.
    const float k = getScaleX() != 0.f ? getScaleX() : 1.f;
    const eng::Vec2 at = getPosition();
    underlay->setScale(1.f / k);
    underlay->setPosition(eng::Vec2(-at.x / k, -at.y / k));
}

void BaseDialog::visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld) {
    placeUnderlay();
    ButtonRUBELayer::visit(renderer, parentToWorld);
}

void BaseDialog::onExit() {
    eng::FocusNavigator::getInstance()->popModal(this);
    ButtonRUBELayer::onExit();
}

void BaseDialog::onShowDONE() {
    // addTitle gives the title tag 0 and has already shrunk it, so no shrinking is asked for here.
    if (titlePopIn) doEaseElasticInOut(getChildByTag(0), false, nullptr);
}

void BaseDialog::BeginContact(b2Contact*) {}
void BaseDialog::EndContact(b2Contact*) {}
void BaseDialog::PreSolve(b2Contact*, const b2Manifold*) {}
void BaseDialog::PostSolve(b2Contact*, const b2ContactImpulse*) {}

uint8_t BaseDialog::getUnderlayOpacity() { return 180; }
std::string BaseDialog::getTitle() { return std::string(); }
std::string BaseDialog::getSubtitle() { return std::string(); }
void BaseDialog::onBack() {}

// Slides away from where the dialog now stands: from x 400 it goes to 1200 when toRight is
// non-zero, else to -400. The slide itself does not remove the dialog; anything of that kind has
// to be in followUp, which may be null.
void BaseDialog::closeDialog(eng::FiniteTimeAction* followUp, int toRight) {
    closing = true;
    const eng::Vec2 at = getPosition();
    const eng::Vec2 target = toRight != 0 ? eng::Vec2(3.f * at.x, at.y) : eng::Vec2(-at.x, at.y);
    auto* slide = eng::EaseElasticInOut::create(eng::MoveTo::create(kSlideSeconds, target), kCloseRate);
    runAction(sequenceOf({slide, followUp}));
}

// ScaleBy multiplies, so the label must start at a hundredth of its final size: 0.025 shrinks to
// 0.00025 and grows back to 0.025. Pass shrinkFirst as false when it is already small. A null
// label ends the call, and followUp does not run either.
void BaseDialog::doEaseElasticInOut(eng::Node* label, bool shrinkFirst,
                                    eng::FiniteTimeAction* followUp) {
    if (!label) return;
    if (shrinkFirst) label->setScale(label->getScaleX() / 100.f, label->getScaleY() / 100.f);
    auto* pop = eng::EaseElasticInOut::create(eng::ScaleBy::create(1.5f, 100.f), 0.3f);
    label->runAction(sequenceOf({pop, followUp}));
}

eng::Label* BaseDialog::createLabel(const std::string& text, const eng::Color3B& color,
                                    float fontSize, const eng::Vec2& position, int tag,
                                    int zOrder) {
    // Sizes text in the layer's units: a font size equal to the window height comes out 12 units
    // high. At height 480 the scale is 0.025; under a layer scale of 80 the label is shown at 2
    // and so rasterised at 2. Results of 1 or less use 1, and 16 is the ceiling.
    const float height = winSize().height;
    const float scale = height > 0.f ? 12.f / height : 1.f;
    // Rasterised once, at the size it is shown (as sharpen() would).
    const float shown = std::fabs(scale * getScaleX());
    const float renderScale = std::isfinite(shown) && shown > 1.f ? std::min(shown, 16.f) : 1.f;
    eng::Label* label = eng::Label::createWithSystemFont(text, "Helvetica", fontSize, eng::Size::ZERO,
                                                         eng::TextAlign::Left, renderScale);
    if (!label) {
        eng::log("dialog: no label for \"%s\"", text.c_str());
        return nullptr;
    }
    label->setColor(color);
    label->setScale(scale);
    label->setPosition(position);
    if (tag >= 0) label->setTag(tag);
    addChild(label, zOrder);
    return label;
}

// For a label whose scale has changed since createLabel rasterised it. Only this layer's scale is
// counted, so it suits direct children.
void BaseDialog::sharpen(eng::Label* label) const {
    if (!label) return;
    // The label is drawn at its scale times the layer's: rasterise it there.
    const float shown = std::fabs(label->getScaleX() * getScaleX());
    if (std::isfinite(shown) && shown > 1.f) label->setRenderScale(std::min(shown, 16.f));
}

void BaseDialog::createExplodingRingParticleOnce(const eng::Vec2& position) {
    eng::ParticleSystemQuad* ring = eng::ParticleSystemQuad::create("particles/ExplodingRing.plist");
    if (!ring) {
        eng::log("dialog: particles/ExplodingRing.plist could not be loaded");
        return;
    }
    ring->setAnchorPoint(eng::Vec2(0.f, 0.f));
    ring->setAutoRemoveOnFinish(true);
    ring->setPosition(position);
    ring->setScale(winSize().width * 0.0000176f);
    addChild(ring, 10);
}

void BaseDialog::afterLoadProcessing(b2dJson* json) {
    ButtonRUBELayer::afterLoadProcessing(json);
    if (world) world->SetContactListener(this);
}

void BaseDialog::afterProcessRUBEImageInfo(b2dJson*, RUBEImageInfo* imageInfo,
                                           const b2dJsonImage* image) {
    if (!imageInfo || !image || !imageInfo->sprite) return;
    CommonSettings* style = CommonSettings::getInstance();
    eng::Sprite* sprite = imageInfo->sprite;
    const std::string& name = image->name;
    const eng::Vec2 centre(image->center.x, image->center.y);
    if (name == "dialogHeader") {
        sprite->setColor(style->accentColor);
        sprite->setOpacity(15);
    } else if (name == "dialogBody") {
        sprite->setColor(style->greyColor);
    } else if (name == "title") {
        const std::string text = getTitle();
        if (!text.empty()) {
            if (titleNextFrame)
                scheduleOnce([this, text, centre](float) { addTitle(text, centre); }, 0.f, "dialog title");
            else
                addTitle(text, centre);
        }
        // Hidden even when the text is empty: the image only marks where the label goes.
        sprite->setVisible(false);
    } else if (name == "subtitle") {
        const std::string text = getSubtitle();
        if (!text.empty()) createLabel(text, style->textColor, style->normalFontSize, centre, -1, 100);
        sprite->setVisible(false);
    }
}

void BaseDialog::addTitle(const std::string& text, const eng::Vec2& centre) {
    const CommonSettings* style = CommonSettings::getInstance();
    eng::Label* label = createLabel(text, style->textColor, style->largeFontSize, centre, 0, 100);
    // Kept tiny until the pop in onShowDONE multiplies it by 100.
    if (label && titlePopIn) label->setScale(label->getScaleX() / 100.f, label->getScaleY() / 100.f);
}

bool BaseDialog::canSetSpriteOpacityFromRube() { return true; }

// Once closeDialog has run, a second press during the slide out cannot start another action.
bool BaseDialog::allowButtonPresses() { return !closing && ButtonRUBELayer::allowButtonPresses(); }

// Claims the touch wherever it lands, so its moves and its end come here too. The one touch is
// wrapped in a list for the scene layer's multi-touch handlers.
bool BaseDialog::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    onTouchesBegan(std::vector<eng::Touch*>{touch}, event);
    return true;
}

void BaseDialog::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    onTouchesMoved(std::vector<eng::Touch*>{touch}, event);
}

void BaseDialog::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    onTouchesEnded(std::vector<eng::Touch*>{touch}, event);
}

void BaseDialog::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    onTouchesCancelled(std::vector<eng::Touch*>{touch}, event);
}

void BaseDialog::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (key != eng::KeyCode::KEY_BACK) return;
    // Stopped even when onBack does nothing, so the same key release does not also reach listeners
    // further down.
    if (event) event->stopPropagation();
    // onBack may remove this dialog.
    eng::RefPtr<BaseDialog> keep(this);
    onBack();
}

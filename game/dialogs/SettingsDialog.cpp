/*
 * Shows five on/off switches and keeps their look in step with the stored settings. The kSwitches
 * table drives it: layout processing builds a button and caption for each matching image, and flip
 * and restoreSwitchLooks walk the same rows later. A press reaches one of the change handlers,
 * which flips the button and passes the new value to CommonSettings at once, so OK and back have
 * nothing to save. The touch and key overrides let the base class act first and then put the
 * switch looks right again.
 */
#include "game/dialogs/SettingsDialog.h"

#include "engine/actions/CallFunc.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/StoredKeys.h"
#include "game/dialogs/ToggleOnOffButton.h"
#include "game/host/GoogleBilling.h"
#include "game/scene/RUBEImageInfo.h"
#include "rube/b2dJsonImage.h"

namespace {

// Captions are 15 points on a 568-point-wide window, so they follow the width.
constexpr float kCaptionFontDivisor = 37.86666666666667f;
// Share of the body's radius by which a caption sits below its centre: with the centre at y 10 and
// a radius of 2 it lands at 8.2.
constexpr float kCaptionDrop = 0.9f;
constexpr float kCreditFontFactor = 0.6f;
// A pale blue on the navy well: quiet, but readable (black faded into the
// navy could not be read at all).
const eng::Color3B kCreditColour(170, 190, 230);

// Ties a layout image to its child tag, its stored key with the default, and its caption.
struct SwitchSpec {
    const char* name;
    int tag;
    const char* key;
    bool fallback;
    const char* caption;
};

// Each tag must be unique, since getSwitch finds a button by tag alone. A new row also needs a
// change handler and its registerSelector call in the constructor.
constexpr SwitchSpec kSwitches[] = {
    {"fx", SettingsDialog::kFxTag, StoredKeys::kFx, StoredKeys::kFxDefault, "SFX"},
    {"music", SettingsDialog::kMusicTag, StoredKeys::kMusic, StoredKeys::kMusicDefault, "Music"},
    {"vibrate", SettingsDialog::kVibrateTag, StoredKeys::kVibrate, StoredKeys::kVibrateDefault,
     "Vibrate"},
    {"assist", SettingsDialog::kAssistTag, StoredKeys::kAssist, StoredKeys::kAssistDefault, "Assist"},
    {"ghost", SettingsDialog::kGhostTag, StoredKeys::kGhost, StoredKeys::kGhostDefault, "Ghost"},
};

}  // namespace

SettingsDialog* SettingsDialog::create(bool animateIn, bool underlay) {
    auto* dialog = new SettingsDialog();
    if (!dialog->init(animateIn, underlay)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

SettingsDialog::SettingsDialog() {
    GoogleBilling::Google::enableAds();
    registerSelector("onFxChange", &SettingsDialog::onFxChange);
    registerSelector("onMusicChange", &SettingsDialog::onMusicChange);
    registerSelector("onVibrateChange", &SettingsDialog::onVibrateChange);
    registerSelector("onAssistChange", &SettingsDialog::onAssistChange);
    registerSelector("onGhostChange", &SettingsDialog::onGhostChange);
    registerSelector("ok", &SettingsDialog::ok);
    setPreferredFocusAction("ok");
}

bool SettingsDialog::init(bool animateIn, bool underlay) {
    BaseDialog::init(animateIn, underlay, 0.f);
    return true;
}

std::string SettingsDialog::getFilename() { return "templates/dialogs/SettingsLayer.json"; }

std::string SettingsDialog::getTitle() { return "SETTINGS"; }

void SettingsDialog::afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                               const b2dJsonImage* image) {
    BaseDialog::afterProcessRUBEImageInfo(json, imageInfo, image);
    if (!imageInfo || !image || !imageInfo->sprite) return;
    CommonSettings* style = CommonSettings::getInstance();
    const std::string& name = image->name;
    if (name == "ok") {
        // The word goes to the body's position if there is one, and to the sprite's otherwise.
        eng::Vec2 at = imageInfo->sprite->getPosition();
        if (imageInfo->body)
            at = eng::Vec2(imageInfo->body->GetPosition().x, imageInfo->body->GetPosition().y);
        if (eng::Label* ok = createLabel("OK", style->textColor, style->normalFontSize, at, 0, 100))
            ok->enableOutline(style->normalFontSize * kButtonWordRim);
        return;
    }
    if (name == "createdby") {
        createLabel(
            std::string("Design & Code: ") + kAuthor, kCreditColour,
            kCreditFontFactor * style->normalFontSize, imageInfo->sprite->getPosition(), -1, 100);
        imageInfo->sprite->setVisible(false);
        return;
    }
    for (const SwitchSpec& entry : kSwitches) {
        if (name != entry.name) continue;
        // The first image of a name wins. A second button under the same tag would make the lookup
        // by tag ambiguous.
        if (getChildByTag(entry.tag)) {
            eng::log("settings: a second \"%s\" image is ignored", entry.name);
            return;
        }
        const bool on = eng::SettingsStore::getInstance()->getBoolForKey(entry.key, entry.fallback);
        ToggleOnOffButton* button = ToggleOnOffButton::create(imageInfo, name, on);
        // If no button could be made, the caption still appears and flip works from the stored
        // value instead.
        if (button) addChild(button, 0, entry.tag);
        createButtonLabel(imageInfo, entry.caption);
        return;
    }
}

void SettingsDialog::createButtonLabel(RUBEImageInfo* imageInfo, const std::string& text) {
    if (!imageInfo) return;
    const float width = eng::Director::getInstance()->getWinSize().width;
    eng::Label* label =
        eng::Label::createWithSystemFont(text, "Helvetica", width / kCaptionFontDivisor);
    if (!label) {
        eng::log("settings: no caption \"%s\"", text.c_str());
        return;
    }
    // Without a body the caption sits on the sprite, and with neither it goes to the origin.
    eng::Vec2 at = imageInfo->sprite ? imageInfo->sprite->getPosition() : eng::Vec2(0.f, 0.f);
    if (b2Body* body = imageInfo->body) {
        float radius = 0.f;
        // Only the first fixture counts. A circle gives its real radius; Box2D keeps just a thin
        // skin for polygons, which would leave the caption almost at the centre. A body without
        // fixtures gives 0.
        if (const b2Fixture* first = body->GetFixtureList()) radius = first->GetShape()->m_radius;
        at = eng::Vec2(body->GetPosition().x, body->GetPosition().y - kCaptionDrop * radius);
    }
    label->setPosition(at);
    // Children inherit the dialog's scale, so dividing by it draws the caption at its font size:
    // under a scale of 32 the label gets 1/32 of its own. The check also avoids dividing by zero.
    const float worldScale = getScaleX();
    if (worldScale > 0.f) label->setScale(label->getScaleX() / worldScale);
    label->setColor(eng::Color3B(255, 255, 255));
    // Drawn above the switches, which are added at order 0.
    addChild(label, 100);
}

ToggleOnOffButton* SettingsDialog::getSwitch(int tag) {
    // Null when the layout had no such image or the child with this tag is of another type, so
    // callers have to check.
    return dynamic_cast<ToggleOnOffButton*>(getChildByTag(tag));
}

// Returns the new state. The button's own state is the starting point when there is one; a switch
// showing on gives false.
bool SettingsDialog::flip(int tag, const char* key) {
    ToggleOnOffButton* button = getSwitch(tag);
    // Without its image the stored value still flips, so the action is never lost.
    bool fallback = true;
    // Compares the text of the keys, since equal text may sit at different addresses. The default
    // found here matters only when there is no button.
    for (const SwitchSpec& entry : kSwitches)
        if (std::string(entry.key) == key) fallback = entry.fallback;
    const bool now =
        button ? !button->isOn() : !eng::SettingsStore::getInstance()->getBoolForKey(key, fallback);
    if (button) button->toggle(now);
    // Button and settings receive the same value, which lets the next flip start from the button.
    CommonSettings::getInstance()->setSwitch(key, now);
    return now;
}

void SettingsDialog::onFxChange() { flip(kFxTag, StoredKeys::kFx); }

void SettingsDialog::onVibrateChange() { flip(kVibrateTag, StoredKeys::kVibrate); }

void SettingsDialog::onAssistChange() { flip(kAssistTag, StoredKeys::kAssist); }

void SettingsDialog::onGhostChange() { flip(kGhostTag, StoredKeys::kGhost); }

void SettingsDialog::onMusicChange() {
    // Music needs this extra step with the new state; the other handlers only flip.
    const bool now = flip(kMusicTag, StoredKeys::kMusic);
    CommonSettings::getInstance()->setMusic(now);
}

void SettingsDialog::leave() {
    // OK and back share this check, so a second press during the slide does not start another
    // close.
    if (isClosing()) return;
    closeDialog(eng::CallFunc::create([this]() {
                    // Removal drops the parent's reference, which may be the last one; this one
                    // keeps the dialog alive until the lambda ends.
                    eng::RefPtr<SettingsDialog> keep(this);
                    removeFromParentAndCleanup(true);
                }),
                0);
}

void SettingsDialog::ok() { leave(); }

void SettingsDialog::onBack() { leave(); }

// Gives each switch its own current state again, so only the look can change: nothing is flipped
// or stored here.
void SettingsDialog::restoreSwitchLooks() {
    // A switch still held keeps its pressed tint.
    const eng::Sprite* held =
        pressedButton && pressedButton->highlighted ? pressedButton->sprite : nullptr;
    for (const SwitchSpec& entry : kSwitches) {
        ToggleOnOffButton* button = getSwitch(entry.tag);
        if (!button) continue;
        RUBEImageInfo* info = button->getImageInfo();
        // Compares sprites, because the pressed button and the switch are separate objects that
        // share the image's sprite.
        if (held && info && info->sprite == held) continue;
        button->toggle(button->isOn());
    }
}

void SettingsDialog::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    // The base goes first, as the restore step reads pressedButton and its highlight.
    BaseDialog::onTouchesMoved(touches, event);
    restoreSwitchLooks();
}

void SettingsDialog::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    // The base call may fire an action that gets the dialog removed. The extra reference keeps the
    // members valid for the restore step after it.
    eng::RefPtr<SettingsDialog> keep(this);
    BaseDialog::onTouchesEnded(touches, event);
    restoreSwitchLooks();
}

void SettingsDialog::focusPressEnded(const void* key, bool fire) {
    // A key press can fire the same actions as a touch, so the same hold is needed.
    eng::RefPtr<SettingsDialog> keep(this);
    BaseDialog::focusPressEnded(key, fire);
    restoreSwitchLooks();
}

void SettingsDialog::onTouchesCancelled(const std::vector<eng::Touch*>& touches,
                                        eng::Event* event) {
    // A cancelled touch fires no flip here, but the looks are still brought back to each switch's
    // state.
    BaseDialog::onTouchesCancelled(touches, event);
    restoreSwitchLooks();
}

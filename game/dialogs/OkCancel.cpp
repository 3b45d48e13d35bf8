/*
 * Takes a one- or two-button dialog from layout to removal. While the layout is processed, named
 * images are swapped for button words, and afterLoadProcessing then strips cancel from an OK-only
 * dialog. A press or the back key starts the slide-out, whose closing action calls okDone or
 * cancelDone. Both end in finish, which runs the caller's function first and removes the dialog
 * after it.
 */
#include "game/dialogs/OkCancel.h"

#include "engine/actions/CallFunc.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/CommonSettings.h"
#include "rube/b2dJsonImage.h"

OkCancel* OkCancel::create(DialogType kind, bool animateIn, bool underlay) {
    auto* dialog = new OkCancel();
    if (!dialog->init(kind, animateIn, underlay)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

OkCancel::OkCancel() {
    registerSelector("ok", &OkCancel::ok);
    registerSelector("cancel", &OkCancel::cancel);
    setPreferredFocusAction("ok");
}

bool OkCancel::init(DialogType dialogKind, bool animateIn, bool underlay) {
    // Stored before the base init, because the layout hooks below read kind to decide about the
    // cancel button.
    kind = dialogKind;
    BaseDialog::init(animateIn, underlay, 0.f);
    return true;
}

std::string OkCancel::getFilename() { return "templates/dialogs/OkCancel.json"; }

std::string OkCancel::getOkStrng() { return "OK"; }
std::string OkCancel::getCancelStrng() { return "Cancel"; }

float OkCancel::messageFontSize() {
    // A 640-high window gives 18.2.
    return 0.0284375f * eng::Director::getInstance()->getWinSize().height;
}

void OkCancel::setCallbacks(Callback okCallback, Callback cancelCallback) {
    okFunction = std::move(okCallback);
    cancelFunction = std::move(cancelCallback);
}

void OkCancel::ok() {
    // okDone is virtual, so a subclass that overrides it does its work here, after the slide and
    // not at the press.
    closeDialog(eng::CallFunc::create([this]() { okDone(); }), 0);
}

void OkCancel::cancel() {
    closeDialog(eng::CallFunc::create([this]() { cancelDone(); }), 1);
}

void OkCancel::onBack() {
    // A second back press while sliding out must not cancel twice.
    if (!isClosing()) cancel();
}

void OkCancel::finish(const Callback& callback) {
    // The caller's function may drop the last other reference to the dialog.
    retain();
    // `callback` refers to a member of this dialog. The copy keeps the running function intact if
    // it calls setCallbacks and replaces that member.
    Callback call = callback;
    if (call) call();
    // Comes after the call, so the function can still use the dialog. The retain above keeps the
    // object valid up to release, which must stay the last statement.
    removeFromParentAndCleanup(true);
    release();
}

void OkCancel::okDone() { finish(okFunction); }
void OkCancel::cancelDone() { finish(cancelFunction); }

void OkCancel::afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                         const b2dJsonImage* image) {
    BaseDialog::afterProcessRUBEImageInfo(json, imageInfo, image);
    if (!imageInfo || !image || !imageInfo->sprite) return;
    CommonSettings* style = CommonSettings::getInstance();
    const std::string& name = image->name;
    const eng::Vec2 centre(image->center.x, image->center.y);
    // The 0 passed to createLabel is the tag by which afterLoadProcessing finds this label again.
    if (name == "okLabel") {
        // A thin rim keeps the word clear of the pill's gloss.
        if (eng::Label* ok = createLabel(getOkStrng(), style->textColor, style->normalFontSize, centre, 0, 100))
            ok->enableOutline(style->normalFontSize * kButtonWordRim);
        imageInfo->sprite->setVisible(false);
    } else if (name == "cancelLabel") {
        // An OK-only dialog gets no cancel word, but the image that marks its place is hidden
        // either way.
        if (kind == OK_CANCEL) {
            if (eng::Label* cancel = createLabel(getCancelStrng(), style->textColor,
                                                 style->normalFontSize, centre, 1, 100))
                cancel->enableOutline(style->normalFontSize * kButtonWordRim);
        }
        imageInfo->sprite->setVisible(false);
    } else if (name == "okOnlyPos") {
        imageInfo->sprite->setVisible(false);
    }
}

void OkCancel::afterLoadProcessing(b2dJson* json) {
    BaseDialog::afterLoadProcessing(json);
    if (kind != OK_ONLY) return;
    if (eng::Sprite* cancelSprite = getSpriteWithImageName("cancel")) cancelSprite->setVisible(false);
    // A hidden cancel button must not take presses either.
    buttons.remove_if([](const _buttonInfo& b) { return b.onTouchEndName == "cancel"; });
    RUBEImageInfo* okInfo = getRUBEImageInfoByName("ok");
    RUBEImageInfo* place = getRUBEImageInfoByName("okOnlyPos");
    // Without the marker image OK keeps its two-button place; cancel is already gone by then.
    if (!place) return;
    if (okInfo && okInfo->body) {
        // Moves the button but keeps its angle. The sprites are then placed from their bodies,
        // while the label needs the separate step below.
        okInfo->body->SetTransform(place->center, okInfo->body->GetAngle());
        setImagePositionsFromPhysicsBodies();
    }
    if (eng::Node* okLabel = getChildByTag(0)) {
        if (place->sprite) okLabel->setPosition(place->sprite->getPosition());
    }
}

/*
 * Builds an OK-only box whose texts take the place of images in the layout. As the base class
 * hands over each image, its name picks a label to draw at the image's centre, and the image's
 * sprite is then hidden.
 */
#include "game/dialogs/InfoDialog.h"

#include "engine/scene/Sprite.h"
#include "game/data/CommonSettings.h"
#include "rube/b2dJsonImage.h"

InfoDialog* InfoDialog::create() {
    auto* dialog = new InfoDialog();
    if (!dialog->init(OK_ONLY, true, true)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

void InfoDialog::afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                           const b2dJsonImage* image) {
    OkCancel::afterProcessRUBEImageInfo(json, imageInfo, image);
    if (!imageInfo || !image || !imageInfo->sprite) return;
    CommonSettings* style = CommonSettings::getInstance();
    const std::string& name = image->name;
    const eng::Vec2 centre(image->center.x, image->center.y);
    if (name == "title") {
        createLabel("ABOUT", style->textColor, style->largeFontSize, centre, -1, 100);
    } else if (name == "subtitle") {
        createLabel(kDesignLine, style->textColor, messageFontSize(), centre, -1, 100);
    } else if (name == "subtitle2") {
        createLabel(kThanksLine, style->textColor, messageFontSize(), centre, -1, 100);
    } else if (name != "title2") {
        // "title2" has no wording here but still reaches the hiding below. Other names leave
        // early, so their sprites stay as the base class left them.
        return;
    }
    imageInfo->sprite->setVisible(false);
}

/*
 * Asks whether to leave the game, using the two-button dialog with ready-made callbacks. The
 * layout hook fills in the title and the question and hides the text images it has no words for.
 */
#include "game/dialogs/QuitDialog.h"

#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "game/data/CommonSettings.h"
#include "rube/b2dJsonImage.h"

QuitDialog* QuitDialog::create() {
    auto* dialog = new QuitDialog();
    if (!dialog->init(OK_CANCEL, true, true)) {
        delete dialog;
        return nullptr;
    }
    // A caller's own setCallbacks replaces both functions at once, including the one that ends the
    // game. The null cancel becomes an empty callback, which finish skips before removing the
    // dialog.
    dialog->setCallbacks([]() { eng::Director::getInstance()->end(); }, nullptr);
    // Enter pressed by habit must not end the game.
    dialog->setPreferredFocusAction("cancel");
    dialog->autorelease();
    return dialog;
}

void QuitDialog::afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                           const b2dJsonImage* image) {
    OkCancel::afterProcessRUBEImageInfo(json, imageInfo, image);
    if (!imageInfo || !image || !imageInfo->sprite) return;
    CommonSettings* style = CommonSettings::getInstance();
    const std::string& name = image->name;
    const eng::Vec2 centre(image->center.x, image->center.y);
    if (name == "title") {
        createLabel("QUIT", style->textColor, style->largeFontSize, centre, -1, 100);
    } else if (name == "subtitle") {
        createLabel("Do you want to quit?", style->textColor, messageFontSize(), centre, -1, 100);
    } else if (name != "title2" && name != "subtitle2") {
        // Keeps the button images and other artwork visible.
        return;
    }
    imageInfo->sprite->setVisible(false);
}

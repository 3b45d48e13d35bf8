/*
 * Words the rating request and hands out the reward when it is accepted. The OK path ends in
 * okDone, which pays first and then lets the base class run the caller's OK function and remove
 * the dialog. Cancelling ends in cancelDone, which does not touch the reward.
 */
#include "game/dialogs/RateAppDialog.h"

#include "engine/scene/Sprite.h"
#include "game/data/CommonSettings.h"
#include "rube/b2dJsonImage.h"

RateAppDialog* RateAppDialog::create(DialogType kind, RewardCallback reward) {
    auto* dialog = new RateAppDialog();
    if (!dialog->init(kind, true, true)) {
        delete dialog;
        return nullptr;
    }
    dialog->rewardFunction = std::move(reward);
    dialog->autorelease();
    return dialog;
}

// The base class calls this while labelling the OK button, so the word changes without another
// layout.
std::string RateAppDialog::getOkStrng() { return "RATE"; }

void RateAppDialog::okDone() {
    // A copy is run, so replacing the member during the call cannot disturb the function.
    RewardCallback reward = rewardFunction;
    if (reward) reward(kReward);
    OkCancel::okDone();
}

void RateAppDialog::afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                              const b2dJsonImage* image) {
    OkCancel::afterProcessRUBEImageInfo(json, imageInfo, image);
    if (!imageInfo || !image || !imageInfo->sprite) return;
    CommonSettings* style = CommonSettings::getInstance();
    const std::string& name = image->name;
    const eng::Vec2 centre(image->center.x, image->center.y);
    if (name == "title") {
        createLabel("RATE", style->textColor, style->largeFontSize, centre, -1, 100);
    } else if (name == "title2") {
        createLabel("If you like Quorvel", style->textColor, messageFontSize(), centre, -1, 100);
    } else if (name == "subtitle") {
        createLabel("Please consider rating 5 STARS", style->textColor, messageFontSize(), centre,
                    -1, 100);
    } else if (name != "subtitle2") {
        // "subtitle2" gets no text but is hidden; names not listed here are left as they were.
        return;
    }
    imageInfo->sprite->setVisible(false);
}

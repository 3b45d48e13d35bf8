/*
 * Words the purchase dialog and reports an accepted coin purchase. The facts are copied from
 * DataParams in the constructor, before init, so they are in place when the layout hooks build the
 * texts. displayStars chooses between star and coin wording, and kind chooses between an offer and
 * a plain statement of the price. On OK, observers are notified before the base class runs the
 * caller's function and removes the dialog.
 */
#include "game/dialogs/OkCancelBuyDialog.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Sprite.h"
#include "game/data/CommonSettings.h"
#include "rube/b2dJsonImage.h"

namespace {

float viewHeight() { return eng::Director::getInstance()->getWinSize().height; }

constexpr float kTitleSize = 0.03125f;
constexpr float kLineSize = 0.0284375f;
constexpr float kHintSize = 0.018625f;

}  // namespace

OkCancelBuyDialog::DataParams* OkCancelBuyDialog::DataParams::create() {
    auto* params = new DataParams();
    params->autorelease();
    return params;
}

// A null params is only logged. The dialog still opens with the field defaults, which are zeros
// and an item index of -1.
OkCancelBuyDialog* OkCancelBuyDialog::create(DialogType kind, DataParams* params) {
    if (!params) eng::log("OkCancelBuyDialog: no purchase facts, showing zeros");
    auto* dialog = new OkCancelBuyDialog(params);
    if (!dialog->init(kind, true, true)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

OkCancelBuyDialog::OkCancelBuyDialog(const DataParams* params) {
    if (!params) return;
    availableCoins = params->availableCoins;
    coinPrice = params->coinPrice;
    itemIndex = params->itemIndex;
    displayStars = params->displayStars;
    totalStars = params->totalStars;
    starPrice = params->starPrice;
}

// A balance equal to the price is enough: 300 coins against a price of 300 posts the notice, while
// 299 only closes the dialog like a plain OK.
void OkCancelBuyDialog::okDone() {
    // A stale or mis-chosen kind must never offer coins the player lacks,
    // nor sell a star-priced item (its coin price is 0).
    if (kind == OK_CANCEL && !displayStars && availableCoins >= coinPrice) {
        retain();  // an observer may drop the screen holding the dialog
        // Has to precede the base okDone, which removes the dialog. Observers get the dialog as
        // sender and can read the item and price from its getters.
        eng::NotificationCenter::getInstance()->postNotification(TOPIC_USE_COINS_OK, this);
        OkCancel::okDone();
        release();
        return;
    }
    OkCancel::okDone();
}

void OkCancelBuyDialog::afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                                  const b2dJsonImage* image) {
    OkCancel::afterProcessRUBEImageInfo(json, imageInfo, image);
    if (!imageInfo || !image || !imageInfo->sprite) return;
    if (displayStars) {
        processCategorySelection(imageInfo, image);
    } else {
        processMotoSelection(imageInfo, image);
    }
}

// These texts ignore kind. With a price of 30 and 12 stars owned the middle line reads "30 STARS
// (current: 12)".
void OkCancelBuyDialog::processCategorySelection(RUBEImageInfo* imageInfo,
                                                 const b2dJsonImage* image) {
    const eng::Color3B& color = CommonSettings::getInstance()->textColor;
    const std::string& name = image->name;
    const eng::Vec2 centre(image->center.x, image->center.y);
    const float h = viewHeight();
    if (name == "title") {
        createLabel("TO UNLOCK YOU NEED", color, kTitleSize * h, centre, -1, 100);
    } else if (name == "subtitle") {
        createLabel(std::to_string(starPrice) + " STARS" + " (current: " +
                        std::to_string(totalStars) + ")",
                    color, kLineSize * h, centre, -1, 100);
    } else if (name == "subtitle2") {
        createLabel("PLAY GAME TO COLLECT STARS", eng::Color3B::RED, kHintSize * h, centre, -1, 100);
    } else {
        // Names without a text here, such as the button images, keep the visibility the base class
        // gave them.
        return;
    }
    imageInfo->sprite->setVisible(false);
}

void OkCancelBuyDialog::processMotoSelection(RUBEImageInfo* imageInfo, const b2dJsonImage* image) {
    const eng::Color3B& color = CommonSettings::getInstance()->textColor;
    const std::string& name = image->name;
    const eng::Vec2 centre(image->center.x, image->center.y);
    const float h = viewHeight();
    const bool offer = kind == OK_CANCEL;
    if (name == "title") {
        createLabel(offer ? "COINS TO UNLOCK" : "TO UNLOCK YOU NEED", color, kTitleSize * h, centre,
                    -1, 100);
    } else if (name == "subtitle") {
        // A price of 300 with 500 coins gives "300 COINS (current: 500)"; an offer puts "USE " in
        // front.
        const std::string line = std::to_string(coinPrice) + " COINS" + " (current: " +
                                 std::to_string(availableCoins) + ")";
        createLabel(offer ? "USE " + line : line, color, kLineSize * h, centre, -1, 100);
    } else if (name == "subtitle2") {
        // An offer needs no hint, so no label is made, yet the marker image is still hidden below.
        if (!offer) {
            createLabel("PLAY GAME TO COLLECT COINS", eng::Color3B::RED, kHintSize * h, centre, -1,
                        100);
        }
    } else {
        return;
    }
    imageInfo->sprite->setVisible(false);
}

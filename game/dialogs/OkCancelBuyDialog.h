#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "game/dialogs/OkCancel.h"

// Tells what a locked item costs and what the player has. With enough coins
// (OK and cancel) OK posts TOPIC_USE_COINS_OK with the dialog as sender; the
// selection screen listening to it unlocks the item and spends the coins.
// Otherwise it is OK only with a red hint. The dialog itself changes nothing.
class OkCancelBuyDialog : public OkCancel {
public:
    static constexpr const char* TOPIC_USE_COINS_OK = "use coin to buy";

    // The purchase facts handed from the selection screen.
    class DataParams : public eng::Ref {
    public:
        static DataParams* create();

        int availableCoins = 0;
        int coinPrice = 0;
        int itemIndex = -1;
        bool displayStars = false;  // priced in stars: nothing to spend
        int totalStars = 0;
        int starPrice = 0;

    protected:
        DataParams() = default;
    };

    // Animated in over an underlay. Kind OK_CANCEL is meant only for a coin
    // price the player can afford; the dialog re-checks before posting.
    static OkCancelBuyDialog* create(DialogType kind, DataParams* params);

    void afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                   const b2dJsonImage* image) override;
    void okDone() override;

    int getAvailableCoins() const { return availableCoins; }
    int getCoinPrice() const { return coinPrice; }
    int getItemIndex() const { return itemIndex; }
    bool getDisplayStars() const { return displayStars; }
    int getTotalStars() const { return totalStars; }
    int getStarPrice() const { return starPrice; }

protected:
    explicit OkCancelBuyDialog(const DataParams* params);

private:
    // Texts for an item priced in stars, then for one priced in coins.
    void processCategorySelection(RUBEImageInfo* imageInfo, const b2dJsonImage* image);
    void processMotoSelection(RUBEImageInfo* imageInfo, const b2dJsonImage* image);

    // Copied on construction; the record is not kept.
    int availableCoins = 0;
    int coinPrice = 0;
    int itemIndex = -1;
    bool displayStars = false;
    int totalStars = 0;
    int starPrice = 0;
};

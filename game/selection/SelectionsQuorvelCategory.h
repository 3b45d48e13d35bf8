#pragma once
#include <json/json.h>

#include <string>

#include "game/selection/SelectionsQuorvel.h"

// The terrain screen: terrains open by themselves once the player's stars
// reach their price, and stay open. Choosing an open terrain starts the
// how-to screen for the first races, then the race itself.
class SelectionsQuorvelCategory : public SelectionsQuorvel {
public:
    // The how-to screen is shown while the stored count is below this.
    static constexpr int kHowtoShows = 7;

    static SelectionsQuorvelCategory* create(const std::string& listFile);

    void initLock(CustomTableViewData* data, int index, Json::Value item) override;
    void onItemSelection(CustomTableViewData* data) override;
    std::string getTitle() override;
    void menuBackCallback(eng::Ref* sender) override;

protected:
    SelectionsQuorvelCategory();
    void onBackKey() override;
};

#pragma once
#include <string>

#include "game/selection/SelectionsQuorvel.h"

// The ride screen: rides bought with coins or, for a special offer, opened
// by rating the game. Choosing an open ride leads to the terrain screen; the
// back button and the back key return to the landing screen.
class SelectionsQuorvelRide : public SelectionsQuorvel {
public:
    static SelectionsQuorvelRide* create(const std::string& listFile);

    void onItemSelection(CustomTableViewData* data) override;
    std::string getTitle() override;
    // Heard when a card's rate-to-unlock button opened its ride.
    void afterSpecialOfferDONE(eng::Ref* sender);
    // The back button, as on the terrain screen: to the landing screen.
    void menuBackCallback(eng::Ref* sender) override;

protected:
    SelectionsQuorvelRide();
    void onBackKey() override;
};

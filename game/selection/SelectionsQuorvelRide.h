#pragma once
#include <string>

#include "game/selection/SelectionsQuorvel.h"

// The ride screen: rides bought with coins or, for a special offer, opened
// by rating the game. Choosing an open ride leads to the terrain screen; the
// back key returns to the landing screen.
class SelectionsQuorvelRide : public SelectionsQuorvel {
public:
    static SelectionsQuorvelRide* create(const std::string& listFile);

    void onItemSelection(CustomTableViewData* data) override;
    std::string getTitle() override;
    // Heard when a card's rate-to-unlock button opened its ride.
    void afterSpecialOfferDONE(eng::Ref* sender);

protected:
    SelectionsQuorvelRide();
    void onBackKey() override;
};

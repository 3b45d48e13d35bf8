#pragma once
#include <string>

#include "engine/base/Size.h"
#include "engine/scene/Layer.h"

class CustomTableViewData;

namespace eng {
class Label;
class Sprite;
}

// The content of one selection card: the item's picture on a dark panel,
// its title above it, and either a lock with the unlock price (or a
// rate-to-unlock button) or, for an open terrain, the level and stars.
class CustomTableViewLayer : public eng::Layer {
public:
    static CustomTableViewLayer* create(CustomTableViewData* data, const eng::Size& size, int idx);
    bool init(CustomTableViewData* data, const eng::Size& size, int idx);
    using eng::Layer::init;

    // The rate-to-unlock button: opens the item, marks the game rated,
    // sends the player to the store and tells the ride screen.
    virtual void menuSpecialOfferCallback();

    // A black-tinted panel over the whole card; the flag is unused.
    void createRoundedUnderlay(unsigned char opacity, bool rounded = true);

    static std::string numberToString(int value);

    int getIdx() const { return _idx; }
    const std::string& getKey() const { return _key; }

    // Tags of the parts tests and the screens look for.
    static constexpr int kTagPicture = 1;
    static constexpr int kTagLock = 2;
    static constexpr int kTagInfoLabel = 3;  // price, rate hint or level line
    static constexpr int kTagTitle = 4;
    static constexpr int kTagRateMenu = 5;

    static constexpr const char* kNotificationRateForFreeBike = "rate for free bike";

protected:
    CustomTableViewLayer() = default;

private:
    void addInfoLabel(const std::string& text, float x, float y);
    static void fitInside(eng::Label* label, float width);

    int _idx = -1;
    std::string _key;
};

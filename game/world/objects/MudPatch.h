#pragma once
#include "game/world/objects/b2Sprite.h"

// A patch of mud: a picture on a static sensor body. Every solid dynamic
// body overlapping the sensor is slowed after each step, in proportion to
// its speed and mass; the drag rate (per second) is the sensor fixture's
// friction, so each patch says in its scene file how thick it is. Wheels in
// the mud also lose spin.
class MudPatch : public b2Sprite {
public:
    static MudPatch* create();

    // Drag rate (1/s) of a patch whose sensor names none.
    static constexpr float kDefaultDrag = 2.5f;
    // Share of the linear rate that brakes a body's spin.
    static constexpr float kSpinShare = 0.3f;

    void OnAfterStep() override;
    // The overlaps are read from the body's contact list: no callbacks needed.
    unsigned contactInterest() const override { return 0; }

    // Drag rate of this patch (1/s).
    float getDrag() const;

private:
    MudPatch() = default;
};

#pragma once
#include "game/world/objects/b2Sprite.h"

// The finish banner. Any body touching its body finishes the race: the first
// touch posts "some object begin touch on finish line" with the object.
class FinishLine : public b2Sprite {
public:
    static constexpr const char* kTouchNotification = "some object begin touch on finish line";

    static FinishLine* create();

    void BeginContact(b2Contact* contact) override;
    unsigned contactInterest() const override { return kBeginContacts; }
    bool isTouched() const { return touched; }

protected:
    FinishLine() = default;

    bool touched = false;
};

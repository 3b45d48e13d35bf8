#pragma once
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {
class Event;
class Scene;
class Touch;
}  // namespace eng

// How to ride, in one picture page, shown before the first races. Any touch
// or the play button starts the race, once.
class Howto : public eng::Layer {
public:
    static eng::Scene* scene();
    static Howto* create();

    bool init() override;
    void playLevel();
    bool isStarting() const { return starting; }

protected:
    Howto() = default;

    bool starting = false;
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {
class Scene;
}
class SelectionsQuorvelRide;
class TerrainSectionDef;

// Builds the ride selection scene: music, the level's backdrop, the
// showroom world and the screen in front of it.
class SelectionsQuorvelRideWrapper : public eng::Layer {
public:
    // A new scene holding a wrapper made from the list file.
    static eng::Scene* scene(const std::string& listFile);
    static SelectionsQuorvelRideWrapper* create(const std::string& listFile);

    using eng::Layer::init;
    virtual bool init(std::string listFile);

    SelectionsQuorvelRide* getScreen() const { return screen; }

protected:
    SelectionsQuorvelRideWrapper() = default;

private:
    SelectionsQuorvelRide* screen = nullptr;  // a child
    std::vector<std::unique_ptr<TerrainSectionDef>> sections;  // the showroom world's
};

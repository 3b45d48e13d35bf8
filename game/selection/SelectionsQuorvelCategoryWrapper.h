#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {
class Scene;
}
class SelectionsQuorvelCategory;
class TerrainSectionDef;

// Builds the category selection scene: music, the level's backdrop, the
// showroom world and the screen in front of it.
class SelectionsQuorvelCategoryWrapper : public eng::Layer {
public:
    // A new scene holding a wrapper made from the list file.
    static eng::Scene* scene(const std::string& listFile);
    static SelectionsQuorvelCategoryWrapper* create(const std::string& listFile);

    using eng::Layer::init;
    virtual bool init(std::string listFile);

    SelectionsQuorvelCategory* getScreen() const { return screen; }

protected:
    SelectionsQuorvelCategoryWrapper() = default;

private:
    SelectionsQuorvelCategory* screen = nullptr;  // a child
    std::vector<std::unique_ptr<TerrainSectionDef>> sections;  // the showroom world's
};

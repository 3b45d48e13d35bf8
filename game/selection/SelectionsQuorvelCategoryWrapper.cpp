/*
 * Builds the terrain selection scene from the outside in: scene() wraps the layer made by
 * create(), whose init() adds the showroom first and the list screen after it.
 */
#include "game/selection/SelectionsQuorvelCategoryWrapper.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/data/TerrainSectionDef.h"
#include "game/host/GoogleBilling.h"
#include "game/selection/SelectionsQuorvelCategory.h"

eng::Scene* SelectionsQuorvelCategoryWrapper::scene(const std::string& listFile) {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (auto* wrapper = create(listFile)) scene->addChild(wrapper);
    return scene;
}

SelectionsQuorvelCategoryWrapper* SelectionsQuorvelCategoryWrapper::create(const std::string& listFile) {
    auto* wrapper = new SelectionsQuorvelCategoryWrapper();
    if (!wrapper->init(listFile)) {
        delete wrapper;
        return nullptr;
    }
    wrapper->autorelease();
    return wrapper;
}

bool SelectionsQuorvelCategoryWrapper::init(std::string listFile) {
    if (!eng::Layer::init()) return false;
    SelectionsQuorvel::addShowroom(this, sections);
    screen = SelectionsQuorvelCategory::create(listFile);
    // A null screen is only logged: init() still succeeds, so the scene shows the showroom alone
    // and getScreen() returns null.
    if (screen)
        addChild(screen);
    else
        eng::log("selection: the category screen could not be made from %s", listFile.c_str());
    GoogleBilling::Google::enableAds();
    return true;
}

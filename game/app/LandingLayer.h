#pragma once
#include "engine/events/KeyCode.h"
#include "engine/scene/Layer.h"

namespace eng {
class Event;
class Node;
class Scene;
}  // namespace eng
class LandingLayerControls;

// The landing screen: the current level's backdrop behind the title and
// its buttons. The back key asks whether to quit.
class LandingLayer : public eng::Layer {
public:
    static constexpr int kDialogTag = 1;
    static constexpr int kParallaxTag = 0;

    // With `loadResources` the pictures and sounds of the game are preloaded.
    static eng::Scene* scene(bool loadResources);
    static LandingLayer* create(bool loadResources);

    using eng::Layer::init;
    virtual bool init(bool loadResources);

    void info(eng::Node* sender);
    void settings(eng::Node* sender);
    static void loadResources();

    void onKeyReleased(eng::KeyCode key, eng::Event* event);

    LandingLayerControls* getControls() const { return _controls; }

protected:
    LandingLayer() = default;
    ~LandingLayer() override;

private:
    void addParallax();

    LandingLayerControls* _controls = nullptr;  // a child
};

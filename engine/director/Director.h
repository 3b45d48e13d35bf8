#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class NullRenderBackend;
class RenderBackend;
class Renderer;
class Node;
class Scene;
class Scheduler;
class TextureCache;
class View;

// Runs the game one frame at a time: the running scene, scene changes
// between frames, the scheduler and actions at a fixed step, drawing through
// the renderer into the backend, and the end-of-frame autorelease drain.
// Owns the scheduler, action manager, event dispatcher and renderer.
class Director {
public:
    static constexpr double kDefaultAnimationInterval = 1.0 / 60.0;
    // Window size used while no view is set.
    static constexpr Size kDefaultWinSize{1280.f, 720.f};

    static Director* getInstance();
    // False once the Director has been destroyed at process exit, so late
    // destructors know not to reach for it.
    static bool isAlive();

    // Both take effect at the start of the next frame: the old scene gets
    // onExit and cleanup, the new one onEnter, then the scene-change hook.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }
    // A node drawn above the running scene every frame, whatever the scene
    // (the key focus highlight); null for none. Retained.
    void setOverlay(Node* node);
    Node* getOverlay() const { return _overlay.get(); }

    // One frame; does nothing while the animation is stopped or after end().
    void mainLoop();

    // Seconds per frame; also the dt every update receives (never wall time).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    float getDeltaTime() const { return float(_animationInterval); }
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    // Asks the host to quit after this frame.
    void end() { _ending = true; }
    bool isEnding() const { return _ending; }

    void setView(View* view);
    View* getView() const { return _view.get(); }
    // The view's frame size in points (kDefaultWinSize without a view).
    Size getWinSize() const;
    // No design resolution: the visible area is the whole window.
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // View coordinates (origin top left, y down) <-> GL (origin bottom left).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    Renderer* getRenderer() const { return _renderer.get(); }
    TextureCache* getTextureCache() const;

    // Not owned; nullptr goes back to the Director's own null backend.
    void setRenderBackend(RenderBackend* backend);
    RenderBackend* getRenderBackend() const;
    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }

    uint64_t getTotalFrames() const { return _totalFrames; }
    // Called with each scene as it becomes the running one.
    void setSceneChangeHook(std::function<void(Scene*)> hook);

    // Drops the running and pending scene, every action, callback and
    // listener, the view and the backend, and restores the defaults.
    void resetForTests();

private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void applyPendingScene();
    void dropScenes();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<NullRenderBackend> _nullBackend;
    RenderBackend* _backend = nullptr;

    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    RefPtr<Node> _overlay;
    RefPtr<View> _view;
    std::function<void(Scene*)> _sceneChangeHook;

    double _animationInterval = kDefaultAnimationInterval;
    bool _animating = true;
    bool _ending = false;
    uint64_t _totalFrames = 0;
    Color4F _clearColor{0.f, 0.f, 0.f, 1.f};
};

}  // namespace eng

/*
 * Steps the game one frame per mainLoop call: it applies a queued scene change, advances actions
 * and then scheduled callbacks by the same fixed step, draws the running scene and the overlay,
 * and drains the autorelease pool. Scene requests only fill _nextScene, so replaceScene does not
 * swap a scene out from under code that is running inside it. Scenes need the scheduler, action
 * manager and event dispatcher while they leave, which is why both teardown paths drop scenes
 * first.
 */
#include "engine/director/Director.h"

#include <cmath>
#include <utility>

#include "engine/actions/ActionManager.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Scheduler.h"
#include "engine/director/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
bool s_alive = false;
}

Director* Director::getInstance() {
    static Director instance;
    return &instance;
}

bool Director::isAlive() { return s_alive; }

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()),
      _renderer(std::make_unique<Renderer>()),
      _nullBackend(std::make_unique<NullRenderBackend>()) {
    _backend = _nullBackend.get();
    s_alive = true;
}

Director::~Director() {
    // Scenes go first, while the services their nodes unregister from exist.
    dropScenes();
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    // Cleared only after the services are emptied, so destructors triggered by that still see a
    // live Director.
    s_alive = false;
}

void Director::runWithScene(Scene* scene) {
    if (_runningScene) log("Director: runWithScene while a scene runs; replacing it");
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene with a null scene ignored");
        return;
    }
    // A second request before the next frame overwrites the first, whose scene then gets neither
    // onEnter nor onExit.
    _nextScene.reset(scene);
}

void Director::applyPendingScene() {
    if (!_nextScene) return;
    // Taken out of the member before any callback runs, so a replaceScene made in onExit or
    // onEnter stays queued for the next frame.
    RefPtr<Scene> next = std::move(_nextScene);
    if (next.get() == _runningScene.get()) return;
    if (_runningScene) {
        // The local reference keeps the old scene alive through both calls even if nothing else
        // holds it.
        RefPtr<Scene> old = std::move(_runningScene);
        old->onExit();
        old->cleanup();
    }
    _runningScene = next;
    _runningScene->onEnter();
    if (_sceneChangeHook) _sceneChangeHook(_runningScene.get());
}

void Director::mainLoop() {
    // Returning here also leaves a queued scene waiting and the autorelease pool undrained for as
    // long as frames are stopped.
    if (!_animating || _ending) return;
    applyPendingScene();

    float dt = float(_animationInterval);
    _actionManager->update(dt);
    _scheduler->update(dt);

    Size winSize = getWinSize();
    // A backend that only counts (headless) needs no vertices stored.
    _renderer->beginFrame(winSize, _backend->wantsVertices() || _backend->wantsRegroupedDraws());
    // Held for the draw: an update may have replaced it, but that only takes
    // effect next frame, so this one still shows.
    if (Scene* scene = _runningScene.get()) scene->visit(*_renderer, AffineTransform::IDENTITY);
    if (Node* overlay = _overlay.get()) overlay->visit(*_renderer, AffineTransform::IDENTITY);
    _renderer->endFrame(*_backend, winSize, _clearColor);
    if (_view) _view->swapBuffers();

    AutoreleasePool::getInstance().clear();
    ++_totalFrames;
}

void Director::setAnimationInterval(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        log("Director: animation interval %g ignored", seconds);
        return;
    }
    _animationInterval = seconds;
}

void Director::setView(View* view) { _view.reset(view); }

void Director::setOverlay(Node* node) { _overlay.reset(node); }

Size Director::getWinSize() const { return _view ? _view->getFrameSize() : kDefaultWinSize; }

// Flips y against the window height: with a height of 720, a view y of 100 becomes 620.
// convertToUI uses the same formula, which is its own inverse.
Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    return Vec2(viewPoint.x, getWinSize().height - viewPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return Vec2(glPoint.x, getWinSize().height - glPoint.y);
}

TextureCache* Director::getTextureCache() const { return TextureCache::getInstance(); }

void Director::setRenderBackend(RenderBackend* backend) {
    // _backend never becomes null, which mainLoop relies on when it dereferences it each frame. A
    // backend passed in is not retained and must stay alive until it is replaced.
    _backend = backend ? backend : _nullBackend.get();
}

RenderBackend* Director::getRenderBackend() const { return _backend; }

void Director::setSceneChangeHook(std::function<void(Scene*)> hook) { _sceneChangeHook = std::move(hook); }

void Director::dropScenes() {
    _nextScene.reset();
    _overlay.reset();
    if (_runningScene) {
        RefPtr<Scene> old = std::move(_runningScene);
        old->onExit();
        old->cleanup();
    }
}

void Director::resetForTests() {
    dropScenes();
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->cancelAllTouches();
    _eventDispatcher->setEnabled(true);
    AutoreleasePool::getInstance().clear();
    _view.reset();
    _backend = _nullBackend.get();
    _sceneChangeHook = nullptr;
    _animationInterval = kDefaultAnimationInterval;
    _animating = true;
    _ending = false;
    _totalFrames = 0;
    _clearColor = Color4F(0.f, 0.f, 0.f, 1.f);
}

}  // namespace eng

/*
 * Gives dialog tests a running headless scene and the means to drive it with frames, touches and
 * keys. SetUp starts the engine, clears shared state and runs an empty scene; the helpers then
 * work through the director and its event dispatcher. Slides advance only when a test asks for
 * frames.
 */
#include "DialogFixture.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/data/CommonSettings.h"
#include "game/dialogs/BaseDialog.h"
#include "game/scene/ButtonRUBELayer.h"

DialogFixture::DialogFixture() = default;
DialogFixture::~DialogFixture() = default;

void DialogFixture::SetUp() {
    // Must come first, since the calls below use the engine's singletons.
    _engine.start(eng::Size(960.f, 540.f));
    eng::Director* director = eng::Director::getInstance();
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
    logs.clear();
    eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    CommonSettings::resetForTests();
    BaseDialog::setShownHook(nullptr);
    scene = eng::Scene::create();
    director->runWithScene(scene);
    // One frame puts the scene in place before the test adds dialogs to it.
    director->mainLoop();
}

void DialogFixture::TearDown() {
    // Drops a hook that may refer to locals of the finished test.
    BaseDialog::setShownHook(nullptr);
    _engine.stop();
}

void DialogFixture::frames(int count) {
    for (int i = 0; i < count; ++i) eng::Director::getInstance()->mainLoop();
}

void DialogFixture::touchDown(const eng::Vec2& p, int id) {
    const intptr_t ids[] = {id};
    const float xs[] = {p.x};
    const float ys[] = {p.y};
    eng::Director::getInstance()->getEventDispatcher()->handleTouchesBegin(1, ids, xs, ys);
}

void DialogFixture::touchUp(const eng::Vec2& p, int id) {
    const intptr_t ids[] = {id};
    const float xs[] = {p.x};
    const float ys[] = {p.y};
    eng::Director::getInstance()->getEventDispatcher()->handleTouchesEnd(1, ids, xs, ys);
}

void DialogFixture::tap(const eng::Vec2& p, int id) {
    touchDown(p, id);
    touchUp(p, id);
}

void DialogFixture::backKey() {
    eng::Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
}

eng::Vec2 DialogFixture::buttonPoint(ButtonRUBELayer* layer, const std::string& action) {
    for (const _buttonInfo& b : layer->getButtons()) {
        if (b.onTouchEndName != action || !b.fixture) continue;
        // A circle can sit off its body's origin, so its own centre is used; other shapes are
        // taken as centred on the body.
        b2Vec2 local(0.f, 0.f);
        if (b.fixture->GetType() == b2Shape::e_circle)
            local = static_cast<const b2CircleShape*>(b.fixture->GetShape())->m_p;
        return layer->worldToScreen(b.fixture->GetBody()->GetWorldPoint(local));
    }
    // This does not end the test, so a point far outside the view is returned, where a tap meets
    // no button.
    ADD_FAILURE() << "no button for " << action;
    return eng::Vec2(-1000.f, -1000.f);
}

/*
 * Runs menu layers against the real director and event dispatcher, with an engine started afresh
 * for each test. A test adds its layers to the running scene, advances time by turning the main
 * loop, and sends touches or the back key through the dispatcher. Touch points are in view
 * coordinates, so the point helpers convert from a node's world position or from a button's
 * physics fixture before a tap is made.
 */
#include "ToolbarFixture.h"

#include <cstdint>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/dialogs/BaseDialog.h"
#include "game/scene/ButtonRUBELayer.h"

ToolbarFixture::ToolbarFixture() = default;
ToolbarFixture::~ToolbarFixture() = default;

void ToolbarFixture::SetUp() {
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
    logs.clear();
    // The hook is static, so one set by an earlier test would still fire here.
    BaseDialog::setShownHook(nullptr);
    useWindow(960.f, 540.f);
}

void ToolbarFixture::useWindow(float width, float height) {
    _engine.start(eng::Size(width, height));
    // Our own silent backend, so the tests can read what it was asked.
    auto backend = std::make_unique<eng::NullAudioBackend>();
    // Taken before the move, which leaves `backend` null.
    audio = backend.get();
    eng::AudioEngine::getInstance()->setBackend(std::move(backend));
    eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    CommonSettings::resetForTests();
    GameSettingsSingleton::resetForTests();
    scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    eng::Director::getInstance()->mainLoop();
}

void ToolbarFixture::TearDown() {
    BaseDialog::setShownHook(nullptr);
    // Dropped before the engine stops, because the audio engine owns the object it points to.
    audio = nullptr;
    _engine.stop();
}

void ToolbarFixture::frames(int count) {
    for (int i = 0; i < count; ++i) eng::Director::getInstance()->mainLoop();
}

void ToolbarFixture::tap(const eng::Vec2& p, int id) {
    const intptr_t ids[] = {id};
    const float xs[] = {p.x};
    const float ys[] = {p.y};
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    // Begin and end share one id and one point with no frame between them, so this is a press and
    // release without any move.
    events->handleTouchesBegin(1, ids, xs, ys);
    events->handleTouchesEnd(1, ids, xs, ys);
}

void ToolbarFixture::backKey() {
    eng::Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
}

eng::Vec2 ToolbarFixture::viewPointOf(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 gl =
        node->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f));
    // World y grows upwards and view y downwards: in a 540 high window, world y 500 becomes view y
    // 40.
    return eng::Vec2(gl.x, eng::Director::getInstance()->getWinSize().height - gl.y);
}

eng::Vec2 ToolbarFixture::buttonPoint(ButtonRUBELayer* layer, const std::string& action) {
    for (const _buttonInfo& b : layer->getButtons()) {
        // The name compared is the action run on touch end; a button without a fixture has no
        // place to tap and is passed over.
        if (b.onTouchEndName != action || !b.fixture) continue;
        b2Vec2 local(0.f, 0.f);
        // A circle may sit away from its body's origin, so its own centre is used; other shapes
        // are tapped at the origin.
        if (b.fixture->GetType() == b2Shape::e_circle)
            local = static_cast<const b2CircleShape*>(b.fixture->GetShape())->m_p;
        return layer->worldToScreen(b.fixture->GetBody()->GetWorldPoint(local));
    }
    ADD_FAILURE() << "no button for " << action;
    // ADD_FAILURE lets the test run on, so the point returned lies far outside the window.
    return eng::Vec2(-1000.f, -1000.f);
}

#include "ToolbarFixture.h"

#include <cstdint>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/dialogs/BaseDialog.h"
#include "game/scene/ButtonRUBELayer.h"

ToolbarFixture::ToolbarFixture() = default;
ToolbarFixture::~ToolbarFixture() = default;

void ToolbarFixture::SetUp() {
    eng::SettingsStore::getInstance()->resetForTests();
    eng::NotificationCenter::getInstance()->resetForTests();
    auto backend = std::make_unique<eng::NullAudioBackend>();
    audio = backend.get();
    eng::AudioEngine::getInstance()->setBackend(std::move(backend));
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
    logs.clear();
    eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    BaseDialog::setShownHook(nullptr);
    useWindow(960.f, 540.f);
}

void ToolbarFixture::useWindow(float width, float height) {
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
    director->setView(eng::HeadlessView::create(eng::Size(width, height)));
    if (!_backend) _backend = std::make_unique<eng::NullRenderBackend>();
    director->setRenderBackend(_backend.get());
    CommonSettings::resetForTests();
    GameSettingsSingleton::resetForTests();
    scene = eng::Scene::create();
    director->runWithScene(scene);
    director->mainLoop();
}

void ToolbarFixture::TearDown() {
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
    eng::TextureCache::getInstance()->removeAllTextures();
    director->setRenderBackend(nullptr);
    _backend.reset();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    audio = nullptr;
    eng::NotificationCenter::getInstance()->resetForTests();
    eng::setLogSink(nullptr);
    eng::FileUtils::getInstance()->setSearchPaths({});
}

void ToolbarFixture::frames(int count) {
    for (int i = 0; i < count; ++i) eng::Director::getInstance()->mainLoop();
}

void ToolbarFixture::tap(const eng::Vec2& p, int id) {
    const intptr_t ids[] = {id};
    const float xs[] = {p.x};
    const float ys[] = {p.y};
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    events->handleTouchesBegin(1, ids, xs, ys);
    events->handleTouchesEnd(1, ids, xs, ys);
}

void ToolbarFixture::backKey() {
    eng::Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
}

eng::Vec2 ToolbarFixture::viewPointOf(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 gl = node->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f));
    return eng::Vec2(gl.x, eng::Director::getInstance()->getWinSize().height - gl.y);
}

eng::Vec2 ToolbarFixture::buttonPoint(ButtonRUBELayer* layer, const std::string& action) {
    for (const _buttonInfo& b : layer->getButtons()) {
        if (b.onTouchEndName != action || !b.fixture) continue;
        b2Vec2 local(0.f, 0.f);
        if (b.fixture->GetType() == b2Shape::e_circle)
            local = static_cast<const b2CircleShape*>(b.fixture->GetShape())->m_p;
        return layer->worldToScreen(b.fixture->GetBody()->GetWorldPoint(local));
    }
    ADD_FAILURE() << "no button for " << action;
    return eng::Vec2(-1000.f, -1000.f);
}

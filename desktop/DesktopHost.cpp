#include "desktop/DesktopHost.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "desktop/AssetsRoot.h"
#include "desktop/CommandLine.h"
#include "desktop/DesktopView.h"
#include "desktop/InputMapper.h"
#include "desktop/RaceMode.h"
#include "desktop/Screenshot.h"
#include "desktop/Trace.h"
#include "game/race/Autopilot.h"
#include "game/race/GameLayer.h"
#include "game/race/InGameLayer.h"
#include "game/replay/BestRun.h"
#include "game/replay/BestRunStore.h"
#include "engine/scene/Scene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/director/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/random/Random.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/SettingsStore.h"
#include "engine/director/Device.h"
#include "game/app/AppDelegate.h"
#include "game/data/StoredKeys.h"
#include "game/data/GameSettingsSingleton.h"

namespace {

using Clock = std::chrono::steady_clock;

// The window shows the game's name (the app's own "My Game" view is only made
// when a host brings none).
constexpr const char* kGameTitle = "Quorvel";

// Puts the engine back to rest while the GL context still exists: scenes and
// textures go first; the backend and then the window die after it.
struct EngineTeardown {
    ~EngineTeardown() {
        eng::Director::getInstance()->resetForTests();
        eng::AutoreleasePool::getInstance().clear();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::View::setFactory(nullptr);
        eng::SettingsStore::getInstance()->flush();
    }
};

}  // namespace

DesktopHost::DesktopHost(const HostOptions& options, InputScript script)
    : _options(options), _script(std::move(script)), _windowed(!options.headless) {}

int DesktopHost::run() {
    setUpFilesAndSettings();
    // Headless runs never touch SDL video: no display is needed.
    if (_windowed && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "tavrox: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    setUpAudio();
    int code = runGame();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    if (_windowed) SDL_Quit();
    return code;
}

void DesktopHost::setUpFilesAndSettings() {
    std::string assets = AssetsRoot::find();
    if (assets.empty())
        eng::log("tavrox: no assets folder found; set TAVROX_ASSETS to the game's assets");
    else
        eng::FileUtils::getInstance()->setSearchPaths({assets});

    if (_options.seedSet) eng::Random::seed(_options.seed);

    // A replay rides on a store in memory: the player's progress is not touched.
    if (!_options.replayFile.empty()) return;
    std::string dataDir = _options.dataDir.empty() ? CommandLine::defaultDataDir() : _options.dataDir;
    if (!eng::SettingsStore::getInstance()->open(dataDir))
        eng::log("tavrox: settings folder %s is unusable; progress will not be saved", dataDir.c_str());
    if (_options.assist >= 0) {
        eng::SettingsStore* store = eng::SettingsStore::getInstance();
        store->setBoolForKey(StoredKeys::kAssist, _options.assist == 1);
        store->flush();
    }
    // A fixed seed fixes the random levels too; without one each launch has its own.
    if (_options.seedSet)
        GameSettingsSingleton::getInstance()->setLaunchSeed(
            static_cast<uint32_t>(_options.seed ^ (_options.seed >> 32)));
}

void DesktopHost::setUpAudio() {
    std::unique_ptr<eng::AudioBackend> audio;
    if (_windowed) {
        audio = eng::SdlMixerAudioBackend::create();
        if (!audio) eng::log("tavrox: no audio device; running silent");
    }
    if (!audio) audio = std::make_unique<eng::NullAudioBackend>();
    eng::AudioEngine::getInstance()->setBackend(std::move(audio));
}

bool DesktopHost::openView(eng::RefPtr<eng::View>& view, DesktopView*& window,
                           std::unique_ptr<eng::RenderBackend>& backend) {
    if (!_windowed) {
        view = eng::HeadlessView::create(eng::Size(float(_options.windowWidth), float(_options.windowHeight)));
        backend = std::make_unique<eng::NullRenderBackend>();
        return true;
    }
    window = DesktopView::create(kGameTitle, _options.windowWidth, _options.windowHeight,
                                 _options.fullscreen, eng::View::getGLContextAttrs());
    if (!window) {
        std::fprintf(stderr, "tavrox: cannot open a %dx%d GL window: %s\n", _options.windowWidth,
                     _options.windowHeight, SDL_GetError());
        return false;
    }
    view = window;
    auto gl = std::make_unique<eng::GLRenderBackend>();
    if (!gl->isValid()) {
        std::fprintf(stderr, "tavrox: the GL renderer could not start (see the log)\n");
        gl.reset();
        window = nullptr;
        view.reset();
        eng::AutoreleasePool::getInstance().clear();
        return false;
    }
    // One context for the whole run: once a picture is on the GPU its CPU
    // copy is only memory.
    gl->setDropPixelsAfterUpload(true);
    backend = std::move(gl);
    return true;
}

int DesktopHost::runGame() {
    // The desktop plays with keys: screens that explain the controls show them.
    eng::Device::setHasKeyboard(true);
    AppDelegate app;
    app.initGLContextAttrs();  // before the window: it picks the surface

    // Declared before the teardown so they outlive it (GL objects need the context).
    eng::RefPtr<eng::View> view;
    DesktopView* window = nullptr;
    std::unique_ptr<eng::RenderBackend> backend;
    if (!openView(view, window, backend)) return 1;

    eng::Director* director = eng::Director::getInstance();
    Trace trace;
    Screenshot shot(_options.screenshot);
    InputMapper mapper(*director->getEventDispatcher());
    EngineTeardown teardown;

    director->setView(view.get());
    director->setRenderBackend(backend.get());
    // The game may ask for "a window titled X": it gets the one already made.
    eng::View* existing = view.get();
    eng::View::setFactory([existing](const std::string& title) {
        existing->setTitle(title);
        return existing;
    });

    eng::Size frame = view->getFrameSize();
    mapper.setViewSize(frame.width, frame.height);
    mapper.setWindowSize(frame.width, frame.height);
    mapper.setApplication(&app);
    if (window) {
        mapper.setFullscreenToggle([window, &mapper] {
            window->toggleFullscreen();
            eng::Size size = window->getWindowSize();
            mapper.setWindowSize(size.width, size.height);
        });
    }

    if (_options.trace) trace.install();
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "tavrox: the game did not start\n");
        return 1;
    }
    std::unique_ptr<RaceMode> race;
    if (_options.race) {
        race = std::make_unique<RaceMode>(_options, *director->getEventDispatcher(), frame.width, frame.height);
        if (!_options.replayFile.empty()) {
            auto run = std::make_shared<BestRun>();
            std::string error;
            if (!BestRunStore::readFile(_options.replayFile, *run, error)) {
                std::fprintf(stderr, "tavrox: replay %s cannot be raced: %s\n", _options.replayFile.c_str(),
                             error.c_str());
                return 2;
            }
            race->setReplay(run, _options.replayFile);
        }
        if (!race->start()) {
            std::fprintf(stderr, "tavrox: %s\n", race->error().c_str());
            return 2;
        }
    }
    loop(mapper, window, *backend, shot, race.get());
    trace.uninstall();
    if (race) race->report(stdout);

    if (!_options.screenshot.empty() && !shot.write()) {
        std::fprintf(stderr, "tavrox: no screenshot written to %s\n", _options.screenshot.c_str());
        return 1;
    }
    return 0;
}

void DesktopHost::loop(InputMapper& mapper, DesktopView* window, eng::RenderBackend& backend,
                       Screenshot& shot, RaceMode* race) {
    eng::Director* director = eng::Director::getInstance();
    // The frame is read just before it is presented: the last one of a
    // --frames run, or every one when the run ends some other way.
    const bool wantShot = window && !_options.screenshot.empty();
    bool captureThisFrame = false;
    if (wantShot) {
        window->setBeforeSwap([&] {
            if (captureThisFrame) shot.capture(backend);
        });
    }
    // --autopilot without --race: it drives whichever race the player reaches.
    std::unique_ptr<Autopilot> pilot;
    bool piloting = false;
    if (!race && _options.autopilot) {
        pilot = std::make_unique<Autopilot>(*director->getEventDispatcher(), _options.carelessRider
                                                                                  ? Autopilot::Style::Careless
                                                                                  : Autopilot::Style::Careful);
        const eng::Size view = director->getWinSize();
        pilot->setViewSize(view.width, view.height);
    }
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    auto deadline = Clock::now();
    for (int64_t frameNo = 0;; ++frameNo) {
        if (_windowed) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) mapper.handleEvent(event);
        }
        if (mapper.quitRequested() || director->isEnding()) break;
        // With a picture asked of a --frames run, the game-over dialog gets those frames to show itself.
        if (race && race->isOver() && !(wantShot && _options.frames > 0)) break;
        _script.deliver(frameNo, mapper);
        mapper.update();
        if (race) race->beforeFrame();
        if (pilot) {
            GameLayer* screen = nullptr;
            if (eng::Scene* scene = director->getRunningScene())
                for (eng::Node* child : scene->getChildren())
                    if ((screen = dynamic_cast<GameLayer*>(child))) break;
            if (screen && screen->getRaceState() == GameLayer::kRacing) {
                pilot->drive(screen->getRaceWorld());
                piloting = true;
            } else if (piloting) {
                pilot->release();
                piloting = false;
            }
        }
        // A race may end any frame: keep its latest one.
        captureThisFrame =
            wantShot && (_options.frames == 0 || race || frameNo + 1 == _options.frames);
        director->mainLoop();
        if (_options.frames > 0 && frameNo + 1 >= _options.frames) break;
        if (_windowed) {
            // A steady 60 Hz; after a long stall start afresh rather than race.
            deadline += interval;
            auto now = Clock::now();
            if (deadline > now)
                std::this_thread::sleep_until(deadline);
            else if (now - deadline > interval * 4)
                deadline = now;
        }
    }
    if (window) window->setBeforeSwap(nullptr);
}

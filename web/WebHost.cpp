/*
 * Runs the game inside a web page: builds the services the game needs, then advances it one step
 * each time the browser calls back. start() creates the host, open() sets up storage, sound and a
 * view with its renderer, and startGame() wires these to the director and launches the
 * application. From then on runFrame() leads to frame(), which passes input on before it lets the
 * director run, until finish() stops the loop and prints the results. The page reaches the running
 * host through the exported C functions at the end, which go by way of gHost.
 */
#include "web/WebHost.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "desktop/DesktopView.h"
#include "desktop/InputMapper.h"
#include "desktop/RaceMode.h"
#include "desktop/Trace.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/random/Random.h"
#include "engine/director/HeadlessView.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/app/AppDelegate.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/race/Autopilot.h"
#include "game/race/GameLayer.h"
#include "game/race/InGameLayer.h"
#include "game/riders/BikeBase.h"
#include "web/DeviceTilt.h"

namespace {

constexpr const char* kGameTitle = "Quorvel";
// Where the page mounts the browser's persistent storage (IndexedDB) and
// where the preloaded assets are.
constexpr const char* kDataDir = "/data";
constexpr const char* kAssetsDir = "/assets";
// Sharper on phones, but never more than twice the pixels of the layout.
constexpr double kMaxPixelRatio = 2.0;

WebHost* gHost = nullptr;

void runFrame(void*);

// The page copies the data folder to IndexedDB (one copy at a time).
void syncStorage() {
    // The hook is optional: on a page that does not define it this call does nothing.
    EM_ASM({
        if (Module.tavroxSyncStorage) Module.tavroxSyncStorage();
    });
}

// Looks only at the direct children of the running scene and returns the first race screen. Null
// when no scene runs or the scene holds no such child, so callers must test the result.
GameLayer* runningRaceScreen() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<GameLayer*>(child)) return screen;
    return nullptr;
}

}  // namespace

int WebHost::start(const HostOptions& options) {
    auto host = std::make_unique<WebHost>(options);
    if (!host->open()) return 1;
    // Published only once open() has succeeded; until then the exported functions find no host. On
    // failure the unique_ptr destroys the half-built one. The release is needed because start()
    // returns while the browser goes on calling frames with this pointer.
    gHost = host.release();
    // The browser's display beat; ?fast runs frames back to back for tests
    // and benchmarks (the game's step is fixed, so the race is the same).
    emscripten_set_main_loop_arg(runFrame, gHost, 0, 0);
    // The timing can only be changed once a main loop is set, so this must stay after the call
    // above.
    if (EM_ASM_INT({ return Module.tavroxFast ? 1 : 0; }))
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}

WebHost* WebHost::get() { return gHost; }

WebHost::WebHost(const HostOptions& options) : _options(options) {}

// Defined here, not in the header, because the unique_ptr members need the complete types to
// delete them and the header only declares those types.
WebHost::~WebHost() = default;

bool WebHost::open() {
    eng::FileUtils::getInstance()->setSearchPaths({kAssetsDir});
    // Seeded before the application launches, so a run with a given seed draws from it right from
    // the start.
    if (_options.seedSet) eng::Random::seed(_options.seed);
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setAfterWrite(syncStorage);
    // Not fatal: the game still runs.
    if (!store->open(kDataDir)) eng::log("tavrox: the browser's storage is unusable; progress will not be saved");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tavrox: cannot start SDL video: %s\n", SDL_GetError());
        return false;
    }
    std::unique_ptr<eng::AudioBackend> audio = eng::SdlMixerAudioBackend::create();
    if (!audio) {
        eng::log("tavrox: no audio in this browser; running silent");
        audio = std::make_unique<eng::NullAudioBackend>();
    }
    eng::AudioEngine::getInstance()->setBackend(std::move(audio));

    _app = std::make_unique<AppDelegate>();
    // Must come before the window is created, which reads these attributes through
    // getGLContextAttrs().
    _app->initGLContextAttrs();

    // Returns before the canvas is touched, so _window stays null in this mode.
    if (_options.headless) {
        // Benchmarks: the game's own frame without WebGL, as the desktop's --headless.
        _view = eng::HeadlessView::create(eng::Size(float(_options.windowWidth), float(_options.windowHeight)));
        _backend = std::make_unique<eng::NullRenderBackend>();
        return startGame();
    }
    // The game lays itself out once, in landscape: a page opened in portrait
    // gets the turned size (and the page asks to turn the phone).
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    // A portrait page of 390 x 844 gives w = 844 and h = 390.
    int w = int(std::max(cssW, cssH)), h = int(std::min(cssW, cssH));
    // A canvas with a side under 64 has no usable layout, so the size from the options is taken
    // instead.
    if (w < 64 || h < 64) w = _options.windowWidth, h = _options.windowHeight;
    _window = DesktopView::create(kGameTitle, w, h, false, eng::View::getGLContextAttrs());
    if (!_window) {
        std::fprintf(stderr, "tavrox: no WebGL context: %s\n", SDL_GetError());
        EM_ASM({ if (Module.tavroxNoWebGL) Module.tavroxNoWebGL(); });
        return false;
    }
    _view = _window;
    // The canvas holds the screen's own pixels; SDL's drawable size stays at
    // the layout's points, so the renderer is told the real one.
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    // With a device ratio of 3 the clamp gives 2, so an 844 x 390 layout is drawn with 1688 x 780
    // pixels. A ratio below 1 counts as 1.
    const int pixelsW = int(w * ratio), pixelsH = int(h * ratio);
    emscripten_set_canvas_element_size("#canvas", pixelsW, pixelsH);
    auto gl = std::make_unique<eng::GLRenderBackend>();
    if (!gl->isValid()) {
        std::fprintf(stderr, "tavrox: the WebGL renderer could not start (see the log)\n");
        return false;
    }
    gl->setDrawableSize(pixelsW, pixelsH);
    _backend = std::move(gl);
    return startGame();
}

bool WebHost::startGame() {
    eng::Director* director = eng::Director::getInstance();
    director->setView(_view.get());
    director->setRenderBackend(_backend.get());
    eng::View* existing = _view.get();
    // When the game asks for a view it gets the one already built, with its title changed, rather
    // than a second one. The lambda holds a plain pointer, so _view must stay alive as long as the
    // factory can be called.
    eng::View::setFactory([existing](const std::string& title) {
        existing->setTitle(title);
        return existing;
    });

    _mapper = std::make_unique<InputMapper>(*director->getEventDispatcher());
    eng::Size frame = _view->getFrameSize();
    _mapper->setViewSize(frame.width, frame.height);
    _mapper->setWindowSize(frame.width, frame.height);
    _mapper->setApplication(_app.get());
    _tilt = std::make_unique<DeviceTilt>();
    // The capacity reserved here is also the limit on how many times frame() records. Without a
    // frame limit it is 0 and nothing is recorded; a huge limit is cut to 1048576.
    _frameTimes.reserve(std::size_t(std::clamp<int64_t>(_options.frames, 0, 1 << 20)));
    _trace = std::make_unique<Trace>(stdout);
    // Installed before the launch below so that it is already in place when the game starts up.
    if (_options.trace) _trace->install();

    if (!_app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "tavrox: the game did not start\n");
        return false;
    }
    // A race takes precedence over the autopilot option: _pilot then stays null and drivePilot()
    // does nothing.
    if (_options.race) {
        _race = std::make_unique<RaceMode>(_options, *director->getEventDispatcher(), frame.width, frame.height);
        if (!_race->start()) {
            std::fprintf(stderr, "tavrox: %s\n", _race->error().c_str());
            return false;
        }
    } else if (_options.autopilot) {
        _pilot = std::make_unique<Autopilot>(*director->getEventDispatcher());
        _pilot->setViewSize(frame.width, frame.height);
    }
    EM_ASM({ if (Module.tavroxStarted) Module.tavroxStarted(); });
    return true;
}

namespace {
void runFrame(void* host) { static_cast<WebHost*>(host)->frame(); }
}  // namespace

void WebHost::frame() {
    // Guards against a call that arrives after finish().
    if (_ended) return;
    const double started = emscripten_get_now();
    eng::Director* director = eng::Director::getInstance();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A hidden page (tab switched, app left, phone locked) is a phone
        // going to the background: the mapper's minimised state says so.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_HIDDEN)
            event.window.event = SDL_WINDOWEVENT_MINIMIZED;
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SHOWN)
            event.window.event = SDL_WINDOWEVENT_RESTORED;
        _mapper->handleEvent(event);
    }
    // Both endings are tested before the director runs, so the call that notices one adds no step
    // and is not counted in _frameNo.
    if (director->isEnding()) return finish();
    if (_race && _race->isOver()) return finish();
    // Until a first motion event arrives the mapper's tilt is left alone. Tilt, mapper, race and
    // pilot all come before mainLoop(), so the step below already sees this frame's input.
    if (_tilt->hasReading()) _mapper->setHeldTilt(_tilt->tiltX());
    _mapper->update();
    if (_race) _race->beforeFrame();
    drivePilot();
    director->mainLoop();
    ++_frameNo;
    // Staying within the reserved capacity keeps the vector from reallocating during a measured
    // run.
    if (_frameTimes.size() < _frameTimes.capacity()) _frameTimes.push_back(emscripten_get_now() - started);
    if (_options.frames > 0 && _frameNo >= _options.frames) finish();
}

// Drives only while the race is in its racing state. _piloting remembers that controls may be
// held, so they are released once, on the first frame after that state ends or the race screen
// goes.
void WebHost::drivePilot() {
    if (!_pilot) return;
    GameLayer* screen = runningRaceScreen();
    if (screen && screen->getRaceState() == GameLayer::kRacing) {
        _pilot->drive(screen->getRaceWorld());
        _piloting = true;
    } else if (_piloting) {
        _pilot->release();
        _piloting = false;
    }
}

void WebHost::finish() {
    // Makes the results print once, however often this is called.
    if (_ended) return;
    _ended = true;
    emscripten_cancel_main_loop();
    _trace->uninstall();
    if (_race) _race->report(stdout);
    // For the benchmark: the mean time inside a frame after the first second
    // (warm caches), without the browser's own time between frames.
    constexpr std::size_t kWarmUp = 60;
    // With 600 recorded frames the mean covers the last 540. With 60 or fewer no line is printed,
    // which also keeps the divisor from being zero.
    if (_frameTimes.size() > kWarmUp) {
        double ms = 0;
        for (std::size_t i = kWarmUp; i < _frameTimes.size(); ++i) ms += _frameTimes[i];
        std::printf("web-frame-time frames=%zu mean_ms=%.4f\n", _frameTimes.size() - kWarmUp,
                    ms / double(_frameTimes.size() - kWarmUp));
    }
    eng::SettingsStore::getInstance()->flush();
    std::printf("web-host stopped frames=%lld\n", _frameNo);
    std::fflush(stdout);
}

// Press and release go out in one call with no frame between them, straight to the dispatcher and
// not through the mapper.
void WebHost::backKey() {
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKeyPressed(eng::KeyCode::KEY_BACK);
    dispatcher->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
}

// Builds one JSON object by hand. The race keys appear only while a race screen is running, and
// bikeAngle, in radians, only when the hero is a bike with a lean body; a reader must expect them
// to be absent, not null.
std::string WebHost::describe() const {
    std::ostringstream out;
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    out << "{\"scene\":\"" << (scene ? Trace::sceneName(scene) : std::string()) << "\"";
    out << ",\"frames\":" << _frameNo;
    out << ",\"tilt\":" << _mapper->currentTilt();
    out << ",\"balance\":" << GameSettingsSingleton::getInstance()->getAvailableCoins();
    if (GameLayer* screen = runningRaceScreen()) {
        out << ",\"raceState\":" << screen->getRaceState();
        out << ",\"coins\":" << screen->getCoinsCollected();
        if (InGameLayer* world = screen->getRaceWorld()) {
            if (auto* bike = dynamic_cast<BikeBase*>(world->getHero())) {
                if (b2Body* body = bike->getLeanBody()) out << ",\"bikeAngle\":" << body->GetAngle();
            }
        }
    }
    out << "}";
    return out.str();
}

// Called from the page.
extern "C" {

// Exported with C linkage and kept by the linker so that the page's script can call it by name.
// Does nothing while there is no host.
EMSCRIPTEN_KEEPALIVE void tavrox_back() {
    if (WebHost* host = WebHost::get()) host->backKey();
}

EMSCRIPTEN_KEEPALIVE const char* tavrox_describe() {
    // Static so that the returned pointer outlives the call. The next call overwrites the text, so
    // the page has to copy it first.
    static std::string text;
    WebHost* host = WebHost::get();
    text = host ? host->describe() : std::string("{}");
    return text.c_str();
}

}  // extern "C"

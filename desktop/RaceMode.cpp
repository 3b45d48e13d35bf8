#include "desktop/RaceMode.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/SafeJson.h"
#include "game/race/Autopilot.h"
#include "game/race/InGameLayer.h"
#include "game/race/RaceRunner.h"

RaceMode::RaceMode(const HostOptions& options, eng::EventDispatcher& dispatcher, float viewWidth,
                   float viewHeight)
    : _options(options), _dispatcher(dispatcher), _viewWidth(viewWidth), _viewHeight(viewHeight) {}

RaceMode::~RaceMode() = default;

bool RaceMode::start() {
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    if (!_options.terrain.empty()) {
        std::string known;
        bool found = false;
        for (unsigned i = 0; i < SafeJson::listSize(catalogue->categories); ++i) {
            const std::string key = SafeJson::getString(catalogue->categories[i], "key");
            if (key.empty()) continue;
            found = found || key == _options.terrain;
            known += (known.empty() ? "" : ", ") + key;
        }
        if (!found) {
            _error = "unknown terrain '" + _options.terrain + "' (known: " + (known.empty() ? "none" : known) + ")";
            return false;
        }
        if (catalogue->getCurrentCategory() != _options.terrain) catalogue->setCurrentCategory(_options.terrain);
    }
    if (_options.level >= 0) {
        CommonSettings::getInstance()->setCurrentLevelIndex(catalogue->getCurrentCategory(),
                                                            static_cast<int>(_options.level));
        catalogue->dropCurrentLevel();
    }

    RaceRunner* runner = nullptr;
    eng::Scene* scene = RaceRunner::scene(&runner);
    _runner.reset(runner);
    if (scene) eng::Director::getInstance()->replaceScene(scene);
    if (_options.autopilot) {
        _autopilot = std::make_unique<Autopilot>(_dispatcher);
        _autopilot->setViewSize(_viewWidth, _viewHeight);
    }
    return true;
}

void RaceMode::beforeFrame() {
    if (_autopilot && _runner && !_runner->isOver()) _autopilot->drive(_runner->getRaceWorld());
}

bool RaceMode::isOver() const { return !_runner || _runner->isOver(); }

void RaceMode::report(std::FILE* out) const {
    RaceResult result;
    if (_runner) result = _runner->result();
    std::fprintf(out, "%s\n", result.line().c_str());
    std::fflush(out);
}

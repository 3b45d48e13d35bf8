#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/LevelRecipe.h"
#include "game/replay/RunRecorder.h"

namespace eng {
class GlyphLabel;
class Node;
}  // namespace eng
class BestRun;
class BikeBase;
class GhostRider;
class InGameLayer;
class LevelDef;

// The replay side of one race on the race screen: records the race, races
// the level's best run as a ghost with the gap shown on the HUD, and when the
// race ends keeps the run if it beats the kept one. For a replay it plays a
// recorded run's controls instead and keeps nothing.
class RunSession {
public:
    // What the race screen knows at the end of a race.
    struct Outcome {
        bool finished = false;
        bool crashed = false;
        int distance = 0;  // tenths of a metre
        float time = 0.f;
        int coins = 0;
        int pickups = 0;
        int bonuses = 0;
    };

    RunSession();
    ~RunSession();

    // The name a level's best run is kept under: terrain and index (and the
    // seed of a generated level); "" when the level cannot be built again,
    // so its runs are not kept.
    static std::string levelName(const LevelDef& level, const std::string& terrain);
    // Seed of every draw in the race: the same level always starts from it.
    static uint64_t raceSeed(const LevelDef& level, const std::string& terrain);

    // The catalogue's hook before a random level is built: its seed is cut
    // to what a track code holds, and when a best run is kept for that level
    // its seed comes back, so the kept run's track is raced again.
    static void adjustRecipe(LevelRecipe& recipe);
    // The choosable terrain keys, in the order track codes number them.
    static std::vector<std::string> terrainKeys();
    // The level's track code, or "" for a premade level.
    static std::string trackCode(const LevelDef& level);

    // Before a replay's race is loaded: that run's controls ride it.
    static void setNextPlayback(std::shared_ptr<const BestRun> run);

    // The race world is set up and the bike is in it; `hud` gets the gap
    // read-out (below `below`, when given).
    void begin(const LevelDef& level, const std::string& terrain, InGameLayer& world, eng::Node& hud,
               eng::Node* below, bool assist, bool ghostOn);
    // Once a frame on the race screen: the ghost and the gap follow the race.
    void frame();
    // The game-over dialog opens: keeps the run when it is the level's best.
    // True when it was kept.
    bool end(const Outcome& outcome);

    bool isPlayingBack() const { return static_cast<bool>(_playback); }
    bool isAssist() const { return _assist; }
    const std::string& getTrackCode() const { return _trackCode; }
    const RunRecorder& recorder() const { return _recorder; }
    GhostRider* getGhost() const { return _ghost; }
    eng::GlyphLabel* getGapLabel() const { return _gap; }
    const std::shared_ptr<const BestRun>& getBest() const { return _best; }
    const std::string& getLevelName() const { return _levelName; }
    uint32_t getContentVersion() const { return _contentVersion; }
    // Metres ahead of the ghost (negative: behind); false without a ghost.
    bool gapMetres(float& metres) const;

private:
    void makeGapLabel(eng::Node& hud, eng::Node* below);

    RunRecorder _recorder;
    BikeBase* _bike = nullptr;  // lives in the race world
    std::shared_ptr<const BestRun> _best;
    std::shared_ptr<const BestRun> _playback;
    GhostRider* _ghost = nullptr;  // child of the world's ground
    eng::GlyphLabel* _gap = nullptr;  // child of the HUD
    int _shownGap = 1 << 30;
    std::string _levelName;
    std::string _terrain;
    int _levelIndex = 0;
    bool _generated = false;
    uint32_t _seed = 0;
    std::string _heroId;
    std::string _trackCode;
    uint32_t _contentVersion = 0;
    bool _assist = false;
    bool _ended = false;
};

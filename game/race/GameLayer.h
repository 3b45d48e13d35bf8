#pragma once
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "game/dialogs/GameOver.h"

namespace eng {
class GlyphLabel;
class Label;
class Ref;
class Scene;
}  // namespace eng
class InGameLayer;
class RunSession;
class InfiniteParallaxLayer;
class ParallaxsDef;
class TerrainSectionDef;

// The screen a race is driven on: the race world of the current level, the
// terrain section's background and weather, the HUD (pause button, distance
// and coin read-outs) and the race's flow from start to the game-over
// dialog. Every race, restart and next level is a fresh screen in a fresh
// scene.
class GameLayer : public eng::Layer {
public:
    enum TAG {
        TAG_RACE_WORLD = 100000,
        TAG_PAUSE_DIALOG = 100001,
        TAG_GAMEOVER_DIALOG = 100002,
        TAG_PAUSE_MENU = 100003,
        TAG_RAIN = 100004,
        TAG_SNOW = 100005,
        TAG_COIN_LABEL = 100008,
        TAG_HUD_ICON = 100009,
        TAG_DISTANCE_LABEL = 100010,
        TAG_PARALLAX = 100011,
    };

    enum RaceState { kLoading = 0, kRacing = 1, kPaused = 2, kFailed = 3, kFinished = 4 };

    static constexpr const char* kEnterBackground = "enter background";
    static constexpr const char* kResumeGame = "resume game";
    static constexpr const char* kRestartGame = "restart game";
    static constexpr const char* kExitGame = "exit game";
    static constexpr const char* kNextLevel = "go to next level";
    static constexpr const char* kHeroFailed = "hero failed mission";
    static constexpr const char* kGameOver = "game over";

    // Hero speed (points per second) from which the background scrolls.
    static constexpr float kScrollSpeed = 80.f;
    // Seconds between a fall and the game-over dialog.
    static constexpr float kFailedDialogDelay = 1.5f;

    // A new scene holding a new screen racing the current level; `layer`
    // (optional) receives the screen. Both autoreleased.
    static eng::Scene* scene(GameLayer** layer = nullptr);
    static GameLayer* create();

    ~GameLayer() override;

    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    void loadGame();
    void pauseGame();
    void resumeGame(eng::Ref* sender);
    void restartGame(eng::Ref* sender);
    void exitGame(eng::Ref* sender);
    void nextGame(eng::Ref* sender);
    // Records the race's results at once; the dialog that shows them comes
    // in the next frame.
    void doGameOver(bool won);
    void doGameOverLost();

    void setVisibleInGameControls(bool visible);
    void setVisibleByTag(TAG tag, bool visible);
    bool isAnyDialogVisible() const;

    void createWeather(TerrainSectionDef* section);
    // A null background keeps the one shown.
    void createParallax(ParallaxsDef* background);
    void addParticleRain();
    void addParticleSnow();

    eng::Node* getPauseLayer() const;
    void menuPauseCallback(eng::Ref* sender);

    void onApplicationDidEnterBackground(eng::Ref* sender);
    void onHeroFailed(eng::Ref* sender);
    void onFinishLineContactOnce(eng::Ref* sender);
    void onTerrainSectionChanged(eng::Ref* sender);
    void onCoinPickup(eng::Ref* sender);

    // Stars for `pickups` of `bonuses` coin bonuses: 1, +1 from half, +1 from nine tenths.
    // Stars of a won race: one, two with twoPercent of the coin bonuses, three
    // with threePercent (the catalogue's thresholds in a race).
    static int starsFor(int pickups, int bonuses, int twoPercent = 50, int threePercent = 90);

    float getRaceTime() const { return raceTime; }
    int getRaceState() const { return raceState; }
    InGameLayer* getRaceWorld() const { return raceWorld; }
    int getLevelIndex() const { return levelIndex; }
    const std::string& getCategory() const { return category; }
    int getCoinsCollected() const { return coinsCollected; }
    int getStartCoins() const { return startCoins; }
    int getPickups() const { return pickups; }
    // Stars of the last game over; 0 before it.
    int getStars() const { return stars; }
    eng::GlyphLabel* getDistanceLabel() const { return distanceLabel; }
    eng::GlyphLabel* getCoinLabel() const { return coinLabel; }
    InfiniteParallaxLayer* getParallaxLayer() const { return parallaxLayer; }
    const std::string& getParallaxId() const { return parallaxId; }
    eng::Label* getBanner() const { return banner; }
    // The race's recording, ghost and gap read-out; null before a race is loaded.
    RunSession* getRunSession() const { return runs.get(); }

protected:
    GameLayer() = default;

private:
    void createHud();
    void clearRace();
    // Replaces the running scene once; later requests on this screen are ignored.
    void leaveTo(eng::Scene* scene);
    void updateReadouts();
    // Makes the game-over dialog from the results doGameOver kept.
    void showGameOver();
    // Sets a read-out and its shadow, only when the text changed.
    static void setReadout(eng::GlyphLabel* label, const char* text);

    float raceTime = 0.f;
    int raceState = kLoading;
    InGameLayer* raceWorld = nullptr;  // child
    int levelIndex = 0;
    eng::GlyphLabel* distanceLabel = nullptr;  // child
    eng::GlyphLabel* coinLabel = nullptr;      // child
    std::string category;
    int coinsCollected = 0;
    int startCoins = 0;
    int pickups = 0;
    char distanceText[100] = {};
    char coinText[100] = {};
    eng::Vec2 controlsPosition;
    float controlsHeight = 0.f;
    InfiniteParallaxLayer* parallaxLayer = nullptr;  // child
    std::string parallaxId;

    int stars = 0;
    eng::Label* banner = nullptr;  // child
    bool leaving = false;
    std::unique_ptr<RunSession> runs;
    // Set once the race's results are recorded; what the dialog will show
    // waits in pendingGameOver for the next frame.
    bool gameOver = false;
    eng::RefPtr<GameOver::GameOverData> pendingGameOver;
};

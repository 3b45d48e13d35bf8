#pragma once
#include <functional>
#include <string>

#include "game/dialogs/BaseDialog.h"

// The dialog over a paused race: "PAUSED", the level, and three buttons
// (leave, resume, restart). It only slides out and calls the callback the
// race screen gave it; removing it is the race screen's job.
class PauseGame : public BaseDialog {
public:
    using Callback = std::function<void()>;

    static PauseGame* create(bool animateIn, int levelIndex, bool underlay);

    static constexpr const char* kSceneFile = "templates/dialogs/GamePause.json";
    std::string getFilename() override;
    void afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                   const b2dJsonImage* image) override;
    std::string getTitle() override;
    std::string getSubtitle() override;
    // The back key resumes the race.
    void onBack() override;

    // --- virtual operations added ---
    using BaseDialog::init;
    virtual bool init(bool animateIn, int levelIndex, bool underlay);

    // Stored in this order; an empty one is simply not called.
    void setCallbacks(Callback exit, Callback resume, Callback restart);

    int getLevelIndex() const { return levelIndex; }

protected:
    PauseGame();

    // Button actions ("newGame" leaves the race).
    void newGame();
    void resumeGame();
    void restartGame();

private:
    // Slides out, then calls the callback stored in `which` at that time.
    void closeThen(int toRight, Callback PauseGame::*which);

    int levelIndex = 0;
    Callback exitCallback;
    Callback resumeCallback;
    Callback restartCallback;
};

/*
 * Runs the pause menu: three registered button actions, each ending in one of three callbacks from
 * the caller. All of them pass through closeThen, which slides the dialog out before it calls
 * anything. The dialog stays in its parent afterwards, so the callback has to take it away.
 */
#include "game/dialogs/PauseGame.h"

#include "engine/actions/CallFunc.h"
#include "game/host/GoogleBilling.h"

PauseGame* PauseGame::create(bool animateIn, int levelIndex, bool underlay) {
    auto* dialog = new PauseGame();
    if (!dialog->init(animateIn, levelIndex, underlay)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

PauseGame::PauseGame() {
    GoogleBilling::Google::enableAds();
    registerSelector("newGame", &PauseGame::newGame);
    registerSelector("resumeGame", &PauseGame::resumeGame);
    registerSelector("restartGame", &PauseGame::restartGame);
    setPreferredFocusAction("resumeGame");
}

bool PauseGame::init(bool animateIn, int index, bool underlay) {
    // Stored before the base init, so the subtitle can already show the right level if it is asked
    // for there.
    levelIndex = index;
    BaseDialog::init(animateIn, underlay, 0.f);
    return true;
}

std::string PauseGame::getFilename() { return kSceneFile; }

void PauseGame::afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                          const b2dJsonImage* image) {
    BaseDialog::afterProcessRUBEImageInfo(json, imageInfo, image);
}

std::string PauseGame::getTitle() { return "PAUSED"; }

// Indexes start at 0 but the player counts from 1, so index 0 reads "Level 1".
std::string PauseGame::getSubtitle() { return "Level " + std::to_string(levelIndex + 1); }

void PauseGame::setCallbacks(Callback exit, Callback resume, Callback restart) {
    exitCallback = std::move(exit);
    resumeCallback = std::move(resume);
    restartCallback = std::move(restart);
}

void PauseGame::closeThen(int toRight, Callback PauseGame::*which) {
    // The lambda captures which member to read, not the function in it, so a setCallbacks call
    // made during the slide still takes effect.
    closeDialog(eng::CallFunc::create([this, which]() {
                    // A copy: the race screen's callback removes this dialog.
                    Callback callback = this->*which;
                    if (callback) callback();
                }),
                toRight);
}

void PauseGame::onBack() {
    // Back presses during a slide are dropped; otherwise resuming could start a second close on
    // top of the chosen one.
    if (!isClosing()) resumeGame();
}

void PauseGame::newGame() { closeThen(0, &PauseGame::exitCallback); }
void PauseGame::resumeGame() { closeThen(1, &PauseGame::resumeCallback); }
void PauseGame::restartGame() { closeThen(1, &PauseGame::restartCallback); }

#pragma once
#include <string>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "game/dialogs/BaseDialog.h"

namespace eng {
class Label;
}

// The dialog that ends every race. It plays a timed show: slides in with its
// title popping up, flies the earned stars to their slots (each bursts there),
// writes the result lines one by one, pulls the buttons in, then shows or
// loads an interstitial advert and now and then offers the rating. Its
// buttons slide it out and then post "restart game", "exit game" or "go to
// next level" (sender: the dialog); the race screen acts on them. It stores
// nothing but the rating reward: the race screen has stored the results.
class GameOver : public BaseDialog {
public:
    // The race result handed over by the race screen; copied in init.
    class GameOverData : public eng::Ref {
    public:
        static GameOverData* create();

        int stars = 0;        // 1 to 3 after a finish
        int distance = 0;     // metres as shown
        int coins = 0;        // value of the coins collected
        float time = 0.f;     // race time, seconds
        bool finished = false;
        int levelIndex = 0;   // 0 for the first level

    private:
        GameOverData() = default;
    };

    static constexpr const char* kRestartNotification = "restart game";
    static constexpr const char* kExitNotification = "exit game";
    static constexpr const char* kNextLevelNotification = "go to next level";
    static constexpr int kStarCount = 3;
    enum ButtonSlot { kRestartButton = 0, kLevelButton = 1, kPlayButton = 2, kButtonCount = 3 };

    static GameOver* create(GameOverData& data);

    // --- overrides ---
    std::string getFilename() override;
    void afterLoadProcessing(b2dJson* json) override;
    void afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                   const b2dJsonImage* image) override;
    void clear() override;
    void onShowDONE() override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    std::string getTitle() override;
    // The back key is the exit button.
    void onBack() override;

    // --- its own ---
    using BaseDialog::init;
    virtual bool init(GameOverData& data);

    // The steps of the show, in the order they run.
    void onStarAction(int index);
    void doStarContactExploding(b2Contact* contact);
    void onStarSeqComplete();
    eng::Label* runStatAction(const std::string& text, float fontSize, const eng::Vec2& position,
                              float rotationTime, float rotationAngle, bool withSound);
    void doButtonsUI();

    // Button actions.
    void restartGame();
    void exitGame();
    void nextGame();

    // Given to the rate dialog: credits the reward and sends the player to
    // the store's rating page. Needs nothing of the dialog, which may be gone.
    static void onRatingReward(int coins);

    int getStars() const { return _stars; }
    bool isFinished() const { return _finished; }
    // Index from 0 (star1 / starhome1); null when out of range or missing.
    b2Body* getStarBody(int index) const;
    b2Body* getStarHomeBody(int index) const;
    b2Body* getButtonBody(int slot) const;
    b2Body* getButtonHomeBody(int slot) const;
    b2Body* getAnchorBody() const { return _anchor; }
    // A button was chosen: the dialog is on its way out.
    bool isClosing() const { return _closing; }

protected:
    GameOver();

private:
    b2MouseJoint* pullToSlot(b2Body* body, const b2Body* slot, float maxForce);
    void chooseAndPost(const char* notification, int toRight);
    eng::Vec2 placeholderPosition(const std::string& name);

    int _stars = 0;
    int _distance = 0;
    int _coins = 0;
    float _time = 0.f;
    bool _finished = false;
    int _levelIndex = 0;
    bool _closing = false;

    b2Body* _anchor = nullptr;
    b2Body* _starBodies[kStarCount] = {};
    b2Body* _starHomes[kStarCount] = {};
    b2Body* _buttonBodies[kButtonCount] = {};
    b2Body* _buttonHomes[kButtonCount] = {};
};

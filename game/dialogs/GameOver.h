#pragma once
#include <string>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "game/dialogs/BaseDialog.h"

namespace eng {
class Label;
}

// The dialog that ends every race. It slides in at once with its title and
// the three star slots, flies the earned stars to their slots (each bursts
// there) while the buttons are pulled in (centred for those shown) and the
// result lines appear one by one, then shows or loads an interstitial advert
// and now and then offers the rating. The buttons are in place within a
// second and a half; the star show may go on beside them. Its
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
        int distance = 0;     // the race world's units (ten to the metre shown)
        int bestDistance = 0; // the best on this level so far, same units
        int coins = 0;        // value of the coins collected
        float time = 0.f;     // race time, seconds
        bool finished = false;
        int levelIndex = 0;   // 0 for the first level
        std::string trackCode;  // the generated level's code, "" for a premade one
        bool assisted = false;  // ridden with assist mode on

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
    static constexpr const char* kSceneFile = "templates/dialogs/GameOver.json";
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

    // The steps of the show, in the order they start.
    void onStarAction(int index);
    void doStarContactExploding(b2Contact* contact);
    // Pulls the buttons in: all three after a finish, restart and level
    // (centred together) after a fall.
    void doButtonsUI();
    void onStarSeqComplete();
    eng::Label* runStatAction(const std::string& text, float fontSize, const eng::Vec2& position,
                              float rotationTime, float rotationAngle, bool withSound);
    // The track code and the assist mark beside the stars (when there are any).
    void showTrackLines();
    // After the lines: the advert, or now and then the rating offer.
    void doAdvertOrRating();

    // Where the buttons come to rest (dialog world units); a button left out
    // keeps its start position.
    b2Vec2 getButtonTarget(int slot) const;

    // Seconds from the dialog's creation at which the steps start.
    static constexpr float kFirstStarAt = 0.25f;
    static constexpr float kStarInterval = 0.35f;
    static constexpr float kButtonsAt = 0.4f;
    static constexpr float kLinesAt = 0.55f;
    static constexpr float kLineInterval = 0.3f;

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
    b2MouseJoint* pullTo(b2Body* body, const b2Vec2& target, float maxForce);
    bool showsButton(int slot) const { return slot != kPlayButton || _finished; }
    void chooseAndPost(const char* notification, int toRight);
    eng::Vec2 placeholderPosition(const std::string& name);

    int _stars = 0;
    int _distance = 0;
    int _bestDistance = 0;
    int _coins = 0;
    float _time = 0.f;
    bool _finished = false;
    int _levelIndex = 0;
    std::string _trackCode;
    bool _assisted = false;
    bool _closing = false;

    b2Body* _anchor = nullptr;
    b2Body* _starBodies[kStarCount] = {};
    b2Body* _starHomes[kStarCount] = {};
    b2Body* _buttonBodies[kButtonCount] = {};
    b2Body* _buttonHomes[kButtonCount] = {};
};

/*
 * Plays the end-of-race show and reports the player's choice. init copies the race result before
 * the base class loads the scene, because the scene hooks and the title depend on it. Timed
 * sequences on the dialog then drive the rest: stars and buttons are Box2D bodies pulled by mouse
 * joints towards their home bodies, contacts with a star slot set off the burst, and the result
 * lines are labels set where hidden placeholder images stand. Those sequences share one tag, so a
 * button press can stop the show, slide the dialog out and then post a notification.
 */
#include "game/dialogs/GameOver.h"

#include <algorithm>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/dialogs/GameOverLines.h"
#include "game/dialogs/RateAppDialog.h"
#include "game/host/GoogleBilling.h"
#include "rube/b2dJson.h"

namespace {
// Star index i ties these arrays together: index 0 is body "star1" with home "starhome1". The
// highlight images count from zero instead, so the same star lights "starhl0".
const char* const kStarNames[GameOver::kStarCount] = {"star1", "star2", "star3"};
const char* const kStarHomeNames[GameOver::kStarCount] = {"starhome1", "starhome2", "starhome3"};
// The order must follow the ButtonSlot enum, since a slot number indexes both button arrays
// directly.
const char* const kButtonNames[GameOver::kButtonCount] = {"restartBody", "levelBody", "playBody"};
const char* const kButtonHomeNames[GameOver::kButtonCount] = {"restartHome", "levelHome",
                                                              "playHome"};

// Upper limits on the force a mouse joint may apply to its body; frequency and damping ratio below
// shape the spring. A ratio under 1 lets the body overshoot a little before it settles.
constexpr float kStarPullForce = 600.f;
constexpr float kButtonPullForce = 300.f;
constexpr float kPullFrequencyHz = 5.f;
constexpr float kPullDampingRatio = 0.7f;
// Lines stand straight; they arrive with a short pop instead of a tilt.
constexpr float kLineTilt = 0.f;
// While kLineTilt is zero, this is the length of the pop in runStatAction.
constexpr float kLineTiltTime = 0.2f;
constexpr float kAdvertAfterLines = 0.6f;
constexpr float kHighlightTurnTime = 24.f;
// The show's own sequences, stopped when the player leaves early.
constexpr int kShowActionTag = 7301;

// The tag goes on the whole sequence, so stopping by tag also drops the steps that have not run
// yet. Several sequences may carry it at the same time.
void runShowStep(eng::Node* node, const std::vector<eng::FiniteTimeAction*>& steps) {
    eng::Sequence* show = eng::Sequence::create(steps);
    show->setTag(kShowActionTag);
    node->runAction(show);
}

std::string text(const char* word) { return CommonSettings::getInstance()->getText(word, word); }
}  // namespace

// Autoreleased, so a caller that does nothing more need not free it. GameOver::init copies the
// fields it uses and keeps no pointer to the data.
GameOver::GameOverData* GameOver::GameOverData::create() {
    auto* data = new GameOverData();
    data->autorelease();
    return data;
}

GameOver* GameOver::create(GameOverData& data) {
    auto* dialog = new GameOver();
    if (dialog->init(data)) {
        // Handed to the autorelease pool only once init has succeeded; otherwise the delete below
        // would free an object the pool still meant to release.
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

GameOver::GameOver() {
    // Counted on construction, so the count that doAdvertOrRating reads later already includes
    // this dialog.
    CommonSettings::getInstance()->gameOverCount++;
    GoogleBilling::Google::enableAds();
    registerSelector("restartGame", &GameOver::restartGame);
    registerSelector("exitGame", &GameOver::exitGame);
    registerSelector("nextGame", &GameOver::nextGame);
    // The title is there from the first frame the dialog shows: no pop from
    // nothing. It is made a frame after the dialog, still off the screen then.
    titlePopIn = false;
    titleNextFrame = true;
}

// The copying must come before BaseDialog::init: while the scene loads, afterProcessRUBEImageInfo
// reads _finished to decide on the star slots, and getTitle picks its word from it.
bool GameOver::init(GameOverData& data) {
    _stars = data.stars;
    // The star loop below uses this count as an index bound, so it is forced into 0 to 3: a result
    // of 5 shows three stars, -1 shows none.
    if (_stars < 0 || _stars > kStarCount) {
        eng::log("GameOver: %d stars is out of range; showing %d", _stars,
                 std::clamp(_stars, 0, kStarCount));
        _stars = std::clamp(_stars, 0, kStarCount);
    }
    _distance = data.distance;
    // The stored best may be older than this race, so a run that beat it counts as the best: 1200
    // stored and 1500 ridden gives 1500.
    _bestDistance = std::max(data.bestDistance, data.distance);
    _coins = data.coins;
    _time = data.time;
    _finished = data.finished;
    _levelIndex = data.levelIndex;
    _trackCode = data.trackCode;
    _assisted = data.assisted;
    setPreferredFocusAction(_finished ? "nextGame" : "restartGame");
    // Slides in at once; the show starts with the slide, not after it, so the
    // player is not kept waiting for the buttons.
    BaseDialog::init(true, true, 0.f);
    std::vector<eng::FiniteTimeAction*> stars;
    // Delays in a sequence add up, so `at` holds the time already used and each delay is the
    // difference. Three stars start at 0.25, 0.60 and 0.95 s, from delays of 0.25, 0.35 and 0.35.
    // After a fall, or with no stars, the list stays empty and no sequence is started.
    float at = 0.f;
    if (_finished) {
        for (int i = 0; i < _stars; ++i) {
            const float next = kFirstStarAt + kStarInterval * float(i);
            stars.push_back(eng::DelayTime::create(next - at));
            stars.push_back(eng::CallFunc::create([this, i]() { onStarAction(i); }));
            at = next;
        }
    }
    if (!stars.empty()) runShowStep(this, stars);
    // Separate sequences run side by side, so the buttons (0.4 s) and the lines (0.55 s) do not
    // wait for the last star.
    runShowStep(this, {eng::DelayTime::create(kButtonsAt),
                       eng::CallFunc::create([this]() { doButtonsUI(); })});
    runShowStep(this, {eng::DelayTime::create(kLinesAt),
                       eng::CallFunc::create([this]() { onStarSeqComplete(); })});
    return true;
}

std::string GameOver::getFilename() { return kSceneFile; }

std::string GameOver::getTitle() { return _finished ? "FINISH!" : "FAILED!"; }

void GameOver::afterLoadProcessing(b2dJson* json) {
    BaseDialog::afterLoadProcessing(json);
    // A default body definition gives a static body at the origin. It serves as the fixed side of
    // the mouse joints made in pullTo.
    b2BodyDef anchorDef;
    _anchor = world->CreateBody(&anchorDef);
    // A body missing from the scene is logged and stored as null. The pulls and getButtonTarget
    // check for null, so that piece is left out and the rest of the show goes on.
    auto find = [json](const char* name) {
        b2Body* body = json->getBodyByName(name);
        if (!body) eng::log("GameOver: the scene has no body \"%s\"", name);
        return body;
    };
    for (int i = 0; i < kStarCount; ++i) {
        _starBodies[i] = find(kStarNames[i]);
        _starHomes[i] = find(kStarHomeNames[i]);
    }
    for (int i = 0; i < kButtonCount; ++i) {
        _buttonBodies[i] = find(kButtonNames[i]);
        _buttonHomes[i] = find(kButtonHomeNames[i]);
    }
}

void GameOver::afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                         const b2dJsonImage* image) {
    BaseDialog::afterProcessRUBEImageInfo(json, imageInfo, image);
    // The highlights stay hidden until a contact with their slot shows them. The "msg" images are
    // there to mark where the result lines go, so they are not drawn. The match is on part of the
    // name, so a new image whose name contains either word is hidden too.
    if (imageInfo && imageInfo->sprite &&
        (imageInfo->name.find("starhl") != std::string::npos ||
         imageInfo->name.find("msg") != std::string::npos))
        imageInfo->sprite->setVisible(false);
    // The empty star slots mean nothing after a fall.
    if (imageInfo && imageInfo->sprite && !_finished &&
        imageInfo->name.find("starslot") != std::string::npos)
        imageInfo->sprite->setVisible(false);
}

void GameOver::clear() {
    // The world takes the bodies with it.
    _anchor = nullptr;
    // From here the getters return null and pullTo refuses to work, instead of reaching bodies of
    // a world that is gone.
    std::fill(std::begin(_starBodies), std::end(_starBodies), nullptr);
    std::fill(std::begin(_starHomes), std::end(_starHomes), nullptr);
    std::fill(std::begin(_buttonBodies), std::end(_buttonBodies), nullptr);
    std::fill(std::begin(_buttonHomes), std::end(_buttonHomes), nullptr);
    BaseDialog::clear();
}

void GameOver::onShowDONE() { BaseDialog::onShowDONE(); }

b2MouseJoint* GameOver::pullTo(b2Body* body, const b2Vec2& target, float maxForce) {
    if (!world || !_anchor || !body) return nullptr;
    // A mouse joint cannot move a static body, and a sleeping one would not react. The type must
    // change before b2LinearStiffness below, which works from the body masses: a static body has
    // mass zero, and the spring would get no stiffness.
    body->SetType(b2_dynamicBody);
    body->SetAwake(true);
    // The joint's anchor point on the body starts at the world origin (the
    // default target), so aiming it at target - body brings the body's centre
    // onto the target.
    b2MouseJointDef def;
    def.bodyA = _anchor;
    def.bodyB = body;
    def.collideConnected = false;
    def.maxForce = maxForce;
    // With the static anchor, the moving body's mass alone counts. For mass 1 at 5 Hz, the angular
    // frequency is about 31.4, so stiffness is about 987 and damping about 44. Heavier bodies get
    // a proportionally stiffer spring and so the same motion, until maxForce limits it.
    b2LinearStiffness(def.stiffness, def.damping, kPullFrequencyHz, kPullDampingRatio, def.bodyA,
                      def.bodyB);
    b2MouseJoint* joint = createMouseJoint(def);
    // Example: a body at (5, 0) bound for (1, 2) gets the joint target (-4, 2). The held point
    // starts at the origin, 5 to the left of the body, so when it reaches (-4, 2) an unturned body
    // stands at (1, 2).
    if (joint) joint->SetTarget(target - body->GetPosition());
    return joint;
}

void GameOver::onStarAction(int index) {
    if (!_finished || index < 0 || index >= kStarCount) return;
    if (_starHomes[index])
        pullTo(_starBodies[index], _starHomes[index]->GetPosition(), kStarPullForce);
}

// Begin and end of a contact share one handler, so a star bursts on touching its slot and again if
// it leaves. Box2D can call this in the middle of a step, while the world is locked: nothing added
// here may create or destroy bodies or joints.
void GameOver::BeginContact(b2Contact* contact) { doStarContactExploding(contact); }

void GameOver::EndContact(b2Contact* contact) { doStarContactExploding(contact); }

void GameOver::doStarContactExploding(b2Contact* contact) {
    if (!contact) return;
    const b2Body* a = contact->GetFixtureA()->GetBody();
    const b2Body* b = contact->GetFixtureB()->GetBody();
    CommonSettings* settings = CommonSettings::getInstance();
    for (int i = 0; i < kStarCount; ++i) {
        const b2Body* slot = _starHomes[i];
        // Box2D does not promise which fixture comes first, so both sides are compared with the
        // slot.
        if (!slot || (a != slot && b != slot)) continue;
        const b2Vec2& p = slot->GetPosition();
        createExplodingRingParticleOnce(eng::Vec2(p.x, p.y));
        settings->playFx("sounds/star_explosion.mp3");
        settings->vibrateIfOn();
        if (eng::Sprite* highlight = getSpriteWithImageName("starhl" + std::to_string(i))) {
            highlight->setVisible(true);
            // A second burst (the star leaving its slot again) restarts the
            // turn instead of stacking a faster one on top.
            highlight->stopAllActions();
            // One full turn in 24 s is 15 degrees per second, repeated until the actions are
            // stopped.
            highlight->runAction(
                eng::RepeatForever::create(eng::RotateBy::create(kHighlightTurnTime, 360.f)));
        }
    }
}

eng::Vec2 GameOver::placeholderPosition(const std::string& name) {
    eng::Sprite* sprite = getSpriteWithImageName(name);
    if (!sprite) {
        eng::log("GameOver: the scene has no image \"%s\"; its line goes to the middle",
                 name.c_str());
        return eng::Vec2(0.f, 3.2f);
    }
    sprite->setVisible(false);
    return sprite->getPosition();
}

void GameOver::onStarSeqComplete() {
    CommonSettings* settings = CommonSettings::getInstance();
    const float small = settings->smallFontSize;
    std::vector<eng::FiniteTimeAction*> steps;
    // The inner callback runs after this method has returned, so it holds its own copy of the
    // words. The placeholder stays a bare pointer and must be a string literal. Its position is
    // looked up when the line appears.
    auto line = [this](std::string words, float size, const char* placeholder) {
        return eng::CallFunc::create([this, words, size, placeholder]() {
            runStatAction(words, size, placeholderPosition(placeholder), kLineTiltTime, kLineTilt,
                          true);
        });
    };
    if (_finished) {
        const std::string coinsWord = text("Coins");
        steps.push_back(line(GameOverLines::coinsLine(_coins, coinsWord), small, "msg0"));
        steps.push_back(eng::DelayTime::create(kLineInterval));
        steps.push_back(line(GameOverLines::starBonusLine(_stars, coinsWord, text("Stars")), small,
                             "msg1"));
        steps.push_back(eng::DelayTime::create(kLineInterval));
        // Integer division turns race units into whole metres and drops the rest: 1239 is shown as
        // 123.
        steps.push_back(
            line(GameOverLines::distanceLine(_distance / 10, text("Distance")), small, "msg2"));
        steps.push_back(eng::DelayTime::create(kLineInterval));
        steps.push_back(line(GameOverLines::timeLine(_time, text("Your Time")), small, "msg3"));
    } else {
        // How far the rider got, against the best on this level so far.
        steps.push_back(
            line(text("Better Luck Next Time!"), settings->normalFontSize * 1.5f, "msg0"));
        steps.push_back(eng::DelayTime::create(kLineInterval));
        steps.push_back(
            line(GameOverLines::distanceLine(_distance / 10, text("Distance")), small, "msg2"));
        steps.push_back(eng::DelayTime::create(kLineInterval));
        steps.push_back(
            line(GameOverLines::distanceLine(_bestDistance / 10, text("Best")), small, "msg3"));
    }
    steps.push_back(eng::CallFunc::create([this]() { showTrackLines(); }));
    steps.push_back(eng::DelayTime::create(kAdvertAfterLines));
    steps.push_back(eng::CallFunc::create([this]() { doAdvertOrRating(); }));
    runShowStep(this, steps);
}

void GameOver::showTrackLines() {
    const float size = CommonSettings::getInstance()->smallFontSize * 0.85f;
    // A code of another length, including the empty one of a premade level, gets no line.
    if (_trackCode.size() == 8) {
        // Four and four: easier to read out and type; the dash is skipped on input.
        const std::string shown = _trackCode.substr(0, 4) + "-" + _trackCode.substr(4);
        if (eng::Label* code = runStatAction(text("TRACK") + "\n" + shown, size, placeholderPosition("trackcode"),
                                             kLineTiltTime, 0.f, false))
            code->setColor(eng::Color3B(255, 230, 120));
    }
    if (_assisted) {
        if (eng::Label* mark = runStatAction(text("ASSIST"), size, placeholderPosition("assistmark"), kLineTiltTime,
                                             0.f, false))
            mark->setColor(eng::Color3B(140, 220, 255));
    }
}

// Returns the label with its entrance already running, so the caller can still colour it, or null
// if no label could be made.
eng::Label* GameOver::runStatAction(const std::string& words, float fontSize,
                                    const eng::Vec2& position, float rotationTime,
                                    float rotationAngle, bool withSound) {
    eng::Label* label = eng::Label::createWithSystemFont(words, "Helvetica", fontSize);
    if (!label) return nullptr;
    addChild(label, 100);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(position);
    const float height = eng::Director::getInstance()->getWinSize().height;
    // Makes the window's height worth 12 dialog units: in a window 1080 high, a font size of 36
    // comes out 0.4 units tall.
    if (height > 0.f) label->setScale(12.f / height);
    // Must stand between the resting scale and the pop: it rasterises for the scale the label has
    // now, which is the one it settles at.
    sharpen(label);
    std::vector<eng::FiniteTimeAction*> steps;
    if (withSound)
        steps.push_back(eng::CallFunc::create(
            []() { CommonSettings::getInstance()->playFx("sounds/textsplash.wav"); }));
    if (rotationAngle != 0.f) {
        steps.push_back(eng::RotateBy::create(rotationTime, rotationAngle));
    } else {
        // A quick pop: in at a little over its size, settling straight.
        const float scale = label->getScaleX();
        label->setScale(scale * 1.25f);
        steps.push_back(eng::ScaleTo::create(rotationTime, scale));
    }
    // This sequence belongs to the label and has no show tag, so a line that has already appeared
    // finishes its pop even when the player leaves early.
    label->runAction(eng::Sequence::create(steps));
    return label;
}

// Example with homes at x = -3, 0 and 3: after a finish the middle is 0 and nothing shifts. After
// a fall only the first two count, their middle is -1.5, and they come to rest at -1.5 and 1.5.
// The height is kept from the home body.
b2Vec2 GameOver::getButtonTarget(int slot) const {
    if (slot < 0 || slot >= kButtonCount) return b2Vec2_zero;
    if (!showsButton(slot) || !_buttonHomes[slot])
        return _buttonBodies[slot] ? _buttonBodies[slot]->GetPosition() : b2Vec2_zero;
    // The shown buttons keep their spacing and are centred as a row.
    float left = 0.f, right = 0.f;
    bool any = false;
    for (int i = 0; i < kButtonCount; ++i) {
        if (!showsButton(i) || !_buttonHomes[i]) continue;
        const float x = _buttonHomes[i]->GetPosition().x;
        left = any ? std::min(left, x) : x;
        right = any ? std::max(right, x) : x;
        any = true;
    }
    b2Vec2 target = _buttonHomes[slot]->GetPosition();
    target.x -= (left + right) * 0.5f;
    return target;
}

void GameOver::doButtonsUI() {
    for (int slot : {kRestartButton, kLevelButton, kPlayButton})
        if (showsButton(slot)) pullTo(_buttonBodies[slot], getButtonTarget(slot), kButtonPullForce);
}

void GameOver::doAdvertOrRating() {
    CommonSettings* settings = CommonSettings::getInstance();
    GameSettingsSingleton* game = GameSettingsSingleton::getInstance();
    // Showing an advert ends this step, so the player does not get an advert and a rating offer
    // from the same dialog. Otherwise one is requested, and the rating is considered.
    if (GameOverLines::shouldShowInterstitial(game->isInterstitialReady(),
                                              settings->gameOverCount)) {
        game->showInterstitialAd();
        return;
    }
    game->loadInterstitialAd();
    if (!GameOverLines::shouldOfferRating(_finished, settings->rateOffered, settings->isRated(),
                                          _levelIndex))
        return;
    // The rating dialog is added beside this one, not inside it, so it does not move along when
    // this dialog slides out.
    if (!getParent()) {
        eng::log("GameOver: not on screen; the rating is not offered");
        return;
    }
    // Marked before the dialog is created, so the offer counts as made even if creation fails.
    settings->rateOffered = true;
    if (RateAppDialog* rate = RateAppDialog::create(OkCancel::OK_CANCEL, &GameOver::onRatingReward))
        getParent()->addChild(rate, 100);
}

void GameOver::onRatingReward(int coins) {
    // The reward is credited first, before setRated sends the player off to the store page.
    GameSettingsSingleton::getInstance()->addCoins(coins);
    CommonSettings* settings = CommonSettings::getInstance();
    settings->playFx("sounds/buy.mp3");
    settings->vibrateIfOn();
    // Stores "rated" (flushed) and opens the store's rating page.
    settings->setRated();
}

void GameOver::chooseAndPost(const char* notification, int toRight) {
    // One choice per dialog: a second press while it slides out does nothing.
    if (_closing) return;
    _closing = true;
    // Left before the show ended: no more lines, and no advert or rating
    // offer popping up over the next screen.
    stopAllActionsByTag(kShowActionTag);
    // The post waits for the end of the slide, so the race screen does not act while the dialog is
    // still visible. The name is kept as a bare pointer until then, so pass one of the class
    // constants or another string that lives as long.
    closeDialog(eng::CallFunc::create([this, notification]() {
                    eng::NotificationCenter::getInstance()->postNotification(notification, this);
                }),
                toRight);
}

// Restart and next level leave to the right, exit to the left.
void GameOver::restartGame() { chooseAndPost(kRestartNotification, 1); }

void GameOver::exitGame() { chooseAndPost(kExitNotification, 0); }

void GameOver::onBack() { exitGame(); }

void GameOver::nextGame() { chooseAndPost(kNextLevelNotification, 1); }

b2Body* GameOver::getStarBody(int index) const {
    return index >= 0 && index < kStarCount ? _starBodies[index] : nullptr;
}

b2Body* GameOver::getStarHomeBody(int index) const {
    return index >= 0 && index < kStarCount ? _starHomes[index] : nullptr;
}

b2Body* GameOver::getButtonBody(int slot) const {
    return slot >= 0 && slot < kButtonCount ? _buttonBodies[slot] : nullptr;
}

b2Body* GameOver::getButtonHomeBody(int slot) const {
    return slot >= 0 && slot < kButtonCount ? _buttonHomes[slot] : nullptr;
}

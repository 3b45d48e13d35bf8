/*
 * Ties a rider loaded from a RUBE scene to its main physics body and to the player's input.
 * `afterLoadProcessing` finds the body, notes where it started and registers the listeners;
 * position, speed and distance are then read from that body. Touches become a left and a right
 * role, one finger each, and acceleration readings become a running average passed to
 * `onAccelerationAvgX`. Both kinds of input are taken up only while `handleUserInput` is set,
 * though lifted fingers are always released.
 */
#include "game/riders/BaseHero.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "game/world/WorldUnits.h"
#include "rube/b2dJson.h"

// Static, so it carries on from one hero to the next. Where it starts does not matter, as the
// average sums every slot.
int BaseHero::accelerationWriteIndex = 0;

BaseHero::~BaseHero() {
    unscheduleUpdate();
}

eng::Vec2 BaseHero::getVelocity() const {
    if (!body) return eng::Vec2();
    const b2Vec2 v = body->GetLinearVelocity();
    return eng::Vec2(v.x * world_units::kPointsPerMetre, v.y * world_units::kPointsPerMetre);
}

bool BaseHero::initWithWorld(b2World* world) {
    b2dJson json;
    loadRUBEFile(world, getFilename(), &json);
    return true;
}

eng::Vec2 BaseHero::getFollowBodyPosition() const {
    const b2Vec2 p = getWorldBodyPosition();
    return eng::Vec2(p.x * world_units::kPointsPerMetre, p.y * world_units::kPointsPerMetre);
}

// Tenths of a metre, in steps of ten: from a start at 10.0, x = 57.9 is cut to 57, leaving 47 and
// returning 470. Riding back past the start gives 0, as does a missing body or a position that is
// not finite.
int BaseHero::getTraveledDistance() const {
    if (!body) return 0;
    const float x = body->GetPosition().x;
    if (!std::isfinite(x)) return 0;
    // Whole units first, as the distance read-out has always counted them.
    const int t = static_cast<int>(std::clamp(x, -1.0e8f, 1.0e8f));
    const int d = static_cast<int>(static_cast<float>(t) - startPosition.x);
    return d < 0 ? 0 : d * 10;
}

void BaseHero::afterLoadProcessing(b2dJson* json) {
    if (json) {
        std::vector<b2Body*> named;
        json->getBodiesByName(getBodyName(), named);
        if (!named.empty()) {
            // The first body of that name is used. When none is found `body` is not set here, so
            // code that reads it has to allow for null.
            body = named.front();
            startPosition = body->GetPosition();
        } else {
            eng::log("hero: the scene has no body \"%s\"", getBodyName().c_str());
        }
    }
    packImagesIntoAtlas(json);
    RUBELoader::afterLoadProcessing(json);

    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    auto* acceleration = eng::EventListenerAcceleration::create(
        [this](eng::Acceleration* a, eng::Event* e) { onAcceleration(a, e); });
    // The listeners capture `this` and are tied to this node. Each call registers a new pair, so a
    // second call would handle every input twice.
    dispatcher->addEventListenerWithSceneGraphPriority(acceleration, this);
    auto* touches = eng::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesBegan(t, e);
    };
    touches->onTouchesMoved = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesMoved(t, e);
    };
    touches->onTouchesEnded = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesEnded(t, e);
    };
    touches->onTouchesCancelled = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesCancelled(t, e);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

    scheduleUpdate();
}

void BaseHero::visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld) {
    // Done right before drawing, so the pictures show where the bodies are now, not where they
    // were at an earlier update.
    setImagePositionsFromPhysicsBodies();
    RUBELoader::visit(renderer, parentToWorld);
}

void BaseHero::onAcceleration(eng::Acceleration* acceleration, eng::Event* event) {
    if (!handleUserInput || !acceleration || acceleration->timestamp == 0.0) return;
    // The reading is taken in g and stored in m/s²: 0.5 becomes 4.905.
    const double x = acceleration->x;
    // A broken sensor must not poison the average for the next ten samples.
    const float sample = std::isfinite(x) ? static_cast<float>(x * 9.81) : 0.0f;
    accelerationSamples[accelerationWriteIndex] = std::clamp(sample, -1.0e6f, 1.0e6f);
    accelerationWriteIndex = (accelerationWriteIndex + 1) % kAccelerationSamples;
    float sum = 0.0f;
    for (float s : accelerationSamples) sum += s;
    // Divides by the full slot count even when few readings have come in, so after a reset the
    // average builds up gradually.
    accelerationAverageX = std::clamp(sum / static_cast<float>(kAccelerationSamples),
                                      -kMaxAccelerationAverage, kMaxAccelerationAverage);
    onAccelerationAvgX(accelerationAverageX);
}

void BaseHero::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    if (!handleUserInput) return;
    const int half = static_cast<int>(eng::Director::getInstance()->getWinSize().width * 0.5f);
    const float h = static_cast<float>(half);
    for (eng::Touch* touch : touches) {
        if (!touch) continue;
        const float x = touch->getLocationInView().x;
        // The first finger on a half keeps the role, and later ones there are ignored until it
        // lifts. With a window 960 wide, x = 200 is left, 700 is right and exactly 480 is neither.
        if (!leftTouch && h > x) leftTouch.reset(touch);
        if (!rightTouch && h < x) rightTouch.reset(touch);
    }
}

// Does not look at `handleUserInput`: a finger lifted while input is off would otherwise stay
// held. Fingers are matched by identity, not place, so one that slid across the middle still frees
// its own role.
void BaseHero::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    for (eng::Touch* touch : touches) {
        if (!touch) continue;
        if (leftTouch.get() == touch) leftTouch.reset();
        if (rightTouch.get() == touch) rightTouch.reset();
    }
}

void BaseHero::onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    onTouchesEnded(touches, event);
}

void BaseHero::clearTouchRoles() {
    leftTouch.reset();
    rightTouch.reset();
}

// Fingers already down when the hero appears send no new "began", so they are fed in by hand. The
// event is null on this path, and `onTouchesBegan` must not rely on it.
void BaseHero::adoptHeldTouches() {
    std::vector<eng::Touch*> held;
    eng::Director::getInstance()->getEventDispatcher()->getActiveTouches(held);
    if (!held.empty()) onTouchesBegan(held, nullptr);
}

void BaseHero::onEnter() {
    RUBELoader::onEnter();
    adoptHeldTouches();
}

// Clears the samples only; `accelerationAverageX` keeps its last value until the next reading.
void BaseHero::resetAccelerationValues() {
    std::fill(std::begin(accelerationSamples), std::end(accelerationSamples), 0.0f);
}

/*
 * Builds the world a race is driven in and turns race events into visible effects. Each create
 * call makes a layer and runs the matching init; the load hook afterLoadProcessing then puts in
 * the ride that heroId selects. Finish-line touches and coin pickups arrive through the
 * notification center, while a section change arrives as a virtual call and is posted on for other
 * listeners. Stepping and contact handling pass straight to the base class.
 */
#include "game/race/InGameLayer.h"

#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Node.h"
#include "game/data/LevelDef.h"
#include "game/riders/BikeBase.h"
#include "game/riders/Bicycle.h"
#include "game/riders/MotoX.h"
#include "game/world/EnterTerrainSectionData.h"
#include "game/world/GameObject.h"

namespace {

struct RideColour {
    const char* heroId;
    const char* colourName;
};

// The green folder word ends in '_' so that all but neon keep the length of
// the orange one.
constexpr RideColour kRideColours[] = {
    {"motoxy", "Motocross_Yellow"},
    {"motoxg", "Motocross_Green_"},
    {"motoxp", "Motocross_Purple"},
    {"motoxn", "Motocross_Neon"},
};

// The create idiom's tail: hand the layer to the pool, or drop it.
InGameLayer* finishCreate(InGameLayer* layer, bool ok) {
    // Until autorelease the layer belongs to this function, so a failed init has to end in delete;
    // the destructor then also drops the observers the constructor had registered.
    if (ok) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

}  // namespace

InGameLayer::InGameLayer() {
    // Both handlers capture a raw `this`, so the registrations must not outlive the layer; the
    // destructor removes them.
    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();
    center->addObserver(this, kFinishLineTouched, [this](eng::Ref* sender) { onFinishLineContactOnce(sender); });
    center->addObserver(this, kCoinPickedUp, [this](eng::Ref* sender) { onCoinPickup(sender); });
}

InGameLayer::~InGameLayer() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }

InGameLayer* InGameLayer::create(LevelDef& level) {
    auto* layer = new InGameLayer();
    return finishCreate(layer, layer->init(level));
}

InGameLayer* InGameLayer::create(std::vector<TerrainSectionDef*>& sections, std::string heroId) {
    auto* layer = new InGameLayer();
    return finishCreate(layer, layer->init(sections, heroId));
}

InGameLayer* InGameLayer::create(std::string textureFile, std::vector<std::string>& sceneFiles) {
    auto* layer = new InGameLayer();
    return finishCreate(layer, layer->init(textureFile, sceneFiles));
}

void InGameLayer::update(float dt) { TerrainBaseLayer::update(dt); }

// Matches the whole id, case included: "motoxg" gives "Motocross_Green_", while "motox" matches no
// entry and gives the empty string that createRide takes as orange.
std::string InGameLayer::colourNameForHero(const std::string& heroId) {
    for (const RideColour& c : kRideColours) {
        if (heroId == c.heroId) return c.colourName;
    }
    return std::string();
}

BikeBase* InGameLayer::createRide(b2World* world, const std::string& heroId) {
    if (!world) return nullptr;
    if (heroId == Bicycle::kRideId) return Bicycle::create(world, Bicycle::kRed);
    const std::string colour = colourNameForHero(heroId);
    if (colour.empty()) return MotoX::createOrange(world);
    // Every ride is the one built-in scene; the id only picks the colour.
    return MotoX::create(world, MotoX::kSceneFile, colour);
}

void InGameLayer::afterLoadProcessing(b2dJson* json) {
    // The base goes first, so its own processing of the loaded scene is done before the ride is
    // built in that world.
    TerrainBaseLayer::afterLoadProcessing(json);
    BikeBase* ride = createRide(getWorld(), heroId);
    if (!ride) {
        eng::log("race: the ride \"%s\" could not be built, racing without a hero", heroId.c_str());
        return;
    }
    addHero(ride);
}

void InGameLayer::onRaceWon() {
    setHandleUserIntput(false);
    // With no hero, or one that is not a BikeBase, the cast gives null and only the input is
    // switched off.
    if (auto* bike = dynamic_cast<BikeBase*>(getHero())) bike->finishRace();
}

void InGameLayer::onFinishLineContactOnce(eng::Ref* sender) {
    auto* finish = dynamic_cast<GameObject*>(sender);
    // A sender that is null or not a GameObject ends up here as a null sprite, so one test covers
    // every unusable notification.
    eng::Node* sprite = finish ? finish->getFirstChild() : nullptr;
    if (!sprite) {
        eng::log("race: finish-line notification without a sprite, no fireworks");
        return;
    }
    eng::Vec2 at = sprite->getPosition();
    // Raises the burst by half the sprite's scaled height: at y 200, with height 100 and scale
    // 0.5, it starts at y 225.
    at.y += sprite->getContentSize().height * 0.5f * sprite->getScaleY();
    createFireworksParticle(at);
}

void InGameLayer::onCoinPickup(eng::Ref* sender) {
    auto* bonus = dynamic_cast<GameObject*>(sender);
    if (!bonus) return;
    createBonusExplodingParticleOnce(bonus->getFirstChildPosition());
}

void InGameLayer::onTerrainSectionChanged(EnterTerrainSectionData* data, TerrainSectionDef* /*section*/) {
    // Without data there is no position for the ring, and nothing is posted either.
    if (!data) return;
    createExplodingRingParticleOnce(data->position);
    eng::NotificationCenter::getInstance()->postNotification(kSectionChanged, data);
}

void InGameLayer::BeginContact(b2Contact* contact) { TerrainBaseLayer::BeginContact(contact); }

void InGameLayer::EndContact(b2Contact* contact) { TerrainBaseLayer::EndContact(contact); }

void InGameLayer::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    TerrainBaseLayer::PreSolve(contact, oldManifold);
}

void InGameLayer::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    TerrainBaseLayer::PostSolve(contact, impulse);
}

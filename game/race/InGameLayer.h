#pragma once
#include <string>
#include <vector>

#include "game/world/TerrainBaseLayer.h"

class LevelDef;
class BikeBase;
class TerrainSectionDef;

// The world layer of a race: the terrain world with the player's bike in it,
// plus the race's visual feedback (fireworks at the finish line, a burst
// where a coin was picked up, a ring where a new section begins) and the
// announcement of each new section to the race screen. Stepping, camera,
// sections and contacts are the base's.
class InGameLayer : public TerrainBaseLayer {
public:
    static constexpr const char* kFinishLineTouched = "some object begin touch on finish line";
    static constexpr const char* kCoinPickedUp = "some object pickup coin";
    static constexpr const char* kSectionChanged = "current terrain section changed in level";

    // Each autoreleased, or null when the base could not be set up.
    static InGameLayer* create(LevelDef& level);
    static InGameLayer* create(std::vector<TerrainSectionDef*>& sections, std::string heroId);
    static InGameLayer* create(std::string textureFile, std::vector<std::string>& sceneFiles);

    ~InGameLayer() override;

    void update(float dt) override;
    void afterLoadProcessing(b2dJson* json) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    void onTerrainSectionChanged(EnterTerrainSectionData* data, TerrainSectionDef* section) override;

    // The race screen has decided the race is won: the ride stops taking
    // input and brakes to a stop.
    void onRaceWon();

    void onFinishLineContactOnce(eng::Ref* sender);
    void onCoinPickup(eng::Ref* sender);

    // The folder word of the bike pictures for a ride id; "" for the orange
    // bike (any id outside the table, the empty one included).
    static std::string colourNameForHero(const std::string& heroId);
    // The ride for the hero id, made in `world`: the bicycle for "bicycle",
    // else a motorbike of the id's colour; null when it cannot be built.
    static BikeBase* createRide(b2World* world, const std::string& heroId);

protected:
    InGameLayer();
};

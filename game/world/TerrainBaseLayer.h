#pragma once
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <json/json.h>

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace eng {
class Event;
class EventListenerTouchAllAtOnce;
class ParticleSystem;
class Ref;
class Touch;
}  // namespace eng

class BaseHero;
class EnterTerrainSectionData;
class GameObject;
class LevelDef;
class SectionScenes;
class Terrain;
class TerrainSectionDef;
class b2dJson;
class b2dJsonImage;

// The physics world of a race and everything in it: the merged ground, the
// hero and the game objects made from the section scene files. Each frame it
// steps the world once with a fixed step, dispatches contacts to the game
// objects, removes finished objects and those left far behind, zooms and
// moves the view so that the hero stays at a quarter of the width and half
// the height, and loads the next section once the hero is half-way through
// the current one.
//
// Nothing changes the world inside a Box2D callback: contacts only set flags
// and post notifications; removals and new sections happen after the step.
class TerrainBaseLayer : public eng::Layer, public b2ContactListener {
public:
    // Zoom never goes below this.
    static constexpr float kMinimumScale = 0.4f;
    // The bursts of stars (finish fireworks and the particle files draw it too).
    static constexpr const char* kStarsPicture = "particles/stars2.png";

    TerrainBaseLayer();
    ~TerrainBaseLayer() override;

    // --- initialisation (any one of them, once) ---

    bool init(LevelDef& level);
    bool init(std::vector<TerrainSectionDef*>& sections, std::string heroId);
    bool init(std::string textureFile, std::vector<std::string>& sceneFiles);
    bool _init();

    // --- node ---

    void update(float dt) override;
    void pause() override;
    void resume() override;
    // The layer draws nothing of its own.
    void draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld) override {}

    // Touch handlers: the hero listens itself; a cancel is an end.
    virtual void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) {}
    virtual void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) {}
    virtual void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) {}
    virtual void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event);

    // --- virtual operations, in slot order ---

    // Once the terrain and the first section are in; the race adds its hero.
    virtual void afterLoadProcessing(b2dJson* json) {}
    // View point (y down) -> layer coordinates (points).
    virtual b2Vec2 screenToWorld(const eng::Vec2& viewPoint) const;
    // Layer coordinates (points) -> view point (y down).
    virtual eng::Vec2 worldToScreen(const b2Vec2& layerPoint) const;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    // After-step pass: removes finished and left-behind objects, calls the
    // others' OnAfterStep.
    virtual void OnAfterStep();
    // The hero entered a new section (after the band image has been switched
    // to the section's own, if it differs).
    virtual void onTerrainSectionChanged(EnterTerrainSectionData* data,
                                         TerrainSectionDef* section) {}
    // Hook after createGameObject made and set up an object.
    virtual void afterProcessGameObject(GameObject* object, b2dJsonImage* image) {}
    virtual void setupWorld();
    // Start zoom from the window height: about 277.4 points of world fill it.
    virtual float initialWorldScale();

    // --- terrain and sections ---

    void createTerrain(std::string textureFile, std::vector<std::string>& sceneFiles,
                       b2dJson& json);
    // Reads the file and builds it into the world; errors go to errorMsg.
    void loadRUBEFile(std::string fileName, std::string& errorMsg, b2dJson* json,
                      b2World* world);
    // Null value when the file is missing or does not parse.
    Json::Value loadJsonWorldValue(std::string fileName);
    void processTerrainsObject(std::string fileName, int index);
    void processTerrainsObjects(std::vector<std::string>& sceneFiles);
    void processB2dJson(b2dJson& json, int index);
    void createSectionOnDemand();
    // Pictures of an on-demand section not yet made into objects (a few are
    // made each frame, so that no frame runs long).
    std::size_t getPendingObjectCount() const {
        return _pendingImages.size() - _pendingNext;
    }
    void onEnterNewTerrainSection(eng::Ref* sender);

    // --- game objects ---

    GameObject* createGameObject(b2dJsonImage* image);
    void removeGameObject(GameObject* object);
    bool isAutoRemoveable(GameObject* object);

    // --- hero and queries ---

    void addHero(BaseHero* hero);
    BaseHero* getHero() const { return hero; }
    void setHandleUserIntput(bool handle);
    bool getHandleUserInput() const { return handleUserInput; }
    int getHeroTraveledDistance() const;
    // Tenths of a metre.
    int getDistanceToFinishline() const { return distanceToFinishline; }
    // Points; (0, 0) without a hero.
    eng::Vec2 getFollowBodyPosition() const;
    void zoomIfNeeded();

    // --- particles, at a position in layer coordinates ---

    void createFireworksParticle(const eng::Vec2& position);
    void createBonusExplodingParticleOnce(const eng::Vec2& position);
    void createExplodingRingParticleOnce(const eng::Vec2& position);

    // Destroys the world (and the tags on its bodies), removes all children.
    void clear();

    b2World* getWorld() const { return world.get(); }
    Terrain* getTerrain() const { return terrain; }
    const std::string& getHeroId() const { return heroId; }
    float getTimeStep() const { return timeStep; }
    int getCurrentSection() const { return currentSection; }
    int getBonusCount() const { return bonusCount; }
    float getInitialScale() const { return initialScale; }
    const std::vector<TerrainSectionDef*>& getSectionDefs() const { return sectionDefs; }
    bool isSectionsOnDemand() const { return sectionsOnDemand; }
    // True once a step left a body with a non-finite position or velocity:
    // the world is no longer stepped and the race has been ended as lost.
    bool isPhysicsHalted() const { return physicsHalted; }
    void setSectionsOnDemand(bool onDemand) { sectionsOnDemand = onDemand; }

protected:
    eng::EventListenerTouchAllAtOnce* touchListener = nullptr;
    Terrain* terrain = nullptr;   // child
    BaseHero* hero = nullptr;     // child
    std::unique_ptr<b2World> world;
    bool handleUserInput = true;
    std::string heroId;
    float timeStep = 1.0f / 60.0f;
    int distanceToFinishline = 0;  // tenths of a metre
    int currentSection = 0;
    int bonusCount = 0;
    float initialScale = 1.0f;
    std::vector<TerrainSectionDef*> sectionDefs;  // not owned
    bool sectionsOnDemand = true;

private:
    // Only the overloads above set a race layer up; the bare one stays out of reach.
    using eng::Layer::init;
    void haltPhysics(const b2Body& broken);
    bool physicsHalted = false;
    // The game-object children in draw order, and those that asked for each
    // kind of contact callback; rebuilt only when the children changed. The
    // lists retain their objects, so a pass survives a removal on the way.
    struct ObjectLists {
        std::vector<GameObject*> all, begin, end, preSolve, postSolve;
    };
    void refreshObjectLists();
    void releaseObjectLists();
    template <class Call>
    void dispatchContact(std::vector<GameObject*>& list, b2Contact* contact, Call call);
    void finishDistanceFromLastFile(const std::string& fileName);
    // Bodies now; the pictures' objects queued (see getPendingObjectCount).
    void loadSectionSpread(const std::string& fileName, int index);
    void createPendingObjects(std::size_t count);
    // Destroys the bodies no object holds (entry sensors, bare scenery) of
    // sections the hero has left, once they are as far behind as objects
    // are when they go.
    void destroyLooseBodiesBehind();
    // Layer x (m) behind which things of earlier sections go; false without one.
    bool behindX(double& x) const;
    // Reads, places and builds a section's bodies into `json`.
    void buildSectionBodies(const std::string& fileName, int index, b2dJson& json);
    // Builds section `index` from its plan when the level's files
    // are known, else reads the file.
    void readSection(const std::string& fileName, int index, std::string& errorMsg,
                     b2dJson& json);
    void setUpSprite(GameObject* object, b2dJsonImage* image);
    void addParticle(eng::ParticleSystem* particles, const eng::Vec2& position);

    // Scene file of every section, also when built from files alone.
    std::vector<std::string> _sceneFiles;
    // Each parsed once, for the ground and then for the section's bodies.
    std::unique_ptr<SectionScenes> _scenes;
    // False for a section whose file has no entry sensor.
    std::vector<bool> _sectionHasSensor;
    // The section whose objects are still being made, and its pictures.
    std::unique_ptr<b2dJson> _pendingJson;
    std::vector<b2dJsonImage*> _pendingImages;
    std::size_t _pendingNext = 0;

    // Per section: its bodies that no picture is on and no joint holds.
    std::vector<std::vector<b2Body*>> _looseBodies;

    ObjectLists _objects;
    // Every child at the last rebuild, retained, and whether it is a game
    // object (null if not); the other list is empty between rebuilds.
    struct SeenChild {
        eng::Node* node;
        GameObject* object;
    };
    std::vector<SeenChild> _seenChildren, _lastSeenChildren;
    uint64_t _objectsVersion = ~uint64_t{0};
    // Lists are not rebuilt while a pass runs over them.
    int _passDepth = 0;
};

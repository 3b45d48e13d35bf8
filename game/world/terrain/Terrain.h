#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <json/json.h>

#include "engine/base/Vec2.h"
#include "engine/render/CustomCommand.h"
#include "engine/scene/Layer.h"

namespace eng {
class RenderBackend;
class Sprite;
}  // namespace eng

// The ground of a race level: one static body whose single chain is the
// ground lines of all section scene files joined end to end, and the drawing
// of that line as a textured band.
//
// The ground is reasoned about left to right (section starts and ends, key
// points, the band). Box2D 2.4 chains collide on one side only, so the chain
// handed to Box2D holds the same vertices right to left, with ghost vertices
// extrapolated from the end edges: then its solid side faces up.
class SectionScenes;

class Terrain : public eng::Layer {
public:
    // Where one section's ground lies in the merged chain (metres, ground
    // body frame), and whether the world layer has loaded its content.
    struct SectionInfo {
        bool created = false;
        float startX = 0.0f;
        float startY = 0.0f;
        float endX = 0.0f;
        float endY = 0.0f;
    };

    // Capacities of the fixed arrays the per-frame path works in.
    static constexpr int kMaxKeyPoints = 7000;
    static constexpr int kMaxStripVertices = 4000;
    // Width of one band sub-segment along the ground (points).
    static constexpr float kSubSegmentWidth = 5.0f;
    // Box2D refuses chain vertices closer than its linear slop (0.005 m).
    static constexpr float kMinVertexDistance = 0.0055f;

    // Autoreleased; null when initWithWorld fails. With `scenes`, the section
    // files come parsed from there (the world layer reads each once).
    static Terrain* create(std::string textureFile, std::vector<std::string>& sceneFiles,
                           b2World* world, SectionScenes* scenes = nullptr);

    Terrain();
    ~Terrain() override;

    // Band texture, section files in level order, the race world.
    bool initWithWorld(std::string textureFile, std::vector<std::string>& sceneFiles,
                       b2World* world, SectionScenes* scenes = nullptr);

    // --- virtual operations, in slot order ---

    virtual eng::Sprite* getSprite() const { return sprite.get(); }
    // The band's texture source (never added to the scene).
    virtual void setSprite(eng::Sprite* newSprite);
    virtual b2Body* getBody() const { return body; }
    virtual void setBody(b2Body* newBody) { body = newBody; }
    // Each frame: the followed x in points. Allocates nothing.
    virtual void setOffsetX(float x);
    // Loads the band texture (repeating along x); a missing file keeps the
    // old one and is logged.
    virtual void createSprite(std::string file);
    // The ground is always the merged chain.
    virtual bool buildBox2dGroundOnDemand() { return false; }
    // How far the band's top edge lies above the physical ground (points).
    virtual float getBox2dOffsetFromTerrainRendering() { return 40.0f; }

    // --- scene-file reading ---

    // Null value when the file is missing or does not parse (logged).
    Json::Value loadJsonWorldValue(std::string file);
    // The first fixture with a "chain", and the body holding it; null values
    // when there is none.
    Json::Value getJsonTerrainFixtureValue(const Json::Value& scene);
    Json::Value getJsonTerrainBodyValue(const Json::Value& scene);
    // Builds the merged ground body at `position` from the sections' ground
    // fixtures (one per file, null for a file without one).
    void b2dGenerateTerrain(std::vector<Json::Value>& fixtures, std::vector<std::string>& files,
                            b2Vec2 position);
    // Key points of the band from the ground chain, left to right.
    void generateHills();
    // Moves the view window to offsetX; rebuilds the strip when it changed.
    void resetHillVertices();
    void tagBody();

    void draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld) override;

    // --- what the world layer and tests read ---

    // One per section file, in level order; the world layer sets `created`.
    const std::vector<SectionInfo*>& getSectionInfos() const { return sectionInfos; }
    const std::string& getTextureFile() const { return textureFile; }
    b2World* getWorld() const { return world; }
    int getOffsetX() const { return offsetX; }
    int getKeyPointCount() const { return keyPointCount; }
    // Points, world frame; the caller keeps i in [0, getKeyPointCount()).
    const eng::Vec2& getKeyPoint(int i) const { return keyPoints[size_t(i)]; }
    int getFirstVisibleKey() const { return firstVisibleKey; }
    int getLastVisibleKey() const { return lastVisibleKey; }
    int getStripVertexCount() const { return stripVertexCount; }
    const eng::Vec2* getStripVertices() const { return stripVertices.data(); }
    const eng::Vec2* getStripTexCoords() const { return stripTexCoords.data(); }
    // Times the strip has been rebuilt (tests check it stays put).
    int getStripBuildCount() const { return stripBuildCount; }
    // Ground vertices in the merged chain, left to right (may exceed the
    // key points that are drawn).
    int getGroundVertexCount() const { return groundVertexCount; }

private:
    void drawStrip(eng::RenderBackend& backend, const eng::AffineTransform& modelView);
    void rebuildStrip();
    // Appends the four vertices of one sub-segment; false when full.
    bool appendSubSegment(const eng::Vec2& a, const eng::Vec2& b, float t, float h, float base);
    void releaseSections();
    void destroyGround();

    eng::RefPtr<eng::Sprite> sprite;
    b2Body* body = nullptr;  // destroyed with the world
    std::vector<SectionInfo*> sectionInfos;
    std::vector<std::unique_ptr<SectionInfo>> sectionStore;  // owns sectionInfos
    eng::CustomCommand drawCommand;
    std::array<eng::Vec2, kMaxKeyPoints> keyPoints{};
    int lastOffsetX = 0;
    int firstVisibleKey = 0;
    int lastVisibleKey = 0;
    int builtFirstKey = 0;
    int builtLastKey = 0;
    int keyPointCount = 0;
    int stripVertexCount = 0;
    std::array<eng::Vec2, kMaxStripVertices> stripVertices{};
    std::array<eng::Vec2, kMaxStripVertices> stripTexCoords{};
    std::string textureFile;
    b2World* world = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
    int offsetX = 0;

    int stripBuildCount = 0;
    int groundVertexCount = 0;
    bool stripOverflowLogged = false;
};

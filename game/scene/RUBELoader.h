#pragma once
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/render/TextureAtlas.h"
#include "game/scene/RUBEImageInfo.h"
#include "game/world/GameObject.h"

class b2dJson;
class b2dJsonImage;

// A game object that adds one or more scene files to a world it does not own
// and shows their images as sprites (its children) that follow their
// bodies, in points (32 per metre). Base of the riders.
//
// Bodies and joints it loaded stay in the world when it goes: removing them
// is the owner's task.
class RUBELoader : public GameObject {
public:
    static RUBELoader* create();
    ~RUBELoader() override;

    // --- GameObject overrides ---

    // The first record's sprite, (0, 0) / null without records.
    eng::Vec2 getFirstChildPosition() const override;
    eng::Node* getFirstChild() const override;

    // --- its own virtual operations, in slot order ---

    // Makes `newBody` the body of the record at `index` and the main body,
    // destroying the current main body first. Past the end: no change.
    virtual void b2ReplacebodyAt(b2Body* newBody, int index);
    // Sprites only for images whose file contains `fileFilter`, then places
    // all sprites. The two ints are not used.
    virtual void afterLoadProcessing(b2dJson* json, const std::string& fileFilter, int, int);
    virtual void afterLoadProcessing(b2dJson* json, const std::string& fileFilter);
    // A sprite for every image, in loader order, then places all sprites.
    virtual void afterLoadProcessing(b2dJson* json);
    // The image's body becomes the main body; its sprite is made and placed.
    virtual void initSingleImage(b2dJsonImage* image);

    // --- loading ---

    // Reads the file (through FileUtils) and hands its text to loadRUBEContents.
    // A missing file loads nothing (logged); after-load processing still runs.
    void loadRUBEFile(b2World* world, const std::string& fileName, b2dJson* json);
    // Builds the scene into `world`, appends what was made to bodies/joints,
    // then calls the one-argument afterLoadProcessing.
    void loadRUBEContents(b2World* world, const std::string& text, b2dJson* json);

    // Sprite and record for one image; null when the picture cannot be loaded.
    RUBEImageInfo* createImage(b2dJsonImage* image);
    RUBEImageInfo* getRubeImageInfoAt(int index) const;
    // Moves every record's sprite onto its body (records without a body stay).
    void setImagePositionsFromPhysicsBodies();

    bool contains(const b2Body* b) const;
    bool contains(const b2Joint* j) const;

    const std::vector<b2Body*>& getBodies() const { return bodies; }
    const std::vector<b2Joint*>& getJoints() const { return joints; }
    int getImageInfoCount() const { return static_cast<int>(imageInfos.size()); }

    // Packs the pictures of the scene's images into one texture, so the
    // sprites createImage makes after this draw in one call. Only where a
    // drawing backend exists; the same set of pictures is packed once a run.
    void packImagesIntoAtlas(b2dJson* json);

protected:
    RUBELoader() = default;

    eng::RefPtr<eng::TextureAtlas> imageAtlas;

    std::vector<b2Body*> bodies;    // every body of its loads, in loader order
    std::vector<b2Joint*> joints;   // every joint of its loads
    // In creation order; that order is the meaning of "first" and "at index".
    std::vector<std::unique_ptr<RUBEImageInfo>> imageInfos;
};

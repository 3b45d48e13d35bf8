/*
 * Turns the images of a loaded physics scene into child sprites and keeps one record per sprite
 * that ties it to its body. Control runs from loadRUBEFile to loadRUBEContents, which lets the
 * json object build bodies and joints in the world, collects them, and ends in the one-argument
 * afterLoadProcessing. That step makes a sprite per image through createImage and then places them
 * all. Placement is not automatic afterwards: setImagePositionsFromPhysicsBodies has to run again
 * whenever the bodies have moved. An atlas helps only sprites made after it, so packing belongs
 * between reading the json and creating the images.
 */
#include "game/scene/RUBELoader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Sprite.h"
#include "game/world/WorldUnits.h"
#include "rube/RubeLimits.h"
#include "rube/b2dJson.h"
#include "rube/b2dJsonImage.h"

RUBELoader* RUBELoader::create() {
    auto* loader = new RUBELoader();
    if (!loader->init()) {
        delete loader;
        return nullptr;
    }
    loader->autorelease();
    return loader;
}

RUBELoader::~RUBELoader() {
    for (const auto& info : imageInfos) {
        // The record holds a plain pointer, so a sprite that now has another parent is left to
        // that parent.
        if (info->sprite && info->sprite->getParent() == this) removeChild(info->sprite, true);
    }
    imageInfos.clear();
    bodies.clear();
    joints.clear();
}

eng::Vec2 RUBELoader::getFirstChildPosition() const {
    const eng::Node* first = getFirstChild();
    return first ? first->getPosition() : eng::Vec2();
}

eng::Node* RUBELoader::getFirstChild() const {
    return imageInfos.empty() ? nullptr : imageInfos.front()->sprite;
}

void RUBELoader::b2ReplacebodyAt(b2Body* newBody, int index) {
    // Checked before the main body is destroyed, so a negative index changes nothing either. The
    // sprite itself moves only at the next placement.
    if (index < 0 || index >= static_cast<int>(imageInfos.size())) return;
    b2DestroyBody();
    imageInfos[static_cast<std::size_t>(index)]->body = newBody;
    body = newBody;
}

void RUBELoader::afterLoadProcessing(b2dJson* json, const std::string& fileFilter, int, int) {
    if (json) {
        std::vector<b2dJsonImage*> images;
        json->getAllImages(images);
        for (b2dJsonImage* image : images) {
            // A plain substring match anywhere in the path: "wheel" accepts "images/wheel_a.png".
            // An empty filter accepts every image, because find then returns 0.
            if (image->file.find(fileFilter) != std::string::npos) createImage(image);
        }
    }
    setImagePositionsFromPhysicsBodies();
}

void RUBELoader::afterLoadProcessing(b2dJson* json, const std::string& fileFilter) {
    // The call is virtual, so a subclass that overrides the four-argument form receives these
    // loads too.
    afterLoadProcessing(json, fileFilter, -1, -1);
}

void RUBELoader::afterLoadProcessing(b2dJson* json) {
    if (json) {
        std::vector<b2dJsonImage*> images;
        json->getAllImages(images);
        // An image whose picture fails to load gets no record, so a record's index can be lower
        // than its image's index in the json.
        for (b2dJsonImage* image : images) createImage(image);
    }
    setImagePositionsFromPhysicsBodies();
}

void RUBELoader::packImagesIntoAtlas(b2dJson* json) {
    if (!json || !eng::RenderBackend::getCurrent()) return;  // headless: nothing is drawn
    std::vector<b2dJsonImage*> images;
    json->getAllImages(images);
    std::vector<std::string> files;
    for (const b2dJsonImage* image : images) {
        // Drops repeats but keeps the order of first use, which also fixes the order of names in
        // the key below.
        if (!image->file.empty() && std::find(files.begin(), files.end(), image->file) == files.end())
            files.push_back(image->file);
    }
    // A single picture already is one texture, so packing would gain nothing.
    if (files.size() < 2) return;
    std::string key;
    // The line break keeps names apart: without it "ab" + "c" and "a" + "bc" would share a key.
    // The same pictures in another order make a different key.
    for (const std::string& f : files) key += f + '\n';
    // Kept for the whole run (a restart or the ghost reuses it); never freed
    // so no texture outlives the GL context in a static destructor.
    static auto* packed = new std::map<std::string, eng::RefPtr<eng::TextureAtlas>>;
    auto it = packed->find(key);
    if (it == packed->end()) {
        // The result is stored whatever it is, so a set that gave null is not tried again.
        it = packed->emplace(key, eng::TextureAtlas::createWithImageFiles(files)).first;
    }
    imageAtlas = it->second;
}

void RUBELoader::initSingleImage(b2dJsonImage* image) {
    if (!image) return;
    // Only the main body is set here; it is not added to `bodies`, so contains() does not report
    // it on this account.
    body = image->body;
    createImage(image);
    setImagePositionsFromPhysicsBodies();
}

void RUBELoader::loadRUBEFile(b2World* world, const std::string& fileName, b2dJson* json) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string text;
    const std::string fullPath = files->fullPathForFilename(fileName);
    if (fullPath.empty()) {
        eng::log("RUBELoader: scene file %s not found", fileName.c_str());
    } else {
        eng::FileUtils::readWholeFile(fullPath, text, RubeLimits::kMaxSceneBytes);
    }
    // After a missing file the text is still empty, which makes loadRUBEContents skip the reading
    // step.
    loadRUBEContents(world, text, json);
}

void RUBELoader::loadRUBEContents(b2World* world, const std::string& text, b2dJson* json) {
    if (!json) return;
    if (world && !text.empty()) {
        std::string error;
        // A failed read is logged and does not return: whatever the json object reports is still
        // collected below.
        if (!json->readFromString(text, error, world)) {
            eng::log("RUBELoader: scene not loaded: %s", error.c_str());
        }
        for (const std::string& skipped : json->getSkippedSummary()) {
            eng::log("RUBELoader: skipped %s", skipped.c_str());
        }
        // A loader reused for a second file reports the first file's items too.
        std::vector<b2Body*> loadedBodies;
        json->getAllBodies(loadedBodies);
        for (b2Body* b : loadedBodies) {
            if (!contains(b)) bodies.push_back(b);
        }
        std::vector<b2Joint*> loadedJoints;
        json->getAllJoints(loadedJoints);
        for (b2Joint* j : loadedJoints) {
            if (!contains(j)) joints.push_back(j);
        }
    }
    // Also reached with a null world or empty text, so images the json object already holds still
    // get sprites. Only a null json skips it.
    afterLoadProcessing(json);
}

RUBEImageInfo* RUBELoader::createImage(b2dJsonImage* image) {
    if (!image) return nullptr;
    // The atlas frame comes first; a picture that is not in the atlas is loaded from its own file.
    eng::SpriteFrame* packed = imageAtlas ? imageAtlas->getFrame(image->file) : nullptr;
    eng::Sprite* sprite = packed                ? eng::Sprite::createWithSpriteFrame(packed)
                          : image->file.empty() ? nullptr
                                                : eng::Sprite::create(image->file);
    if (!sprite) {
        eng::log("RUBELoader: image %s: picture %s not loaded", image->name.c_str(),
                 image->file.c_str());
        return nullptr;
    }
    addChild(sprite, static_cast<int>(image->renderOrder));

    // The picture's own height, also when it is a frame of an atlas.
    const int pixelsHigh =
        sprite->getTexture() ? static_cast<int>(sprite->getTextureRect().size.height) : 0;
    // No content scaling on our hosts: one point per texture pixel.
    const float contentScaleFactor = 1.0f;
    // The image's scale is its height in metres, so dividing by the pixel height makes pictures of
    // any resolution come out right. With scale 2 and 128 pixels: 2 / 128 * 32 = 0.5, which draws
    // 64 points, or 2 metres. A zero height or a non-finite scale leaves the sprite's scale alone.
    if (pixelsHigh > 0 && std::isfinite(image->scale)) {
        sprite->setScale(image->scale / (contentScaleFactor * static_cast<float>(pixelsHigh)) *
                         world_units::kPointsPerMetre);
    }
    sprite->setFlippedX(image->flip);
    // Clamped before narrowing, since a plain cast would wrap 300 round to 44.
    auto channel = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    sprite->setColor(eng::Color3B(channel(image->colorTint[0]), channel(image->colorTint[1]),
                                  channel(image->colorTint[2])));
    // Opacity comes from the tint's fourth value; the image's own opacity is only copied into the
    // record.
    sprite->setOpacity(channel(image->colorTint[3]));

    auto info = std::make_unique<RUBEImageInfo>();
    info->sprite = sprite;
    info->name = image->name;
    info->body = image->body;
    info->scale = image->scale;
    info->angle = image->angle;
    info->center = image->center;
    info->opacity = image->opacity;
    info->flip = image->flip;
    for (int i = 0; i < 4; ++i) info->colorTint[i] = image->colorTint[i];
    imageInfos.push_back(std::move(info));
    // Records are held by unique_ptr, so this pointer stays valid when the vector grows.
    return imageInfos.back().get();
}

RUBEImageInfo* RUBELoader::getRubeImageInfoAt(int index) const {
    if (index < 0 || index >= static_cast<int>(imageInfos.size())) return nullptr;
    return imageInfos[static_cast<std::size_t>(index)].get();
}

void RUBELoader::setImagePositionsFromPhysicsBodies() {
    for (const auto& info : imageInfos) {
        if (!info->body || !info->sprite) continue;
        const b2Vec2 p = info->body->GetPosition();
        const float a = info->body->GetAngle();
        const float c = std::cos(a);
        const float s = std::sin(a);
        const b2Vec2& k = info->center;
        // Rotates the image's centre by the body's angle, adds the body's position, then converts
        // to points. A body at (3, 1) turned 90 degrees with centre (2, 0) gives (3, 1 + 2) = (3,
        // 3) metres, so (96, 96) points.
        info->sprite->setPosition((c * k.x - s * k.y + p.x) * world_units::kPointsPerMetre,
                                  (s * k.x + c * k.y + p.y) * world_units::kPointsPerMetre);
        // Physics angles grow anticlockwise and sprite rotation the other way, so the sum of both
        // angles is negated: a body at +90 degrees with image angle 0 gives -90.
        info->sprite->setRotation((-info->angle - a) * world_units::kDegreesPerRadian);
    }
}

bool RUBELoader::contains(const b2Body* b) const {
    // Compares addresses only and never reads through the pointer.
    return std::find(bodies.begin(), bodies.end(), b) != bodies.end();
}

bool RUBELoader::contains(const b2Joint* j) const {
    return std::find(joints.begin(), joints.end(), j) != joints.end();
}

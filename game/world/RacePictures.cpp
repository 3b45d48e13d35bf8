/*
 * Works out which pictures a race can show and gets them ready to draw. forSections() and
 * forSectionLooks() collect the names, the two pack methods put small pictures into shared atlases
 * cached as sprite frames, and prepare() hands the textures to the drawing backend. Packing has to
 * come before prepare() to be of use there, since prepare() takes a packed frame if one has the
 * name and otherwise loads the picture by itself. Without a backend, nothing is packed or
 * prepared.
 */
#include "game/world/RacePictures.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureCache.h"
#include "game/data/ParallaxDefNode.h"
#include "game/data/ParallaxsDef.h"
#include "game/data/TerrainSectionDef.h"
#include "game/riders/BikeBase.h"
#include "game/riders/MotoX.h"
#include "game/world/SectionScenes.h"
#include "game/world/TerrainBaseLayer.h"
#include "game/world/objects/GameObjectFactory.h"
#include "game/world/objects/b2AnimBonusSprite.h"
#include "game/world/objects/b2BlockSprite.h"
#include "game/world/objects/b2Crate.h"
#include "rube/b2dJsonImage.h"

namespace {
// A page of 1024 holds a level's small pictures; bigger ones keep their own.
constexpr int kAtlasSide = 1024;
// Longest side in pixels that still gets packed: 512 x 512 is accepted, while 513 x 20 keeps its
// own texture.
constexpr int kLargestPacked = 512;
}  // namespace

std::vector<std::string> RacePictures::forImage(const std::string& name, const std::string& file) {
    std::vector<std::string> out;
    if (file.empty()) return out;
    out.push_back(file);
    // A throwaway image with only name and file set, enough to ask the factory for the kind, so
    // this list follows the factory's own rule instead of a second copy of it.
    b2dJsonImage image;
    image.name = name;
    image.file = file;
    switch (GameObjectFactory::kindForImage(image)) {
        case GameObjectFactory::Kind::Bonus:
            out.push_back(b2AnimBonusSprite::framesFile(file));
            break;
        case GameObjectFactory::Kind::Block:
            // Starts at 1 because the file itself is already in the list. If kBreakLevel were 3,
            // this would add the pictures for levels 1 and 2, and the break sheet would follow.
            for (int level = 1; level < b2BlockSprite::kBreakLevel; ++level)
                out.push_back(b2BlockSprite::damageImageFile(file, level));
            out.push_back(b2BlockSprite::kDestroySheet);
            break;
        case GameObjectFactory::Kind::Crate:
            out.push_back(b2Crate::kExplosionSheet);
            break;
        default:
            break;
    }
    return out;
}

std::vector<std::string> RacePictures::forSections(SectionScenes& scenes) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    // The set turns away repeats while the vector keeps the order of first sight, so the same
    // sections give the same list each time.
    auto add = [&](const std::string& picture) {
        if (!picture.empty() && seen.insert(picture).second) out.push_back(picture);
    };
    for (const std::string& always : particlePictures()) add(always);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const Json::Value& root = scenes.scene(i);
        if (!root.isObject()) continue;
        const Json::Value& images = root["image"];
        if (!images.isArray()) continue;
        for (const Json::Value& image : images) {
            if (!image.isObject()) continue;
            const Json::Value& file = image["file"];
            const Json::Value& name = image["name"];
            // The file is required but the name is not: a nameless image still has a picture to
            // load, so it goes on with an empty name.
            if (!file.isString()) continue;
            for (const std::string& picture :
                 forImage(name.isString() ? name.asString() : std::string(), file.asString()))
                add(picture);
        }
    }
    return out;
}

std::vector<std::string> RacePictures::forSectionLooks(
    const std::vector<TerrainSectionDef*>& sections) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    auto add = [&](const std::string& picture) {
        if (!picture.empty() && seen.insert(picture).second) out.push_back(picture);
    };
    for (const TerrainSectionDef* section : sections) {
        if (!section) continue;
        add(section->imgfile);
        if (section->parallax)
            for (const ParallaxDefNode* node : section->parallax->nodePointers())
                if (node) add(node->imgfile);
        if (section->weather == 1) add(kRainPicture);
        if (section->weather == 2) add(kSnowPicture);
    }
    return out;
}

std::vector<std::string> RacePictures::particlePictures() {
    return {BikeBase::kDirtPicture, MotoX::kSmokePicture, TerrainBaseLayer::kStarsPicture};
}

namespace {

// Packs the pictures and caches a frame for each under its name; the names
// that got one.
std::vector<std::string> packAndCache(const std::vector<std::string>& names, int largestSide) {
    // Decoded afresh: the cached copies may have gone to the GPU and left
    // no pixels to pack.
    std::vector<eng::RefPtr<eng::Texture2D>> decoded;
    // These are bare pointers; the references in decoded keep the textures alive until the atlas
    // has been made from them.
    std::vector<std::pair<std::string, eng::Texture2D*>> pictures;
    for (const std::string& name : names) {
        // An unsafe name becomes an empty path, which the check below skips just like an
        // unreadable file.
        const std::string path = eng::FileUtils::isSafeRelativeName(name)
                                     ? eng::FileUtils::getInstance()->fullPathForFilename(name)
                                     : std::string();
        int w = 0, h = 0;
        std::string error;
        // Only the header is read here, so a picture that is too large is turned away before the
        // cost of decoding it.
        if (path.empty() || !eng::Image::readPngFileHeader(path, w, h, error)) continue;
        if (w > largestSide || h > largestSide) continue;
        // All decode at once on workers; packing waits for each. A bad file
        // packs as transparent pixels and says why.
        eng::Texture2D* texture =
            eng::Texture2D::createWithPngFile(path, eng::Texture2D::Decode::InBackground, error);
        if (!texture) continue;
        decoded.emplace_back(texture);
        pictures.emplace_back(name, texture);
    }
    std::vector<std::string> packed;
    // A single picture would have nothing to share an atlas with, so fewer than two give an empty
    // list and prepare() loads them one by one.
    if (pictures.size() < 2) return packed;
    eng::TextureAtlas* atlas = eng::TextureAtlas::create(pictures, kAtlasSide);
    if (!atlas) return packed;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (const auto& picture : pictures) {
        // A picture without a frame in the atlas stays out of the result, and prepare() falls back
        // to its own file.
        if (eng::SpriteFrame* frame = atlas->getFrame(picture.first)) {
            frames->addSpriteFrame(frame, picture.first);
            packed.push_back(picture.first);
        }
    }
    return packed;
}

}  // namespace

void RacePictures::packParticlePictures() {
    if (!eng::RenderBackend::getCurrent()) return;
    const std::vector<std::string> names = particlePictures();
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // One missing frame is enough to pack the whole set again, so that the pictures end up
    // together in one texture.
    if (std::all_of(names.begin(), names.end(),
                    [&](const std::string& n) { return frames->getSpriteFrameByName(n); }))
        return;
    packAndCache(names, kLargestPacked);
}

void RacePictures::packWorldPictures(const std::vector<std::string>& names) {
    // Never freed: the frames of the race before, dropped when the next packs.
    static auto* packedBefore = new std::vector<std::string>;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // Done before the backend check, so the old frames go even when nothing new is packed. The
    // list holds only names that did get a frame, so no others are removed.
    for (const std::string& name : *packedBefore) frames->removeSpriteFrameByName(name);
    packedBefore->clear();
    if (!eng::RenderBackend::getCurrent()) return;
    const std::vector<std::string> particles = particlePictures();
    std::vector<std::string> world;
    for (const std::string& name : names) {
        // Grid sheets are cut by their texture's size.
        if (name == b2Crate::kExplosionSheet || name == b2BlockSprite::kDestroySheet) continue;
        // Particle pictures have an atlas of their own. Packed here too, they would be cached
        // twice under one name, and the next call would remove the frame the particles rely on.
        if (std::find(particles.begin(), particles.end(), name) != particles.end()) continue;
        world.push_back(name);
    }
    *packedBefore = packAndCache(world, kLargestPacked);
}

void RacePictures::prepare(const std::vector<std::string>& names) {
    eng::RenderBackend* backend = eng::RenderBackend::getCurrent();
    if (!backend) return;
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (const std::string& name : names) {
        // Pictures packed together share a texture, so the backend may be handed the same one
        // several times in this loop.
        if (eng::SpriteFrame* packed = frames->getSpriteFrameByName(name))
            backend->prepareTexture(packed->getTexture());
        else if (eng::Texture2D* texture = cache->addImage(name, eng::TextureCache::Decode::InBackground))
            backend->prepareTexture(texture);
    }
}

#include "game/world/RacePictures.h"

#include <set>

#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCache.h"
#include "game/riders/BikeBase.h"
#include "game/riders/MotoX.h"
#include "game/world/SectionScenes.h"
#include "game/world/TerrainBaseLayer.h"
#include "game/world/objects/GameObjectFactory.h"
#include "game/world/objects/b2AnimBonusSprite.h"
#include "game/world/objects/b2BlockSprite.h"
#include "game/world/objects/b2Crate.h"
#include "rube/b2dJsonImage.h"

std::vector<std::string> RacePictures::forImage(const std::string& name, const std::string& file) {
    std::vector<std::string> out;
    if (file.empty()) return out;
    out.push_back(file);
    b2dJsonImage image;
    image.name = name;
    image.file = file;
    switch (GameObjectFactory::kindForImage(image)) {
        case GameObjectFactory::Kind::Bonus:
            out.push_back(b2AnimBonusSprite::framesFile(file));
            break;
        case GameObjectFactory::Kind::Block:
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
    auto add = [&](const std::string& picture) {
        if (!picture.empty() && seen.insert(picture).second) out.push_back(picture);
    };
    for (const char* always : {BikeBase::kDirtPicture, MotoX::kSmokePicture,
                               TerrainBaseLayer::kStarsPicture})
        add(always);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const Json::Value& root = scenes.scene(i);
        if (!root.isObject()) continue;
        const Json::Value& images = root["image"];
        if (!images.isArray()) continue;
        for (const Json::Value& image : images) {
            if (!image.isObject()) continue;
            const Json::Value& file = image["file"];
            const Json::Value& name = image["name"];
            if (!file.isString()) continue;
            for (const std::string& picture :
                 forImage(name.isString() ? name.asString() : std::string(), file.asString()))
                add(picture);
        }
    }
    return out;
}

void RacePictures::prepare(const std::vector<std::string>& names) {
    eng::RenderBackend* backend = eng::RenderBackend::getCurrent();
    if (!backend) return;
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    for (const std::string& name : names) {
        if (eng::Texture2D* texture = cache->addImage(name)) backend->prepareTexture(texture);
    }
}

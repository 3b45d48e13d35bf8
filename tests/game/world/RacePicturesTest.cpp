// Under Xvfb for the race: every picture a race may draw is on the GPU
// once its first frame is drawn, so later frames upload nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/race/GameLayer.h"
#include "game/race/InGameLayer.h"
#include "game/riders/BikeBase.h"
#include "game/world/RacePictures.h"
#include "game/world/TerrainBaseLayer.h"
#include "game/world/objects/b2BlockSprite.h"
#include "game/world/objects/b2Crate.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

namespace {

using Names = std::vector<std::string>;

// Each row gives an image's name and file and the full list expected for it. The image's own
// picture comes first, followed by those its object switches to later, such as damage stages or an
// explosion sheet. The name matters as well as the folder, and an empty file name asks for
// nothing.
TEST(RacePictures, AnImageBringsThePicturesItsObjectShowsLater) {
    const struct {
        const char* name;
        const char* file;
        Names want;
    } cases[] = {
        {"", "images/obj/Bonuses/anim/coin.png",
         {"images/obj/Bonuses/anim/coin.png", "images/obj/Bonuses/anim/coin_frames.png"}},
        {"", "images/obj/Blocks/wood/wood-01.png",
         {"images/obj/Blocks/wood/wood-01.png", "images/obj/Blocks/wood/wood-01.png",
          "images/obj/Blocks/wood/wood-02.png", "images/obj/Blocks/wood/wood-03.png",
          "images/obj/Blocks/wood/wood-04.png", b2BlockSprite::kDestroySheet}},
        {"", "images/obj/Crates/crate_tnt.png",
         {"images/obj/Crates/crate_tnt.png", b2Crate::kExplosionSheet}},
        {"", "images/obj/Clouds/cloud1.png", {"images/obj/Clouds/cloud1.png"}},
        // Named "finish", a picture is the finish line whatever its folder.
        {"finish", "images/obj/Crates/crate.png", {"images/obj/Crates/crate.png"}},
        {"", "", {}},
    };
    // Whole lists are compared, so order and repeats count: "wood-01.png" is expected twice, as
    // the image itself and as the first damage stage.
    for (const auto& c : cases) EXPECT_EQ(RacePictures::forImage(c.name, c.file), c.want) << c.file;
}

// The texture a picture is drawn from: its packed frame's, else its own.
eng::Texture2D* shownFrom(const std::string& name) {
    // A packed picture is drawn from the shared sheet, so the frame is looked up first. The result
    // is null when neither cache knows the name.
    if (eng::SpriteFrame* packed = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return packed->getTexture();
    return eng::TextureCache::getInstance()->getTextureForKey(name);
}

// Builds a level from four sections, runs one frame, then adds the later sections' objects and
// runs another. The second frame must upload nothing, which shows that the first one had already
// sent every picture they need.
TEST(RacePictures, AfterARacesFirstFrameItsLaterSectionsUploadNothing) {
    constexpr int kW = 640, kH = 360;
    testsupport::GLTestWindow gl("race pictures", kW, kH);
    if (!gl.error.empty()) GTEST_SKIP() << "no GL window: " << gl.error;
    testsupport::HeadlessEngine engine;
    ASSERT_TRUE(engine.startWithGL(eng::Size(float(kW), float(kH))));
    // Gives the settings store a folder of its own, so the test starts from an empty one.
    testsupport::TempDir data{"tavrox-race-pictures"};
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
    ASSERT_TRUE(eng::SettingsStore::getInstance()->open(data.path().string()));
    CommonSettings::resetForTests();
    GameSettingsSingleton::resetForTests();

    // Every kind of object: bonuses, clouds, crates, blocks, the finish.
    const Names files = {"templates/terrains/rolling_hills.json", "templates/terrains/crate_field.json",
                         "templates/terrains/block_wall.json", "templates/levels/finish_00.json"};
    auto level = std::make_unique<LevelDef>();
    // One section per file in the same order, so an index into `files` is also the section's
    // number.
    for (const std::string& file : files) {
        auto section = std::make_unique<TerrainSectionDef>();
        section->jsonfile = file;
        section->imgfile = "images/terrain/meadow_ground.png";
        level->sections.push_back(std::move(section));
    }
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    // Any earlier level is dropped first. `ownedLevel` then keeps the new one alive, and
    // `currentLevel` only points into it, so it is set after the move.
    catalogue->dropCurrentLevel();
    catalogue->ownedLevel = std::move(level);
    catalogue->currentLevel = catalogue->ownedLevel.get();

    GameLayer* screen = nullptr;
    eng::Director* director = eng::Director::getInstance();
    // The call hands the race screen back through `screen`, which is checked before use.
    director->runWithScene(GameLayer::scene(&screen));
    director->mainLoop();
    ASSERT_NE(screen, nullptr);
    InGameLayer* world = screen->getRaceWorld();
    ASSERT_NE(world, nullptr);
    eng::RenderBackend* backend = director->getRenderBackend();
    // Shows that the counter works; without this, the zero expected at the end could mean that
    // nothing is ever counted.
    EXPECT_GT(backend->stats().textureUploads, 0u);

    // Pictures shown only when something happens: on the GPU already.
    for (const std::string& name :
         {std::string(b2Crate::kExplosionSheet), std::string(b2BlockSprite::kDestroySheet),
          b2BlockSprite::damageImageFile("images/obj/Blocks/stone/stone-01.png", 4),
          std::string(BikeBase::kDirtPicture), std::string(TerrainBaseLayer::kStarsPicture)}) {
        eng::Texture2D* texture = shownFrom(name);
        ASSERT_NE(texture, nullptr) << name;
        // The owner id ties the texture to this backend, so being loaded in memory alone would not
        // pass.
        EXPECT_EQ(texture->getBackendOwner(), backend->getInstanceId()) << name;
    }
    // Dirt, stars and exhaust share one texture, so they batch.
    const Names particles = RacePictures::particlePictures();
    // With an empty list the loop would check nothing and `particles[0]` would not exist.
    ASSERT_FALSE(particles.empty());
    for (const std::string& name : particles)
        EXPECT_EQ(shownFrom(name), shownFrom(particles[0])) << name;
    // Two unknown names would both give null and compare equal above, so this makes sure that
    // there really is a packed frame.
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(particles[0]), nullptr);

    // Every later section's objects at once, then drawn: nothing new to send.
    for (std::size_t i = 1; i < files.size(); ++i) world->processTerrainsObject(files[i], int(i));
    director->mainLoop();
    // The same counter was above 0 after the first frame, so it has to cover just the latest frame
    // for this check to hold.
    EXPECT_EQ(backend->stats().textureUploads, 0u);
    engine.stop();
}

}  // namespace

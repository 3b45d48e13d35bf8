// The race world layer: which ride it races and the feedback it adds.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/particles/ParticleFireworks.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/data/LevelDef.h"
#include "game/data/TerrainSectionDef.h"
#include "game/race/InGameLayer.h"
#include "game/riders/Bicycle.h"
#include "game/riders/MotoX.h"
#include "game/world/EnterTerrainSectionData.h"
#include "game/world/GameObject.h"
#include "game/world/terrain/Terrain.h"
#include "game/world/objects/b2AnimBonusSprite.h"
#include "engine/scene/Sprite.h"
#include "rube/b2dJsonImage.h"

namespace {

// Most tests here post notifications by hand with made-up senders, so no ride has to reach a coin
// or a section end. The effects are then read from the layer itself: particle systems among its
// children, the terrain's texture and the current section.
class InGameLayerTest : public RaceFixture {
protected:
    // A level of flat sections, each with its own ground picture.
    std::unique_ptr<LevelDef> flatLevel(const std::string& heroId, std::vector<std::string> grounds) {
        // File names start again at flat0 on every call, so a second level built in the same test
        // overwrites the scene files of the first.
        auto level = std::make_unique<LevelDef>();
        level->heroId = heroId;
        for (size_t i = 0; i < grounds.size(); ++i) {
            const std::string file = "scenes/flat" + std::to_string(i) + ".json";
            writeAsset(file, flatSection(60.f, -0.2f, 0, 0.f));
            auto section = std::make_unique<TerrainSectionDef>();
            section->jsonfile = file;
            section->imgfile = grounds[i];
            level->sections.push_back(std::move(section));
        }
        return level;
    }

    InGameLayer* raceWorld(LevelDef& level) {
        InGameLayer* layer = InGameLayer::create(level);
        // A failed create is passed on as null, and callers assert on it before using the layer.
        if (!layer) return nullptr;
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        show(scene);
        frame();
        return layer;
    }

    // Keeps the order of the layer's children. The tests rely on that when they take the last
    // entry as the newest burst.
    static std::vector<eng::ParticleSystem*> particles(InGameLayer* layer) {
        std::vector<eng::ParticleSystem*> out;
        for (eng::Node* child : layer->getChildren())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(child)) out.push_back(p);
        return out;
    }

    // A stand-in for a world object: its sprite is its first child.
    static eng::RefPtr<GameObject> objectWithSprite(const eng::Vec2& at, float height, float scale) {
        // The object is never added to a parent, so the returned RefPtr is what keeps it alive
        // while the test uses it as a sender.
        eng::RefPtr<GameObject> object(GameObject::create());
        eng::Node* sprite = eng::Node::create();
        sprite->setPosition(at);
        sprite->setContentSize(eng::Size(10.f, height));
        sprite->setScale(scale);
        object->addChild(sprite);
        return object;
    }
};

}  // namespace

TEST_F(InGameLayerTest, RaceTheRideTheHeroIdNames) {
    struct Case {
        const char* heroId;
        // The five motox ids each give their own colour. Matching is case-sensitive and unknown
        // ids fall back to orange, so "BICYCLE", "MOTOXP" and the empty id all end up on the
        // orange MotoX.
        const char* colour;
    } cases[] = {
        {"motoxy", "Motocross_Yellow"}, {"motoxg", "Motocross_Green_"}, {"motoxo", "Motocross_Orange"},
        {"motoxp", "Motocross_Purple"}, {"motoxn", "Motocross_Neon"},   {"BICYCLE", "Motocross_Orange"},
        {"", "Motocross_Orange"},       {"MOTOXP", "Motocross_Orange"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroId);
        auto level = flatLevel(c.heroId, {"images/terrain/meadow_ground.png"});
        InGameLayer* layer = raceWorld(*level);
        ASSERT_NE(layer, nullptr);
        auto* ride = dynamic_cast<MotoX*>(layer->getHero());
        ASSERT_NE(ride, nullptr);
        EXPECT_EQ(ride->getColourName(), c.colour);
        // The ride is a direct child of the layer, not nested in another node.
        EXPECT_EQ(ride->getParent(), layer);
    }
    // The bicycle is a ride of its own, from its scene file.
    auto level = flatLevel("bicycle", {"images/terrain/meadow_ground.png"});
    InGameLayer* layer = raceWorld(*level);
    ASSERT_NE(layer, nullptr);
    auto* bicycle = dynamic_cast<Bicycle*>(layer->getHero());
    ASSERT_NE(bicycle, nullptr);
    EXPECT_EQ(bicycle->getFilename(), Bicycle::kRed);
    EXPECT_NE(bicycle->getCrashSensor(), nullptr);
}

TEST_F(InGameLayerTest, FinishAndCoinNotificationsBurstAtTheSprite) {
    auto level = flatLevel("motoxo", {"images/terrain/meadow_ground.png"});
    InGameLayer* layer = raceWorld(*level);
    ASSERT_NE(layer, nullptr);
    // Starting from no particles lets every later count be read as the number of bursts made by
    // the posts.
    ASSERT_TRUE(particles(layer).empty());
    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();

    // Fireworks above the finish line's sprite: half its height times its scale.
    auto finish = objectWithSprite(eng::Vec2(300.f, 40.f), 20.f, 2.f);
    // Observers run inside the post, so the new particles can be read at once, without a frame in
    // between.
    center->postNotification(InGameLayer::kFinishLineTouched, finish.get());
    auto after = particles(layer);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(dynamic_cast<eng::ParticleFireworks*>(after[0]), nullptr);
    EXPECT_FLOAT_EQ(after[0]->getPosition().x, 300.f);
    // The sprite stands at y 40 with height 20 and scale 2: 40 + 20 / 2 * 2 = 60.
    EXPECT_FLOAT_EQ(after[0]->getPosition().y, 60.f);
    EXPECT_EQ(after[0]->getLocalZOrder(), 10);
    // Every touch makes fireworks: the race screen alone decides the outcome.
    center->postNotification(InGameLayer::kFinishLineTouched, finish.get());
    EXPECT_EQ(particles(layer).size(), 2u);

    auto coin = objectWithSprite(eng::Vec2(120.f, 70.f), 10.f, 1.f);
    center->postNotification(InGameLayer::kCoinPickedUp, coin.get());
    after = particles(layer);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_FLOAT_EQ(after[2]->getPosition().x, 120.f);
    // The coin's burst is not raised like the fireworks: it sits on the sprite's own position,
    // whatever the height of 10.
    EXPECT_FLOAT_EQ(after[2]->getPosition().y, 70.f);

    // Senders without a sprite, or not objects at all, make nothing and break nothing.
    eng::RefPtr<GameObject> bare(GameObject::create());
    center->postNotification(InGameLayer::kFinishLineTouched, bare.get());
    center->postNotification(InGameLayer::kFinishLineTouched, nullptr);
    center->postNotification(InGameLayer::kCoinPickedUp, nullptr);
    EXPECT_EQ(particles(layer).size(), 3u);
}

TEST_F(InGameLayerTest, EverySectionEntryRingsAndIsAnnouncedOnce) {
    auto level = flatLevel("motoxo", {"images/terrain/meadow_ground.png", "images/terrain/forest_ground.png",
                                      "images/terrain/forest_ground.png"});
    InGameLayer* layer = raceWorld(*level);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getTerrain(), nullptr);
    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();
    std::vector<eng::Ref*> announced;
    // Only the address of this variable matters: it is the key under which the observer is added
    // and later removed.
    int watcher = 0;
    center->addObserver(&watcher, InGameLayer::kSectionChanged,
                        [&](eng::Ref* sender) { announced.push_back(sender); });

    // Section indexes start at 0, so 1 is the second section. Each section is 60 units long and a
    // unit is 32 points, which puts this entry at 60 * 32 = 1920 and the next at 3840.
    eng::RefPtr<EnterTerrainSectionData> second(EnterTerrainSectionData::create(1, eng::Vec2(1920.f, 64.f)));
    center->postNotification(EnterTerrainSectionData::kNotificationName, second.get());
    ASSERT_EQ(announced.size(), 1u);
    // The layer passes on the very object it received, so listeners can read the section data from
    // the sender.
    EXPECT_EQ(announced[0], second.get());
    // The ground changes within the post as well, from the meadow picture to the second section's
    // forest picture.
    EXPECT_EQ(layer->getTerrain()->getTextureFile(), "images/terrain/forest_ground.png");
    auto rings = particles(layer);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_FLOAT_EQ(rings[0]->getPosition().x, 1920.f);
    EXPECT_FLOAT_EQ(rings[0]->getPosition().y, 64.f);

    // The third section shares the second's ground: it still rings and is
    // announced (its weather may differ), and the ground stays.
    eng::RefPtr<EnterTerrainSectionData> third(EnterTerrainSectionData::create(2, eng::Vec2(3840.f, 64.f)));
    center->postNotification(EnterTerrainSectionData::kNotificationName, third.get());
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[1], third.get());
    EXPECT_EQ(particles(layer).size(), 2u);
    EXPECT_EQ(layer->getCurrentSection(), 2);
    EXPECT_EQ(layer->getTerrain()->getTextureFile(), "images/terrain/forest_ground.png");

    // The rider's sensor touching the same entry again is no new section.
    center->postNotification(EnterTerrainSectionData::kNotificationName, third.get());
    // Section 2 is already the current one, so the repeated post adds neither a ring nor an
    // announcement.
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_EQ(particles(layer).size(), 2u);
    // The lambda refers to this function's locals, so it must not stay registered once they are
    // gone.
    center->removeAllObservers(&watcher);
}

TEST_F(InGameLayerTest, PauseFreezesEveryObjectsAnimationAndResumeRestartsIt) {
    auto level = std::make_unique<LevelDef>();
    // flatLevel() passes 0 as the third argument and gets no coins; with 2 there are bonus objects
    // for the loop below to find.
    writeAsset("scenes/coins.json", flatSection(60.f, -0.2f, 2, 0.f));
    auto section = std::make_unique<TerrainSectionDef>();
    section->jsonfile = "scenes/coins.json";
    section->imgfile = "images/terrain/meadow_ground.png";
    level->sections.push_back(std::move(section));
    InGameLayer* layer = raceWorld(*level);
    ASSERT_NE(layer, nullptr);

    b2dJsonImage cloudImage;
    cloudImage.name = "cloud";
    cloudImage.file = "images/obj/Clouds/cloud1.png";
    cloudImage.center = b2Vec2(12.f, 8.f);
    // The cloud goes through the layer's own factory call, so it is subject to the layer's pause
    // like the objects loaded from a scene.
    GameObject* cloud = layer->createGameObject(&cloudImage);
    ASSERT_NE(cloud, nullptr);
    eng::Sprite* coin = nullptr;
    // The last bonus found wins; any of them would do, since only its changing frame is watched.
    for (eng::Node* child : layer->getChildren())
        if (auto* bonus = dynamic_cast<b2AnimBonusSprite*>(child))
            coin = dynamic_cast<eng::Sprite*>(bonus->getFirstChild());
    ASSERT_NE(coin, nullptr);
    layer->createFireworksParticle(eng::Vec2(100.f, 100.f));
    ASSERT_EQ(particles(layer).size(), 1u);
    eng::ParticleSystem* sparks = particles(layer)[0];

    // Where each animation stands: the cloud's drift, the coin's frame, the sparks.
    auto look = [&] {
        // Three values that change only while their animation runs. The tuples are compared
        // exactly, so even a tiny movement during the pause counts as a failure.
        return std::make_tuple(cloud->getFirstChild()->getPositionX(), coin->getTextureRect().origin.x,
                               sparks->getParticleCount());
    };
    // Lets all three animations get going first, so the pause stops something that is really
    // moving.
    for (int i = 0; i < 20; ++i) frame();
    layer->pause();
    const auto paused = look();
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(look(), paused) << "cloud x, coin frame and sparks moved while paused";

    layer->resume();
    // The same 40 frames that changed nothing during the pause must now change every value, which
    // shows that the wait was long enough to notice movement.
    for (int i = 0; i < 40; ++i) frame();
    const auto resumed = look();
    EXPECT_NE(std::get<0>(resumed), std::get<0>(paused)) << "the cloud stays frozen";
    EXPECT_NE(std::get<1>(resumed), std::get<1>(paused)) << "the coin stays frozen";
    EXPECT_NE(std::get<2>(resumed), std::get<2>(paused)) << "the sparks stay frozen";
}

TEST_F(InGameLayerTest, LayerGoneStopsListening) {
    auto level = flatLevel("motoxo", {"images/terrain/meadow_ground.png"});
    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();
    // Other observers of this name may exist already, so the checks compare with this number and
    // not with zero.
    const size_t before = center->observerCount(InGameLayer::kFinishLineTouched);
    {
        // The layer is never put into a scene: create() alone must register it, and exactly once.
        eng::RefPtr<InGameLayer> layer(InGameLayer::create(*level));
        ASSERT_TRUE(layer);
        EXPECT_EQ(center->observerCount(InGameLayer::kFinishLineTouched), before + 1);
    }
    // Leaving the block drops only the RefPtr's reference. The autorelease pool can still hold one
    // from create(), so it is cleared to let the layer be destroyed before the observers are
    // counted.
    eng::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(center->observerCount(InGameLayer::kFinishLineTouched), before);
    EXPECT_EQ(center->observerCount(InGameLayer::kCoinPickedUp), 0u);
}

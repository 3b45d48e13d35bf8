#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Sprite.h"
#include "game/data/TerrainSectionDef.h"
#include "game/world/BodyTag.h"
#include "game/world/EnterTerrainSectionData.h"
#include "game/world/terrain/Terrain.h"
#include "LayerTestSupport.h"
#include "WorldFixture.h"

namespace {

const char* kBand = "images/terrain/band.png";
const float kFrame = 1.0f / 60.0f;

class TerrainBaseLayerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        writePicture(kBand, 64, 64);
        writePicture("images/props/box.png", 32, 32);
    }
    void TearDown() override {
        layer.reset();
        eng::AutoreleasePool::getInstance().clear();
        WorldFixture::TearDown();
    }

    // A layer over the given section texts (written as s0.json, s1.json...).
    TestLayer* makeLayer(const std::vector<std::string>& scenes, float startScale = 0.0f) {
        std::vector<std::string> files;
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            files.push_back("templates/s" + std::to_string(i) + ".json");
            writeAsset(files.back(), scenes[i]);
        }
        layer = TestLayer::create(kBand, files, startScale);
        return layer.get();
    }

    StubHero* addHero(float x, float y, bool solid = false) {
        StubHero* hero = StubHero::create(layer->getWorld(), b2Vec2(x, y), solid);
        layer->addHero(hero);
        return hero;
    }

    static void enterSection(int index) {
        eng::NotificationCenter::getInstance()->postNotification(
            EnterTerrainSectionData::kNotificationName,
            EnterTerrainSectionData::create(index, eng::Vec2(0.0f, 0.0f)));
    }

    bool isChild(const eng::Node* node) const {
        for (const eng::Node* child : layer->getChildren()) {
            if (child == node) return true;
        }
        return false;
    }

    b2Body* bodyAt(float x, float y) const {
        for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext()) {
            if (std::fabs(b->GetPosition().x - x) < 1e-4f && std::fabs(b->GetPosition().y - y) < 1e-4f)
                return b;
        }
        return nullptr;
    }

    eng::RefPtr<TestLayer> layer;
};

TEST_F(TerrainBaseLayerTest, ContactsReachOnlyTheObjectsOfTheirBodiesThatAskForThem) {
    ASSERT_NE(makeLayer({sectionScene(40.0f)}), nullptr);
    // Two boxes falling on the ground, one that asks for no contacts, one
    // bodiless watcher of every contact and a finished object that asked too.
    RecordingObject* a = RecordingObject::create(layer->addBox(10.0f, 1.0f));
    RecordingObject* b = RecordingObject::create(layer->addBox(14.0f, 3.0f));
    RecordingObject* deaf = RecordingObject::create(layer->addBox(18.0f, 1.0f));
    deaf->interest = 0;
    RecordingObject* watcher = RecordingObject::create(nullptr);
    watcher->interest = GameObject::kBeginContacts | GameObject::kContactsOfAnyBody;
    RecordingObject* done = RecordingObject::create(nullptr);
    done->interest = watcher->interest;
    for (RecordingObject* o : {a, b, deaf, watcher, done}) layer->addChild(o);
    eng::RefPtr<RecordingObject> keepDone(done);

    done->setState(GameObjectState::Finished);
    for (int i = 0; i < 90; ++i) layer->update(kFrame);
    ASSERT_GE(layer->beginContacts, 3);
    // Each box hears its own contacts only, the first of them once.
    for (RecordingObject* box : {a, b}) {
        EXPECT_GE(box->beginCalls, 1);
        EXPECT_GT(box->preSolveCalls, 0);
        EXPECT_EQ(box->foreignCalls, 0);
        EXPECT_EQ(box->onceCalls, 1);
    }
    EXPECT_LT(a->beginCalls + b->beginCalls, layer->beginContacts);
    EXPECT_EQ(watcher->beginCalls, layer->beginContacts);
    EXPECT_EQ(watcher->preSolveCalls, 0);
    EXPECT_EQ(deaf->beginCalls + deaf->preSolveCalls + deaf->endCalls, 0);
    // Every object still has its after-step call.
    EXPECT_EQ(deaf->afterStepCalls, 90);
    // Finished: it heard nothing, and went at the first pass.
    EXPECT_EQ(done->beginCalls, 0);
    EXPECT_EQ(done->afterStepCalls, 0);
    EXPECT_FALSE(isChild(done));
}

TEST_F(TerrainBaseLayerTest, EveryObjectHasItsAfterStepWhileChildrenComeGoAndMove) {
    ASSERT_NE(makeLayer({sectionScene(40.0f)}), nullptr);
    RecordingObject* a = RecordingObject::create(nullptr);
    RecordingObject* b = RecordingObject::create(nullptr);
    RecordingObject* c = RecordingObject::create(nullptr);
    for (RecordingObject* o : {a, b, c}) layer->addChild(o, 1);
    eng::RefPtr<RecordingObject> keepB(b);
    layer->update(kFrame);

    // Between two steps: one goes, one moves to the front, a plain node and
    // a new object come in among them.
    layer->removeChild(b, true);
    c->setLocalZOrder(-5);
    layer->addChild(eng::Sprite::create(), 1);
    RecordingObject* d = RecordingObject::create(nullptr);
    layer->addChild(d, 1);
    layer->update(kFrame);
    layer->update(kFrame);
    EXPECT_EQ(a->afterStepCalls, 3);
    EXPECT_EQ(b->afterStepCalls, 1);
    EXPECT_EQ(c->afterStepCalls, 3);
    EXPECT_EQ(d->afterStepCalls, 2);
}

TEST_F(TerrainBaseLayerTest, FinishedObjectsGoInTheSameStepsAfterPass) {
    ASSERT_NE(makeLayer({sectionScene(40.0f)}), nullptr);
    b2Body* falling = layer->addBox(10.0f, 0.6f);
    BodyTag::attach(falling, -1, 0, BodyTag::kRamp);
    RecordingObject* picked = RecordingObject::create(falling);
    picked->finishOnFirstContact = true;
    layer->addChild(picked);
    eng::RefPtr<RecordingObject> keep(picked);
    // Two neighbours finished at once: both go in one pass.
    RecordingObject* first = RecordingObject::create(layer->addBox(20.0f, 5.0f));
    RecordingObject* second = RecordingObject::create(layer->addBox(22.0f, 5.0f));
    layer->addChild(first);
    layer->addChild(second);
    eng::RefPtr<RecordingObject> keepFirst(first);
    eng::RefPtr<RecordingObject> keepSecond(second);
    first->onRemove();
    second->onRemove();
    const int bodies = layer->getWorld()->GetBodyCount();

    layer->update(kFrame);
    EXPECT_FALSE(isChild(first));
    EXPECT_FALSE(isChild(second));
    EXPECT_EQ(first->getBody(), nullptr);
    EXPECT_EQ(layer->getWorld()->GetBodyCount(), bodies - 2);

    for (int i = 0; i < 60 && isChild(picked); ++i) layer->update(kFrame);
    EXPECT_FALSE(isChild(picked));
    EXPECT_EQ(picked->onceCalls, 1);
    EXPECT_EQ(picked->beginCalls, 1);  // nothing reached it after the step it finished in
    EXPECT_EQ(picked->getBody(), nullptr);
    EXPECT_EQ(layer->getWorld()->GetBodyCount(), bodies - 3);
}

TEST_F(TerrainBaseLayerTest, ObjectsSharingOneBodyDestroyItOnce) {
    // Two pictures on one body (scene files from other editors do this):
    // removing both must destroy the body exactly once.
    ASSERT_NE(makeLayer({sectionScene(40.0f)}), nullptr);
    b2Body* shared = layer->addBox(10.0f, 5.0f);
    RecordingObject* front = RecordingObject::create(shared);
    RecordingObject* back = RecordingObject::create(shared);
    layer->addChild(front);
    layer->addChild(back);
    eng::RefPtr<RecordingObject> keepFront(front);
    eng::RefPtr<RecordingObject> keepBack(back);
    const int bodies = layer->getWorld()->GetBodyCount();

    front->onRemove();
    layer->update(kFrame);
    EXPECT_FALSE(isChild(front));
    EXPECT_EQ(layer->getWorld()->GetBodyCount(), bodies);  // the other still uses it
    EXPECT_EQ(back->getBody(), shared);

    back->onRemove();
    layer->update(kFrame);
    EXPECT_FALSE(isChild(back));
    EXPECT_EQ(layer->getWorld()->GetBodyCount(), bodies - 1);
}

TEST_F(TerrainBaseLayerTest, ObjectsFarBehindTheCurrentSectionAreRemoved) {
    ASSERT_NE(makeLayer({sectionScene(40.0f), sectionScene(30.0f)}), nullptr);
    StubHero* hero = addHero(0.0f, 5.0f);
    GameObject* far = GameObject::create();
    far->setObjectPosition(b2Vec2(9.0f, 1.0f));
    GameObject* near = GameObject::create();
    near->setObjectPosition(b2Vec2(33.0f, 1.0f));
    layer->addChild(far);
    layer->addChild(near);

    layer->update(kFrame);  // section 0 runs from 0: nothing is behind it
    EXPECT_TRUE(isChild(far));

    // Section 1 runs from 40 to 70 m: a quarter of it behind its start is 32.5 m.
    enterSection(1);
    EXPECT_EQ(layer->getCurrentSection(), 1);
    layer->update(kFrame);
    EXPECT_FALSE(isChild(far));
    EXPECT_TRUE(isChild(near));
    EXPECT_TRUE(isChild(hero));  // at x = 0, but never released
    EXPECT_EQ(layer->getHero(), hero);
}

TEST_F(TerrainBaseLayerTest, ASectionsObjectsAreMadeAFewAFrameAndAllBeforeTheNextSection) {
    std::vector<std::string> pictures;
    for (int i = 0; i < 20; ++i)
        pictures.push_back(imageOn("p" + std::to_string(i), "images/props/box.png", -1, 1.0f + i, 4.0f));
    ASSERT_NE(makeLayer({sectionScene(40.0f), sectionScene(40.0f, true, {}, pictures),
                         sectionScene(40.0f, true, {}, pictures)}),
              nullptr);
    StubHero* hero = addHero(20.1f, 3.0f);
    layer->update(kFrame);
    ASSERT_EQ(layer->getPendingObjectCount(), 20u);
    int frames = 0;
    while (layer->getPendingObjectCount() > 0 && frames < 20) {
        const std::size_t before = layer->getPendingObjectCount();
        layer->update(kFrame);
        ++frames;
        EXPECT_LT(layer->getPendingObjectCount(), before);
        EXPECT_GE(layer->getPendingObjectCount() + 10, before);  // no frame makes them all
    }
    EXPECT_GE(frames, 2);
    EXPECT_EQ(layer->madeImages.size(), 20u);

    // The next section's go the same way.
    enterSection(1);
    hero->place(60.1f, 3.0f);
    layer->update(kFrame);
    ASSERT_EQ(layer->getPendingObjectCount(), 20u);
    enterSection(2);
    layer->update(kFrame);
    EXPECT_EQ(layer->madeImages.size(), 20u + 8u);
    while (layer->getPendingObjectCount() > 0) layer->update(kFrame);
    EXPECT_EQ(layer->madeImages.size(), 40u);
}

TEST_F(TerrainBaseLayerTest, BodiesNoObjectHoldsGoOnceTheyAreFarBehind) {
    // Section 1 has a bare body, and the entry sensor every section has.
    ASSERT_NE(makeLayer({sectionScene(40.0f), sectionScene(40.0f, true, {boxBody("bare", 5.0f, 1.0f)}),
                         sectionScene(40.0f), sectionScene(40.0f)}),
              nullptr);
    StubHero* hero = addHero(20.1f, 3.0f);
    layer->update(kFrame);
    ASSERT_NE(bodyAt(45.0f, 1.0f), nullptr);
    ASSERT_NE(bodyAt(41.0f, 0.5f), nullptr);
    b2Body* wall = bodyAt(3.5f, 0.5f);
    ASSERT_NE(wall, nullptr);

    // While the hero is in their section they stay.
    enterSection(1);
    hero->place(70.0f, 3.0f);
    layer->update(kFrame);
    EXPECT_NE(bodyAt(45.0f, 1.0f), nullptr);
    // More than a quarter of a section length behind the next one's start: gone, tags and all.
    enterSection(2);
    hero->place(82.0f, 3.0f);
    layer->update(kFrame);
    EXPECT_EQ(bodyAt(45.0f, 1.0f), nullptr);
    EXPECT_EQ(bodyAt(41.0f, 0.5f), nullptr);
    // The wall behind the start stays.
    EXPECT_EQ(bodyAt(3.5f, 0.5f), wall);
}

TEST_F(TerrainBaseLayerTest, NextSectionIsMadeHalfWayAndShiftedToItsGround) {
    writePicture("images/obj/bridge_plank.png", 16, 8);
    writePicture("images/obj/ramp.png", 16, 16);
    const std::string first = sectionScene(
        40.0f, true, {boxBody("plank", 6.0f, 1.0f), boxBody("ramp", 8.0f, 1.0f)},
        {imageOn("plank", "images/obj/bridge_plank.png", 0, 0.0f, 0.0f),
         imageOn("ramp", "images/obj/ramp.png", 1, 0.0f, 0.0f),
         // Drawn on the section's own ground, which the merged ground replaces.
         imageOn("onGround", "images/props/box.png", 2, 3.0f, 0.5f)});
    const std::string second =
        sectionScene(30.0f, true, {boxBody("prop", 5.0f, 1.0f)},
                     {imageOn("onProp", "images/props/box.png", 0, 0.0f, 0.0f),
                      imageOn("free", "images/props/box.png", -1, 3.0f, 4.0f)});
    ASSERT_NE(makeLayer({first, second}), nullptr);
    // Section 1 is built from what was read at the start, not from the file again.
    writeAsset("templates/s1.json", sectionScene(30.0f));
    Terrain* terrain = layer->getTerrain();
    ASSERT_NE(terrain, nullptr);
    const auto& infos = terrain->getSectionInfos();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_TRUE(infos[0]->created);
    EXPECT_FALSE(infos[1]->created);

    // Section 0: its ground body went, its entry sensor is a solid wall 2.5 m on.
    int chains = 0;
    for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetType() == b2Shape::e_chain) ++chains;
        }
    }
    EXPECT_EQ(chains, 1);
    b2Body* wall = bodyAt(3.5f, 0.5f);
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->GetFixtureList()->IsSensor());
    EXPECT_EQ(BodyTag::of(wall), nullptr);
    ASSERT_NE(BodyTag::of(bodyAt(6.0f, 1.0f)), nullptr);
    EXPECT_EQ(BodyTag::of(bodyAt(6.0f, 1.0f))->kind, BodyTag::kBridgePlank);
    ASSERT_NE(BodyTag::of(bodyAt(8.0f, 1.0f)), nullptr);
    EXPECT_EQ(BodyTag::of(bodyAt(8.0f, 1.0f))->kind, BodyTag::kRamp);
    EXPECT_EQ(layer->madeImages, (std::vector<std::string>{"plank", "ramp", "onGround"}));

    StubHero* hero = addHero(19.9f, 3.0f);
    layer->update(kFrame);
    EXPECT_FALSE(infos[1]->created);
    hero->place(20.1f, 3.0f);
    layer->update(kFrame);
    ASSERT_TRUE(infos[1]->created);
    // Bodies at once, the pictures' objects from the next frame on.
    EXPECT_EQ(layer->getPendingObjectCount(), 2u);
    EXPECT_EQ(layer->madeImages.size(), 3u);
    layer->update(kFrame);
    EXPECT_EQ(layer->getPendingObjectCount(), 0u);
    EXPECT_EQ(layer->madeImages.size(), 5u);

    // Everything of section 1 moved 40 m along x.
    EXPECT_NE(bodyAt(45.0f, 1.0f), nullptr);
    b2Body* sensor = bodyAt(41.0f, 0.5f);
    ASSERT_NE(sensor, nullptr);
    ASSERT_NE(BodyTag::of(sensor), nullptr);
    EXPECT_EQ(BodyTag::of(sensor)->index, 1);
    EXPECT_EQ(BodyTag::of(sensor)->kind, BodyTag::kSectionSensor);
    EXPECT_TRUE(sensor->GetFixtureList()->IsSensor());
    GameObject* free = nullptr;
    GameObject* onGround = nullptr;
    for (eng::Node* child : layer->getChildren()) {
        auto* object = dynamic_cast<GameObject*>(child);
        if (!object || object->getBody()) continue;
        if (object->getObjectPosition().x > 40.0f) free = object;
        else onGround = object;
    }
    ASSERT_NE(free, nullptr);
    EXPECT_FLOAT_EQ(free->getObjectPosition().x, 43.0f);
    EXPECT_EQ(free->getFirstChildPosition(), eng::Vec2(43.0f * 32.0f, 4.0f * 32.0f));
    ASSERT_NE(onGround, nullptr);
    EXPECT_FLOAT_EQ(onGround->getObjectPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(onGround->getObjectPosition().y, 0.5f);

    // No third section: nothing more happens, however far the hero goes.
    hero->place(69.0f, 3.0f);
    enterSection(1);
    layer->update(kFrame);
    EXPECT_EQ(infos.size(), 2u);
}

TEST_F(TerrainBaseLayerTest, ZoomFollowsTheHeightAboveTheGroundAhead) {
    ASSERT_NE(makeLayer({sectionScene(40.0f)}, 2.0f), nullptr);
    StubHero* hero = addHero(10.0f, 5.0f);
    struct Case {
        float x, y;
        float scale;
    } cases[] = {
        {10.0f, 5.0f, 1.5f},                            // 160 points up
        {10.0f, 1.25f, 2.0f},                           // 40 points: never above the start zoom
        {10.0f, 30.0f, 2.0f - (1.0f - 4.0f / 48.0f)},   // 960 points
        {100.0f, 5.0f, 2.0f},                           // no ground ahead
        {37.5f, 5.0f, 1.5f},                            // the ground ends under the rays
        {10.0f, 2000.0f, 1.0f + 4.0f / 3200.0f},
    };
    for (const Case& c : cases) {
        hero->place(c.x, c.y);
        layer->update(kFrame);
        EXPECT_NEAR(layer->getScale(), c.scale, 1e-4f) << c.x << "," << c.y;
        // The hero at a quarter of the 960 x 540 window's width and half its
        // height, unless that would show past the world's end at x = 40 m.
        const float s = layer->getScale();
        const float atEnd = 960.0f - s * 40.0f * 32.0f;
        const float expectedX = std::max(240.0f - s * c.x * 32.0f, atEnd);
        EXPECT_NEAR(layer->getPositionX(), expectedX, 1e-2f);
        EXPECT_NEAR(layer->getPositionY(), 270.0f - s * c.y * 32.0f, 1e-2f);
        const eng::Vec2 onScreen = layer->convertToWorldSpace(eng::Vec2(c.x * 32.0f, c.y * 32.0f));
        EXPECT_NEAR(onScreen.x, expectedX + s * c.x * 32.0f, 1e-2f);
        EXPECT_NEAR(onScreen.y, 270.0f, 1e-2f);
        const eng::Vec2 worldEnd = layer->convertToWorldSpace(eng::Vec2(40.0f * 32.0f, 0.0f));
        EXPECT_GE(worldEnd.x, 960.0f - 1e-2f) << "the world's end is in view";
        EXPECT_EQ(static_cast<int>(c.x * 32.0f), layer->getTerrain()->getOffsetX());
    }
}

// The height is taken under the furthest of the five rays that met the ground.
TEST_F(TerrainBaseLayerTest, ZoomMeasuresUnderTheFurthestRayThatHits) {
    const std::string step = R"({"body": [{"name": "terrain", "type": 0, "position": 0,
        "fixture": [{"chain": {"vertices": {"x": [0, 12, 12.5, 40], "y": [0, 0, 2, 2]}}}]}]})";
    ASSERT_NE(makeLayer({step}, 2.0f), nullptr);
    addHero(10.0f, 5.0f);  // rays at 11 m (5 m up) ... 15 m (3 m up)
    layer->update(kFrame);
    EXPECT_NEAR(layer->getScale(), 2.0f - (1.0f - 4.0f / (96.0f / 20.0f)), 1e-4f);
}

TEST_F(TerrainBaseLayerTest, ZoomNeverGoesBelowTheFloor) {
    ASSERT_NE(makeLayer({sectionScene(40.0f)}, 1.0f), nullptr);
    addHero(10.0f, 2000.0f);
    layer->update(kFrame);
    EXPECT_FLOAT_EQ(layer->getScale(), TerrainBaseLayer::kMinimumScale);
}

TEST_F(TerrainBaseLayerTest, StartZoomFollowsTheWindowHeight) {
    for (float height : {320.0f, 540.0f, 1080.0f}) {
        setWindowSize(height * 16.0f / 9.0f, height);
        ASSERT_NE(makeLayer({sectionScene(40.0f)}), nullptr);
        const float expected = static_cast<float>(height * 0.00360440715);
        EXPECT_FLOAT_EQ(layer->initialWorldScale(), expected);
        EXPECT_FLOAT_EQ(layer->getInitialScale(), expected);
        EXPECT_FLOAT_EQ(layer->getScale(), expected);
    }
}

TEST_F(TerrainBaseLayerTest, ScreenAndLayerPointsConvertBothWays) {
    ASSERT_NE(makeLayer({sectionScene(40.0f)}, 2.0f), nullptr);
    addHero(10.0f, 3.0f);
    layer->update(kFrame);
    const eng::Vec2 view(100.0f, 50.0f);
    const b2Vec2 inLayer = layer->screenToWorld(view);
    // The same point through the node transform (GL y is up).
    const eng::Vec2 expected = layer->convertToNodeSpace(eng::Vec2(100.0f, 540.0f - 50.0f));
    EXPECT_NEAR(inLayer.x, expected.x, 1e-3f);
    EXPECT_NEAR(inLayer.y, expected.y, 1e-3f);
    const eng::Vec2 back = layer->worldToScreen(inLayer);
    EXPECT_NEAR(back.x, view.x, 1e-3f);
    EXPECT_NEAR(back.y, view.y, 1e-3f);
}

// A section that cannot report its entry (no sensor, or a file that did not
// load) is entered by position, so that the sections after it still come.
TEST_F(TerrainBaseLayerTest, SectionsWithoutSensorOrReadableFileStillLoad) {
    struct Case {
        const char* what;
        std::string second;
        const char* log;
        std::vector<std::string> images;
    } cases[] = {
        {"no sensor",
         sectionScene(30.0f, false, {boxBody("prop", 5.0f, 1.0f)},
                      {imageOn("onProp", "images/props/box.png", 0, 0.0f, 0.0f)}),
         "enterSectionSensor", {"onProp"}},
        {"truncated", "{\"body\": [{\"name\": ", "s1.json", {}},
        {"not a scene", "[1, 2]", "s1.json", {}},
    };
    for (const Case& c : cases) {
        logs.clear();
        // The first section lacks its sensor too.
        ASSERT_NE(makeLayer({sectionScene(40.0f, false), c.second, sectionScene(20.0f)}), nullptr)
            << c.what;
        EXPECT_TRUE(logged("enterSectionSensor")) << c.what;
        const auto& infos = layer->getTerrain()->getSectionInfos();
        ASSERT_EQ(infos.size(), 3u) << c.what;
        StubHero* hero = addHero(25.0f, 3.0f);
        for (int i = 0; i < 3; ++i) layer->update(kFrame);
        EXPECT_TRUE(logged(c.log)) << c.what << "\n" << allLogs();
        EXPECT_TRUE(infos[1]->created) << c.what;
        EXPECT_EQ(layer->madeImages, c.images) << c.what;
        EXPECT_EQ(layer->getCurrentSection(), 0) << c.what;

        hero->place(infos[1]->startX + 0.5f, 3.0f);
        layer->update(kFrame);
        EXPECT_EQ(layer->getCurrentSection(), 1) << c.what;
        hero->place(infos[1]->startX + (infos[1]->endX - infos[1]->startX) * 0.5f + 0.5f, 3.0f);
        layer->update(kFrame);
        EXPECT_TRUE(infos[2]->created) << c.what;
    }
}

TEST_F(TerrainBaseLayerTest, FinishDistanceFromTheLastSectionAndFromTheFinishLine) {
    writePicture("images/obj/finish.png", 16, 64);
    const std::string finish = sectionScene(
        30.0f, true, {boxBody("finishBody", 10.0f, 2.0f)},
        {imageOn("finish", "images/obj/finish.png", 0, 0.0f, 0.0f)});
    ASSERT_NE(makeLayer({sectionScene(40.0f), finish}), nullptr);
    EXPECT_EQ(layer->getDistanceToFinishline(), 500);  // (10 + 40) m in tenths
    StubHero* hero = addHero(21.0f, 3.0f);
    layer->update(kFrame);
    EXPECT_EQ(layer->getTerrain()->getSectionInfos()[1]->created, true);
    EXPECT_EQ(layer->getDistanceToFinishline(), 500);
    (void)hero;

    // A single section: the finish line itself gives the distance.
    ASSERT_NE(makeLayer({finish}), nullptr);
    EXPECT_EQ(layer->getDistanceToFinishline(), 100);

    // A finish picture without a body cannot be reached: logged, race goes on.
    logs.clear();
    const std::string unreachable =
        sectionScene(30.0f, true, {}, {imageOn("finish", "images/obj/finish.png", -1, 10.0f, 2.0f)});
    ASSERT_NE(makeLayer({sectionScene(40.0f), unreachable}), nullptr);
    EXPECT_EQ(layer->getDistanceToFinishline(), 0);
    EXPECT_TRUE(logged("no body")) << allLogs();
}

TEST_F(TerrainBaseLayerTest, EveryNewSectionIsReportedAndTheBandChangesOnlyWhenItDiffers) {
    writePicture("images/terrain/other.png", 64, 64);
    writeAsset("templates/a.json", sectionScene(40.0f));
    writeAsset("templates/b.json", sectionScene(30.0f));
    writeAsset("templates/c.json", sectionScene(30.0f));
    std::vector<std::unique_ptr<TerrainSectionDef>> defs;
    const char* table[][2] = {{"templates/a.json", kBand},
                              {"templates/b.json", kBand},
                              {"templates/c.json", "images/terrain/other.png"}};
    std::vector<TerrainSectionDef*> sections;
    for (const auto& row : table) {
        defs.push_back(std::make_unique<TerrainSectionDef>());
        defs.back()->jsonfile = row[0];
        defs.back()->imgfile = row[1];
        sections.push_back(defs.back().get());
    }
    layer = TestLayer::create(sections);
    ASSERT_NE(layer.get(), nullptr);
    EXPECT_EQ(layer->getHeroId(), "stub");
    EXPECT_EQ(layer->getTerrain()->getTextureFile(), kBand);

    // Every new section is reported; the band changes only when it differs.
    enterSection(1);
    EXPECT_EQ(layer->getCurrentSection(), 1);
    EXPECT_EQ(layer->sectionChanges, 1);
    EXPECT_EQ(layer->getTerrain()->getTextureFile(), kBand);
    enterSection(1);  // the same entry touched again
    EXPECT_EQ(layer->sectionChanges, 1);
    enterSection(2);
    EXPECT_EQ(layer->getCurrentSection(), 2);
    EXPECT_EQ(layer->sectionChanges, 2);
    EXPECT_EQ(layer->getTerrain()->getTextureFile(), "images/terrain/other.png");
    enterSection(7);  // past the level: only the index is taken
    EXPECT_EQ(layer->sectionChanges, 2);
    eng::NotificationCenter::getInstance()->postNotification(
        EnterTerrainSectionData::kNotificationName, nullptr);
    EXPECT_EQ(layer->getCurrentSection(), 7);
    layer.reset();
    eng::AutoreleasePool::getInstance().clear();
}

TEST_F(TerrainBaseLayerTest, LevelsWithNothingUsableStillRun) {
    // No sections at all; a section list with a hole in it.
    layer = TestLayer::create(std::vector<TerrainSectionDef*>{});
    ASSERT_NE(layer.get(), nullptr);
    addHero(0.0f, 3.0f);
    for (int i = 0; i < 3; ++i) layer->update(kFrame);
    EXPECT_FLOAT_EQ(layer->getScale(), layer->getInitialScale());

    writeAsset("templates/a.json", sectionScene(40.0f));
    TerrainSectionDef def;
    def.jsonfile = "templates/a.json";
    def.imgfile = kBand;
    layer = TestLayer::create(std::vector<TerrainSectionDef*>{&def, nullptr});
    ASSERT_NE(layer.get(), nullptr);
    StubHero* hero = addHero(30.0f, 3.0f);
    for (int i = 0; i < 3; ++i) layer->update(kFrame);
    enterSection(1);
    hero->place(90.0f, 3.0f);
    layer->update(kFrame);
    EXPECT_TRUE(logged("section 1 has no definition")) << allLogs();
    layer.reset();
    eng::AutoreleasePool::getInstance().clear();
}

TEST_F(TerrainBaseLayerTest, ClearEndsTheWorldAndPauseSparesFinishedObjects) {
    ASSERT_NE(makeLayer({sectionScene(40.0f)}), nullptr);
    RecordingObject* live = RecordingObject::create(layer->addBox(5.0f, 5.0f));
    RecordingObject* done = RecordingObject::create(nullptr);
    done->setState(GameObjectState::Finished);
    layer->addChild(live);
    layer->addChild(done);
    eng::RefPtr<RecordingObject> keepLive(live);
    eng::RefPtr<RecordingObject> keepDone(done);
    // Off stage everything starts paused: resuming reaches only live objects.
    layer->resume();
    EXPECT_FALSE(layer->isPaused());
    EXPECT_FALSE(live->isPaused());
    EXPECT_TRUE(done->isPaused());
    layer->pause();
    EXPECT_TRUE(live->isPaused());
    EXPECT_TRUE(layer->isPaused());

    layer->clear();
    EXPECT_EQ(layer->getWorld(), nullptr);
    EXPECT_EQ(layer->getTerrain(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    layer->update(kFrame);  // nothing to step
    layer->zoomIfNeeded();
}

}  // namespace

// A night-sky terrain drops its sections' clouds; ground skins (ice) on their
// own bodies ride and crash as the ground does.
TEST_F(TerrainBaseLayerTest, NightSkipsCloudsAndSurfacesCountAsGround) {
    writePicture("images/obj/Clouds/cloud1.png", 32, 16);
    writePicture("images/obj/Surfaces/ice.png", 64, 8);
    writeAsset("templates/sky.json",
               sectionScene(40.0f, true, {boxBody("ice", 10.f, 0.f)},
                            {imageOn("cloud", "images/obj/Clouds/cloud1.png", -1, 5.f, 8.f),
                             imageOn("ice", "images/obj/Surfaces/ice.png", 0, 0.f, 0.f)}));
    for (bool clouds : {true, false}) {
        SCOPED_TRACE(clouds ? "day" : "night");
        TerrainSectionDef def;
        def.jsonfile = "templates/sky.json";
        def.imgfile = kBand;
        def.clouds = clouds;
        layer = TestLayer::create(std::vector<TerrainSectionDef*>{&def});
        ASSERT_NE(layer.get(), nullptr);
        const auto& made = layer->madeImages;
        EXPECT_EQ(std::count(made.begin(), made.end(), "cloud"), clouds ? 1 : 0);
        ASSERT_EQ(std::count(made.begin(), made.end(), "ice"), 1);
        const BodyTag* tag = BodyTag::of(bodyAt(10.f, 0.f));
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->kind, BodyTag::kGround);
        EXPECT_EQ(tag->tag, BodyTag::kGroundTag);
        layer.reset();
        eng::AutoreleasePool::getInstance().clear();
    }
}

TEST_F(TerrainBaseLayerTest, ABodyGoneNonFiniteStopsThePhysicsAndEndsTheRace) {
    ASSERT_NE(makeLayer({sectionScene(40.0f)}), nullptr);
    addHero(5.0f, 3.0f);
    b2Body* broken = layer->addBox(10.0f, 1.0f);
    b2Body* falling = layer->addBox(14.0f, 6.0f);
    int failures = 0;
    int observer = 0;
    eng::NotificationCenter::getInstance()->addObserver(&observer, "hero failed mission",
                                                        [&](eng::Ref*) { ++failures; });
    layer->update(kFrame);
    EXPECT_FALSE(layer->isPhysicsHalted());
    broken->SetLinearVelocity(b2Vec2(std::nanf(""), 0.0f));
    layer->update(kFrame);
    EXPECT_TRUE(layer->isPhysicsHalted());
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(logged("not finite")) << allLogs();
    // No further step: the rest of the world stays where it was.
    const b2Vec2 at = falling->GetPosition();
    for (int i = 0; i < 10; ++i) layer->update(kFrame);
    EXPECT_EQ(falling->GetPosition().y, at.y);
    EXPECT_EQ(failures, 1);
    eng::NotificationCenter::getInstance()->removeObserver(&observer, "hero failed mission");
}

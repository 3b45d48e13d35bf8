#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "game/world/BodyTag.h"
#include "game/world/terrain/Terrain.h"
#include "tests/game/terrain/TerrainTestSupport.h"

namespace {

using Points = std::vector<b2Vec2>;

struct Built {
    eng::RefPtr<Terrain> terrain;
    std::unique_ptr<b2World> world;
};

// Writes one scene file per chain (an empty chain writes a file without a
// ground) and builds the terrain from them.
Built build(terraintest::Environment& env, const std::vector<Points>& chains,
            const std::vector<float>& frictions = {}, b2Vec2 position = b2Vec2(0.0f, 0.0f)) {
    env.writePng("band.png", 64, 128);
    std::vector<std::string> files;
    for (size_t i = 0; i < chains.size(); ++i) {
        const std::string name = "sections/s" + std::to_string(i) + ".json";
        if (chains[i].empty()) {
            env.writeText(name,
                          R"({"body":[{"name":"rock","fixture":[{"circle":{"radius":1}}]}]})");
        } else {
            float friction = i < frictions.size() ? frictions[i] : 0.5f;
            env.writeText(name, terraintest::sectionScene(chains[i], friction, position));
        }
        files.push_back(name);
    }
    Built b;
    b.world = std::make_unique<b2World>(b2Vec2(0.0f, -9.8f));
    b.terrain = Terrain::create("band.png", files, b.world.get());
    return b;
}

const b2ChainShape* groundChain(const Terrain& terrain) {
    const b2Body* body = terrain.getBody();
    if (!body || !body->GetFixtureList()) return nullptr;
    const b2Fixture* f = body->GetFixtureList();
    return f->GetType() == b2Shape::e_chain ? static_cast<const b2ChainShape*>(f->GetShape())
                                            : nullptr;
}

// The chain as Box2D holds it, turned back to left to right.
Points leftToRight(const b2ChainShape& chain) {
    Points out;
    for (int i = chain.m_count - 1; i >= 0; --i) out.push_back(chain.m_vertices[i]);
    return out;
}

struct MergeCase {
    const char* what;
    std::vector<Points> sections;
    Points merged;
    // start x, start y, end x, end y per section
    std::vector<std::vector<float>> infos;
    int logLines;  // lines naming a problem
};

class TerrainMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(TerrainMergeTest, MergesSectionsLeftToRight) {
    const MergeCase& c = GetParam();
    terraintest::Environment env;
    Built b = build(env, c.sections);
    ASSERT_TRUE(b.terrain);
    const b2ChainShape* chain = groundChain(*b.terrain);
    ASSERT_NE(chain, nullptr);
    const Points got = leftToRight(*chain);
    ASSERT_EQ(got.size(), c.merged.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].x, c.merged[i].x) << "vertex " << i;
        EXPECT_FLOAT_EQ(got[i].y, c.merged[i].y) << "vertex " << i;
    }
    // The solid side of every edge faces up: Box2D's chain runs right to left.
    EXPECT_GT(chain->m_vertices[0].x, chain->m_vertices[chain->m_count - 1].x);

    const auto& infos = b.terrain->getSectionInfos();
    ASSERT_EQ(infos.size(), c.infos.size());
    for (size_t i = 0; i < infos.size(); ++i) {
        EXPECT_FALSE(infos[i]->created);
        EXPECT_FLOAT_EQ(infos[i]->startX, c.infos[i][0]) << "section " << i;
        EXPECT_FLOAT_EQ(infos[i]->startY, c.infos[i][1]) << "section " << i;
        EXPECT_FLOAT_EQ(infos[i]->endX, c.infos[i][2]) << "section " << i;
        EXPECT_FLOAT_EQ(infos[i]->endY, c.infos[i][3]) << "section " << i;
        if (i > 0) {
            EXPECT_FLOAT_EQ(infos[i]->startX, infos[i - 1]->endX);
            EXPECT_FLOAT_EQ(infos[i]->startY, infos[i - 1]->endY);
        }
    }
    EXPECT_EQ(env.logCount("Terrain:"), c.logLines);
    BodyTag::detachAll(b.world.get());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerrainMergeTest,
    ::testing::Values(
        // Three and four vertices make six: the second is shifted by the first's
        // end x, its first vertex replaced by that end, its y values kept.
        MergeCase{"three_and_four",
                  {{{0, 0}, {5, 1}, {10, 2}}, {{0, 7}, {4, 3}, {8, 4}, {12, 0}}},
                  {{0, 0}, {5, 1}, {10, 2}, {14, 3}, {18, 4}, {22, 0}},
                  {{0, 0, 10, 2}, {10, 2, 22, 0}},
                  0},
        MergeCase{"one_section", {{{-2, 1}, {3, 1}}}, {{-2, 1}, {3, 1}}, {{-2, 1, 3, 1}}, 0},
        // A section not starting at x = 0 is shifted by the end x only.
        MergeCase{"offset_start",
                  {{{0, 0}, {10, 0}}, {{2, 5}, {6, 1}}},
                  {{0, 0}, {10, 0}, {16, 1}},
                  {{0, 0, 10, 0}, {10, 0, 16, 1}},
                  0},
        // A file without a ground chain gives an empty section where the
        // previous one ended; the level carries on after it.
        MergeCase{"missing_ground",
                  {{{0, 0}, {10, 0}}, {}, {{0, 0}, {5, 2}}},
                  {{0, 0}, {10, 0}, {15, 2}},
                  {{0, 0, 10, 0}, {10, 0, 10, 0}, {10, 0, 15, 2}},
                  1},
        // Vertices out of all proportion are dropped too.
        MergeCase{"far_vertex",
                  {{{0, 0}, {10, 0}}, {{0, 0}, {2e6f, 0}, {5, 1}}},
                  {{0, 0}, {10, 0}, {15, 1}},
                  {{0, 0, 10, 0}, {10, 0, 15, 1}},
                  1},
        // A vertex landing on the previous one would abort Box2D: it is dropped.
        MergeCase{"coinciding_vertex",
                  {{{0, 0}, {10, 0}}, {{0, 0}, {0, 0}, {4, 0}}},
                  {{0, 0}, {10, 0}, {14, 0}},
                  {{0, 0, 10, 0}, {10, 0, 14, 0}},
                  1}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.what); });

TEST(TerrainGround, BodyTaggedAndFixtureFromFirstSectionOnly) {
    terraintest::Environment env;
    Built b = build(env, {{{0, 0}, {10, 0}}, {{0, 0}, {10, 0}}}, {0.8f, 0.1f}, b2Vec2(3.0f, -1.0f));
    b2Body* body = b.terrain->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, -1.0f);
    const BodyTag* tag = BodyTag::of(body);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->index, -1);
    EXPECT_EQ(tag->tag, BodyTag::kGroundTag);
    EXPECT_EQ(tag->kind, BodyTag::kGround);
    const b2Fixture* f = body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetNext(), nullptr);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.8f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 2);
    EXPECT_EQ(f->GetFilterData().maskBits, 65535);
    EXPECT_FALSE(f->IsSensor());
    BodyTag::detachAll(b.world.get());
}

TEST(TerrainGround, UnreadableLevelLeavesBodyWithoutGround) {
    terraintest::Environment env;
    env.writeText("broken.json", "{\"body\": [");
    std::vector<std::string> files = {"broken.json", "absent.json"};
    b2World world(b2Vec2(0.0f, -9.8f));
    eng::RefPtr<Terrain> terrain = Terrain::create("band.png", files, &world);
    ASSERT_TRUE(terrain);
    EXPECT_EQ(terrain->getSectionInfos().size(), 2u);
    ASSERT_NE(terrain->getBody(), nullptr);
    EXPECT_EQ(terrain->getBody()->GetFixtureList(), nullptr);
    EXPECT_EQ(terrain->getKeyPointCount(), 0);
    EXPECT_EQ(terrain->getStripVertexCount(), 0);
    terrain->setOffsetX(500.0f);  // nothing to walk, nothing breaks
    EXPECT_GE(env.logCount("Terrain:"), 2);
    BodyTag::detachAll(&world);
}

// Dynamic wheels dropped on the merged ground come to rest on top of it,
// on a flat part, on the joint between two sections and on the second section.
TEST(TerrainGround, DroppedWheelRestsOnMergedGround) {
    terraintest::Environment env;
    Built b = build(env, {{{0, 0}, {10, 0}, {20, 4}}, {{0, 0}, {10, 4}, {20, 4}}});
    const float radius = 0.5f;
    const std::vector<float> xs = {5.0f, 20.0f, 35.0f};
    std::vector<b2Body*> wheels;
    for (float x : xs) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, 12.0f);
        b2Body* wheel = b.world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radius;
        wheel->CreateFixture(&circle, 1.0f);
        wheels.push_back(wheel);
    }
    for (int i = 0; i < 240; ++i) b.world->Step(1.0f / 60.0f, 8, 3);

    // Ground height under x in the merged chain.
    auto groundY = [](float x) {
        if (x <= 10.0f) return 0.0f;
        if (x <= 20.0f) return (x - 10.0f) * 0.4f;
        return 4.0f;
    };
    for (size_t i = 0; i < wheels.size(); ++i) {
        const b2Vec2 p = wheels[i]->GetPosition();
        EXPECT_GT(p.y, groundY(p.x)) << "wheel " << i << " fell through";
        EXPECT_LT(p.y, groundY(p.x) + radius * 1.5f + 0.1f) << "wheel " << i;
        EXPECT_LT(wheels[i]->GetLinearVelocity().y, 0.5f) << "wheel " << i;
        EXPECT_GT(wheels[i]->GetLinearVelocity().y, -0.5f) << "wheel " << i;
    }
    BodyTag::detachAll(b.world.get());
}

}  // namespace

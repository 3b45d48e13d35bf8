#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/world/BodyTag.h"
#include "game/world/terrain/Terrain.h"
#include "tests/game/terrain/TerrainTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace {

// A terrain over one section whose chain is `points` (metres), drawn with a
// 64 x 128 band texture (so t = 128 points).
class TerrainBandTest : public ::testing::Test {
protected:
    explicit TerrainBandTest(float width = 960.0f, float height = 540.0f) : env(width, height) {}

    void make(const std::vector<b2Vec2>& points, b2Vec2 position = b2Vec2(0.0f, 0.0f)) {
        env.writePng("band.png", 64, 128);
        env.writeText("s0.json", terraintest::sectionScene(points, 0.5f, position));
        std::vector<std::string> files = {"s0.json"};
        terrain = Terrain::create("band.png", files, &world);
        ASSERT_TRUE(terrain);
    }

    // Flat ground from 0 to `metres`, a vertex every metre (32 points).
    void makeFlat(int metres) {
        std::vector<b2Vec2> points;
        for (int i = 0; i <= metres; ++i) points.emplace_back(float(i), 0.0f);
        make(points);
    }

    void TearDown() override { BodyTag::detachAll(&world); }

    terraintest::Environment env;
    b2World world{b2Vec2(0.0f, -9.8f)};
    eng::RefPtr<Terrain> terrain;
};

TEST_F(TerrainBandTest, KeyPointsRunLeftToRightInWorldPoints) {
    make({{0, 0}, {2, 1}, {5, -1}, {9, 0}}, b2Vec2(3.0f, -1.0f));
    ASSERT_EQ(terrain->getKeyPointCount(), 4);
    const float expected[4][2] = {{3, -1}, {5, 0}, {8, -2}, {12, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(terrain->getKeyPoint(i).x, expected[i][0] * 32.0f) << i;
        EXPECT_FLOAT_EQ(terrain->getKeyPoint(i).y, expected[i][1] * 32.0f) << i;
    }
}

// Key points 12 points apart give two sub-segments of 6 (8 vertices); 4
// points apart give none. The band's top is 40 above the ground, t tall,
// and its texture repeats every t along x.
TEST_F(TerrainBandTest, StripSubSegmentsAndTextureCoordinates) {
    make({{0, 0}, {12.0f / 32, 6.0f / 32}, {16.0f / 32, 6.0f / 32}});
    ASSERT_EQ(terrain->getKeyPointCount(), 3);
    EXPECT_EQ(terrain->getFirstVisibleKey(), 0);
    EXPECT_EQ(terrain->getLastVisibleKey(), 2);
    ASSERT_EQ(terrain->getStripVertexCount(), 8);
    const eng::Vec2* v = terrain->getStripVertices();
    const eng::Vec2* uv = terrain->getStripTexCoords();
    const float want[8][4] = {{0, 40, 0, 0},           {6, 43, 6.0f / 128, 0},
                              {0, -88, 0, 1},          {6, -85, 6.0f / 128, 1},
                              {6, 43, 6.0f / 128, 0},  {12, 46, 12.0f / 128, 0},
                              {6, -85, 6.0f / 128, 1}, {12, -82, 12.0f / 128, 1}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(v[i].x, want[i][0], 1e-4f) << i;
        EXPECT_NEAR(v[i].y, want[i][1], 1e-4f) << i;
        EXPECT_NEAR(uv[i].x, want[i][2], 1e-6f) << i;
        EXPECT_NEAR(uv[i].y, want[i][3], 1e-6f) << i;
    }
}

TEST_F(TerrainBandTest, WindowFollowsOffsetAndRebuildsOnlyOnChange) {
    makeFlat(200);
    // Window [offset - 480, offset + 840] for a 960 wide view at scale 1.
    terrain->setOffsetX(1000.0f);
    EXPECT_EQ(terrain->getFirstVisibleKey(), 16);  // 512 <= 520 < 544
    EXPECT_EQ(terrain->getLastVisibleKey(), 58);   // first at or past 1840
    const int builds = terrain->getStripBuildCount();

    terrain->setOffsetX(1000.7f);  // truncated: the same offset
    EXPECT_EQ(terrain->getStripBuildCount(), builds);

    // Negative offsets count as their absolute value.
    terrain->setOffsetX(-1000.0f);
    EXPECT_EQ(terrain->getOffsetX(), 1000);
    EXPECT_EQ(terrain->getStripBuildCount(), builds);

    // A step back is searched again from the first key; same range, no rebuild.
    terrain->setOffsetX(999.0f);
    EXPECT_EQ(terrain->getFirstVisibleKey(), 16);
    EXPECT_EQ(terrain->getLastVisibleKey(), 58);
    EXPECT_EQ(terrain->getStripBuildCount(), builds);

    terrain->setOffsetX(3000.0f);
    EXPECT_EQ(terrain->getFirstVisibleKey(), 78);
    EXPECT_EQ(terrain->getStripBuildCount(), builds + 1);
    // A long way back lands on the same window as before.
    terrain->setOffsetX(1000.0f);
    EXPECT_EQ(terrain->getFirstVisibleKey(), 16);
    EXPECT_EQ(terrain->getLastVisibleKey(), 58);
    EXPECT_EQ(terrain->getStripBuildCount(), builds + 2);
    // The strip spans the window's key points.
    const int n = terrain->getStripVertexCount();
    EXPECT_FLOAT_EQ(terrain->getStripVertices()[0].x, terrain->getKeyPoint(16).x);
    EXPECT_FLOAT_EQ(terrain->getStripVertices()[n - 1].x, terrain->getKeyPoint(58).x);
}

TEST_F(TerrainBandTest, ParentZoomWidensTheWindow) {
    makeFlat(200);
    eng::RefPtr<eng::Node> layer = eng::Node::create();
    layer->setScale(2.0f);
    layer->addChild(terrain.get());
    terrain->setOffsetX(1000.0f);  // [1000 - 240, 1000 + 420]
    EXPECT_EQ(terrain->getFirstVisibleKey(), 23);
    EXPECT_EQ(terrain->getLastVisibleKey(), 45);
    // Zoomed out on the spot: the band reaches out to both sides again.
    layer->setScale(1.0f);
    terrain->setOffsetX(1000.0f);
    EXPECT_EQ(terrain->getFirstVisibleKey(), 16);
    EXPECT_EQ(terrain->getLastVisibleKey(), 58);
    layer->removeAllChildren();
}

TEST_F(TerrainBandTest, DrawsOneRepeatingStripOnlyWithAWorld) {
    makeFlat(40);
    eng::Texture2D* texture = terrain->getSprite()->getTexture();
    EXPECT_EQ(texture->getTexParameters().wrapS, GLenum(GL_REPEAT));
    EXPECT_EQ(texture->getTexParameters().wrapT, GLenum(GL_CLAMP_TO_EDGE));
    EXPECT_EQ(texture->getTexParameters().minFilter, GLenum(GL_LINEAR));

    eng::Renderer renderer;
    eng::NullRenderBackend backend;
    renderer.beginFrame();
    terrain->visit(renderer, eng::AffineTransform::IDENTITY);
    renderer.endFrame(backend, eng::Size(960, 540), eng::Color4F{0, 0, 0, 1});
    EXPECT_EQ(backend.stats().drawCalls, 1u);
    EXPECT_EQ(backend.stats().vertices, uint64_t(terrain->getStripVertexCount()));

    std::vector<std::string> none;
    eng::RefPtr<Terrain> worldless = Terrain::create("band.png", none, nullptr);
    renderer.beginFrame();
    worldless->visit(renderer, eng::AffineTransform::IDENTITY);
    renderer.endFrame(backend, eng::Size(960, 540), eng::Color4F{0, 0, 0, 1});
    EXPECT_EQ(backend.stats().customCommands, 1u);
    EXPECT_EQ(backend.stats().drawCalls, 0u);
}

TEST_F(TerrainBandTest, NewBandTextureRebuildsAndMissingOneKeepsTheOld) {
    makeFlat(40);
    env.writePng("snow.png", 64, 64);
    terrain->setOffsetX(100.0f);
    const int builds = terrain->getStripBuildCount();
    terrain->createSprite("snow.png");
    EXPECT_EQ(terrain->getTextureFile(), "snow.png");
    terrain->setOffsetX(100.0f);
    EXPECT_EQ(terrain->getStripBuildCount(), builds + 1);
    // The band is now 64 tall.
    EXPECT_FLOAT_EQ(terrain->getStripVertices()[2].y, 40.0f - 64.0f);

    eng::Sprite* before = terrain->getSprite();
    terrain->createSprite("gone.png");
    EXPECT_EQ(terrain->getSprite(), before);
    EXPECT_EQ(env.logCount("gone.png"), 2);  // the texture cache and the terrain
}

TEST_F(TerrainBandTest, SetOffsetXAllocatesNothing) {
    makeFlat(400);
    eng::Renderer renderer;
    eng::NullRenderBackend backend;
    auto frame = [&](float x) {
        terrain->setOffsetX(x);
        renderer.beginFrame();
        terrain->visit(renderer, eng::AffineTransform::IDENTITY);
        renderer.endFrame(backend, eng::Size(960, 540), eng::Color4F{0, 0, 0, 1});
    };
    frame(0.0f);  // the renderer's queues reach their size
    const int builds = terrain->getStripBuildCount();
    const std::uint64_t before = testsupport::AllocationCounter::total();
    for (int i = 0; i < 600; ++i) frame(float(i) * 17.3f);
    for (int i = 600; i > 0; --i) frame(float(i) * 11.1f);
    EXPECT_EQ(testsupport::AllocationCounter::total(), before);
    EXPECT_GT(terrain->getStripBuildCount(), builds + 100);
}

// The fixed arrays hold: a ground longer than the key points is still solid
// but drawn only as far as they reach.
TEST_F(TerrainBandTest, LongLevelStaysInsideKeyPointArray) {
    std::vector<b2Vec2> points;
    for (int i = 0; i < 8000; ++i) points.emplace_back(float(i) * 0.5f, float(i % 7) * 0.1f);
    make(points);
    EXPECT_EQ(terrain->getGroundVertexCount(), 8000);
    EXPECT_EQ(terrain->getKeyPointCount(), Terrain::kMaxKeyPoints);
    EXPECT_EQ(env.logCount("only the first 7000 are drawn"), 1);
    const b2Fixture* f = terrain->getBody()->GetFixtureList();
    EXPECT_EQ(static_cast<const b2ChainShape*>(f->GetShape())->m_count, 8000);
    for (float x : {100000.0f, 130000.0f, 500.0f}) {
        terrain->setOffsetX(x);
        EXPECT_LT(terrain->getLastVisibleKey(), Terrain::kMaxKeyPoints);
        EXPECT_LE(terrain->getStripVertexCount(), Terrain::kMaxStripVertices);
    }
}

// A short, very wide view zoomed far out needs more band than the strip
// holds: the sub-segments widen and the band still spans the whole window.
class TerrainWideViewTest : public TerrainBandTest {
protected:
    TerrainWideViewTest() : TerrainBandTest(4000.0f, 300.0f) {}
};

TEST_F(TerrainWideViewTest, StripStaysInsideItsArray) {
    makeFlat(1000);
    eng::RefPtr<eng::Node> layer = eng::Node::create();
    layer->setScale(0.4f);
    layer->addChild(terrain.get());
    terrain->setOffsetX(10000.0f);
    const int n = terrain->getStripVertexCount();
    EXPECT_GT(n, 0);
    EXPECT_LE(n, Terrain::kMaxStripVertices);
    EXPECT_FLOAT_EQ(terrain->getStripVertices()[0].x,
                    terrain->getKeyPoint(terrain->getFirstVisibleKey()).x);
    EXPECT_FLOAT_EQ(terrain->getStripVertices()[n - 1].x,
                    terrain->getKeyPoint(terrain->getLastVisibleKey()).x);
    EXPECT_GT(terrain->getLastVisibleKey() - terrain->getFirstVisibleKey(), 400);
    layer->removeAllChildren();
}

}  // namespace

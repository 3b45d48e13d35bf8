/*
 * Checks what particle systems hand to the renderer: quads in world points, premultiplied colours,
 * blend, texture and texture coordinates. The fixture attaches a recording backend to the
 * director; a test adds a system to the scene, runs some frames and looks at the draw calls of the
 * last one. still supplies particles that do not move, so corners can be predicted exactly.
 * Further tests cover the fallback texture, frames without allocations, the presets and pictures
 * packed in an atlas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ParticleTestSupport.h"
#include "engine/particles/ParticleFireworks.h"
#include "engine/particles/ParticleRain.h"
#include "engine/particles/ParticleSmoke.h"
#include "engine/particles/ParticleSnow.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/random/Random.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/director/CoreTestSupport.h"
#include "tests/support/AllocationCounter.h"

using namespace eng;
using namespace particletest;
using coretest::CoreTest;
using coretest::LogCatcher;

namespace {

// Keeps the draw calls of the last frame with their blend.
class BlendRecorder : public RenderBackend {
public:
    // The vertices are copied because tests read them after the frame has ended. The texture is a
    // plain pointer kept for comparison, not owned.
    struct Call {
        Texture2D* texture;
        BlendFunc blend;
        std::vector<V2F_C4B_T2F> vertices;
        int indexCount;
    };
    std::vector<Call> calls;

protected:
    // Clearing at the start, not the end, leaves the calls of a finished frame readable until the
    // next one begins.
    void onBeginFrame(const Size&, const Color4F&) override { calls.clear(); }
    void onDrawTriangles(Texture2D* tex, BlendFunc blend, const V2F_C4B_T2F* v, int n,
                         const uint16_t*, int indexCount) override {
        calls.push_back({tex, blend, std::vector<V2F_C4B_T2F>(v, v + n), indexCount});
    }
    // Strips are not recorded, so the sizes checked on calls count triangle batches only.
    void onDrawTexturedTriangleStrip(Texture2D*, const AffineTransform&, const Vec2*,
                                     const float*, int, const Color4B&) override {}
    void onEndFrame() override {}
};

ParticleConfig still(int total) {
    // Motionless particles that live long: easy to find on screen.
    ParticleConfig c;
    c.totalParticles = total;
    // At 60 frames a second this is 100 new particles a frame, so small systems are full after
    // their first frame. The life of 100 seconds keeps them from dying while a test looks.
    c.emissionRate = 6000.f;
    c.life = 100.f;
    c.startSize = 10.f;
    return c;
}

class ParticleSystemQuadTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Runs before each test, so random draws do not depend on which tests ran earlier.
        Random::seed(3);
        director->setRenderBackend(&backend);
    }
    void TearDown() override {
        // The backend is a member of this fixture, so the director has to let go of it before the
        // fixture is destroyed.
        director->setRenderBackend(nullptr);
        CoreTest::TearDown();
    }
    BlendRecorder backend;
};

TEST_F(ParticleSystemQuadTest, AllParticlesGoOutInOneDrawCall) {
    ParticleSystemQuad* s = ParticleSystemQuad::create(still(500));
    scene->addChild(s);
    // Five frames fill the system, and the sixth draws it full.
    frames(6);  // 100 a frame
    ASSERT_EQ(s->getParticleCount(), 500);
    EXPECT_EQ(backend.stats().drawCalls, 1u);
    // Four vertices and two triangles for each of the 500 particles.
    EXPECT_EQ(backend.stats().vertices, 2000u);
    EXPECT_EQ(backend.stats().triangles, 1000u);
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_EQ(backend.calls[0].texture, ParticleSystemQuad::getDefaultTexture());
}

TEST_F(ParticleSystemQuadTest, QuadsSitAroundParticlesInWorldPointsWithPremultipliedColour) {
    ParticleConfig c = still(1);
    // Start and end are equal so that the colour does not drift with age. The same is done for the
    // spin below.
    c.startColor = c.endColor = Color4F(1.f, 0.5f, 0.f, 0.5f);
    c.startSize = 10.f;
    c.startSpin = c.endSpin = 90.f;  // a quarter turn clockwise
    c.aspectRatio = 2.f;             // 20 wide, 10 high before the turn
    ParticleSystemQuad* s = ParticleSystemQuad::create(c);
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    parent->addChild(s);
    s->setPosition(10, 0);
    scene->addChild(parent);
    frames(2);
    ASSERT_EQ(backend.calls.size(), 1u);
    const auto& v = backend.calls[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // Centre (100 + 2 * 10, 50); turned, the long side runs vertically.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& vert : v) {
        minX = std::min(minX, vert.position.x);
        maxX = std::max(maxX, vert.position.x);
        minY = std::min(minY, vert.position.y);
        maxY = std::max(maxY, vert.position.y);
    }
    // The 20 by 10 quad stands upright after the turn, 10 wide and 20 high, and the parent's scale
    // doubles it to 20 by 40. Around the centre (120, 50) that gives x from 110 to 130 and y from
    // 30 to 70.
    EXPECT_NEAR(minX, 110.f, 1e-3f);
    EXPECT_NEAR(maxX, 130.f, 1e-3f);
    EXPECT_NEAR(minY, 30.f, 1e-3f);
    EXPECT_NEAR(maxY, 70.f, 1e-3f);
    // Red, green and blue are multiplied by the alpha of 0.5 before rounding: 1 gives 127.5 and so
    // 128, 0.5 gives 63.75 and so 64.
    EXPECT_EQ(v[0].color, Color4B(128, 64, 0, 128));
    // Opacity fades the whole system.
    s->setOpacity(0);
    // The recorder holds copies, so the new opacity shows only after another frame.
    frames(1);
    // With premultiplied colours a fade has to reach red, green and blue as well as alpha, or the
    // quads would still add light.
    EXPECT_EQ(backend.calls[0].vertices[0].color, Color4B(0, 0, 0, 0));
}

TEST_F(ParticleSystemQuadTest, BlendFollowsTheDefinitionForPremultipliedColours) {
    // Adding is drawn as the premultiplied blend of colours without alpha:
    // src + dst either way, and it batches with the other premultiplied draws.
    struct Case {
        // given is what the caller sets, drawn is what must reach the backend. They differ where
        // the system turns a blend into its premultiplied form.
        BlendFunc given, drawn;
        bool keepsAlpha;
    } cases[] = {
        {BlendFunc::ADDITIVE, BlendFunc::ALPHA_PREMULTIPLIED, false},  // SRC_ALPHA, ONE
        {{1u, 1u}, BlendFunc::ALPHA_PREMULTIPLIED, false},             // ONE, ONE
        {BlendFunc::ALPHA_NON_PREMULTIPLIED, {1u, 0x0303u}, true},     // SRC_ALPHA, 1-SRC_ALPHA
        {BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::ALPHA_PREMULTIPLIED, true},
    };
    for (const Case& k : cases) {
        ParticleConfig c = still(3);
        c.startColor = c.endColor = Color4F(1.f, 0.5f, 0.f, 0.5f);
        ParticleSystemQuad* s = ParticleSystemQuad::create(c);
        s->setBlendFunc(k.given);
        scene->addChild(s);
        frames(2);
        ASSERT_EQ(backend.calls.size(), 1u);
        EXPECT_EQ(backend.calls[0].blend, k.drawn);
        // The colour part is the same in all four cases. For the adding blends alpha is 0, so the
        // destination factor of one minus alpha becomes 1 and the picture behind is kept in full.
        EXPECT_EQ(backend.calls[0].vertices[0].color,
                  Color4B(128, 64, 0, k.keepsAlpha ? 128 : 0));
        // Without this the next case would find two systems in the scene, and the first recorded
        // call could belong to the old one.
        s->removeFromParent();
    }
}

TEST_F(ParticleSystemQuadTest, PositionTypeDecidesWhoCarriesLiveParticles) {
    struct Case {
        ParticleConfig::PositionType type;
        // The emitter starts at 100, moves by 30, then its parent moves by 50. Free particles
        // follow neither and stay at 100, relative ones follow only the parent to 150, and grouped
        // ones follow both, to 130 and then 180.
        float xAfterEmitterMoves, xAfterParentMoves;
    } cases[] = {
        {ParticleConfig::PositionType::Free, 100.f, 100.f},
        {ParticleConfig::PositionType::Relative, 100.f, 150.f},
        {ParticleConfig::PositionType::Grouped, 130.f, 180.f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.type));
        // A single particle, born before the first move, fills the system, so no newer one can
        // appear at the moved emitter and confuse the reading.
        ParticleConfig c = still(1);
        c.positionType = k.type;
        ParticleSystemQuad* s = ParticleSystemQuad::create(c);
        Node* parent = Node::create();
        parent->addChild(s);
        s->setPosition(100, 100);
        scene->addChild(parent);
        frames(2);
        auto centerX = [&] {
            const auto& v = backend.calls.at(0).vertices;
            // Vertices 0 and 3 are opposite corners of the quad, so their midpoint is the
            // particle's centre.
            return (v[0].position.x + v[3].position.x) * 0.5f;
        };
        EXPECT_NEAR(centerX(), 100.f, 1e-3f);
        s->setPosition(130, 100);
        frames(1);
        EXPECT_NEAR(centerX(), k.xAfterEmitterMoves, 1e-3f);
        parent->setPosition(50, 0);
        frames(1);
        EXPECT_NEAR(centerX(), k.xAfterParentMoves, 1e-3f);
        parent->removeFromParent();
    }
}

TEST_F(ParticleSystemQuadTest, MissingTextureFallsBackToTheSoftDot) {
    TempAssets assets;
    assets.write("fx.plist", plist({{"textureFileName", str("nowhere.png")},
                                    {"textureImageData", str("H4sIAAAA")}}));
    assets.writePng("real.png", 8, 8);
    LogCatcher logs;
    // A missing picture is not fatal: the system is still created, draws with the default dot, and
    // the log names the picture.
    ParticleSystemQuad* s = ParticleSystemQuad::create("fx.plist");
    EXPECT_EQ(s->getTexture(), ParticleSystemQuad::getDefaultTexture());
    EXPECT_TRUE(logs.contains("nowhere.png"));
    // More effects from the same file neither read it nor complain again.
    std::size_t logged = logs.lines.size();
    ParticleSystemQuad::create("fx.plist");
    ParticleSystemQuad::create("fx.plist");
    EXPECT_EQ(logs.lines.size(), logged);
    s->setTexture("real.png");
    EXPECT_EQ(s->getTexture(), TextureCache::getInstance()->addImage("real.png"));
    // Null does not mean drawing without a texture; it goes back to the default dot.
    s->setTexture(nullptr);
    EXPECT_EQ(s->getTexture(), ParticleSystemQuad::getDefaultTexture());
    Texture2D* dot = ParticleSystemQuad::getDefaultTexture();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getPixelsWide(), 32);
    // Soft: opaque in the middle, clear in the corner.
    const auto& px = dot->getPixels();
    // Four bytes a pixel with alpha last: this is the alpha of column 16 in row 16 of the 32 wide
    // picture. Index 3 below is the alpha of the very first pixel, a corner.
    EXPECT_GT(px[(16 * 32 + 16) * 4 + 3], 200);
    EXPECT_EQ(px[3], 0);
}

TEST_F(ParticleSystemQuadTest, SteadyFramesAllocateNothing) {
    director->setRenderBackend(nullptr);  // the recorder itself allocates
    ParticleFireworks* fireworks = ParticleFireworks::createWithTotalParticles(800);
    // Fireworks end by themselves, as the presets test shows; without this they could run dry
    // during the 360 frames.
    fireworks->setDuration(ParticleSystem::DURATION_INFINITY);
    fireworks->setPosition(200, 100);
    scene->addChild(fireworks);
    ParticleSmoke* smoke = ParticleSmoke::createWithTotalParticles(70);
    Node* bike = Node::create();
    bike->addChild(smoke);
    scene->addChild(bike);
    ParticleRain* rain = ParticleRain::create();
    scene->addChild(rain);
    frames(240);  // warm up: every system full, the renderer's buffers at their size
    testsupport::AllocationCounter counter;
    for (int i = 0; i < 120; ++i) {
        // Moving and turning the parent each frame makes the smoke's transform change, so the
        // measurement covers that work as well.
        bike->setPosition(float(i), 0.f);
        bike->setRotation(float(i % 30));
        frames(1);
    }
    // Read before the expectations, so that nothing they allocate is counted.
    long allocations = counter.count();
    EXPECT_EQ(allocations, 0);
    // Rules out an empty success: idle systems would not allocate either.
    EXPECT_GT(fireworks->getParticleCount(), 100);
    EXPECT_GT(smoke->getParticleCount(), 10);
}

TEST_F(ParticleSystemQuadTest, PresetsCreateWithTheirTotalsAndEmit) {
    ParticleSystemQuad* presets[] = {ParticleFireworks::create(), ParticleSmoke::create(),
                                     ParticleRain::create(), ParticleSnow::create()};
    // The order has to match totals, and the checks on sized[0] and sized[2] further down rely on
    // fireworks and rain being in those places.
    ParticleSystemQuad* sized[] = {
        ParticleFireworks::createWithTotalParticles(800), ParticleSmoke::createWithTotalParticles(70),
        ParticleRain::createWithTotalParticles(200), ParticleSnow::createWithTotalParticles(200)};
    const int totals[] = {800, 70, 200, 200};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(presets[i], nullptr);
        ASSERT_NE(sized[i], nullptr);
        EXPECT_EQ(sized[i]->getTotalParticles(), totals[i]);
        scene->addChild(sized[i]);
    }
    frames(30);
    for (ParticleSystemQuad* s : sized) EXPECT_GT(s->getParticleCount(), 0);

    // Fireworks end, so a show set to remove itself goes.
    RefPtr<ParticleSystemQuad> show(sized[0]);
    // show holds a reference of its own, so the system can still be asked for its parent after it
    // has left the scene.
    show->setAutoRemoveOnFinish(true);
    frames(60 * 6);
    EXPECT_EQ(show->getParent(), nullptr);
    // Weather spans the window's width from its top-middle placement.
    EXPECT_GE(sized[2]->getPosVar().x * (coretest::kWinHeight / 640.f),
              coretest::kWinWidth * 0.5f);
}

TEST_F(ParticleSystemQuadTest, RainStreaksPointAlongTheirFall) {
    ParticleRain* rain = ParticleRain::createWithTotalParticles(50);
    scene->addChild(rain);
    frames(20);
    ASSERT_GT(rain->getParticleCount(), 0);
    // Four vertices in a row form one quad, so the first four belong to a single streak.
    const auto& v = backend.calls.at(0).vertices;
    Vec2 along = v[2].position - v[0].position;  // tl -> tr: the long side
    Vec2 across = v[1].position - v[0].position;  // tl -> bl
    // A streak is told from a dot by its shape: the long side must be more than three times the
    // short one.
    EXPECT_GT(along.length(), across.length() * 3.f);
    EXPECT_GT(std::fabs(along.y), std::fabs(along.x));  // falling, mostly down
}

}  // namespace

TEST_F(ParticleSystemQuadTest, AFrameCachedUnderThePictureNameDrawsItsPartOfTheAtlas) {
    // A 4x2 page: the picture is its right half.
    std::vector<uint8_t> px(4 * 2 * 4, 255);
    Texture2D* page = Texture2D::createWithRGBA(px.data(), 4, 2);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(page, Rect(2, 0, 2, 2)),
                                                    "pictures/packed.png");
    ParticleConfig c = still(2);
    // This test writes no file of that name, so the picture has to come from the frame cache.
    c.textureFile = "pictures/packed.png";
    ParticleSystemQuad* s = ParticleSystemQuad::create(c);
    scene->addChild(s);
    frames(2);
    ASSERT_EQ(backend.calls.size(), 1u);
    // The frame's page is drawn, not a texture of its own, which allows batching with other
    // pictures of that page.
    EXPECT_EQ(backend.calls[0].texture, page);
    for (const auto& v : backend.calls[0].vertices) {
        // The frame covers columns 2 to 4 of a page 4 wide, so u runs from 2/4 to 4/4. It takes
        // the full height, so v runs from 0 to 1.
        EXPECT_TRUE(v.texCoords.u == 0.5f || v.texCoords.u == 1.f) << v.texCoords.u;
        EXPECT_TRUE(v.texCoords.v == 0.f || v.texCoords.v == 1.f) << v.texCoords.v;
    }
    // A plain texture again: the whole picture.
    s->setTexture(static_cast<Texture2D*>(nullptr));
    frames(1);
    ASSERT_EQ(backend.calls.size(), 1u);
    // The right edge is at 1 in both cases; it is the left edge going from 0.5 back to 0 that
    // shows the frame's rectangle was forgotten.
    EXPECT_EQ(backend.calls[0].vertices[3].texCoords.u, 1.f);
    EXPECT_EQ(backend.calls[0].vertices[0].texCoords.u, 0.f);
    // The frame cache is shared, so the entry would otherwise stay behind for later tests.
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("pictures/packed.png");
}

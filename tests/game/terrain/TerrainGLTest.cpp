#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"
#include "game/world/BodyTag.h"
#include "game/world/terrain/Terrain.h"
#include "tests/game/terrain/TerrainTestSupport.h"
#include "tests/support/GLTestWindow.h"

namespace {

constexpr int kSize = 256;
constexpr float kSizePoints = 256.0f;

// Under Xvfb: the band is the texture repeated every t points along x, with
// no stretched slivers where key segments meet, its top 40 points above the
// ground line.
TEST(TerrainGL, BandRepeatsItsTextureWithoutSeams) {
    testsupport::GLTestWindow gl("terrain test", kSize, kSize);
    if (!gl.error.empty()) GTEST_SKIP() << "no GL window: " << gl.error;
    terraintest::Environment env(kSizePoints, kSizePoints);

    // 16 x 16: red left half, blue right half, so t = 16.
    std::vector<uint8_t> texels(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &texels[size_t(y * 16 + x) * 4];
            p[0] = x < 8 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 8 ? 0 : 255;
            p[3] = 255;
        }
    }
    env.writePixels("band.png", texels, 16, 16);
    // Flat ground 80 points up, a key point every 32.
    std::vector<b2Vec2> points;
    for (int i = 0; i <= 10; ++i) points.emplace_back(float(i), 2.5f);
    env.writeText("s0.json", terraintest::sectionScene(points));
    std::vector<std::string> files = {"s0.json"};
    b2World world(b2Vec2(0.0f, -9.8f));
    eng::RefPtr<Terrain> terrain = Terrain::create("band.png", files, &world);
    ASSERT_TRUE(terrain);

    eng::GLRenderBackend backend;
    ASSERT_TRUE(backend.isValid());
    backend.setDrawableSize(kSize, kSize);
    eng::Renderer renderer;
    renderer.beginFrame();
    terrain->visit(renderer, eng::AffineTransform::IDENTITY);
    renderer.endFrame(backend, eng::Size(float(kSize), float(kSize)), eng::Color4F{0, 0, 0, 1});
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(backend.readPixels(px, w, h));
    ASSERT_EQ(w, kSize);
    auto at = [&](int x, int glY) {
        return &px[(size_t(h - 1 - glY) * size_t(w) + size_t(x)) * 4];
    };

    // The band spans 104..120 (ground 80, top 40 above, 16 tall).
    int wrong = 0;
    for (int y = 105; y <= 118; ++y) {
        for (int x = 4; x < 220; ++x) {
            const float f = std::fmod(float(x) + 0.5f, 16.0f);
            if (std::fabs(f - 8.0f) < 2.0f || f < 2.0f || f > 14.0f) continue;  // filtered edges
            const uint8_t* p = at(x, y);
            const bool red = f < 8.0f;
            wrong += red ? !(p[0] > 200 && p[2] < 60) : !(p[2] > 200 && p[0] < 60);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_LT(at(100, 123)[0] + at(100, 123)[2], 10);  // above the band: clear
    EXPECT_LT(at(100, 101)[0] + at(100, 101)[2], 10);  // below it: clear
    BodyTag::detachAll(&world);
}

}  // namespace

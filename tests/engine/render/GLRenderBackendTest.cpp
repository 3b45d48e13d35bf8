#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/CustomCommand.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/GLTestWindow.h"

using namespace eng;

namespace {

struct Rgb {
    int r, g, b;
};

template <class Bytes>
Rgb at(const Bytes& px, int w, int x, int yFromTop) {
    const uint8_t* p = &px[(std::size_t(yFromTop) * w + x) * 4];
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult near(Rgb got, Rgb want) {
    if (std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 &&
        std::abs(got.b - want.b) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b
                                         << ") want (" << want.r << "," << want.g << ","
                                         << want.b << ")";
}

}  // namespace

TEST(GLRenderBackend, DrawsQuadsAndARepeatingStripAndReadsThemBack) {
    testsupport::GLTestWindow gl("render test", 256, 256);
    if (!gl.error.empty()) GTEST_SKIP() << "no GL window: " << gl.error;
    auto backend = std::make_unique<GLRenderBackend>();
    ASSERT_TRUE(backend->isValid());
    backend->setDrawableSize(256, 256);

    // Two texels, green then blue, sampled nearest and repeated along u.
    const uint8_t texels[8] = {0, 255, 0, 255, 0, 0, 255, 255};
    RefPtr<Texture2D> bands = Texture2D::createWithRGBA(texels, 2, 1);
    bands->setTexParameters({GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_CLAMP_TO_EDGE});
    // Half-transparent white, premultiplied: blends to the average with what is below.
    const uint8_t half[4] = {128, 128, 128, 128};
    RefPtr<Texture2D> veil = Texture2D::createWithRGBA(half, 1, 1);
    AutoreleasePool::getInstance().clear();  // the RefPtrs hold the only references

    // Red quad over the left half (plain colour), the veil over its top quarter.
    Renderer renderer;
    auto quad = [](float x0, float y0, float x1, float y1, Color4B c, float u1) {
        Quad q;
        q.tl = {{x0, y1}, c, {0, 0}};
        q.bl = {{x0, y0}, c, {0, 1}};
        q.tr = {{x1, y1}, c, {u1, 0}};
        q.br = {{x1, y0}, c, {u1, 1}};
        return q;
    };
    // The strip: right half, upper half; positions 0..128 moved by the model-view.
    const Vec2 positions[4] = {{0, 128}, {128, 128}, {0, 256}, {128, 256}};
    const Tex2F uv[4] = {{0, 1}, {4, 1}, {0, 0}, {4, 0}};
    CustomCommand strip;
    strip.setModelView(AffineTransform::translation(128, 0));
    strip.func = [&](RenderBackend& b, const AffineTransform& mv) {
        b.drawTexturedTriangleStrip(bands.get(), mv, positions, uv, 4, Color4B::WHITE);
    };
    auto drawFrame = [&] {
        renderer.beginFrame();
        renderer.addQuad(nullptr, quad(0, 0, 128, 256, Color4B(255, 0, 0, 255), 1), 0.f,
                         BlendFunc::ALPHA_PREMULTIPLIED);
        renderer.addQuad(veil.get(), quad(0, 192, 128, 256, Color4B::WHITE, 1), 1.f,
                         BlendFunc::ALPHA_PREMULTIPLIED);
        renderer.addCustom(&strip);
        renderer.endFrame(*backend, Size(256, 256), Color4F(0.f, 0.f, 0.f, 1.f));
    };
    drawFrame();

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(backend->readPixels(px, w, h));
    ASSERT_EQ(w, 256);
    ASSERT_EQ(h, 256);
    // Rows come back top-down: GL y 0..128 is the lower half of the picture.
    EXPECT_TRUE(near(at(px, w, 20, 200), {255, 0, 0}));      // red quad, bottom left
    EXPECT_TRUE(near(at(px, w, 20, 30), {255, 128, 128}));   // veil over red
    EXPECT_TRUE(near(at(px, w, 200, 200), {0, 0, 0}));       // clear colour, bottom right
    // 4 repeats over 128 px: 16-pixel bands, green first, still alternating at u > 1.
    for (int band = 0; band < 8; ++band) {
        Rgb want = band % 2 ? Rgb{0, 0, 255} : Rgb{0, 255, 0};
        EXPECT_TRUE(near(at(px, w, 128 + band * 16 + 8, 64), want)) << "band " << band;
    }
    EXPECT_EQ(backend->stats().drawCalls, 3u);
    EXPECT_EQ(backend->stats().quads, 2u);

    const std::string shot = std::string(TAVROX_BINARY_DIR) + "/render-gl-test.png";
    ASSERT_TRUE(PngWriter::write(shot, px, w, h));
    Image reread;
    ASSERT_TRUE(reread.initWithPngFile(shot)) << reread.getError();
    EXPECT_TRUE(near(at(reread.getData(), 256, 20, 200), {255, 0, 0}));

    // Changed parameters reach GL: clamped, everything past u = 1 is the edge texel.
    bands->setTexParameters({GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
    drawFrame();
    ASSERT_TRUE(backend->readPixels(px, w, h));
    EXPECT_TRUE(near(at(px, w, 128 + 8, 64), {0, 255, 0}));
    EXPECT_TRUE(near(at(px, w, 128 + 5 * 16 + 8, 64), {0, 0, 255}));

    // A destroyed texture frees its GL name.
    GLuint name = bands->getBackendName();
    ASSERT_NE(name, 0u);
    EXPECT_EQ(glIsTexture(name), GL_TRUE);
    strip.func = nullptr;
    bands.reset();
    EXPECT_EQ(glIsTexture(name), GL_FALSE);

    // A texture uploaded by a backend that is gone uploads again into the next.
    backend.reset();
    backend = std::make_unique<GLRenderBackend>();
    drawFrame();
    EXPECT_NE(veil->getBackendOwner(), 0u);
    EXPECT_EQ(veil->getBackendOwner(), backend->getInstanceId());
    AutoreleasePool::getInstance().clear();
}

TEST(GLRenderBackend, APreparedTextureIsUploadedOnceAndCountedInTheNextFrame) {
    testsupport::GLTestWindow gl("prepare test", 64, 64);
    if (!gl.error.empty()) GTEST_SKIP() << "no GL window: " << gl.error;
    GLRenderBackend backend;
    ASSERT_TRUE(backend.isValid());
    const uint8_t red[4] = {255, 0, 0, 255};
    RefPtr<Texture2D> texture = Texture2D::createWithRGBA(red, 1, 1);
    AutoreleasePool::getInstance().clear();

    backend.prepareTexture(texture.get());
    backend.prepareTexture(texture.get());  // asked twice: sent once
    backend.prepareTexture(nullptr);
    EXPECT_EQ(texture->getBackendOwner(), 0u) << "sent when the next frame begins";

    Renderer renderer;
    auto frame = [&] {
        renderer.beginFrame();
        Quad q;
        q.tl = {{0, 64}, Color4B::WHITE, {0, 0}};
        q.bl = {{0, 0}, Color4B::WHITE, {0, 1}};
        q.tr = {{64, 64}, Color4B::WHITE, {1, 0}};
        q.br = {{64, 0}, Color4B::WHITE, {1, 1}};
        renderer.addQuad(texture.get(), q, 0.f, BlendFunc::ALPHA_PREMULTIPLIED);
        renderer.endFrame(backend, Size(64, 64), Color4F(0.f, 0.f, 0.f, 1.f));
    };
    frame();
    EXPECT_EQ(backend.stats().textureUploads, 1u);
    EXPECT_EQ(texture->getBackendOwner(), backend.getInstanceId());
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(backend.readPixels(px, w, h));
    EXPECT_TRUE(near(at(px, w, 32, 32), {255, 0, 0}));
    frame();
    EXPECT_EQ(backend.stats().textureUploads, 0u);
    backend.prepareTexture(texture.get());  // on the GPU already: nothing to send
    frame();
    EXPECT_EQ(backend.stats().textureUploads, 0u);
}

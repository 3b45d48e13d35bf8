/*
 * Tests text drawn from a glyph atlas, where each glyph has a filled shape (ink) and a grown black
 * border (rim) in one texture. The first test works on the atlas pixels directly, while the others
 * put a label under the scene, run frames and look at the recorded vertices or at the number of
 * allocations. The label keeps its quads between frames, so the last test compares a long-lived
 * label with a newly made one after each kind of change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/GlyphLabel.h"
#include "tests/engine/director/CoreTestSupport.h"
#include "tests/support/AllocationCounter.h"

using namespace eng;
using coretest::CoreTest;
using coretest::RecordingBackend;

namespace {

class GlyphLabelTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        director->setRenderBackend(&backend);
        // The last argument is the rim width in pixels, which the first test repeats as r = 2 and
        // as 4 extra pixels per dimension. The letter x is not in the character set, so it serves
        // as the unknown character.
        atlas = GlyphAtlas::create("Helvetica", 24.f, "0123456789m/ ", 2);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use the atlas
        // without checking it again.
        ASSERT_NE(atlas, nullptr);
    }
    RecordingBackend backend;
    GlyphAtlas* atlas = nullptr;
};

TEST_F(GlyphLabelTest, RimAndInkComeFromOneAtlasTexture) {
    const GlyphAtlas::Glyph& zero = atlas->glyph('0');
    ASSERT_TRUE(zero.present);
    EXPECT_FALSE(atlas->glyph('x').present);
    // The rim is the ink grown by two pixels on every side, and black.
    EXPECT_EQ(zero.rim.size.width, zero.ink.size.width + 4.f);
    EXPECT_EQ(zero.rim.size.height, zero.ink.size.height + 4.f);
    const Texture2D* tex = atlas->getTexture();
    const PixelBuffer& px = tex->getPixels();
    int rimTexels = 0;
    for (int y = int(zero.rim.getMinY()); y < int(zero.rim.getMaxY()); ++y) {
        for (int x = int(zero.rim.getMinX()); x < int(zero.rim.getMaxX()); ++x) {
            // Texels are stored row by row with four bytes each, so p[0] is red and p[3] is alpha.
            const uint8_t* p = &px[(std::size_t(y) * tex->getPixelsWide() + x) * 4];
            EXPECT_EQ(p[0], 0);
            if (p[3] > 0) ++rimTexels;
        }
    }
    EXPECT_GT(rimTexels, 0);

    // Each rim texel holds the most ink within the rim's disc around it
    // (dx^2 + dy^2 <= r^2 + r, r = 2), ink clipped to its glyph.
    const int r = 2, w = int(zero.ink.size.width), h = int(zero.ink.size.height);
    // Takes coordinates relative to the ink rectangle. Anything outside it counts as 0, so ink of
    // a neighbouring glyph in the atlas can't leak into the expected value.
    auto inkAlpha = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return int(px[(std::size_t(y + int(zero.ink.getMinY())) * tex->getPixelsWide() + x +
                       int(zero.ink.getMinX())) * 4 + 3]);
    };
    int mismatches = 0;
    for (int ry = 0; ry < h + 2 * r; ++ry) {
        for (int rx = 0; rx < w + 2 * r; ++rx) {
            // The rim rectangle starts r texels before the ink on both axes, so rim cell 0 lies at
            // ink coordinate -2. With r = 2 the limit is 6: an offset of (2, 1) gives 5 and
            // counts, (2, 2) gives 8 and does not.
            int most = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (dx * dx + dy * dy <= r * r + r)
                        most = std::max(most, inkAlpha(rx - r + dx, ry - r + dy));
            const std::size_t at = (std::size_t(ry + int(zero.rim.getMinY())) *
                                        tex->getPixelsWide() + rx + int(zero.rim.getMinX())) * 4;
            // Mismatches are counted and checked once after the loops, so a wrong rim gives one
            // failure instead of one per texel.
            if (px[at + 3] != most) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);

    // Unknown characters take no room; the width is the advances'.
    GlyphLabel* label = GlyphLabel::create(atlas, "1x0");
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getContentSize().width,
                    atlas->glyph('1').advance + atlas->glyph('0').advance);
    EXPECT_EQ(label->getString(), "1x0");
}

TEST_F(GlyphLabelTest, ChangingTextEveryFrameDrawsOneBatchAndAllocatesNothing) {
    GlyphLabel* label = GlyphLabel::create(atlas, "0m / 0m");
    label->setShadowOffset(2.f);
    label->setPosition(Vec2(10.f, 10.f));
    scene->addChild(label);
    Texture2D* texture = atlas->getTexture();
    frames(3);
    // Shadow, rim and ink of each of the five glyphs (the spaces draw nothing).
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_EQ(backend.calls[0].texture, texture);
    EXPECT_EQ(backend.calls[0].vertices.size(), 5u * 3u * 4u);

    // The recording backend keeps copies; count with one that keeps nothing.
    NullRenderBackend counting;
    director->setRenderBackend(&counting);
    // The counter starts after this frame, so whatever the first draw through the new backend
    // allocates is not counted.
    frames(1);
    char text[32];
    testsupport::AllocationCounter allocations;
    for (int i = 0; i < 120; ++i) {
        // The first number runs from 0 to 833, so the text grows from 9 to 11 characters while
        // allocations are being counted.
        std::snprintf(text, sizeof text, "%dm / %dm", i * 7, 328);
        label->setString(text);
        frames(1);
    }
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_EQ(label->getString(), "833m / 328m");
    EXPECT_EQ(atlas->getTexture(), texture);
    EXPECT_EQ(counting.stats().drawCalls, 1u);
    // The counting backend is a local, so the director has to be pointed away from it before the
    // test returns.
    director->setRenderBackend(&backend);
}

TEST_F(GlyphLabelTest, KeptQuadsFollowEveryChangeOfTextColourOrPlace) {
    // A label drawn frame after frame through each change must give what a
    // label made afresh in that state gives in its first frame.
    auto setUp = [](GlyphLabel* l) {
        l->setShadowOffset(2.f);
        l->setPosition(Vec2(10.f, 20.f));
    };
    GlyphLabel* kept = GlyphLabel::create(atlas, "12m");
    setUp(kept);
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->addChild(kept);
    scene->addChild(parent);
    frames(2);

    // The steps build on each other: each is applied to the state that the earlier ones left, and
    // the name only labels failures.
    struct Step {
        const char* name;
        std::function<void(GlyphLabel*)> apply;
    } steps[] = {
        {"text", [](GlyphLabel* l) { l->setString("130m"); }},
        {"colour", [](GlyphLabel* l) { l->setColor(Color3B(255, 0, 0)); }},
        {"opacity", [](GlyphLabel* l) { l->setOpacity(128); }},
        {"position", [](GlyphLabel* l) { l->setPosition(Vec2(11.5f, 20.f)); }},
        {"rotation", [](GlyphLabel* l) { l->setRotation(10.f); }},
        {"shadow", [](GlyphLabel* l) { l->setShadowOffset(0.f); }},
        {"text again", [](GlyphLabel* l) { l->setString("9 m"); }},
    };
    // Holds the steps applied so far, so that a fresh label can be brought to the same state by
    // replaying them in order.
    std::vector<std::function<void(GlyphLabel*)>> done;
    for (const Step& step : steps) {
        step.apply(kept);
        done.push_back(step.apply);
        frames(1);
        // Taken before the next frame, because the backend's recording holds only the latest one.
        const std::vector<V2F_C4B_T2F> got = backend.allVertices();

        // Only one of the two labels may be visible per frame, or the recording would hold the
        // quads of both.
        kept->setVisible(false);
        GlyphLabel* fresh = GlyphLabel::create(atlas, "12m");
        setUp(fresh);
        for (const auto& d : done) d(fresh);
        parent->addChild(fresh);
        frames(1);
        const std::vector<V2F_C4B_T2F> want = backend.allVertices();
        fresh->removeFromParent();
        kept->setVisible(true);

        ASSERT_EQ(got.size(), want.size()) << step.name;
        ASSERT_FALSE(got.empty()) << step.name;
        // The bytes must match exactly, with no tolerance, so kept quads may not drift even by
        // rounding.
        EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof got[0]), 0)
            << step.name;
    }

    // A parent's fade reaches the kept quads too.
    parent->setOpacity(64);
    // The label still has opacity 128 from its step, so with the parent at 64 the result is about
    // 32 (128 * 64 / 255).
    frames(1);
    EXPECT_LT(backend.allVertices().front().color.a, 64);
}

}  // namespace

/*
 * Checks how text becomes a texture: which font file a family name leads to, and the size,
 * alignment, wrapping and outline of the rendered pixels. Expectations are mostly ranges or ratios
 * between two renderings, so they do not hang on the exact shape of a glyph. The tests hold plain
 * pointers to the textures, which stay valid until the fixture clears the autorelease pool after
 * each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/TextRenderer.h"

using namespace eng;

namespace {

// Leftmost and rightmost columns with ink in a row band [y0, y1).
std::pair<int, int> inkColumns(const Texture2D* t, int y0, int y1) {
    // Both limits start outside the picture, so the first ink found replaces them. A band without
    // ink returns the width and -1, with the first greater than the second.
    int minX = t->getPixelsWide(), maxX = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            // The fourth byte of a pixel is its alpha, and any coverage above zero counts as ink,
            // faint edges included.
            if (t->getPixels()[(std::size_t(y) * t->getPixelsWide() + x) * 4 + 3] > 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    }
    return {minX, maxX};
}

class TextRendererTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

}  // namespace

TEST_F(TextRendererTest, HelveticaResolvesToAnInstalledFont) {
    std::string file = TextRenderer::findFontFile("Helvetica");
    ASSERT_FALSE(file.empty());
    // Searches the whole path, so the folder the font is installed in does not matter.
    EXPECT_NE(file.find("NimbusSans"), std::string::npos) << file;
}

// findFontFile must agree with what matchFontFile gets for the same family, in regular and in
// bold. If the installed fonts change so that the two differ, this is the test that notices.
TEST_F(TextRendererTest, TheGamesFamiliesOpenTheFilesFontconfigWouldPick) {
    for (const char* family : {"Helvetica", "Helvetica:bold"}) {
        std::string direct = TextRenderer::findFontFile(family);
        EXPECT_FALSE(direct.empty()) << family;
        EXPECT_EQ(direct, TextRenderer::matchFontFile(family)) << family;
    }
    // Any other family still goes through fontconfig.
    EXPECT_EQ(TextRenderer::findFontFile("DejaVu Sans"), TextRenderer::matchFontFile("DejaVu Sans"));
}

TEST_F(TextRendererTest, SizeGrowsWithFontSizeAndLines) {
    Texture2D* small = TextRenderer::renderText("Coins 120", "Helvetica", 20.f);
    Texture2D* big = TextRenderer::renderText("Coins 120", "Helvetica", 40.f);
    Texture2D* twoLines = TextRenderer::renderText("Coins 120\nLevel 3", "Helvetica", 20.f);
    ASSERT_TRUE(small && big && twoLines);
    EXPECT_GT(small->getPixelsWide(), 40);
    EXPECT_GE(small->getPixelsHigh(), 20);
    // Twice the font size has to give more than one and a half times the width, which leaves room
    // for rounding to whole pixels.
    EXPECT_GT(big->getPixelsWide(), small->getPixelsWide() * 3 / 2);
    EXPECT_GT(big->getPixelsHigh(), small->getPixelsHigh() * 3 / 2);
    // "Level 3" is the shorter line, so the first line alone sets the width. The height is exactly
    // two line heights, with no extra gap between them.
    EXPECT_EQ(twoLines->getPixelsWide(), small->getPixelsWide());
    EXPECT_EQ(twoLines->getPixelsHigh(), 2 * small->getPixelsHigh());

    // White glyphs, premultiplied: every channel equals alpha, and some ink.
    bool ink = false;
    const auto& px = small->getPixels();
    for (std::size_t i = 0; i < px.size(); i += 4) {
        ASSERT_TRUE(px[i] == px[i + 3] && px[i + 1] == px[i + 3] && px[i + 2] == px[i + 3]);
        // At least one pixel must be fully opaque, or an empty picture would pass the channel
        // check above.
        ink = ink || px[i + 3] == 255;
    }
    EXPECT_TRUE(ink);
}

TEST_F(TextRendererTest, AlignsShortLinesWithinTheWidest) {
    // The wide first line sets the width, which leaves the short second one plenty of room to
    // move.
    const std::string text = "WWWWWWWWWW\nii";
    Texture2D* left = TextRenderer::renderText(text, "Helvetica", 24.f, TextAlign::Left);
    Texture2D* centre = TextRenderer::renderText(text, "Helvetica", 24.f, TextAlign::Center);
    Texture2D* right = TextRenderer::renderText(text, "Helvetica", 24.f, TextAlign::Right);
    int w = left->getPixelsWide(), h = left->getPixelsHigh();
    // The lower half of the picture holds just the second line, so the wide one does not hide
    // where the short one sits.
    auto l = inkColumns(left, h / 2, h), c = inkColumns(centre, h / 2, h),
         r = inkColumns(right, h / 2, h);
    EXPECT_LT(l.first, w / 8);
    // The middle of the ink may be off by a tenth of the width, since glyphs have uneven margins.
    EXPECT_NEAR((c.first + c.second) / 2.0, w / 2.0, w / 10.0);
    EXPECT_GT(r.second, w * 7 / 8);
}

TEST_F(TextRendererTest, WrapsAtTheLineWidth) {
    Texture2D* oneLine = TextRenderer::renderText("tap to ride", "Helvetica", 20.f);
    // The last argument is the line width in pixels. A break at a space is enough to get below 50
    // here.
    Texture2D* wrapped =
        TextRenderer::renderText("tap to ride", "Helvetica", 20.f, TextAlign::Left, 50.f);
    // A single word wider than the line is broken between characters.
    Texture2D* longWord = TextRenderer::renderText("motocrossmotocross", "Helvetica", 20.f,
                                                   TextAlign::Left, 40.f);
    EXPECT_LE(wrapped->getPixelsWide(), 50);
    EXPECT_GE(wrapped->getPixelsHigh(), 2 * oneLine->getPixelsHigh());
    EXPECT_LE(longWord->getPixelsWide(), 40);
    EXPECT_GE(longWord->getPixelsHigh(), 3 * oneLine->getPixelsHigh());
}

// Each of these must still give a texture between 1 and 4096 pixels wide, even for empty text, a
// size that is not a number or a wrap width below one glyph. The bytes ff and fe do not occur in
// valid UTF-8.
TEST_F(TextRendererTest, OddInputGivesATextureNotACrash) {
    const struct {
        const char* text;
        float size;
        float width;
    } cases[] = {
        {"", 20.f, 0.f},
        {"\n\n", 20.f, 0.f},
        {"nan size", std::nanf(""), 0.f},
        {"negative", -5.f, -1.f},
        {"huge", 1e9f, 0.f},
        {"bad \xff\xfe utf8", 20.f, 10.f},
        {"tiny wrap", 20.f, 1.f},
    };
    for (const auto& c : cases) {
        Texture2D* t = TextRenderer::renderText(c.text, "Helvetica", c.size, TextAlign::Center,
                                                c.width);
        // Stops here on null, because the next lines read from the texture.
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_GE(t->getPixelsWide(), 1) << c.text;
        EXPECT_LE(t->getPixelsWide(), 4096) << c.text;
    }
}

TEST_F(TextRendererTest, OutlineRingsWhiteGlyphsWithBlack) {
    Texture2D* plain = TextRenderer::renderText("LEVEL 3", "Helvetica", 30.f);
    Texture2D* ringed = TextRenderer::renderText("LEVEL 3", "Helvetica", 30.f, TextAlign::Left, 0.f, 3);
    ASSERT_TRUE(plain && ringed);
    // An outline of 3 pixels widens the picture on both sides, hence 6 more in each direction.
    EXPECT_EQ(ringed->getPixelsWide(), plain->getPixelsWide() + 6);
    EXPECT_EQ(ringed->getPixelsHigh(), plain->getPixelsHigh() + 6);
    int black = 0, white = 0;
    const auto& px = ringed->getPixels();
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // Premultiplied grey: never more colour than coverage.
        ASSERT_LE(px[i], px[i + 3]);
        // Opaque and black is outline, opaque and white is fill. Blended pixels between the two
        // count as neither.
        if (px[i + 3] == 255 && px[i] == 0) ++black;
        if (px[i + 3] == 255 && px[i] == 255) ++white;
    }
    EXPECT_GT(black, 200) << "no solid outline";
    EXPECT_GT(white, 200) << "the glyphs lost their fill";
    // The same text over the same font gets the same outline from the cache.
    Texture2D* again = TextRenderer::renderText("LEVEL 3", "Helvetica", 30.f, TextAlign::Left, 0.f, 3);
    // px refers to the pixels of the earlier texture, which is still alive because the pool is not
    // cleared before the test ends.
    EXPECT_EQ(again->getPixels(), px);
}

TEST_F(TextRendererTest, BoldWeightOfTheSameFamily) {
    std::string regular = TextRenderer::findFontFile("Helvetica");
    std::string bold = TextRenderer::findFontFile("Helvetica:bold");
    // Falling back to the regular file would still give readable text, so the two paths are
    // compared directly.
    EXPECT_NE(bold, regular);
    EXPECT_NE(bold.find("NimbusSans-Bold"), std::string::npos) << bold;
}

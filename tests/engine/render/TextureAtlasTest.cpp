/*
 * Checks that an atlas copies separate pictures onto one page and hands out a frame for each by
 * name. Test pictures carry their own number and coordinates in their pixels, so reading the page
 * back through a frame's rectangle shows whether the right picture landed in the right place.
 * Further tests cover pictures that cannot go on a page and the choice of page size. Input is
 * passed as raw pointers, so the tests hold a reference to each picture while the atlas is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/TextureAtlas.h"

using namespace eng;

namespace {

// A picture whose every pixel is unique to it and to its place, so a frame
// that points one pixel off, or at another picture, reads wrong.
RefPtr<Texture2D> picture(int w, int h, uint8_t id) {
    std::vector<uint8_t> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
            p[0] = id;
            // A byte holds 0 to 255, so coordinates repeat from 256 on. The pictures that are
            // compared pixel by pixel stay below that, at most 250 wide and 200 high.
            p[1] = uint8_t(x);
            p[2] = uint8_t(y);
            p[3] = 255;
        }
    return Texture2D::createWithRGBA(px.data(), w, h);
}

const uint8_t* pixelAt(const Texture2D* t, int x, int y) {
    // Points into the texture's own pixels, four bytes from the result on, so the texture has to
    // outlive it.
    return &t->getPixels()[(std::size_t(y) * t->getPixelsWide() + x) * 4];
}

// A power of two has a single bit set, which v - 1 clears: 64 & 63 is 0, while 96 & 95 leaves 64.
// Zero and negative values are ruled out first.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

TEST(TextureAtlas, PacksPicturesDisjointInsideAPowerOfTwoPageWithTheirOwnPixels) {
    // Tall, flat, square and single-pixel pictures together, so that packing in plain equal rows
    // or columns would not do.
    const std::vector<std::pair<int, int>> sizes = {{90, 40}, {17, 200}, {64, 64}, {1, 1},
                                                    {120, 33}, {33, 120}, {250, 7}, {5, 90}};
    std::vector<RefPtr<Texture2D>> keep;
    std::vector<std::pair<std::string, Texture2D*>> input;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Numbers start at 1, so a page pixel left at zero is not mistaken for the first picture.
        keep.push_back(picture(sizes[i].first, sizes[i].second, uint8_t(i + 1)));
        input.emplace_back("p" + std::to_string(i), keep.back().get());
    }
    RefPtr<TextureAtlas> atlas = TextureAtlas::create(input);
    AutoreleasePool::getInstance().clear();
    ASSERT_TRUE(atlas);
    const Texture2D* page = atlas->getTexture();
    ASSERT_EQ(atlas->getFrameCount(), sizes.size());
    // Each side is checked alone, because a page need not be square.
    EXPECT_TRUE(isPowerOfTwo(page->getPixelsWide()) && isPowerOfTwo(page->getPixelsHigh()));
    EXPECT_LE(page->getPixelsWide(), 512) << "smallest page that holds them";

    const int pad = TextureAtlas::kPadding;
    // Cells of the pictures already checked. Comparing each new one with those before it covers
    // every pair once.
    std::vector<Rect> rects;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SpriteFrame* frame = atlas->getFrame("p" + std::to_string(i));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->getTexture(), page);
        const Rect r = frame->getRect();
        EXPECT_EQ(r.size.width, float(sizes[i].first));
        EXPECT_EQ(r.size.height, float(sizes[i].second));
        // The gap lies inside the page too, so extrusion never wraps.
        EXPECT_GE(r.getMinX(), float(pad));
        // The rectangle describes the picture without its gap, so it must start at least one gap
        // in from the page border.
        EXPECT_GE(r.getMinY(), float(pad));
        EXPECT_LE(r.getMaxX() + pad, float(page->getPixelsWide()));
        EXPECT_LE(r.getMaxY() + pad, float(page->getPixelsHigh()));
        const int x0 = int(r.getMinX()), y0 = int(r.getMinY());
        const int w = sizes[i].first, h = sizes[i].second;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = pixelAt(page, x0 + x, y0 + y);
                // Asserting stops at the first wrong pixel instead of reporting thousands that
                // follow from the same misplacement.
                ASSERT_EQ(p[0], i + 1) << "picture " << i << " at " << x << "," << y;
                ASSERT_EQ(p[1], uint8_t(x));
                ASSERT_EQ(p[2], uint8_t(y));
            }
        // Edge pixels are repeated into the gap: a sample past the edge under
        // linear filtering sees the picture's own border, not a neighbour.
        const int corners[4][4] = {{-pad, -pad, 0, 0},
                                   {w - 1 + pad, -pad, w - 1, 0},
                                   {-pad, h - 1 + pad, 0, h - 1},
                                   {w - 1 + pad, h - 1 + pad, w - 1, h - 1}};
        // Each row names the outermost corner of the gap and the picture corner it must repeat.
        // For the 90x40 picture the second row compares (89 + pad, -pad) with (89, 0). The corners
        // are filled last in both directions, so they show that the gap is complete diagonally
        // too.
        for (const auto& c : corners) {
            const uint8_t* gap = pixelAt(page, x0 + c[0], y0 + c[1]);
            const uint8_t* edge = pixelAt(page, x0 + c[2], y0 + c[3]);
            EXPECT_EQ(std::vector<uint8_t>(gap, gap + 4), std::vector<uint8_t>(edge, edge + 4))
                << "picture " << i;
        }
        // Cells (picture and gap) never overlap.
        const Rect cell(r.getMinX() - pad, r.getMinY() - pad, r.size.width + 2 * pad,
                        r.size.height + 2 * pad);
        for (const Rect& other : rects) {
            // Equal edges count as apart, because the maximum of a cell is the first position past
            // it.
            const bool apart = cell.getMaxX() <= other.getMinX() || other.getMaxX() <= cell.getMinX() ||
                               cell.getMaxY() <= other.getMinY() || other.getMaxY() <= cell.getMinY();
            EXPECT_TRUE(apart) << "picture " << i << " overlaps another";
        }
        rects.push_back(cell);
    }
}

TEST(TextureAtlas, LeavesOutWhatCannotShareAPage) {
    RefPtr<Texture2D> small = picture(10, 10, 1);
    RefPtr<Texture2D> big = picture(300, 20, 2);
    RefPtr<Texture2D> tiled = picture(8, 8, 3);
    // Repeat makes coordinates beyond the edge wrap around the whole texture. On a shared page
    // that would run into the neighbours.
    tiled->setTexParameters({GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE});
    AutoreleasePool::getInstance().clear();

    // The page limit is 256, which the 300 pixel wide picture exceeds. "small" is listed twice and
    // must end up as one frame, and a null texture is passed over without spoiling the rest.
    RefPtr<TextureAtlas> atlas = TextureAtlas::create(
        {{"small", small.get()}, {"big", big.get()}, {"tiled", tiled.get()}, {"none", nullptr},
         {"small", small.get()}},
        256);
    AutoreleasePool::getInstance().clear();
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->getFrame("small"));
    EXPECT_FALSE(atlas->getFrame("big")) << "wider than the page";
    EXPECT_FALSE(atlas->getFrame("tiled")) << "texture repeat needs a texture of its own";
    EXPECT_FALSE(atlas->getFrame("none"));
    // Five entries went in, and only the one name remains.
    EXPECT_EQ(atlas->getFrameCount(), 1u);
    EXPECT_LE(atlas->getTexture()->getPixelsWide(), 256);

    // With no picture to place the result is null rather than an empty page, and the same holds
    // for empty input below.
    EXPECT_FALSE(TextureAtlas::create({{"big", big.get()}}, 256)) << "nothing fits";
    EXPECT_FALSE(TextureAtlas::create({}));
}

// Stacked, the two pictures need 80 rows plus their gaps: more than 64 and within 128. The width
// needs 256, so a square page would leave half of it empty.
TEST(TextureAtlas, TakesAPageTwiceAsWideAsHighWhenThatHoldsThePictures) {
    // Two 200x40 pictures: too wide for 128; 256x128 holds them in half a square's memory.
    RefPtr<Texture2D> a = picture(200, 40, 1), b = picture(200, 40, 2);
    AutoreleasePool::getInstance().clear();
    RefPtr<TextureAtlas> atlas = TextureAtlas::create({{"a", a.get()}, {"b", b.get()}});
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getTexture()->getPixelsWide(), 256);
    EXPECT_EQ(atlas->getTexture()->getPixelsHigh(), 128);
    EXPECT_EQ(atlas->getFrameCount(), 2u);
}

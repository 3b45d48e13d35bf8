/*
 * Checks the texture cache and the sprite frame cache on top of it, using real PNG files in a
 * temporary folder. Names are resolved through the search paths, loaded once and then answered
 * from memory. The caches and the search paths are shared by the whole process, so the fixture
 * empties and redirects them before each test and restores them afterwards. Many checks depend on
 * reference counts, and there the autorelease pool is cleared first so that its references do not
 * count.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

using namespace eng;

namespace {

// Pictures in a temp folder that is the only search root.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "img");
        PngWriter::write(dir.file("img/a.png"), rendertest::solidPixels(4, 4, 1, 2, 3, 255), 4, 4);
        PngWriter::write(dir.file("img/sheet.png"),
                         rendertest::solidPixels(130, 64, 9, 9, 9, 255), 130, 64);
        // Opens with the first four bytes of the PNG signature and then goes wrong, so the file is
        // found but cannot be decoded.
        dir.writeBytes("img/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
        // Saved before the roots are replaced, so TearDown can give later tests the paths they
        // expect.
        savedPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({dir.path().string()});
        // An entry left by an earlier test could otherwise answer for a name that is expected to
        // be missing or freshly loaded.
        TextureCache::getInstance()->removeAllTextures();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    void TearDown() override {
        // Frames hold references to their textures, so they go first. Clearing the pool after both
        // caches then lets go of what it still held.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        AutoreleasePool::getInstance().clear();
        FileUtils::getInstance()->setSearchPaths(savedPaths);
    }
    rendertest::TempDir dir;
    std::vector<std::string> savedPaths;
};

}  // namespace

TEST_F(TextureCacheTest, LoadsOnceAndFindsByNameOrFullPath) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage("img/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache->addImage("img/a.png"), a);
    EXPECT_EQ(cache->getTextureForKey("img/a.png"), a);
    // The full path leads to the same entry as the name relative to the search root.
    EXPECT_EQ(cache->getTextureForKey(dir.file("img/a.png")), a);
    EXPECT_EQ(cache->getTextureForKey("img/sheet.png"), nullptr);  // never loaded

    // The cache's reference keeps the texture alive past the frame.
    AutoreleasePool::getInstance().clear();
    // Only the cache's own reference is left once the pool is cleared.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(a->getPixelsWide(), 4);

    // That was the last reference, so the pointer must not be used after this line. Only the
    // lookup is checked.
    cache->removeTextureForKey("img/a.png");
    EXPECT_EQ(cache->getTextureForKey("img/a.png"), nullptr);
}

TEST_F(TextureCacheTest, AHitByNameLooksAtNoFileUntilTheRootsChange) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage("img/a.png");
    ASSERT_NE(a, nullptr);
    // Gone from the disk: a hit must not need it.
    std::filesystem::remove(dir.file("img/a.png"));
    // The file is gone, so these hits can only come from the remembered name and the texture in
    // memory.
    EXPECT_EQ(cache->addImage("img/a.png"), a);
    EXPECT_EQ(cache->getTextureForKey("img/a.png"), a);

    // Other roots: the name is resolved again, and here it is found nowhere.
    rendertest::TempDir other;
    // New roots may give the same name another file, so remembered names no longer count. The
    // texture loaded earlier must not be returned for it.
    FileUtils::getInstance()->setSearchPaths({other.path().string()});
    EXPECT_EQ(cache->addImage("img/a.png"), nullptr);
    // A removal forgets the name too.
    FileUtils::getInstance()->setSearchPaths({dir.path().string()});
    // The other picture is used here because the first one was deleted from the disk above.
    Texture2D* sheet = cache->addImage("img/sheet.png");
    ASSERT_NE(sheet, nullptr);
    cache->removeTexture(sheet);
    // If the name were still remembered, the lookup could lead to a texture the cache has already
    // let go of.
    EXPECT_EQ(cache->getTextureForKey("img/sheet.png"), nullptr);
}

TEST_F(TextureCacheTest, MissingAndBrokenFilesLogOnceAndGiveNull) {
    rendertest::LogCapture logs;
    TextureCache* cache = TextureCache::getInstance();
    // Three rounds over four bad names make twelve calls, but each name may be logged just once. A
    // sprite asking for a missing picture in every frame would otherwise flood the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache->addImage("img/nope.png"), nullptr);
        EXPECT_EQ(cache->addImage("img/broken.png"), nullptr);
        EXPECT_EQ(cache->addImage("../img/a.png"), nullptr);
        EXPECT_EQ(cache->addImage(""), nullptr);
    }
    EXPECT_EQ(logs.count("img/nope.png"), 1);
    EXPECT_EQ(logs.count("broken.png"), 1);
    EXPECT_EQ(logs.count("../img/a.png"), 1);
    // Three lines are matched by name above, and the fourth belongs to the empty name.
    EXPECT_EQ(logs.lines().size(), 4u);
    // A remembered failure is not counted as a texture.
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesOthersHold) {
    TextureCache* cache = TextureCache::getInstance();
    RefPtr<Texture2D> held = cache->addImage("img/a.png");
    // The returned pointer is dropped, so nobody outside the cache and the pool holds this
    // texture.
    cache->addImage("img/sheet.png");
    // Has to come before the removal: a reference still waiting in the pool would make the sheet
    // look used.
    AutoreleasePool::getInstance().clear();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("img/a.png"), held.get());

    cache->removeTexture(held.get());
    EXPECT_EQ(cache->getTextureCount(), 0u);
    // The cache gave up its reference and the test's own remains, so the texture is still valid
    // here.
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

// Frames are named by the prefix and a running number, along a row first and then down. With two
// columns, number 3 is column 1 of row 1 and starts at (65, 32).
TEST_F(TextureCacheTest, GridCutsEqualFramesRowByRow) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // 130 wide in 2 columns: 65-pixel frames; 64 high in 2 rows: 32.
    EXPECT_EQ(frames->addSpriteFramesFromGrid("img/sheet.png", 2, 2, "boom_"), 4);
    struct Expect {
        const char* name;
        Rect rect;
    } expected[] = {{"boom_0", {0, 0, 65, 32}},
                    {"boom_1", {65, 0, 65, 32}},
                    {"boom_2", {0, 32, 65, 32}},
                    {"boom_3", {65, 32, 65, 32}}};
    Texture2D* sheet = TextureCache::getInstance()->getTextureForKey("img/sheet.png");
    for (const Expect& e : expected) {
        SpriteFrame* f = frames->getSpriteFrameByName(e.name);
        ASSERT_NE(f, nullptr) << e.name;
        EXPECT_EQ(f->getRect(), e.rect) << e.name;
        EXPECT_EQ(f->getOriginalSize(), e.rect.size);
        // All frames share the one sheet in the texture cache instead of loading copies.
        EXPECT_EQ(f->getTexture(), sheet);
    }
    EXPECT_EQ(frames->getSpriteFrameByName("boom_4"), nullptr);

    rendertest::LogCapture logs;
    // Zero columns cannot divide the sheet, 65 rows in 64 pixels would leave frames less than a
    // pixel high, and the last file does not exist. Each attempt adds no frame and logs one line.
    EXPECT_EQ(frames->addSpriteFramesFromGrid("img/sheet.png", 0, 1, "x"), 0);
    EXPECT_EQ(frames->addSpriteFramesFromGrid("img/sheet.png", 1, 65, "x"), 0);
    EXPECT_EQ(frames->addSpriteFramesFromGrid("img/none.png", 2, 2, "x"), 0);
    EXPECT_EQ(frames->getSpriteFrameCount(), 4u);
    EXPECT_EQ(logs.lines().size(), 3u);

    // Frames keep their texture alive after the cache lets go of it.
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::getInstance().clear();
    // The frame's own reference is what keeps the sheet valid here, with both the cache and the
    // pool emptied.
    EXPECT_EQ(frames->getSpriteFrameByName("boom_3")->getTexture()->getPixelsWide(), 130);
}

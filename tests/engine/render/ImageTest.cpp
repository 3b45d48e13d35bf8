/*
 * Tests the path from pixels to a PNG file and back through Image and Texture2D. Most tests write
 * a picture with PngWriter or forge a bare header, sometimes damage the bytes, then load them and
 * check either the premultiplied pixels or the reported error. Texture2D is also loaded with
 * decoding put off, where a fault in the pixel data shows up only once the pixels are requested.
 * Tests that create textures clear the autorelease pool at the end, since the create functions
 * leave their results in it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture2D.h"

using namespace eng;
using rendertest::TempDir;

namespace {

// Yields an empty vector if the file cannot be opened, so callers that index into the result check
// its size first.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Signature and an IHDR chunk claiming w x h, followed by nothing.
std::vector<uint8_t> headerOnly(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                              'I', 'H', 'D', 'R'};
    // PNG stores integers high byte first: 5000 is 0x1388 and goes out as 0, 0, 0x13, 0x88.
    for (uint32_t v : {w, h}) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
    }
    for (uint8_t v : {8, 6, 0, 0, 0}) b.push_back(v);  // 8-bit RGBA
    for (int i = 0; i < 4; ++i) b.push_back(0);         // CRC (unchecked here)
    return b;
}

// A 3x2 picture: opaque red, half-transparent white, fully transparent green
// on the top row; the bottom row opaque blue.
std::vector<uint8_t> fixturePixels() {
    return {255, 0, 0, 255,   255, 255, 255, 128,   0, 255, 0, 0,
            0, 0, 255, 255,   0, 0, 255, 255,       0, 0, 255, 255};
}

}  // namespace

TEST(Image, LoadsWhatPngWriterWroteAndPremultiplies) {
    TempDir dir;
    ASSERT_TRUE(PngWriter::write(dir.file("a.png"), fixturePixels(), 3, 2));

    Image image;
    ASSERT_TRUE(image.initWithPngFile(dir.file("a.png"))) << image.getError();
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    // Colour is scaled by alpha / 255: white at alpha 128 becomes 128, and the fully transparent
    // green loses its colour altogether.
    const PixelBuffer expected = {255, 0, 0, 255,   128, 128, 128, 128,   0, 0, 0, 0,
                                  0, 0, 255, 255,   0, 0, 255, 255,       0, 0, 255, 255};
    EXPECT_EQ(image.getData(), expected);

    Texture2D* texture = Texture2D::createWithImageFile(dir.file("a.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(3.f, 2.f));
    EXPECT_EQ(texture->getPixels(), expected);

    // Decoding put off, or done on a worker: the size at once, the same pixels later.
    for (Texture2D::Decode when : {Texture2D::Decode::WhenNeeded, Texture2D::Decode::InBackground}) {
        std::string error;
        Texture2D* later = Texture2D::createWithPngFile(dir.file("a.png"), when, error);
        ASSERT_NE(later, nullptr) << error;
        EXPECT_EQ(later->getContentSize(), Size(3.f, 2.f));
        // The flag has to stay set until getPixels() is called, even if a background worker has
        // finished by then; that call delivers the pixels and clears it.
        EXPECT_TRUE(later->hasDeferredPixels());
        EXPECT_EQ(later->getPixels(), expected);
        EXPECT_FALSE(later->hasDeferredPixels());
    }
    AutoreleasePool::getInstance().clear();
}

TEST(Image, APictureDamagedPastItsHeaderDecodesLaterAsTransparent) {
    TempDir dir;
    ASSERT_TRUE(PngWriter::write(dir.file("a.png"), fixturePixels(), 3, 2));
    // The signature takes 8 bytes and the IHDR chunk 25, so a cut at 40 leaves the size readable
    // and only 7 bytes of what follows.
    std::filesystem::resize_file(dir.file("a.png"), 40);  // header kept, data cut
    std::string error;
    EXPECT_EQ(Texture2D::createWithPngFile(dir.file("a.png"), Texture2D::Decode::Now, error),
              nullptr);
    EXPECT_FALSE(error.empty());
    // Even a deferred load reads the header at once to learn the size, so a missing file fails
    // here and not later.
    EXPECT_EQ(Texture2D::createWithPngFile(dir.file("missing.png"),
                                           Texture2D::Decode::WhenNeeded, error),
              nullptr);
    Texture2D* later =
        Texture2D::createWithPngFile(dir.file("a.png"), Texture2D::Decode::WhenNeeded, error);
    ASSERT_NE(later, nullptr);
    // By now the texture has been handed out with its size, so a failed decode cannot return null;
    // it gives 24 zero bytes, the full 3x2 RGBA buffer.
    EXPECT_EQ(later->getPixels(), PixelBuffer(3 * 2 * 4, 0));
    AutoreleasePool::getInstance().clear();
}

TEST(Image, PremultiplyRoundsAndKeepsOpaquePixels) {
    std::vector<uint8_t> px = {200, 100, 1, 255,   255, 255, 255, 1,   10, 20, 30, 0,
                               255, 128, 0, 254};
    // The last pixel pins the arithmetic: 255 * 254 / 255 is 254, where a shortcut dividing by 256
    // would give 253, and 128 * 254 / 255 = 127.5 less a little gives 127.
    Image::premultiply(px.data(), 4);
    EXPECT_EQ(px, (std::vector<uint8_t>{200, 100, 1, 255,   1, 1, 1, 1,   0, 0, 0, 0,
                                        254, 127, 0, 254}));
}

TEST(Image, RefusesDamagedOrHostileFiles) {
    TempDir dir;
    ASSERT_TRUE(PngWriter::write(dir.file("good.png"), rendertest::solidPixels(64, 64, 9, 9, 9, 255),
                                 64, 64));
    std::vector<uint8_t> good = readFile(dir.file("good.png"));
    ASSERT_GT(good.size(), 60u);

    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> badSignature = good;
    badSignature[1] = 'J';
    std::vector<uint8_t> noIhdr = good;
    noIhdr[12] = 'X';

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // A fragment the error must contain, so a case passes only when the intended check refuses
        // it. The 4097x1 case shows that each side is limited by itself, not just the area.
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a PNG"},
        {"truncated", truncated, "cannot decode"},
        {"signature", badSignature, "not a PNG"},
        {"no IHDR first", noIhdr, "not a PNG"},
        {"zero width", headerOnly(0, 10), "not a PNG"},
        // Refused from the header alone: there is no pixel data to decode.
        {"5000x5000", headerOnly(5000, 5000), "larger than 4096x4096"},
        {"4097 wide", headerOnly(4097, 1), "larger than 4096x4096"},
    };
    for (const Case& c : cases) {
        dir.writeBytes("bad.png", c.bytes);
        Image image;
        EXPECT_FALSE(image.initWithPngFile(dir.file("bad.png"))) << c.name;
        EXPECT_NE(image.getError().find(c.reason), std::string::npos)
            << c.name << ": " << image.getError();
        // A refused load leaves the image empty, even when the header gave a readable size such as
        // 5000x5000.
        EXPECT_EQ(image.getWidth(), 0) << c.name;
        EXPECT_TRUE(image.getData().empty()) << c.name;
    }

    // createWithImageFile has no error argument, so its failure is looked for in the log, where
    // the file name must turn up once.
    rendertest::LogCapture logs;
    EXPECT_EQ(Texture2D::createWithImageFile(dir.file("missing.png")), nullptr);
    EXPECT_EQ(logs.count("missing.png"), 1);
}

TEST(Image, RefusesFilesAboveTheSizeCapWithoutReadingThem) {
    TempDir dir;
    // Sparse: a valid header followed by a hole up to 33 MiB.
    dir.writeBytes("huge.png", headerOnly(16, 16));
    std::filesystem::resize_file(dir.file("huge.png"), Image::kMaxFileBytes + (1u << 20));
    Image image;
    EXPECT_FALSE(image.initWithPngFile(dir.file("huge.png")));
    // The header itself is acceptable, so the message must name the size cap; an attempt to decode
    // the hole would fail for another reason.
    EXPECT_NE(image.getError().find("32 MiB"), std::string::npos) << image.getError();
}

TEST(Texture2D, CreateWithRgbaChecksSizeAndTracksParameterChanges) {
    auto px = rendertest::solidPixels(2, 2, 255, 0, 0, 128);
    EXPECT_EQ(Texture2D::createWithRGBA(px.data(), 0, 2), nullptr);
    EXPECT_EQ(Texture2D::createWithRGBA(nullptr, 2, 2), nullptr);
    EXPECT_EQ(Texture2D::createWithRGBA(px.data(), 4097, 1), nullptr);

    Texture2D* straight = Texture2D::createWithRGBA(px.data(), 2, 2, true);
    ASSERT_NE(straight, nullptr);
    // 255 * 128 / 255 = 128. Without the flag the bytes are stored as given, so the second texture
    // keeps 255.
    EXPECT_EQ(straight->getPixels()[0], 128);  // premultiplied on request
    Texture2D* asIs = Texture2D::createWithRGBA(px.data(), 2, 2);
    EXPECT_EQ(asIs->getPixels()[0], 255);

    // The version has to stay put when a call sets what is already in force and rise on a real
    // change, so that comparing versions is enough to notice new parameters.
    unsigned version = asIs->getParamsVersion();
    asIs->setAntiAliasTexParameters();  // already linear: no change
    EXPECT_EQ(asIs->getParamsVersion(), version);
    // Repeat is set first to show that the alias call replaces the filters and leaves the wrap
    // mode alone.
    asIs->setTexParameters({GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE});
    asIs->setAliasTexParameters();
    EXPECT_GT(asIs->getParamsVersion(), version);
    EXPECT_EQ(asIs->getTexParameters().minFilter, GLenum(GL_NEAREST));
    EXPECT_EQ(asIs->getTexParameters().wrapS, GLenum(GL_REPEAT));
    AutoreleasePool::getInstance().clear();
}

TEST(PngWriter, RefusesBadArgumentsAndUnwritablePaths) {
    rendertest::LogCapture logs;
    // 16 bytes are exactly one 2x2 RGBA picture; 3x3 would need 36. Each of the three refusals
    // must log one line.
    std::vector<uint8_t> px(16, 255);
    EXPECT_FALSE(PngWriter::write("/nonexistent-dir/x.png", px, 2, 2));
    EXPECT_FALSE(PngWriter::write("/tmp/x.png", px, 3, 3));  // too few bytes
    EXPECT_FALSE(PngWriter::write("/tmp/x.png", nullptr, 2, 2));
    EXPECT_EQ(logs.lines().size(), 3u);
}

TEST(Image, SurvivesCorruptedBytes) {
    TempDir dir;
    std::vector<uint8_t> px(40 * 30 * 4);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7);
    ASSERT_TRUE(PngWriter::write(dir.file("src.png"), px, 40, 30));
    const std::vector<uint8_t> good = readFile(dir.file("src.png"));

    // A small generator with a fixed start makes every round repeatable, so a failing round number
    // leads back to the same bytes.
    uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = good;
        int flips = 1 + int(next() % 8);
        // The new byte comes from the top bits, since the low bits of such a generator repeat
        // soonest. A flip may hit the same place twice or write the value already there, so some
        // rounds can leave the file intact.
        for (int f = 0; f < flips; ++f) bytes[next() % bytes.size()] = uint8_t(next() >> 24);
        // Every third round also shortens the data to between 0 and size - 1 bytes, so an empty
        // input is possible.
        if (round % 3 == 0) bytes.resize(next() % bytes.size());
        Image image;
        // Either outcome is accepted, as damage can miss anything the decoder checks. What must
        // hold is consistency: a success has width * height * 4 bytes within the size limit, a
        // failure has a message.
        if (image.initWithPngData(bytes.data(), bytes.size())) {
            EXPECT_EQ(image.getData().size(),
                      std::size_t(image.getWidth()) * std::size_t(image.getHeight()) * 4);
            EXPECT_LE(image.getWidth(), Image::kMaxDimension);
        } else {
            EXPECT_FALSE(image.getError().empty());
        }
    }
}

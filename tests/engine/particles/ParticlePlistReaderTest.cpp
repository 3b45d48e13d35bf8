/*
 * Checks how plist text becomes a ParticleConfig. Most tests assemble XML with the plist helpers,
 * pass it to readString and compare fields, while the last two use readFile and so also cover file
 * lookup. A LogCatcher set up before the read lets a test demand silence for good input and a
 * telling message for bad input. In the failure cases a refused value leaves its default standing,
 * a particle count out of range is clamped, and the remaining keys are still read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ParticleTestSupport.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticlePlistReader.h"
#include "tests/engine/director/CoreTestSupport.h"

using namespace eng;
using namespace particletest;
using coretest::LogCatcher;

namespace {

// Related keys get different values, so a reader that mixes up, say, speed 120 and its variance 12
// fails a comparison. The last keys include two that must be skipped without a log line,
// textureImageData and configName. The mutation test also uses this text as its starting point, so
// a key added here widens that test as well.
std::string everyKeyGravity() {
    return plist({{"maxParticles", integer(321)},
                  {"duration", real(2.5)},
                  {"emitterType", integer(0)},
                  {"angle", real(45)},
                  {"angleVariance", real(5)},
                  {"speed", real(120)},
                  {"speedVariance", real(12)},
                  {"gravityx", real(-3)},
                  {"gravityy", real(-50)},
                  {"radialAcceleration", real(7)},
                  {"radialAccelVariance", real(1.5)},
                  {"tangentialAcceleration", real(-8)},
                  {"tangentialAccelVariance", real(2.5)},
                  {"particleLifespan", real(1.25)},
                  {"particleLifespanVariance", real(0.25)},
                  {"startParticleSize", real(30)},
                  {"startParticleSizeVariance", real(3)},
                  {"finishParticleSize", real(10)},
                  {"finishParticleSizeVariance", real(1)},
                  {"rotationStart", real(15)},
                  {"rotationStartVariance", real(2)},
                  {"rotationEnd", real(90)},
                  {"rotationEndVariance", real(4)},
                  {"startColorRed", real(0.1)},
                  {"startColorGreen", real(0.2)},
                  {"startColorBlue", real(0.3)},
                  {"startColorAlpha", real(0.4)},
                  {"startColorVarianceRed", real(0.01)},
                  {"startColorVarianceGreen", real(0.02)},
                  {"startColorVarianceBlue", real(0.03)},
                  {"startColorVarianceAlpha", real(0.04)},
                  {"finishColorRed", real(0.5)},
                  {"finishColorGreen", real(0.6)},
                  {"finishColorBlue", real(0.7)},
                  {"finishColorAlpha", real(0.8)},
                  {"finishColorVarianceRed", real(0.05)},
                  {"finishColorVarianceGreen", real(0.06)},
                  {"finishColorVarianceBlue", real(0.07)},
                  {"finishColorVarianceAlpha", real(0.08)},
                  {"sourcePositionx", real(160)},
                  {"sourcePositiony", real(240)},
                  {"sourcePositionVariancex", real(11)},
                  {"sourcePositionVariancey", real(12)},
                  {"blendFuncSource", integer(770)},
                  {"blendFuncDestination", integer(1)},
                  {"positionType", integer(2)},
                  {"rotationIsDir", "<true/>"},
                  {"emissionRate", real(99)},
                  {"textureFileName", str("particles/spark.png")},
                  {"textureImageData", str("H4sIAAAAAAAAA+3BMQEAAADCoPVPbQwfoAAAAAAAAAAAAAAAAAAAAIC3AYbSVKsAQAAA")},
                  {"configName", str("designer's own key, ignored")}});
}

TEST(ParticlePlistReaderTest, ReadsEveryGravityKey) {
    ParticleConfig c;
    LogCatcher logs;
    ASSERT_TRUE(ParticlePlistReader::readString(everyKeyGravity(), c));
    // The streamed front() is evaluated only when the expectation fails, which means at least one
    // line exists by then.
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
    EXPECT_EQ(c.totalParticles, 321);
    EXPECT_FLOAT_EQ(c.duration, 2.5f);
    // In the file the emitter type is a number: 0 selects gravity mode here, and 1 selects radius
    // mode in the next test.
    EXPECT_EQ(c.emitterMode, ParticleConfig::EmitterMode::Gravity);
    EXPECT_FLOAT_EQ(c.angle, 45.f);
    EXPECT_FLOAT_EQ(c.angleVar, 5.f);
    EXPECT_FLOAT_EQ(c.speed, 120.f);
    EXPECT_FLOAT_EQ(c.speedVar, 12.f);
    // Two separate keys, gravityx and gravityy, are joined into one vector.
    EXPECT_EQ(c.gravity, Vec2(-3.f, -50.f));
    EXPECT_FLOAT_EQ(c.radialAccel, 7.f);
    EXPECT_FLOAT_EQ(c.radialAccelVar, 1.5f);
    EXPECT_FLOAT_EQ(c.tangentialAccel, -8.f);
    EXPECT_FLOAT_EQ(c.tangentialAccelVar, 2.5f);
    EXPECT_FLOAT_EQ(c.life, 1.25f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.25f);
    EXPECT_FLOAT_EQ(c.startSize, 30.f);
    EXPECT_FLOAT_EQ(c.startSizeVar, 3.f);
    EXPECT_FLOAT_EQ(c.endSize, 10.f);
    EXPECT_FLOAT_EQ(c.endSizeVar, 1.f);
    EXPECT_FLOAT_EQ(c.startSpin, 15.f);
    EXPECT_FLOAT_EQ(c.startSpinVar, 2.f);
    EXPECT_FLOAT_EQ(c.endSpin, 90.f);
    EXPECT_FLOAT_EQ(c.endSpinVar, 4.f);
    // The colours are flattened so that one loop can compare them. The order has to match the
    // wanted arrays: red, green, blue, alpha, then the same four for the variance.
    const float start[] = {c.startColor.r, c.startColor.g, c.startColor.b, c.startColor.a,
                           c.startColorVar.r, c.startColorVar.g, c.startColorVar.b,
                           c.startColorVar.a};
    const float finish[] = {c.endColor.r, c.endColor.g, c.endColor.b, c.endColor.a,
                            c.endColorVar.r, c.endColorVar.g, c.endColorVar.b, c.endColorVar.a};
    const float wantStart[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.01f, 0.02f, 0.03f, 0.04f};
    const float wantFinish[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.05f, 0.06f, 0.07f, 0.08f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(start[i], wantStart[i]) << "start colour component " << i;
        EXPECT_FLOAT_EQ(finish[i], wantFinish[i]) << "finish colour component " << i;
    }
    // The designer's canvas position does not move the particles.
    EXPECT_EQ(c.sourcePosition, Vec2::ZERO);
    // Unlike the position (160, 240), which is dropped, the position variance is kept, because it
    // sets how far particles spread around the emitter.
    EXPECT_EQ(c.posVar, Vec2(11.f, 12.f));
    // Blend factors are stored as the numbers given in the file, source first, then destination.
    EXPECT_EQ(c.blendFunc, (BlendFunc{770u, 1u}));
    // Position type 2 means Grouped, and the radius test below shows that 1 means Relative.
    EXPECT_EQ(c.positionType, ParticleConfig::PositionType::Grouped);
    EXPECT_TRUE(c.rotationIsDir);
    EXPECT_FLOAT_EQ(c.emissionRate, 99.f);
    EXPECT_EQ(c.textureFile, "particles/spark.png");
}

TEST(ParticlePlistReaderTest, ReadsRadiusModeKeys) {
    ParticleConfig c;
    ASSERT_TRUE(ParticlePlistReader::readString(
        plist({{"emitterType", integer(1)},
               {"maxRadius", real(100)},
               {"maxRadiusVariance", real(10)},
               {"minRadius", real(5)},
               {"minRadiusVariance", real(1)},
               {"rotatePerSecond", real(-30)},
               {"rotatePerSecondVariance", real(6)},
               {"positionType", integer(1)},
               {"rotationIsDir", "<false/>"}}),
        c));
    EXPECT_EQ(c.emitterMode, ParticleConfig::EmitterMode::Radius);
    // In radius mode maxRadius fills the start radius and minRadius the end radius. With 100 and 5
    // the particles therefore travel inward; the names in the file describe size, while the config
    // describes time.
    EXPECT_FLOAT_EQ(c.startRadius, 100.f);
    EXPECT_FLOAT_EQ(c.startRadiusVar, 10.f);
    EXPECT_FLOAT_EQ(c.endRadius, 5.f);
    EXPECT_FLOAT_EQ(c.endRadiusVar, 1.f);
    // The sign must survive the read, since it gives the direction of the turn.
    EXPECT_FLOAT_EQ(c.rotatePerSecond, -30.f);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVar, 6.f);
    EXPECT_EQ(c.positionType, ParticleConfig::PositionType::Relative);
    EXPECT_FALSE(c.rotationIsDir);
}

// One row of the table below. parses is the expected return value of readString and says only
// whether a plist dictionary was found; a refused value inside a readable dictionary still gives
// true. logPart is a fragment that has to appear in the log, and check looks at the field the row
// is about.
struct HostileCase {
    const char* name;
    std::string xml;
    bool parses;
    const char* logPart;
    std::function<void(const ParticleConfig&)> check;
};

TEST(ParticlePlistReaderTest, HostileFilesKeepDefaultsAndSayWhy) {
    const ParticleConfig d;
    // The comparison is exact on purpose: a refused value must leave the default untouched, not
    // merely close to it. d is captured by copy, so the check carries its own defaults.
    auto angleIsDefault = [d](const ParticleConfig& c) { EXPECT_EQ(c.angle, d.angle); };
    // The first three rows fail as documents, the others through one value. Several values would
    // pass a plain strtod: 0x1p4 would give 16 and 12abc would give 12 with the rest left over, so
    // the reader has to be stricter than that. 1e30 is a finite float and is refused for its size
    // alone. Counts are treated differently: 1e9 becomes 5000 and -7 becomes 1, both with a
    // message.
    const HostileCase cases[] = {
        {"truncated XML", "<plist><dict><key>angle</key><real>3", false, "not a readable plist",
         angleIsDefault},
        {"empty text", "", false, "not a readable plist", angleIsDefault},
        {"not a plist", "<html><body/></html>", false, "no plist dictionary", angleIsDefault},
        {"nan", plist({{"angle", real(NAN)}}), true, "\"angle\"", angleIsDefault},
        {"nan text", plist({{"angle", "<real>nan</real>"}}), true, "\"angle\"", angleIsDefault},
        {"infinity", plist({{"angle", "<real>-inf</real>"}}), true, "\"angle\"", angleIsDefault},
        {"overflow to infinity", plist({{"angle", "<real>1e999</real>"}}), true, "\"angle\"",
         angleIsDefault},
        {"hexadecimal", plist({{"angle", "<real>0x1p4</real>"}}), true, "\"angle\"",
         angleIsDefault},
        {"trailing junk", plist({{"angle", "<real>12abc</real>"}}), true, "\"angle\"",
         angleIsDefault},
        {"huge magnitude", plist({{"startParticleSize", real(1e30)}}), true, "out of range",
         [d](const ParticleConfig& c) { EXPECT_EQ(c.startSize, d.startSize); }},
        {"maxParticles 1e9", plist({{"maxParticles", real(1e9)}}), true, "clamped",
         [](const ParticleConfig& c) { EXPECT_EQ(c.totalParticles, 5000); }},
        {"maxParticles negative", plist({{"maxParticles", integer(-7)}}), true, "clamped",
         [](const ParticleConfig& c) { EXPECT_EQ(c.totalParticles, 1); }},
        {"string for a number", plist({{"angle", str("45")}}), true, "is not a number",
         angleIsDefault},
        {"dict for a number", plist({{"angle", "<dict/>"}}), true, "is not a number",
         angleIsDefault},
        {"number for a texture", plist({{"textureFileName", real(3)}}), true, "not a string",
         [](const ParticleConfig& c) { EXPECT_EQ(c.textureFile, ""); }},
        {"unknown emitter type", plist({{"emitterType", integer(7)}}), true, "emitterType",
         [](const ParticleConfig& c) {
             // A type outside the known ones must not end up in the enum as a raw 7; the mode
             // stays at gravity.
             EXPECT_EQ(c.emitterMode, ParticleConfig::EmitterMode::Gravity);
         }},
        {"bad blend factor", plist({{"blendFuncSource", integer(12345)}}), true,
         "not a blend factor",
         [d](const ParticleConfig& c) { EXPECT_EQ(c.blendFunc, d.blendFunc); }},
        {"key without value", plist({{"angle", ""}, {"speed", real(5)}}), true, "has no value",
         [d](const ParticleConfig& c) {
             // The angle key is followed directly by the speed key. A reader that pairs elements
             // blindly would take that key as the value and be out of step for the rest of the
             // dictionary.
             EXPECT_EQ(c.angle, d.angle);
             EXPECT_EQ(c.speed, 5.f);  // the next pair still reads
         }},
    };
    for (const HostileCase& hc : cases) {
        SCOPED_TRACE(hc.name);
        // Created afresh for each row, so a message from an earlier row cannot satisfy this one.
        LogCatcher logs;
        ParticleConfig c;
        c.angle = 1234.f;  // whatever was there before goes back to the defaults
        // The third argument names the source of the text; it has to show up in the log so that a
        // bad file can be found.
        EXPECT_EQ(ParticlePlistReader::readString(hc.xml, c, "test.plist"), hc.parses);
        EXPECT_TRUE(logs.contains(hc.logPart)) << (logs.lines.empty() ? "no log" : logs.lines[0]);
        EXPECT_TRUE(logs.contains("test.plist"));
        hc.check(c);
    }
}

// Every number a config can hold after reading: finite, counts in range.
void expectSane(const ParticleConfig& c) {
    const float values[] = {c.duration, c.emissionRate, c.life, c.lifeVar, c.angle, c.angleVar,
                            c.startSize, c.startSizeVar, c.endSize, c.endSizeVar, c.startSpin,
                            c.endSpin, c.speed, c.speedVar, c.gravity.x, c.gravity.y,
                            c.radialAccel, c.tangentialAccel, c.startRadius, c.endRadius,
                            c.rotatePerSecond, c.posVar.x, c.posVar.y, c.startColor.r,
                            c.endColor.a};
    // A fatal assertion returns from this helper only, so the mutation loop goes on with its next
    // round after a failure.
    for (float v : values) ASSERT_TRUE(std::isfinite(v));
    ASSERT_GE(c.totalParticles, ParticleConfig::kMinTotalParticles);
    ASSERT_LE(c.totalParticles, ParticleConfig::kMaxTotalParticles);
}

// Feeds 2000 damaged copies of a good file to the reader. The return value is ignored, because
// some damaged copies remain readable and others do not; what counts is that the call comes back
// and leaves finite numbers and a count within its limits.
TEST(ParticlePlistReaderTest, MutatedFilesNeverBreakTheReader) {
    const std::string base = everyKeyGravity();
    // Characters that matter to markup or to number syntax, plus a zero byte inside the text. As
    // this is an array of single characters without a terminator, sizeof gives exactly the number
    // of choices.
    const char junk[] = {'<', '>', '/', '0', '9', 'e', '-', '.', 'x', 'n', '\0', '&', '"'};
    // A fixed start value makes the sequence the same on each run, so a failing round can be
    // repeated. The generator below relies on unsigned arithmetic wrapping around.
    uint32_t state = 12345u;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    coretest::LogCatcher quiet;
    for (int i = 0; i < 2000; ++i) {
        std::string xml = base;
        // Gives one to eight edits, which may fall on top of each other.
        int edits = 1 + int(next() % 8);
        for (int e = 0; e < edits; ++e) {
            // The remainder needs a text that is not empty; the check at the end of the loop body
            // keeps it so for the next edit.
            std::size_t at = next() % xml.size();
            switch (next() % 3) {
                case 0: xml[at] = junk[next() % sizeof junk]; break;
                // Removes 1 to 12 characters, or fewer near the end, because erase stops at the
                // end of the string.
                case 1: xml.erase(at, 1 + next() % 12); break;
                // Cuts the text off after position at. Since at is below the size, this never
                // lengthens the text and leaves at least one character.
                default: xml.resize(at + 1); break;
            }
            // Only the erase can get here, when it starts at 0 and takes a short text whole.
            if (xml.empty()) xml = "<";
        }
        ParticleConfig c;
        ParticlePlistReader::readString(xml, c);
        expectSane(c);
    }
}

TEST(ParticlePlistReaderTest, EmbeddedTextureDataIsIgnored) {
    ParticleConfig c;
    LogCatcher logs;
    // Skipping the embedded picture is normal, not an error: there must be neither a texture name
    // nor a log line, however long the data is.
    ASSERT_TRUE(ParticlePlistReader::readString(
        plist({{"textureImageData", str(std::string(100000, 'A'))}}), c));
    EXPECT_EQ(c.textureFile, "");
    EXPECT_TRUE(logs.lines.empty());
}

TEST(ParticlePlistReaderTest, FilesResolveThroughFileUtilsAndTheirOwnFolder) {
    // Both files live in a folder of their own, so a texture name that is not joined with that
    // folder would be noticed.
    TempAssets assets;
    assets.write("fx/burst.plist", plist({{"maxParticles", integer(12)},
                                           {"textureFileName", str("dot.png")}}));
    assets.writePng("fx/dot.png", 4, 4);
    ParticleConfig c;
    ASSERT_TRUE(ParticlePlistReader::readFile("fx/burst.plist", c));
    EXPECT_EQ(c.totalParticles, 12);
    // The plist says only "dot.png"; the reader puts the folder of the plist in front of it.
    EXPECT_EQ(c.textureFile, "fx/dot.png");  // designer files name it beside the plist

    // Set up after the successful read, so the message checked below belongs to the missing file.
    LogCatcher logs;
    EXPECT_FALSE(ParticlePlistReader::readFile("fx/none.plist", c));
    EXPECT_TRUE(logs.contains("not found"));
    // c still held 12 from the first read. A failed read must not leave such old values behind, so
    // it returns to the defaults.
    EXPECT_EQ(c.totalParticles, ParticleConfig().totalParticles);
}

TEST(ParticlePlistReaderTest, TheGamesOwnDefinitionsRead) {
    // The search paths belong to a shared FileUtils, so they are saved here and put back after the
    // two reads.
    std::vector<std::string> saved = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->setSearchPaths({std::string(TAVROX_SOURCE_DIR) + "/assets"});
    LogCatcher logs;
    ParticleConfig bonus, ring;
    // EXPECT rather than ASSERT: a fatal failure would leave the test before the search paths are
    // restored.
    EXPECT_TRUE(ParticlePlistReader::readFile("particles/BonusExploding.plist", bonus));
    EXPECT_TRUE(ParticlePlistReader::readFile("particles/ExplodingRing.plist", ring));
    FileUtils::getInstance()->setSearchPaths(saved);
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();

    // A short gravity burst and a short radius ring: both end, so they can
    // remove themselves.
    EXPECT_EQ(bonus.emitterMode, ParticleConfig::EmitterMode::Gravity);
    EXPECT_GT(bonus.duration, 0.f);
    EXPECT_LE(bonus.duration, 0.5f);
    EXPECT_EQ(ring.emitterMode, ParticleConfig::EmitterMode::Radius);
    EXPECT_GT(ring.duration, 0.f);
    EXPECT_GT(ring.endRadius, ring.startRadius);  // it expands
    EXPECT_EQ(bonus.textureFile, "particles/stars2.png");
    EXPECT_EQ(ring.textureFile, "particles/stars2.png");
}

}  // namespace

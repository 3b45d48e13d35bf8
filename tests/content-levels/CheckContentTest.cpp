// The content checker over a small assets folder that passes, and over the
// same folder with one thing broken at a time.
#include "ContentFixture.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

// Returns a reference into the scene, so assigning through it edits the scene. When no body has
// the name, the edit lands in a static value outside the scene; the scene stays intact and the
// case fails for want of its expected line.
Json::Value& bodyNamed(Json::Value& scene, const std::string& name) {
    for (Json::Value& b : scene["body"])
        if (b["name"].asString() == name) return b;
    static Json::Value none;
    return none;
}

}  // namespace

// The baseline for the broken cases: were the untouched folder to give lines, a case could match
// one that its own change did not cause.
TEST_F(ContentFixture, GoodFolderHasNoProblems) {
    const auto lines = checkFolder();
    EXPECT_TRUE(lines.empty()) << joined(lines);
}

// One way to spoil the good folder. `what` also becomes the test's name, `breakIt` changes the
// files, and `expected` is the piece of text looked for in the checker's lines.
struct Breakage {
    const char* what;
    std::function<void(ContentFixture&)> breakIt;
    const char* expected;
};

// The parameter is an index into cases(), so a row added to the table becomes a test without
// further changes.
class BrokenContent : public ContentFixture,
                      public ::testing::WithParamInterface<int> {
public:
    static const std::vector<Breakage>& cases();
    // Gives the fixture's protected helpers to the table.
    static void write(ContentFixture& f, const std::string& name, const Json::Value& v) {
        // The cast is valid because NamesTheProblem passes its own BrokenContent object to
        // breakIt. A plain ContentFixture must not be handed to these helpers.
        static_cast<BrokenContent&>(f).writeJson(name, v);
    }
    static void text(ContentFixture& f, const std::string& name, const std::string& t) {
        static_cast<BrokenContent&>(f).writeText(name, t);
    }
    static void png(ContentFixture& f, const std::string& name, int w, int h) {
        static_cast<BrokenContent&>(f).writePng(name, w, h);
    }
    static void drop(ContentFixture& f, const std::string& name) {
        static_cast<BrokenContent&>(f).removeFile(name);
    }
    // Keeps the first half of a file.
    static void cut(ContentFixture& f, const std::string& name) {
        auto& self = static_cast<BrokenContent&>(f);
        std::ifstream in(self.path(name), std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed first, because the next line writes to the same path.
        in.close();
        // Half of a PNG still holds its 8-byte signature, so the file is recognised as a picture
        // and fails later, at decoding. An odd size rounds down: 101 bytes keep 50.
        self.writeText(name, data.substr(0, data.size() / 2));
    }
};

// Built on the first call, which happens while the tests are being registered. No fixture exists
// then, so a row may touch files only inside its lambda, which runs later within its own test.
const std::vector<Breakage>& BrokenContent::cases() {
    static const std::vector<Breakage> table = {
        {"section without entry sensor",
         [](ContentFixture& f) {
             // Rows of this kind edit their own copy of a good scene and overwrite one file with
             // it. Passing true instead of false gives the variant with the finish image.
             Json::Value s = sectionScene(false);
             // Renamed rather than removed: the body and its sensor fixture stay, and just the
             // lookup by name fails.
             bodyNamed(s, "enterSectionSensor")["name"] = "other";
             write(f, "templates/terrains/b.json", s);
         },
         "templates/terrains/b.json: has no \"enterSectionSensor\""},
        {"solid entry sensor",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(false);
             bodyNamed(s, "enterSectionSensor")["fixture"][0]["sensor"] = false;
             write(f, "templates/terrains/b.json", s);
         },
         "has a solid fixture"},
        {"entry sensor the rider cannot see",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(false);
             // 2 is 0x0002, and 2 & 0x0001 is 0, so the required bit is missing although the
             // category is not empty.
             bodyNamed(s, "enterSectionSensor")["fixture"][0]["filter-categoryBits"] = 2;
             write(f, "templates/terrains/c.json", s);
         },
         "lacks category bit 0x0001"},
        {"finish image without a body",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(true);
             // -1 stands for no body. The image itself stays, so the complaint is about its
             // missing body and not about a missing finish.
             s["image"][3]["body"] = -1;
             write(f, "templates/levels/finish.json", s);
         },
         "is the finish line but has no body"},
        {"finish template without finish",
         [](ContentFixture& f) { write(f, "templates/levels/finish.json", sectionScene(false)); },
         "has no \"finish\" image on a body"},
        {"no ground chain",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(false);
             // The fixture gets a circle in place of its chain, so it still has a shape but no
             // longer supplies ground.
             s["body"][0]["fixture"][0].removeMember("chain");
             s["body"][0]["fixture"][0]["circle"]["radius"] = 1.0;
             write(f, "templates/terrains/d.json", s);
         },
         "has no ground chain"},
        {"ground drawn right to left",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(false);
             // Moves point 2 back behind the point before it, so x no longer rises along the
             // chain.
             s["body"][0]["fixture"][0]["chain"]["vertices"]["x"][2] = 0.5;
             write(f, "templates/terrains/a.json", s);
         },
         "ground point 2 (x=0.5"},
        {"ground points too close to draw",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(false);
             // Here point 2 stays in left-to-right order but comes nearer to its neighbour than
             // the 0.16 m minimum, so the spacing rule is tested apart from the order rule.
             s["body"][0]["fixture"][0]["chain"]["vertices"]["x"][2] = 1.1;
             write(f, "templates/terrains/a.json", s);
         },
         "closer than 0.16 m"},
        {"template ending at another height",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(false);
             // Point 3 is the last of the chain and sets the height at which the section ends. The
             // expected line compares it with a.json, another template, because random levels may
             // put templates in differing order.
             s["body"][0]["fixture"][0]["chain"]["vertices"]["y"][3] = 2.0;
             write(f, "templates/terrains/c.json", s);
         },
         "templates/terrains/c.json ends at height 2.00 but templates/terrains/a.json at -0.20"},
        {"premade level whose sections do not join",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(false);
             // a.json is section 0 of premade level 0, and finish.json follows it. Raising its end
             // to 1.00 against a start at -0.20 leaves a step of 1.20 m at the join.
             s["body"][0]["fixture"][0]["chain"]["vertices"]["y"][3] = 1.0;
             write(f, "templates/terrains/a.json", s);
         },
         "level 0 section 1 (templates/levels/finish.json) starts at height -0.20 but the "
         "section before ends at 1.00"},
        {"too few templates for the longest level",
         [](ContentFixture& f) {
             Json::Value d = gameData();
             // A null ends the list: entries 0 and 1 count, while entry 3 behind it does not,
             // hence the 2 in the expected line.
             d["levelTemplatesJson"][2] = Json::Value();
             write(f, "gamedata.json", d);
         },
         "\"levelTemplatesJson\" has 2 templates"},
        {"no finish templates",
         [](ContentFixture& f) {
             Json::Value d = gameData();
             // The key stays with an empty array, so this tests a list with nothing in it and not
             // an absent one.
             d["finishlineTemplatesJson"] = Json::Value(Json::arrayValue);
             write(f, "gamedata.json", d);
         },
         "a random level needs a finish"},
        {"no terrains",
         [](ContentFixture& f) {
             Json::Value d = gameData();
             d["terrains"] = Json::Value(Json::arrayValue);
             write(f, "gamedata.json", d);
         },
         "a random level needs a terrain"},
        {"template file missing",
         [](ContentFixture& f) { drop(f, "templates/terrains/d.json"); },
         "\"levelTemplatesJson\" entry 3 scene templates/terrains/d.json is missing"},
        {"terrain names an unknown background",
         [](ContentFixture& f) {
             Json::Value d = gameData();
             d["terrains"][0]["parallaxId"] = "nowhere";
             write(f, "gamedata.json", d);
         },
         "names background \"nowhere\", which is not listed"},
        {"premade section names an unknown terrain",
         [](ContentFixture& f) {
             Json::Value d = gameData();
             d["levels"][0]["sections"][0]["terrainId"] = "moon";
             write(f, "gamedata.json", d);
         },
         "level 0 section 0 names terrain \"moon\""},
        {"ground texture that cannot repeat on phones",
         [](ContentFixture& f) { png(f, "images/terrain/band.png", 48, 64); },
         "images/terrain/band.png: 48 x 64 pixels"},
        {"picture larger than the loader takes",
         [](ContentFixture& f) {
             // A header saying 5000 x 5000, nothing behind it.
             const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                           0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                           0, 0, 0x13, 0x88, 0, 0, 0x13, 0x88,
                                           8, 6, 0, 0, 0, 0, 0, 0, 0};
             // The length is passed because the header contains zero bytes; built from the pointer
             // alone, the string would end at the first of them. With no picture data to decode,
             // the expected line also shows that the size is judged from the header.
             text(f, "images/parallax/sky.png", std::string(reinterpret_cast<const char*>(head),
                                                            sizeof head));
         },
         "images/parallax/sky.png: 5000 x 5000 pixels is larger than the game loads"},
        {"picture that is not a PNG",
         [](ContentFixture& f) { text(f, "images/obj/Crates/crate.png", "GIF89a"); },
         "images/obj/Crates/crate.png: is not a PNG picture"},
        {"truncated picture",
         [](ContentFixture& f) { cut(f, "images/obj/Finish/gate.png"); },
         "images/obj/Finish/gate.png: does not decode"},
        {"coin without its spin sheet",
         [](ContentFixture& f) { drop(f, "images/obj/Bonuses/anim/coin_frames.png"); },
         "spin sheet images/obj/Bonuses/anim/coin_frames.png is missing (image 0 (coin))"},
        {"block without a damage picture",
         [](ContentFixture& f) { drop(f, "images/obj/Blocks/wood/wood-03.png"); },
         "damage picture images/obj/Blocks/wood/wood-03.png is missing"},
        {"crates without the explosion sheet",
         [](ContentFixture& f) { drop(f, "images/obj/Explosions/anim/explosion_frames.png"); },
         "crate explosion sheet images/obj/Explosions/anim/explosion_frames.png is missing"},
        {"coin without a body",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(false);
             // Image 0 is the coin; as in the finish case, -1 takes its body away and leaves the
             // picture.
             s["image"][0]["body"] = -1;
             write(f, "templates/terrains/b.json", s);
         },
         "is a coin without a body"},
        {"crate sunk into the ground",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(false);
             // Body 4 carries the crate. Lowering its centre to 0.3 puts it 0.76 m into the
             // ground, the depth the expected line reports.
             s["body"][4]["position"]["y"] = 0.3;
             write(f, "templates/terrains/b.json", s);
         },
         "image 2 (crate) is sunk 0.76 m into the ground"},
        {"crate picture on a body nothing can touch",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(false);
             // The body remains and image 2 still points to it, so this differs from an image
             // without a body: there is just nothing to collide with.
             s["body"][4]["fixture"] = Json::Value(Json::arrayValue);
             write(f, "templates/terrains/b.json", s);
         },
         "image 2 (crate) shows an obstacle on a body without fixtures"},
        {"two images on one body",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(false);
             // Body 3 already carries image 1, the block, so the crate's image becomes the second
             // one on it.
             s["image"][2]["body"] = 3;
             write(f, "templates/terrains/b.json", s);
         },
         "image 2 (crate) shares its body with image 1 (block)"},
        {"scene item the reader skips",
         [](ContentFixture& f) {
             Json::Value s = sectionScene(false);
             // All four y values become 0, which puts the polygon's points on one line. The reader
             // skips such a shape, and the checker must pass that skipped line on under the file's
             // name.
             s["body"][3]["fixture"][0]["polygon"]["vertices"]["y"] = Json::Value(Json::arrayValue);
             for (int i = 0; i < 4; ++i) s["body"][3]["fixture"][0]["polygon"]["vertices"]["y"].append(0);
             write(f, "templates/terrains/b.json", s);
         },
         "templates/terrains/b.json: skipped body 3 (block) fixture 0"},
        {"scene that is not JSON",
         [](ContentFixture& f) { text(f, "templates/terrains/c.json", "{\"body\": [ {"); },
         "templates/terrains/c.json: is not a scene file"},
        {"game data that is not JSON",
         [](ContentFixture& f) { text(f, "gamedata.json", "{\"terrains\": [ "); },
         "gamedata.json: not valid JSON"},
        {"game data nested too deep",
         [](ContentFixture& f) { text(f, "gamedata.json", std::string(5000, '[')); },
         "gamedata.json: not valid JSON"},
        {"no free terrain",
         [](ContentFixture& f) {
             Json::Value d = gameData();
             // Raises the first category's price from free to 5 stars, after which none is left
             // that costs 0.
             d["category"][0]["cost"]["stars"] = 5;
             write(f, "gamedata.json", d);
         },
         "no category costs 0 stars"},
        {"bicycle scene without the joint it pedals with",
         [](ContentFixture& f) {
             std::ifstream in(TAVROX_SOURCE_DIR "/assets/templates/bikes/bike_red.json", std::ios::binary);
             std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             // The quotes are part of the search, so it finds the whole name: 14 letters and 2
             // quotes make the 16 characters replaced below. The new name differs in the case of
             // one letter, which proves that joint names are matched case-sensitively.
             const auto at = t.find("\"rearDrivejoint\"");
             // Guards replace, which throws on npos. A failure here returns from the lambda alone;
             // the test is marked failed but goes on to run the checker.
             ASSERT_NE(at, std::string::npos);
             t.replace(at, 16, "\"rearDriveJoint\"");
             text(f, "templates/bikes/bike_red.json", t);
         },
         "templates/bikes/bike_red.json: has no joint \"rearDrivejoint\""},
        {"no free ride",
         [](ContentFixture& f) {
             // Indexing a null value creates the array and objects on the way, so this is a
             // complete list of one ride, priced at 100 coins.
             Json::Value r;
             r["category"][0]["key"] = "motoxo";
             r["category"][0]["cost"]["coins"] = 100;
             write(f, "motoxlist.json", r);
         },
         "motoxlist.json: no ride costs 0 coins"},
        {"bike colour folder without a picture",
         [](ContentFixture& f) { drop(f, "images/obj/Motocycles/Motocross_Neon/wheel.png"); },
         "built-in motocross scene: Motocross_Neon picture "
         "images/obj/Motocycles/Motocross_Neon/wheel.png is missing"},
        {"race sound missing",
         [](ContentFixture& f) { drop(f, "sounds/engine_gas.mp3"); },
         "sounds/engine_gas.mp3: is missing (the race opens it)"},
        {"sound that is not a WAV",
         [](ContentFixture& f) { text(f, "sounds/pickup.wav", "OggS"); },
         "sounds/pickup.wav: is not a WAV file"},
        {"particle file that is not XML",
         [](ContentFixture& f) { text(f, "particles/ExplodingRing.plist", "<plist><dict>"); },
         "particles/ExplodingRing.plist: is not valid XML"},
        {"particle number that is not finite",
         [](ContentFixture& f) {
             // The other two keys hold good values, here and in the next rows, so the complaint
             // can be tied to the one under test. "nan" is text that number parsers such as strtod
             // accept, so the parsed value has to be checked too.
             text(f, "particles/BonusExploding.plist",
                  "<plist><dict><key>maxParticles</key><real>nan</real>"
                  "<key>particleLifespan</key><real>1</real>"
                  "<key>textureFileName</key><string>stars2.png</string></dict></plist>");
         },
         "\"maxParticles\" is not a finite number: \"nan\""},
        {"particle count past any integer",
         [](ContentFixture& f) {
             // 1e21 is finite, so it passes the check of the row above, but it exceeds even a
             // 64-bit integer (about 9.2e18). The range has to be tested before any conversion to
             // an integer, which would be undefined.
             text(f, "particles/BonusExploding.plist",
                  "<plist><dict><key>maxParticles</key><real>1e21</real>"
                  "<key>particleLifespan</key><real>1</real>"
                  "<key>textureFileName</key><string>stars2.png</string></dict></plist>");
         },
         "\"maxParticles\" 1e+21 is outside 1 to"},
        {"particles that never live",
         [](ContentFixture& f) {
             // 0 is the boundary: a finite number, yet not positive.
             text(f, "particles/BonusExploding.plist",
                  "<plist><dict><key>maxParticles</key><real>50</real>"
                  "<key>particleLifespan</key><real>0</real>"
                  "<key>textureFileName</key><string>stars2.png</string></dict></plist>");
         },
         "\"particleLifespan\" is not positive"},
        {"particle texture missing",
         [](ContentFixture& f) {
             text(f, "particles/BonusExploding.plist",
                  "<plist><dict><key>maxParticles</key><real>50</real>"
                  "<key>particleLifespan</key><real>1</real>"
                  "<key>textureFileName</key><string>gone.png</string></dict></plist>");
         },
         "particles/BonusExploding.plist: texture gone.png is missing"},
    };
    return table;
}

// Each row runs on a fixture of its own, so breakages do not add up. Lines besides the expected
// one are allowed, since one change can break several rules, as a raised section end does.
TEST_P(BrokenContent, NamesTheProblem) {
    const Breakage& b = cases()[static_cast<size_t>(GetParam())];
    b.breakIt(*this);
    const auto lines = checkFolder();
    EXPECT_TRUE(mentions(lines, b.expected)) << "expected: " << b.expected << "\ngot:\n"
                                             << joined(lines);
}

// Range leaves out its end, so a table of n rows gives the indices 0 to n - 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent, ::testing::Range(0, static_cast<int>(BrokenContent::cases().size())),
    [](const ::testing::TestParamInfo<int>& info) {
        std::string name;
        // GoogleTest accepts just letters, digits and underscores in these names: "solid entry
        // sensor" becomes solid_entry_sensor. Names must also be unique, so two rows may not
        // differ in punctuation alone. The cast is needed because isalnum is undefined for
        // negative char values.
        for (char c : std::string(BrokenContent::cases()[static_cast<size_t>(info.param)].what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Passes one file of each sort in a single call, so a problem in one must not keep the others from
// being checked.
TEST_F(ContentFixture, ChecksGivenFilesByTheirKind) {
    Json::Value s = sectionScene(false);
    // Body 1 is the entry sensor; under another name the section counts as having none.
    s["body"][1]["name"] = "elsewhere";
    writeJson("templates/terrains/b.json", s);
    writeText("images/obj/bad.png", "not a picture");
    writeText("notes.txt", "hello");
    Json::Value d = gameData();
    d["terrains"][0]["parallaxId"] = "x";
    writeJson("gamedata.json", d);
    // missing.json is named but was not written above, which tests a path that leads nowhere.
    const auto lines = checkFiles({"templates/terrains/b.json", "images/obj/bad.png", "notes.txt",
                                   "gamedata.json", "missing.json"});
    // The scene is a section by its folder; names are relative to the assets folder.
    EXPECT_TRUE(mentions(lines, "templates/terrains/b.json: has no \"enterSectionSensor\""))
        << joined(lines);
    EXPECT_TRUE(mentions(lines, "images/obj/bad.png: is not a PNG picture")) << joined(lines);
    EXPECT_TRUE(mentions(lines, "notes.txt: is of a kind this checker does not know"))
        << joined(lines);
    EXPECT_TRUE(mentions(lines, "missing.json: is missing")) << joined(lines);
    // Game data is told from scenes by its content.
    EXPECT_TRUE(mentions(lines, "gamedata.json: terrain \"t\" names background \"x\""))
        << joined(lines);
}

// Three images of one scene share a missing picture, and the checker must fold them into one line
// that names the first and counts the rest.
TEST_F(ContentFixture, OneLinePerMissingPicturePerScene) {
    removeFile("images/obj/Bonuses/anim/coin.png");
    Json::Value s = sectionScene(false);
    // Two copies of image 0 go to the end of the list, so the picture is used three times.
    s["image"].append(s["image"][0]);
    s["image"].append(s["image"][0]);
    writeJson("templates/terrains/b.json", s);
    const auto lines = checkFolder();
    int count = 0;
    // Counts just the lines that begin with this scene and this picture; the copies may cause
    // other complaints, and other scenes may report the same picture.
    for (const std::string& l : lines)
        if (l.find("templates/terrains/b.json: picture images/obj/Bonuses/anim/coin.png") == 0) {
            ++count;
            // Three uses less the one named leave "2 more".
            EXPECT_NE(l.find("(image 0 (coin) and 2 more)"), std::string::npos) << l;
        }
    EXPECT_EQ(count, 1) << joined(lines);
}

// The command itself: its exit status and its lines.
TEST_F(ContentFixture, CommandExitsByWhatItFound) {
    const std::string tool = TAVROX_CHECK_CONTENT;
    // A status of 0 from std::system means that the command ran and exited with 0, so a good
    // folder counts as success.
    EXPECT_EQ(std::system((tool + " " + root + " >/dev/null").c_str()), 0);
    removeFile("sounds/bonecrack.wav");
    const std::string out = path("out.txt");
    const int status = std::system((tool + " " + root + " >" + out).c_str());
    // The status is in the form wait returns. WIFEXITED rules out an end by signal before the exit
    // code is read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compares the whole output, so one missing sound must give exactly one line, with no heading
    // or summary around it.
    EXPECT_EQ(text, "sounds/bonecrack.wav: is missing (the race opens it)\n");
    // Without a folder the command exits with 2, which sets wrong usage apart from problems found.
    // The code sits in the high byte of the status: 512 >> 8 is 2.
    EXPECT_EQ(std::system((tool + " >/dev/null 2>&1").c_str()) >> 8, 2);
}

/*
 * Builds scenes and game data as Json::Value trees, writes them with plain pictures and tiny sound
 * files below a temporary root, and runs ContentChecker over the result. The free helpers nest:
 * points feeds box, a shape goes into fixture, a fixture into body, and image refers to a body by
 * its place in the scene's list. The write methods, removeFile and checkFiles resolve names
 * through path, so root has to be set before any of them is used. After SetUp a test can overwrite
 * or remove single files and then call checkFolder or checkFiles.
 */
#include "ContentFixture.h"

#include "ContentChecker.h"
#include "engine/render/PngWriter.h"
#include "game/riders/MotoXScene.h"
#include "rube/b2dJson.h"

#include <box2d/box2d.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

Json::Value vec(float x, float y) {
    Json::Value v;
    v["x"] = x;
    v["y"] = y;
    return v;
}

// Stores the points as two parallel arrays, so point i is x[i], y[i]. Both are created as arrays
// up front, which keeps an empty list as [] instead of null.
Json::Value points(const std::vector<std::pair<float, float>>& pts) {
    Json::Value v;
    v["x"] = Json::Value(Json::arrayValue);
    v["y"] = Json::Value(Json::arrayValue);
    for (const auto& p : pts) {
        v["x"].append(p.first);
        v["y"].append(p.second);
    }
    return v;
}

// Works on a copy of the shape object and adds the common keys beside its "polygon", "chain" or
// "circle" key. The mask 65535 has all 16 bits set, so the filter excludes no category.
Json::Value fixture(const std::string& name, const Json::Value& shape, bool sensor) {
    Json::Value f = shape;
    f["name"] = name;
    f["friction"] = 0.5;
    f["restitution"] = 0.0;
    f["density"] = 1.0;
    f["sensor"] = sensor;
    f["filter-categoryBits"] = 1;
    f["filter-maskBits"] = 65535;
    f["filter-groupIndex"] = 0;
    return f;
}

// Takes half extents: box(0.45, 0.45) is 0.9 wide and high, centred on the body, with its corners
// counter-clockwise from the lower left.
Json::Value box(float hw, float hh) {
    Json::Value s;
    s["polygon"]["vertices"] = points({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
    return s;
}

// The type is Box2D's number: 0 is static, 2 is dynamic. A null fix leaves "fixture" as an empty
// array.
Json::Value body(const std::string& name, int type, float x, float y, const Json::Value& fix) {
    Json::Value b;
    b["name"] = name;
    b["type"] = type;
    b["position"] = vec(x, y);
    b["angle"] = 0.0;
    b["awake"] = true;
    b["fixture"] = Json::Value(Json::arrayValue);
    if (!fix.isNull()) b["fixture"].append(fix);
    return b;
}

// bodyIndex counts from 0 in the order the bodies were appended to the scene. The zero centre puts
// the picture on the body's own origin.
Json::Value image(const std::string& name, const std::string& file, int bodyIndex) {
    Json::Value im;
    im["name"] = name;
    im["file"] = file;
    im["body"] = bodyIndex;
    im["center"] = vec(0.f, 0.f);
    im["scale"] = 1.0;
    return im;
}

}  // namespace

void ContentFixture::SetUp() {
    char tmpl[] = "/tmp/check-content-XXXXXX";
    // mkdtemp replaces the X characters in place, so tmpl must be a writable array. If it fails,
    // SetUp returns here with root still empty.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    writeJson("gamedata.json", gameData());
    Json::Value rides;
    rides["category"][0]["key"] = "motoxo";
    rides["category"][0]["cost"]["coins"] = 0;
    rides["category"][0]["imgfile"] = "images/selection/ride.png";
    writeJson("motoxlist.json", rides);
    for (const char* name : {"a", "b", "c", "d"})
        writeJson(std::string("templates/terrains/") + name + ".json", sectionScene(false));
    writeJson("templates/levels/finish.json", sectionScene(true));
    for (const char* name :
         {"images/terrain/band.png", "images/parallax/sky.png", "images/selection/ride.png",
          "images/selection/t.png", "images/obj/Bonuses/anim/coin.png",
          "images/obj/Bonuses/anim/coin_frames.png", "images/obj/Blocks/wood/wood-01.png",
          "images/obj/Blocks/wood/wood-02.png", "images/obj/Blocks/wood/wood-03.png",
          "images/obj/Blocks/wood/wood-04.png", "images/obj/Crates/crate.png",
          "images/obj/Explosions/anim/explosion_frames.png",
          "images/obj/Explosions/anim/block_destroy_frames.png", "images/obj/Finish/gate.png",
          "images/obj/particle_rock2.png", "images/obj/Particles/smoke.png",
          "particles/stars2.png"})
        writePng(name, 16, 16);
    const std::string plist =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>maxParticles</key><real>100</real><key>particleLifespan</key><real>1.5</real>"
        "<key>textureFileName</key><string>stars2.png</string></dict></plist>";
    writeText("particles/BonusExploding.plist", plist);
    writeText("particles/ExplodingRing.plist", plist);
    // The length 16 is passed because the header holds zero bytes; without it the string would end
    // after the fifth byte.
    for (const char* wav : {"sounds/pickup.wav", "sounds/engine.wav", "sounds/bonecrack.wav"})
        writeText(wav, std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    for (const char* mp3 : {"sounds/engine_gas.mp3", "sounds/tire_squeak.mp3",
                            "sounds/block_collision.mp3", "sounds/tnt_explosion.mp3"})
        writeText(mp3, "ID3\x03");
    // The built-in bike's pictures, in every colour folder.
    b2dJson json;
    std::string error;
    std::unique_ptr<b2World> world(json.readFromString(MotoXScene::text(), error));
    ASSERT_TRUE(world) << error;
    std::vector<b2dJsonImage*> images;
    json.getAllImages(images);
    for (const b2dJsonImage* im : images) {
        for (const char* colour : BikeCheck::kColours) {
            // One scene file name gives one picture per colour: the 16 characters of
            // "Motocross_Orange" are swapped for the colour folder's name. A name without that
            // text comes out the same for each colour, and the exists test then keeps it from
            // being written again.
            std::string file = im->file;
            const auto at = file.find("Motocross_Orange");
            if (at != std::string::npos) file.replace(at, 16, colour);
            if (!fs::exists(path(file))) writePng(file, 8, 8);
        }
    }
    // The bicycle's scene as shipped, with stand-ins for its pictures.
    std::ifstream shipped(TAVROX_SOURCE_DIR "/assets/templates/bikes/bike_red.json", std::ios::binary);
    const std::string bicycle((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    // A file that could not be opened also reads as an empty string, so this catches a wrong
    // source path before the parser sees it.
    ASSERT_FALSE(bicycle.empty()) << "no shipped bicycle scene";
    writeText("templates/bikes/bike_red.json", bicycle);
    b2dJson bicycleJson;
    std::unique_ptr<b2World> bicycleWorld(bicycleJson.readFromString(bicycle, error));
    ASSERT_TRUE(bicycleWorld) << error;
    // Drops the first scene's pointers, so the loop below deals with the bicycle's pictures alone.
    images.clear();
    bicycleJson.getAllImages(images);
    for (const b2dJsonImage* im : images)
        if (!fs::exists(path(im->file))) writePng(im->file, 8, 8);
}

void ContentFixture::TearDown() {
    std::error_code ec;
    // GoogleTest runs TearDown even after a fatal failure in SetUp, hence the test for an empty
    // root. The error_code overload reports a failed removal through ec instead of throwing.
    if (!root.empty()) fs::remove_all(root, ec);
}

Json::Value ContentFixture::sectionScene(bool finish) {
    Json::Value s;
    s["gravity"] = vec(0.f, -9.8f);
    Json::Value chain;
    // The ground climbs from -0.2 at x=1 to 1 at x=15, and the bodies below are placed to clear
    // that slope. At the block's right edge, x=8.45, it is about 0.44 high, and the block's
    // underside is at 0.9 - 0.45 = 0.45.
    chain["chain"]["vertices"] = points({{-12.f, -0.2f}, {1.f, -0.2f}, {15.f, 1.f}, {30.f, -0.2f}});
    s["body"].append(body("terrain", 0, 0.f, 0.f, fixture("ground", chain, false)));
    s["body"].append(body("enterSectionSensor", 0, -3.5f, 10.f, fixture("s", box(0.5f, 20.f), true)));
    Json::Value circle;
    circle["circle"]["radius"] = 0.3;
    circle["circle"]["center"] = vec(0.f, 0.f);
    s["body"].append(body("bonus", 0, 5.f, 1.f, fixture("coin", circle, true)));
    s["body"].append(body("block", 2, 8.f, 0.9f, fixture("block", box(0.45f, 0.45f), false)));
    s["body"].append(body("crate", 2, 10.f, 1.08f, fixture("crate", box(0.45f, 0.45f), false)));
    // The last argument depends on the append order above: terrain 0, sensor 1, bonus 2, block 3,
    // crate 4. A body inserted earlier shifts these numbers.
    s["image"].append(image("coin", "images/obj/Bonuses/anim/coin.png", 2));
    s["image"].append(image("block", "images/obj/Blocks/wood/wood-01.png", 3));
    s["image"].append(image("crate", "images/obj/Crates/crate.png", 4));
    if (finish) {
        // Appended last, so it becomes body 5 and the indices of the other pictures hold with or
        // without the finish.
        s["body"].append(body("finishLine", 0, 20.f, -0.2f, fixture("f", box(0.4f, 20.f), true)));
        s["image"].append(image("finish", "images/obj/Finish/gate.png", 5));
    }
    return s;
}

Json::Value ContentFixture::gameData() {
    Json::Value d;
    // t refers to the element inside d, which operator[] creates on first use, so the lines below
    // fill d itself.
    Json::Value& t = d["terrains"][0];
    t["id"] = "t";
    t["imgfile"] = "images/terrain/band.png";
    // The entries refer to each other by id: sections name terrain "t", and the terrain names
    // parallax "bg". Renaming one id means changing its users too.
    t["parallaxId"] = "bg";
    d["parallax"][0]["id"] = "bg";
    d["parallax"][0]["parallaxnode"][0]["imgfile"] = "sky.png";
    d["levels"][0]["sections"][0]["jsonfile"] = "templates/terrains/a.json";
    d["levels"][0]["sections"][0]["terrainId"] = "t";
    d["levels"][0]["sections"][1]["jsonfile"] = "templates/levels/finish.json";
    d["levels"][0]["sections"][1]["terrainId"] = "t";
    for (const char* name : {"a", "b", "c", "d"}) {
        Json::Value e;
        e["jsonfile"] = std::string("templates/terrains/") + name + ".json";
        d["levelTemplatesJson"].append(e);
    }
    d["finishlineTemplatesJson"][0]["jsonfile"] = "templates/levels/finish.json";
    d["category"][0]["key"] = "t";
    d["category"][0]["cost"]["stars"] = 0;
    d["category"][0]["imgfile"] = "images/selection/t.png";
    return d;
}

std::string ContentFixture::path(const std::string& name) const {
    return (fs::path(root) / name).string();
}

// Creates missing parent folders and truncates an existing file, so a second call with the same
// name replaces the content. Binary mode keeps the bytes as given.
void ContentFixture::writeText(const std::string& name, const std::string& text) {
    fs::create_directories(fs::path(path(name)).parent_path());
    std::ofstream out(path(name), std::ios::binary);
    out << text;
}

void ContentFixture::writeJson(const std::string& name, const Json::Value& value) {
    Json::StreamWriterBuilder w;
    writeText(name, Json::writeString(w, value));
}

void ContentFixture::writePng(const std::string& name, int w, int h) {
    fs::create_directories(fs::path(path(name)).parent_path());
    // Four bytes a pixel, each 200; 16 by 16 gives 1024 bytes. The cast comes first so that the
    // product is computed as size_t.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 200);
    // A fatal assertion leaves only this method; the caller goes on, with the test marked as
    // failed.
    ASSERT_TRUE(eng::PngWriter::write(path(name), px, w, h)) << name;
}

// Removing a name that does not exist is no error here, and other failures go to ec without being
// thrown.
void ContentFixture::removeFile(const std::string& name) {
    std::error_code ec;
    fs::remove(path(name), ec);
}

// The checker is local, so problems from an earlier call do not show up in a later one.
std::vector<std::string> ContentFixture::checkFolder() {
    ContentChecker checker;
    checker.checkAssetsFolder(root);
    return checker.problems().lines();
}

// Names are relative to root. One checker takes them all, so the result is a single list covering
// every file given.
std::vector<std::string> ContentFixture::checkFiles(const std::vector<std::string>& names) {
    ContentChecker checker;
    for (const std::string& n : names) checker.checkFile(path(n));
    return checker.problems().lines();
}

// A plain, case-sensitive substring search over each line. An empty list gives false.
bool ContentFixture::mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// Puts one problem on each line for failure messages, with a fixed text for an empty list so that
// the message is not blank.
std::string ContentFixture::joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out.empty() ? "(no problems)\n" : out;
}

/*
 * Runs the checks for a whole assets folder or for a single file, choosing the check by file
 * ending, folder and, for JSON, content. The member checks share one problem log, and a log sink
 * installed for the object's lifetime adds the engine's log lines to it. Checks get the assets
 * root and a name relative to it, so a single file first has its root worked out from its path.
 */
#include "ContentChecker.h"

#include "game/riders/Bicycle.h"

#include "ContentFiles.h"
#include "engine/base/Log.h"
#include "game/data/SafeJson.h"

#include <cstring>

// The ending decides how checkAssetsFolder treats an entry: .png and .plist have their own checks
// and anything else goes to checkSound, which tests the format of .wav and .mp3 only.
const char* const ContentChecker::kRaceFiles[] = {
    "particles/BonusExploding.plist",
    "particles/ExplodingRing.plist",
    "particles/stars2.png",
    "images/obj/particle_rock2.png",
    "images/obj/Particles/smoke.png",
    "sounds/pickup.wav",
    "sounds/engine.wav",
    "sounds/engine_gas.mp3",
    "sounds/tire_squeak.mp3",
    "sounds/bonecrack.wav",
    "sounds/block_collision.mp3",
    "sounds/tnt_explosion.mp3",
};

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    // The size test comes first, because s.size() - n would wrap around for a string shorter than
    // the suffix.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

bool startsWith(const std::string& s, const char* prefix) {
    // compare stops at the end of a shorter string and finds it unequal, so no size test is
    // needed.
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

// Members are built in the order the header declares them, not the order written here: the log
// before the checks that refer to it, and pictures and scenes before the data check that takes
// both.
ContentChecker::ContentChecker()
    : _pictures(_log), _scenes(_log, _pictures), _particles(_log, _pictures),
      _data(_log, _pictures, _scenes), _bike(_log, _pictures) {
    // What the game's own readers log about a file is a problem with it.
    eng::setLogSink([this](const std::string& line) { _log.addLine(line); });
}

ContentChecker::~ContentChecker() {
    // The sink holds `this`, so it has to go before the object does. It is cleared, not put back
    // to an earlier one.
    eng::setLogSink(nullptr);
}

SceneCheck::Role ContentChecker::roleOf(const std::string& name) {
    // Expects a name relative to the assets root with forward slashes; with a full path neither
    // prefix would match and the role would be Scene.
    if (startsWith(name, "templates/terrains/")) return SceneCheck::Role::Section;
    if (startsWith(name, "templates/levels/")) return SceneCheck::Role::Finish;
    return SceneCheck::Role::Scene;
}

void ContentChecker::checkSound(const std::string& root, const std::string& name) {
    std::string data, why;
    if (!ContentFiles::read(ContentFiles::join(root, name), data, why)) {
        _log.add(name, why);
        return;
    }
    if (endsWith(name, ".wav")) {
        // A WAV file has "RIFF" in bytes 0 to 3, a size in 4 to 7 and "WAVE" in 8 to 11, hence the
        // minimum of 12 bytes.
        if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0)
            _log.add(name, "is not a WAV file");
    } else if (endsWith(name, ".mp3")) {
        const auto* b = reinterpret_cast<const unsigned char*>(data.data());
        const bool id3 = data.size() >= 3 && data.compare(0, 3, "ID3") == 0;
        // An MPEG frame opens with eleven set bits: all of the first byte and the top three of the
        // second. FF FB passes, as FB & E0 is E0; FF 1B does not.
        const bool frame = data.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
        if (!id3 && !frame) _log.add(name, "is not an MP3 file");
    }
}

void ContentChecker::checkAssetsFolder(const std::string& root) {
    if (!ContentFiles::isDirectory(root)) {
        _log.add(root, "is not a folder");
        return;
    }
    _data.checkGameData(root, "gamedata.json");
    _data.checkRides(root, "motoxlist.json");
    _bike.check(root);
    _bike.checkBicycle(root, Bicycle::kRed);
    for (const char* name : kRaceFiles) {
        const std::string file(name);
        if (!ContentFiles::isFile(ContentFiles::join(root, file))) {
            _log.add(file, "is missing (the race opens it)");
        } else if (endsWith(file, ".png")) {
            _pictures.check(root, file);
        } else if (endsWith(file, ".plist")) {
            _particles.check(root, file);
        } else {
            checkSound(root, file);
        }
    }
    // listFiles returns names relative to the templates folder, so the prefix is put back for both
    // the check and the role.
    for (const std::string& name : ContentFiles::listFiles(ContentFiles::join(root, "templates"), ".json"))
        _scenes.check(root, "templates/" + name, roleOf("templates/" + name));
    // These sweeps also take in files that no data file names.
    for (const std::string& name : ContentFiles::listFiles(root, ".png")) _pictures.check(root, name);
    for (const std::string& name : ContentFiles::listFiles(root, ".plist"))
        _particles.check(root, name);
}

void ContentChecker::checkFile(const std::string& path) {
    if (!ContentFiles::isFile(path)) {
        _log.add(path, ContentFiles::isDirectory(path) ? "is a folder (give it alone to check "
                                                         "a whole assets folder)"
                                                       : "is missing");
        return;
    }
    const std::string root = ContentFiles::assetsRootOf(path);
    const std::string name = ContentFiles::relative(root, path);
    if (endsWith(name, ".png")) {
        // A missing picture comes back as a status, which is turned into a problem here.
        if (_pictures.check(root, name) == PictureCheck::Status::Missing)
            _log.add(name, "is missing");
        return;
    }
    if (endsWith(name, ".plist")) {
        _particles.check(root, name);
        return;
    }
    if (endsWith(name, ".wav") || endsWith(name, ".mp3")) {
        checkSound(root, name);
        return;
    }
    if (!endsWith(name, ".json")) {
        _log.add(name, "is of a kind this checker does not know (.json, .plist, .png, .wav, .mp3)");
        return;
    }
    // A JSON file is game data when it says so, a scene otherwise.
    std::string text, why;
    if (!ContentFiles::read(path, text, why)) {
        _log.add(name, why);
        return;
    }
    Json::Value value;
    // Adds no problem itself; what the reader logs through the engine arrives by the sink.
    if (!SafeJson::parseText(text, name, value)) return;
    // Content is tried before the name. The name test still sends a gamedata.json without either
    // array to the game data check, where it would otherwise be taken for a scene.
    if (SafeJson::member(value, "levelTemplatesJson").isArray() ||
        SafeJson::member(value, "terrains").isArray() || endsWith(name, "gamedata.json")) {
        _data.checkGameData(root, name);
    } else if (endsWith(name, "motoxlist.json")) {
        _data.checkRides(root, name);
    } else {
        _scenes.check(root, name, roleOf(name));
    }
}

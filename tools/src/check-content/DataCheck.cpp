/*
 * Checks the two JSON data files against each other and against the files on disk, logging
 * problems and going on. checkGameData sets the order: the background ids are needed to judge the
 * terrains, and the terrain ids to judge levels and categories. Scene files go to SceneCheck,
 * which hands back a Ground with the heights and point count that the join and budget tests use;
 * pictures go to PictureCheck. A data file that does not parse ends its own check at once, and an
 * entry without a usable scene is left out of the later sums.
 */
#include "DataCheck.h"

#include "ContentFiles.h"
#include "game/data/SafeJson.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A power of two has a single bit set, so taking 1 away clears it and sets the bits below, and the
// AND gives 0: 64 & 63 is 0, while 96 & 95 is 64. The n > 0 test keeps out 0, which would pass the
// AND.
bool powerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

std::string height(float y) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(y));
    return buf;
}

// Entries of a list the game reads up to its first null.
unsigned countToNull(const Json::Value& list) {
    // The size is tested first so that list[n] is not asked for past the end. A list of A, null, B
    // counts 1: what follows the null is not looked at.
    unsigned n = 0;
    while (n < SafeJson::listSize(list) && !list[n].isNull()) ++n;
    return n;
}

// Points of one ground made of these sections: each shares its first point.
int mergedPoints(const std::vector<int>& counts) {
    // Sections of 100, 50 and 30 points give 180 - 3 + 1 = 178, as the second and third share
    // their first point with the end before. An empty list is answered apart, because the formula
    // would give 1.
    int total = 0;
    for (int n : counts) total += n;
    return counts.empty() ? 0 : total - static_cast<int>(counts.size()) + 1;
}

}  // namespace

// Gives true only for a file that was read, parsed and holds an object at its top; otherwise the
// reason has been logged and the caller just returns.
bool DataCheck::parse(const std::string& root, const std::string& name, Json::Value& out) {
    std::string text, why;
    if (!ContentFiles::read(ContentFiles::join(root, name), text, why)) {
        _log.add(name, why);
        return false;
    }
    // A failure is logged by the reader, and the log is ours.
    if (!SafeJson::parseText(text, name, out)) return false;
    if (!out.isObject()) {
        _log.add(name, "is not a JSON object");
        return false;
    }
    return true;
}

void DataCheck::checkGameData(const std::string& root, const std::string& name) {
    Json::Value data;
    if (!parse(root, name, data)) return;
    const std::set<std::string> backgrounds = checkParallax(root, name, data);
    const std::set<std::string> terrains = checkTerrains(root, name, data, backgrounds);
    checkLevels(root, name, data, terrains);

    const Json::Value sectionList = SafeJson::list(data, "levelTemplatesJson", name);
    const Json::Value finishList = SafeJson::list(data, "finishlineTemplatesJson", name);
    // Sections are read up to the first null and finishes to the end of the list; the size tests
    // below count each list the same way.
    const std::vector<Template> sections = checkTemplates(
        root, name, sectionList, "levelTemplatesJson", SceneCheck::Role::Section, true);
    const std::vector<Template> finishes = checkTemplates(
        root, name, finishList, "finishlineTemplatesJson", SceneCheck::Role::Finish, false);
    // The list itself is counted, not `sections`, which lacks templates whose scene is missing or
    // has no ground; those have their own lines already. With 3 entries the test fires, with 4 it
    // passes.
    if (static_cast<int>(countToNull(sectionList)) < kLongestLevel)
        _log.add(name, "\"levelTemplatesJson\" has " + std::to_string(countToNull(sectionList)) +
                           " templates; a random level of " + std::to_string(kLongestLevel) +
                           " sections needs as many different ones");
    if (SafeJson::listSize(finishList) == 0)
        _log.add(name, "\"finishlineTemplatesJson\" is empty: a random level needs a finish");
    if (terrains.empty()) _log.add(name, "\"terrains\" is empty: a random level needs a terrain");
    checkJoins(name, sections, finishes);
    checkGroundBudget(name, sections, finishes);
    checkCategories(root, name, SafeJson::list(data, "category", name), terrains);
}

std::set<std::string> DataCheck::checkParallax(const std::string& root, const std::string& name,
                                               const Json::Value& data) {
    std::set<std::string> ids;
    const Json::Value list = SafeJson::list(data, "parallax", name);
    for (unsigned i = 0; i < countToNull(list); ++i) {
        const std::string id = SafeJson::getString(list[i], "id");
        const std::string where = "background " + (id.empty() ? std::to_string(i) : "\"" + id + "\"");
        if (id.empty()) _log.add(name, where + " has no \"id\"");
        ids.insert(id);
        const Json::Value nodes = SafeJson::list(list[i], "parallaxnode", name);
        for (unsigned j = 0; j < countToNull(nodes); ++j) {
            const std::string file = SafeJson::getString(nodes[j], "imgfile");
            if (file.empty()) {
                _log.add(name, where + " layer " + std::to_string(j) + " names no picture");
                continue;
            }
            _pictures.require(root, "images/parallax/" + file, name, where + " layer");
        }
    }
    return ids;
}

std::set<std::string> DataCheck::checkTerrains(const std::string& root, const std::string& name,
                                               const Json::Value& data,
                                               const std::set<std::string>& backgrounds) {
    std::set<std::string> ids;
    const Json::Value list = SafeJson::list(data, "terrains", name);
    for (unsigned i = 0; i < SafeJson::listSize(list); ++i) {
        const std::string id = SafeJson::getString(list[i], "id");
        const std::string where = "terrain " + (id.empty() ? std::to_string(i) : "\"" + id + "\"");
        if (id.empty()) _log.add(name, where + " has no \"id\"");
        // insert gives false in `second` when the id is already there. An entry without an id
        // stays out of the set.
        if (!id.empty() && !ids.insert(id).second) _log.add(name, where + " is listed twice");
        const std::string band = SafeJson::getString(list[i], "imgfile");
        // Filled by size() only for a good picture. The && order below sees to it that the sides
        // are judged after require and size have both succeeded: 512 x 256 passes, 512 x 300 is
        // logged.
        int w = 0, h = 0;
        if (band.empty()) {
            _log.add(name, where + " names no ground texture");
        } else if (_pictures.require(root, band, name, where + " ground texture") &&
                   _pictures.size(root, band, w, h) && !(powerOfTwo(w) && powerOfTwo(h))) {
            // Logged under the texture's name and without the terrain, so terrains sharing one
            // texture give the same text and the log keeps a single line.
            _log.add(band, std::to_string(w) + " x " + std::to_string(h) +
                               " pixels: the ground texture repeats along the ground, which "
                               "phones (GLES2) allow only for power-of-two sides");
        }
        const std::string bg = SafeJson::getString(list[i], "parallaxId");
        if (!bg.empty() && !backgrounds.count(bg))
            _log.add(name, where + " names background \"" + bg + "\", which is not listed");
    }
    return ids;
}

void DataCheck::checkLevels(const std::string& root, const std::string& name,
                            const Json::Value& data, const std::set<std::string>& terrains) {
    const Json::Value levels = SafeJson::list(data, "levels", name);
    for (unsigned i = 0; i < countToNull(levels); ++i) {
        const std::string where = "level " + std::to_string(i);
        const Json::Value sections = SafeJson::list(levels[i], "sections", name);
        const unsigned n = countToNull(sections);
        if (n == 0) _log.add(name, where + " has no sections");
        std::vector<int> counts;
        SceneCheck::Ground before;
        for (unsigned k = 0; k < n; ++k) {
            const Json::Value& s = sections[k];
            const std::string at = where + " section " + std::to_string(k);
            const std::string terrain = SafeJson::getString(s, "terrainId");
            if (!terrain.empty() && !terrains.count(terrain))
                _log.add(name, at + " names terrain \"" + terrain + "\", which is not listed");
            if (terrain.empty()) {
                const std::string band = SafeJson::getString(s, "imgfile");
                if (band.empty())
                    _log.add(name, at + " has neither a \"terrainId\" nor a ground texture");
                else
                    _pictures.require(root, band, name, at + " ground texture");
            }
            const std::string file = SafeJson::getString(s, "jsonfile");
            // The name is tested before it is joined to the root, so one that is empty or climbs
            // out with ".." does not reach the disk.
            if (file.empty() || !ContentFiles::isAssetName(file)) {
                _log.add(name, at + " names no scene file");
                continue;
            }
            if (!ContentFiles::isFile(ContentFiles::join(root, file))) {
                _log.add(name, at + " scene " + file + " is missing");
                continue;
            }
            // The last section before the list's end or first null is the finish: with n = 3, k =
            // 0 and 1 are Section and k = 2 is Finish. A level with a single section is just a
            // finish.
            const auto role = k + 1 == n ? SceneCheck::Role::Finish : SceneCheck::Role::Section;
            const SceneCheck::Ground g = _scenes.check(root, file, role);
            if (!g.found) continue;
            counts.push_back(g.points);
            // Float heights rarely meet exactly, hence a tolerance: an end at 1.50 and a start at
            // 1.505 pass, a start at 1.52 is logged.
            if (k > 0 && before.found && std::fabs(before.endY - g.startY) > kJoinTolerance)
                _log.add(name, at + " (" + file + ") starts at height " + height(g.startY) +
                                   " but the section before ends at " + height(before.endY));
            before = g;
        }
        if (mergedPoints(counts) > kMaxGroundPoints)
            _log.add(name, where + " has " + std::to_string(mergedPoints(counts)) +
                               " ground points; the ground holds " +
                               std::to_string(kMaxGroundPoints));
    }
}

std::vector<DataCheck::Template> DataCheck::checkTemplates(const std::string& root,
                                                           const std::string& name,
                                                           const Json::Value& list,
                                                           const char* member,
                                                           SceneCheck::Role role,
                                                           bool toFirstNull) {
    std::vector<Template> out;
    const unsigned n = toFirstNull ? countToNull(list) : SafeJson::listSize(list);
    for (unsigned i = 0; i < n; ++i) {
        const std::string file = SafeJson::getString(list[i], "jsonfile");
        const std::string at = std::string("\"") + member + "\" entry " + std::to_string(i);
        if (file.empty() || !ContentFiles::isAssetName(file)) {
            _log.add(name, at + " names no scene file");
            continue;
        }
        if (!ContentFiles::isFile(ContentFiles::join(root, file))) {
            _log.add(name, at + " scene " + file + " is missing");
            continue;
        }
        Template t;
        t.file = file;
        t.ground = _scenes.check(root, file, role);
        // Templates without a ground stay out, so checkJoins and checkGroundBudget can use heights
        // and points without asking `found`.
        if (t.ground.found) out.push_back(t);
    }
    return out;
}

void DataCheck::checkJoins(const std::string& name, const std::vector<Template>& sections,
                           const std::vector<Template>& finishes) {
    // Any template may follow any other, and a finish any of them: all of
    // them must start at the height where every one of them ends.
    if (sections.empty()) return;
    // One template serves as the measure, so the ends need one comparison each and not one for
    // each pair. If the first is the odd one out, the others are the ones reported.
    const Template& ref = sections.front();
    const float y = ref.ground.endY;
    for (const Template& t : sections) {
        if (std::fabs(t.ground.endY - y) > kJoinTolerance)
            _log.add(name, t.file + " ends at height " + height(t.ground.endY) + " but " +
                               ref.file + " at " + height(y) +
                               ": random levels join templates in any order");
    }
    for (const std::vector<Template>* group : {&sections, &finishes}) {
        for (const Template& t : *group) {
            // With the ends at 2.00, a template that starts at 2.005 passes and one at 2.30 is
            // logged. The first section is tested too, so it has to end at the height it starts
            // from.
            if (std::fabs(t.ground.startY - y) > kJoinTolerance)
                _log.add(name, t.file + " starts at height " + height(t.ground.startY) +
                                   " but the templates end at " + height(y) +
                                   ": random levels join templates in any order");
        }
    }
}

void DataCheck::checkGroundBudget(const std::string& name, const std::vector<Template>& sections,
                                  const std::vector<Template>& finishes) {
    std::vector<int> counts;
    for (const Template& t : sections) counts.push_back(t.ground.points);
    // The worst case is the four largest sections and the largest finish; sorting first makes
    // resize drop the smallest. Sections of 1800, 1700, 1500, 1200 and 900 points with a finish of
    // 900 give 1800 + 1700 + 1500 + 1200 + 900 = 7100, less 5 plus 1, so 7096, which is over 7000.
    std::sort(counts.begin(), counts.end(), std::greater<int>());
    if (counts.size() > static_cast<size_t>(kLongestLevel)) counts.resize(kLongestLevel);
    int finish = 0;
    for (const Template& t : finishes) finish = std::max(finish, t.ground.points);
    // With no finish there is nothing to add, and a 0 would still lower the total by one for a
    // join that is not there.
    if (finish > 0) counts.push_back(finish);
    const int total = mergedPoints(counts);
    if (total > kMaxGroundPoints)
        _log.add(name, "the longest random level has " + std::to_string(total) +
                           " ground points; the ground holds " + std::to_string(kMaxGroundPoints));
}

void DataCheck::checkCategories(const std::string& root, const std::string& name,
                                const Json::Value& list, const std::set<std::string>& terrains) {
    bool free = false;
    for (unsigned i = 0; i < SafeJson::listSize(list); ++i) {
        const std::string key = SafeJson::getString(list[i], "key");
        const std::string where = "category " + (key.empty() ? std::to_string(i) : "\"" + key + "\"");
        if (key.empty()) _log.add(name, where + " has no \"key\"");
        if (!key.empty() && key != "mixed" && !terrains.count(key))
            _log.add(name, where + " names no terrain of that id");
        const std::string picture = SafeJson::getString(list[i], "imgfile");
        if (!picture.empty()) _pictures.require(root, picture, name, where + " picture");
        // The fallback -9999 is not 0, so an entry without a cost is not taken for a free one.
        if (SafeJson::getInt(SafeJson::member(list[i], "cost"), "stars", -9999) == 0) free = true;
    }
    // One free entry is enough. An empty list gives no line here, while checkRides does log an
    // empty list.
    if (SafeJson::listSize(list) > 0 && !free)
        _log.add(name, "no category costs 0 stars: the game has no terrain to start on");
}

// Uses no ids from the game data, so it does not depend on checkGameData having run before it.
void DataCheck::checkRides(const std::string& root, const std::string& name) {
    Json::Value data;
    if (!parse(root, name, data)) return;
    const Json::Value list = SafeJson::list(data, "category", name);
    if (SafeJson::listSize(list) == 0) _log.add(name, "lists no rides");
    bool free = false;
    for (unsigned i = 0; i < SafeJson::listSize(list); ++i) {
        const std::string key = SafeJson::getString(list[i], "key");
        const std::string where = "ride " + (key.empty() ? std::to_string(i) : "\"" + key + "\"");
        if (key.empty()) _log.add(name, where + " has no \"key\"");
        const std::string picture = SafeJson::getString(list[i], "imgfile");
        if (!picture.empty()) _pictures.require(root, picture, name, where + " picture");
        if (SafeJson::getInt(SafeJson::member(list[i], "cost"), "coins", -9999) == 0) free = true;
    }
    if (SafeJson::listSize(list) > 0 && !free)
        _log.add(name, "no ride costs 0 coins: the game has no ride to start with");
}

/*
 * Reads section scene files on first request and hands out the parsed tree, the reason it failed,
 * or a plan made from the tree. Sections naming the same file start out sharing one entry, so the
 * work is done once for them. Trees and whole entries that are let go move to a waiting list,
 * which releaseForgotten() empties in small portions.
 */
#include "game/world/SectionScenes.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "game/data/SafeJson.h"
#include "rube/b2dJson.h"

namespace {

const Json::Value& nullScene() {
    static const Json::Value kNull;
    return kNull;
}

const std::string& noText() {
    static const std::string kEmpty;
    return kEmpty;
}

}  // namespace

SectionScenes::SectionScenes(std::vector<std::string> files)
    : _files(std::move(files)), _entries(_files.size()) {
    // With files a, b, a the third section takes the first one's entry; b gets its own.
    for (std::size_t i = 0; i < _files.size(); ++i) {
        for (std::size_t j = 0; j < i && !_entries[i]; ++j) {
            if (_files[j] == _files[i]) _entries[i] = _entries[j];
        }
        if (!_entries[i]) _entries[i] = std::make_shared<Entry>();
    }
}

const std::string& SectionScenes::file(std::size_t index) const {
    return index < _files.size() ? _files[index] : noText();
}

const Json::Value& SectionScenes::scene(std::size_t index) {
    if (index >= _entries.size()) return nullScene();
    // A forgotten section starts again with an entry of its own, even if others still share the
    // old one.
    if (!_entries[index]) _entries[index] = std::make_shared<Entry>();
    Entry& e = *_entries[index];
    if (e.read) return e.root;
    // Set before the attempt, so a file that fails is neither read nor logged again.
    e.read = true;
    const std::string& name = _files[index];
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string path = name.empty() ? std::string() : files->fullPathForFilename(name);
    std::string text;
    if (path.empty()) {
        e.error = "cannot read " + (name.empty() ? std::string("(no file)") : name);
    } else if (!eng::FileUtils::readWholeFile(path, text, SafeJson::kMaxFileBytes)) {
        e.error = "cannot read " + name;
    } else if (b2dJson::parseScene(text, e.root, e.error)) {
        return e.root;
    }
    eng::log("section scene %s: %s", name.c_str(), e.error.c_str());
    // Drops whatever a failed parse left behind, so callers see null rather than half a scene.
    e.root = Json::Value();
    return e.root;
}

// Empty also when the scene has not been read yet or was forgotten.
const std::string& SectionScenes::error(std::size_t index) const {
    return index < _entries.size() && _entries[index] ? _entries[index]->error : noText();
}

const RubeScenePlan& SectionScenes::plan(std::size_t index) {
    static const RubeScenePlan kNone = [] {
        RubeScenePlan none;
        none.read(Json::Value());
        return none;
    }();
    if (index >= _entries.size()) return kNone;
    if (!_entries[index]) _entries[index] = std::make_shared<Entry>();
    Entry& e = *_entries[index];
    if (!e.planned) {
        e.planned = true;
        e.plan.read(scene(index));
    }
    return e.plan;
}

void SectionScenes::releaseTrees() {
    for (const std::shared_ptr<Entry>& entry : _entries) {
        // A failed scene has a null root and stays marked as read, so it is not retried.
        if (!entry || !entry->read || entry->root.isNull()) continue;
        // Freed a little at a time like a forgotten scene; the plan stays.
        auto tree = std::make_shared<Entry>();
        // References from scene() now see a null value.
        tree->root.swap(entry->root);
        _forgotten.push_back(std::move(tree));
        entry->read = false;
    }
}

void SectionScenes::forget(std::size_t index) {
    if (index >= _entries.size() || !_entries[index]) return;
    _forgotten.push_back(std::move(_entries[index]));
    _entries[index].reset();
}

bool SectionScenes::releaseForgotten(std::size_t elements) {
    while (elements > 0 && !_forgotten.empty()) {
        std::shared_ptr<Entry>& entry = _forgotten.back();
        // Still read by another section of the same file: only let go of it.
        if (entry.use_count() > 1) {
            _forgotten.pop_back();
            continue;
        }
        bool shrank = false;
        if (entry->root.isObject()) {
            for (Json::Value& member : entry->root) {
                if (!member.isArray() || member.empty()) continue;
                // With 16 to spend and lists of 10 and 40, the first is emptied and 6 entries come
                // off the second.
                const Json::ArrayIndex drop = std::min<Json::ArrayIndex>(member.size(), Json::ArrayIndex(elements));
                member.resize(member.size() - drop);
                elements -= drop;
                shrank = true;
                break;
            }
        }
        // The plan's turn comes once the tree has no filled list left.
        if (!shrank) shrank = entry->plan.releaseSome(elements);
        if (!shrank) _forgotten.pop_back();  // what is left is small
    }
    return !_forgotten.empty();
}

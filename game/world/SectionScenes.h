#pragma once
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "rube/RubeScenePlan.h"

// The scene files of a level's sections, each read and parsed once (a file
// used by several sections too): the ground takes every section's chain from
// them at the start, and each is read into a plan of its bodies then, so the
// world layer builds a section mid-race from its plan without walking JSON.
class SectionScenes {
public:
    explicit SectionScenes(std::vector<std::string> files);

    std::size_t size() const { return _files.size(); }
    const std::string& file(std::size_t index) const;
    // The parsed scene; a null value when the file is missing, too big or
    // does not parse (logged once, the reason in error()).
    const Json::Value& scene(std::size_t index);
    const std::string& error(std::size_t index) const;
    // The scene read into a plan, once per file (from its tree, which is read
    // if it is not there); a plan with an error when the scene is missing or
    // broken.
    const RubeScenePlan& plan(std::size_t index);
    // Lets go of every parsed tree and keeps the plans made so far; the
    // trees are freed by later releaseForgotten() calls.
    void releaseTrees();
    // Lets go of a scene nothing needs any more; asking again reads it again.
    // Its tree and plan are freed by a later releaseForgotten(), not in the
    // frame that built the section (freeing a tree costs as much as building
    // from it).
    void forget(std::size_t index);
    // Frees part of the forgotten scenes: about `elements` entries of their
    // lists (bodies, images, joints, of trees and plans), so no frame pays
    // for a whole one; false once none is left.
    bool releaseForgotten(std::size_t elements);

private:
    struct Entry {
        bool read = false;
        Json::Value root;
        std::string error;
        bool planned = false;
        RubeScenePlan plan;
    };
    std::vector<std::string> _files;
    // Sections of one file share an entry; null once forgotten.
    std::vector<std::shared_ptr<Entry>> _entries;
    std::vector<std::shared_ptr<Entry>> _forgotten;
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

// The scene files of a level's sections, each read and parsed once (a file
// used by several sections too): the ground takes every section's chain from
// them at the start, the world layer builds each section's bodies from the
// same tree later and then lets it go.
class SectionScenes {
public:
    explicit SectionScenes(std::vector<std::string> files);

    std::size_t size() const { return _files.size(); }
    const std::string& file(std::size_t index) const;
    // The parsed scene; a null value when the file is missing, too big or
    // does not parse (logged once, the reason in error()).
    const Json::Value& scene(std::size_t index);
    const std::string& error(std::size_t index) const;
    // Lets go of a scene nothing needs any more; asking again reads it again.
    // Its tree is freed by a later releaseForgotten(), not in the frame that
    // built the section (freeing it costs as much as building from it).
    void forget(std::size_t index);
    // Frees part of the forgotten scenes: about `elements` entries of their
    // lists (bodies, images, joints), so no frame pays for a whole tree;
    // false once none is left.
    bool releaseForgotten(std::size_t elements);

private:
    struct Entry {
        bool read = false;
        Json::Value root;
        std::string error;
    };
    std::vector<std::string> _files;
    // Sections of one file share an entry; null once forgotten.
    std::vector<std::shared_ptr<Entry>> _entries;
    std::vector<std::shared_ptr<Entry>> _forgotten;
};

#pragma once
#include <string>
#include <vector>

class SectionScenes;

// The pictures a race may draw, known from its sections at the start: each
// scene image, what its object turns into later (a bonus's spin sheet, a
// block's damage pictures and break sheet, a crate's explosion) and the
// pictures every race uses (dirt, star bursts, exhaust). Putting them all on
// the GPU before the first frame keeps uploads out of the race itself.
class RacePictures {
public:
    // Picture names, each once, in a stable order.
    static std::vector<std::string> forSections(SectionScenes& scenes);
    // What one scene image may show during a race (itself first).
    static std::vector<std::string> forImage(const std::string& name, const std::string& file);
    // Loads the pictures through the texture cache and hands them to the
    // current drawing backend to upload; nothing without one (headless).
    static void prepare(const std::vector<std::string>& names);
};

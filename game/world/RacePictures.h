#pragma once
#include <string>
#include <vector>

class SectionScenes;
class TerrainSectionDef;

// The pictures a race may draw, known from its sections at the start: each
// scene image, what its object turns into later (a bonus's spin sheet, a
// block's damage pictures and break sheet, a crate's explosion) and the
// pictures every race uses (dirt, star bursts, exhaust). Putting them all on
// the GPU before the first frame keeps uploads out of the race itself.
class RacePictures {
public:
    // Falling snow and rain.
    static constexpr const char* kSnowPicture = "images/obj/Particles/snow.png";
    static constexpr const char* kRainPicture = "images/obj/Particles/smoke.png";

    // Picture names, each once, in a stable order.
    static std::vector<std::string> forSections(SectionScenes& scenes);
    // What the sections look like around their objects: ground bands,
    // backgrounds, weather (a level may change them from section to section).
    static std::vector<std::string> forSectionLooks(const std::vector<TerrainSectionDef*>& sections);
    // What one scene image may show during a race (itself first).
    static std::vector<std::string> forImage(const std::string& name, const std::string& file);
    // The small pictures particles and dirt draw with, packed into one
    // texture and cached as sprite frames under their file names, so a burst
    // of stars, the dirt and the exhaust batch into one draw call. Packed once
    // (again only when the frames were dropped); nothing without a drawing
    // backend (headless).
    static void packParticlePictures();
    static std::vector<std::string> particlePictures();
    // The race's small world pictures (bonuses and their spin sheets, clouds,
    // crates, blocks, planks, ...) packed the same way, so the objects of a
    // kind draw together; the last race's frames are dropped first. Sheets cut
    // into a grid and large pictures keep their own textures.
    static void packWorldPictures(const std::vector<std::string>& names);
    // Loads the pictures (or their packed frames) and hands their textures to
    // the current drawing backend to upload; nothing without one (headless).
    static void prepare(const std::vector<std::string>& names);
};

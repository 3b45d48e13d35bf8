/*
 * Builds plist text for particle tests and hosts the files those tests load. The value helpers
 * return whole XML elements, which plist() sets after their keys with no escaping, so names and
 * strings must already be valid XML text. TempAssets swaps the global FileUtils search paths while
 * it lives and puts the saved ones back at the end, so overlapping instances must be destroyed in
 * reverse order.
 */
#include "ParticleTestSupport.h"

#include <cstdio>
#include <fstream>

#include "engine/files/FileUtils.h"
#include "engine/render/PngWriter.h"
#include "engine/render/TextureCache.h"

namespace particletest {

std::string plist(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : entries) s += "<key>" + key + "</key>" + value + "\n";
    return s + "</dict></plist>\n";
}

std::string real(double v) {
    char buf[64];
    // Nine significant digits bring a float back unchanged; a double may lose its tail.
    std::snprintf(buf, sizeof buf, "<real>%.9g</real>", v);
    return buf;
}
std::string integer(long v) { return "<integer>" + std::to_string(v) + "</integer>"; }
std::string str(const std::string& s) { return "<string>" + s + "</string>"; }

TempAssets::TempAssets() {
    _path = _tmp.path();
    _savedPaths = eng::FileUtils::getInstance()->getSearchPaths();
    eng::FileUtils::getInstance()->setSearchPaths({_path.string()});
}

TempAssets::~TempAssets() {
    eng::FileUtils::getInstance()->setSearchPaths(_savedPaths);
    // Textures loaded by one test must not stay in the shared cache for the next.
    eng::TextureCache::getInstance()->removeAllTextures();
}

void TempAssets::write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = _path / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

void TempAssets::writePng(const std::string& name, int w, int h) const {
    std::filesystem::path p = _path / name;
    std::filesystem::create_directories(p.parent_path());
    // All bytes 255 means opaque white; widening w first keeps the product out of int arithmetic.
    std::vector<uint8_t> px(std::size_t(w) * h * 4, 255);
    eng::PngWriter::write(p.string(), px, w, h);
}

}  // namespace particletest

/*
 * Reads a particle plist into two maps, one of numbers and one of strings, and then judges the
 * particle count, the lifetime and the texture from them. A file that cannot be read, is not XML
 * or holds no dict ends the check; problems with single values are logged and the rest is still
 * checked. PictureCheck decides whether the texture is there and decodes.
 */
#include "ParticleCheck.h"

#include "ContentFiles.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

namespace {

// A plist number: the whole text must read, and be finite.
bool parseNumber(const char* text, double& out) {
    if (!text) return false;
    char* end = nullptr;
    // strtod stops at the first character it cannot use and leaves `end` there. "12.5 " passes
    // once the blank is skipped; "12px" stops at the p, an empty text leaves `end` at its start,
    // and 1e999 becomes infinite, so these three are refused.
    out = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
    return end && end != text && *end == '\0' && std::isfinite(out);
}

}  // namespace

void ParticleCheck::check(const std::string& root, const std::string& name) {
    std::string text, why;
    if (!ContentFiles::read(ContentFiles::join(root, name), text, why)) {
        _log.add(name, why);
        return;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        _log.add(name, std::string("is not valid XML: ") + parsed.description() + " at byte " +
                           std::to_string(parsed.offset));
        return;
    }
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        _log.add(name, "is not a plist holding a dict");
        return;
    }
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> strings;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const std::string k = key.text().get();
        const pugi::xml_node value = key.next_sibling();
        if (!value) {
            _log.add(name, "key \"" + k + "\" has no value");
            continue;
        }
        const std::string kind = value.name();
        if (kind == "real" || kind == "integer") {
            double d = 0.0;
            if (!parseNumber(value.text().get(), d))
                _log.add(name, "\"" + k + "\" is not a finite number: \"" +
                                   std::string(value.text().get()).substr(0, 32) + "\"");
            else
                numbers[k] = d;
        } else if (kind == "string") {
            strings[k] = value.text().get();
        }
    }
    // Leaves `out` alone when the key is absent, so the caller's 0.0 stands.
    auto number = [&](const char* key, double& out) {
        auto it = numbers.find(key);
        if (it == numbers.end()) return false;
        out = it->second;
        return true;
    };
    double max = 0.0;
    if (!number("maxParticles", max))
        _log.add(name, "has no \"maxParticles\"");
    else if (!(max >= 1.0 && max <= kMaxParticles)) {
        // %g: the value may be anything a double holds (1e21, inf), which no
        // integer type can show.
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", max);
        _log.add(name, "\"maxParticles\" " + std::string(shown) + " is outside 1 to " +
                           std::to_string(static_cast<long long>(kMaxParticles)));
    }
    // The variance counts by its size, whatever its sign: a lifespan of 0 with a variance of -0.5
    // passes, -1 with 0.5 does not.
    double life = 0.0, lifeVar = 0.0;
    if (!number("particleLifespan", life))
        _log.add(name, "has no \"particleLifespan\"");
    else if (life + (number("particleLifespanVariance", lifeVar) ? std::fabs(lifeVar) : 0.0) <= 0.0)
        _log.add(name, "\"particleLifespan\" is not positive: no particle would show");

    const auto texture = strings.find("textureFileName");
    // count comes first, because [] would add an empty entry for a missing key.
    const bool embedded = strings.count("textureImageData") && !strings["textureImageData"].empty();
    if (texture == strings.end() || texture->second.empty()) {
        if (!embedded) _log.add(name, "names no texture (\"textureFileName\")");
        return;
    }
    // The texture is named beside the plist, or below the assets folder.
    const std::string beside =
        (std::filesystem::path(name).parent_path() / texture->second).generic_string();
    // For particles/fire.plist naming fire.png, particles/fire.png is tried first, then fire.png.
    // check() does not log a missing picture, so just the final choice is reported as missing.
    const std::string& file =
        _pictures.check(root, beside) != PictureCheck::Status::Missing ? beside : texture->second;
    _pictures.require(root, file, name, "texture");
}

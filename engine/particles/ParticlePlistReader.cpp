/*
 * Reads a particle plist into a configuration, starting from the defaults and overwriting the
 * fields whose values pass the checks. A file read resolves the name, loads the text, parses it as
 * XML and walks the dictionary as key and value pairs, then looks for the texture beside the
 * plist. The cached variant wraps this and stores the outcome by resolved path in a process-wide
 * map. A bad value costs one field, which is logged and keeps its default; a missing file, broken
 * XML or absent dictionary fails the whole read.
 */
#include "engine/particles/ParticlePlistReader.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <string>
#include <cmath>
#include <cstring>
#include <map>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace eng {

namespace {
// Far above anything a real effect uses; keeps sizes and speeds away from
// float overflow once they are multiplied by time.
constexpr double kMaxMagnitude = 1e6;
// Our definitions are a few kilobytes; embedded texture data makes others
// larger, but nothing honest comes near this.
constexpr std::size_t kMaxPlistBytes = 4u * 1024u * 1024u;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Plain decimal only: [sign] digits [. digits] [e [sign] digits]. Refuses the
// nan, inf and hexadecimal forms strtod would take.
bool parseDecimal(const char* text, double& out) {
    // b and e are narrowed to the trimmed text and p then walks it: " -1.5e2 " becomes "-1.5e2",
    // and p must end exactly at e.
    const char* b = text;
    const char* e = text + std::strlen(text);
    while (b < e && isSpace(*b)) ++b;
    while (e > b && isSpace(e[-1])) --e;
    const char* p = b;
    if (p < e && (*p == '+' || *p == '-')) ++p;
    // Digits on both sides of the point share one count, so "5." and ".5" pass while "." and "-"
    // fail.
    int digits = 0;
    while (p < e && *p >= '0' && *p <= '9') ++p, ++digits;
    if (p < e && *p == '.') {
        ++p;
        while (p < e && *p >= '0' && *p <= '9') ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < e && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < e && (*p == '+' || *p == '-')) ++p;
        int expDigits = 0;
        while (p < e && *p >= '0' && *p <= '9') ++p, ++expDigits;
        // A bare exponent such as "1e" or "1e+" is refused.
        if (expDigits == 0) return false;
    }
    // Leftover characters, as in "1.5px" or "1 2", make the whole text invalid rather than being
    // cut off.
    if (p != e) return false;
    // The syntax is checked above; the number itself is read in the classic
    // locale (emscripten's libc++ has no floating-point from_chars).
    double v = 0.0;
    std::istringstream in(std::string(b, e));
    in.imbue(std::locale::classic());
    in >> v;
    // Text with valid syntax can still be too large for a double, such as "1e999"; the stream then
    // reports failure and out stays untouched.
    if (in.fail() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Accepts 0, 1 and the whole numbers 768 to 776, so 771 passes while 771.5 and 777 do not. The
// caller has already limited the magnitude, which keeps the cast to long in range.
bool isBlendFactor(double v) {
    if (v != std::floor(v)) return false;
    long f = long(v);
    return f == 0 || f == 1 || (f >= 0x300 && f <= 0x308);
}

// Reads one plist's values into a config, key by key.
class Reading {
public:
    // Both arguments are held by reference and must outlive this object.
    Reading(ParticleConfig& out, const std::string& source) : _out(out), _source(source) {}

    // Keys with their own rules come first, then the table of plain float fields, then the
    // whole-number settings. A key that matches none of them is ignored without a log line.
    void value(const std::string& key, const pugi::xml_node& node) {
        if (key == "textureImageData") return;  // only the named file is used
        if (key == "textureFileName") {
            if (std::strcmp(node.name(), "string") != 0) return bad(key, "is not a string");
            // An empty string element gives "", which selects the built-in dot.
            _out.textureFile = node.child_value();
            return;
        }
        if (key == "rotationIsDir") {
            bool b = false;
            if (readBool(key, node, b)) _out.rotationIsDir = b;
            return;
        }
        // A null result means the key is not a plain float field, and the tests below get their
        // turn.
        if (float* f = floatField(key)) {
            double v = 0.0;
            if (readNumber(key, node, v)) *f = float(v);
            return;
        }
        double v = 0.0;
        if (key == "maxParticles") {
            // The magnitude limit is switched off so that a huge count is clamped instead of
            // refused.
            if (!readNumber(key, node, v, false)) return;
            // Rounding down comes before clamping: 250.7 gives 250, 0.5 gives 0 and then 1, and
            // 1e9 gives 5000. Clamping while still a double keeps the later conversion to int in
            // range.
            double clamped = std::clamp(std::floor(v), double(ParticleConfig::kMinTotalParticles),
                                        double(ParticleConfig::kMaxTotalParticles));
            if (clamped != v) log("%s: maxParticles %g clamped to %g", _source.c_str(), v, clamped);
            _out.totalParticles = int(clamped);
        } else if (key == "emitterType") {
            if (!readNumber(key, node, v)) return;
            // The comparison is exact, so 0.5 is reported as bad and the mode keeps its default.
            if (v == 0.0)
                _out.emitterMode = ParticleConfig::EmitterMode::Gravity;
            else if (v == 1.0)
                _out.emitterMode = ParticleConfig::EmitterMode::Radius;
            else
                bad(key, "is not 0 (gravity) or 1 (radius)");
        } else if (key == "positionType") {
            if (!readNumber(key, node, v)) return;
            if (v == 0.0)
                _out.positionType = ParticleConfig::PositionType::Free;
            else if (v == 1.0)
                _out.positionType = ParticleConfig::PositionType::Relative;
            else if (v == 2.0)
                _out.positionType = ParticleConfig::PositionType::Grouped;
            else
                bad(key, "is not 0, 1 or 2");
        } else if (key == "blendFuncSource" || key == "blendFuncDestination") {
            if (!readNumber(key, node, v)) return;
            // This also rules out negatives and fractions, so the conversion to unsigned loses
            // nothing.
            if (!isBlendFactor(v)) return bad(key, "is not a blend factor");
            (key == "blendFuncSource" ? _out.blendFunc.src : _out.blendFunc.dst) = unsigned(v);
        }
        // Anything else (the designer's own keys) is not ours to read.
    }

private:
    // Returns nothing and changes no field; callers leave right after it, which is how the default
    // survives.
    void bad(const std::string& key, const char* why) {
        log("%s: \"%s\" %s, default kept", _source.c_str(), key.c_str(), why);
    }

    // Counts are clamped by the caller instead of refused when huge.
    bool readNumber(const std::string& key, const pugi::xml_node& node, double& v,
                    bool bounded = true) {
        // In a plist the element's name is the value's type, so <string>5</string> is refused even
        // though its text is a number.
        const char* type = node.name();
        if (std::strcmp(type, "real") != 0 && std::strcmp(type, "integer") != 0) {
            bad(key, "is not a number");
            return false;
        }
        if (!parseDecimal(node.child_value(), v)) {
            bad(key, "is not a finite decimal number");
            return false;
        }
        // v already holds the parsed number at this point, so callers must test the result before
        // using it.
        if (bounded && std::fabs(v) > kMaxMagnitude) {
            bad(key, "is out of range");
            return false;
        }
        return true;
    }

    bool readBool(const std::string& key, const pugi::xml_node& node, bool& b) {
        // The comma expression assigns b and then returns true. Besides the two boolean elements,
        // numbers are accepted, with any nonzero value meaning true.
        if (std::strcmp(node.name(), "true") == 0) return b = true, true;
        if (std::strcmp(node.name(), "false") == 0) return b = false, true;
        double v = 0.0;
        if (!readNumber(key, node, v)) return false;
        b = v != 0.0;
        return true;
    }

    float* floatField(const std::string& key) {
        ParticleConfig& c = _out;
        struct Entry {
            const char* key;
            float* field;
        };
        // The entries point into this reading's own configuration, so the table is built per call
        // and cannot be shared as a static. Some fields have two spellings, such as
        // radialAccelVariance and radialAccelerationVariance; if a file holds both, the later one
        // wins.
        const Entry table[] = {
            {"duration", &c.duration},
            {"emissionRate", &c.emissionRate},
            {"angle", &c.angle},
            {"angleVariance", &c.angleVar},
            {"speed", &c.speed},
            {"speedVariance", &c.speedVar},
            {"gravityx", &c.gravity.x},
            {"gravityy", &c.gravity.y},
            {"radialAcceleration", &c.radialAccel},
            {"radialAccelVariance", &c.radialAccelVar},
            {"radialAccelerationVariance", &c.radialAccelVar},
            {"tangentialAcceleration", &c.tangentialAccel},
            {"tangentialAccelVariance", &c.tangentialAccelVar},
            {"tangentialAccelerationVariance", &c.tangentialAccelVar},
            {"particleLifespan", &c.life},
            {"particleLifespanVariance", &c.lifeVar},
            {"startParticleSize", &c.startSize},
            {"startParticleSizeVariance", &c.startSizeVar},
            {"finishParticleSize", &c.endSize},
            {"finishParticleSizeVariance", &c.endSizeVar},
            {"rotationStart", &c.startSpin},
            {"rotationStartVariance", &c.startSpinVar},
            {"rotationEnd", &c.endSpin},
            {"rotationEndVariance", &c.endSpinVar},
            {"startColorRed", &c.startColor.r},
            {"startColorGreen", &c.startColor.g},
            {"startColorBlue", &c.startColor.b},
            {"startColorAlpha", &c.startColor.a},
            {"startColorVarianceRed", &c.startColorVar.r},
            {"startColorVarianceGreen", &c.startColorVar.g},
            {"startColorVarianceBlue", &c.startColorVar.b},
            {"startColorVarianceAlpha", &c.startColorVar.a},
            {"finishColorRed", &c.endColor.r},
            {"finishColorGreen", &c.endColor.g},
            {"finishColorBlue", &c.endColor.b},
            {"finishColorAlpha", &c.endColor.a},
            {"finishColorVarianceRed", &c.endColorVar.r},
            {"finishColorVarianceGreen", &c.endColorVar.g},
            {"finishColorVarianceBlue", &c.endColorVar.b},
            {"finishColorVarianceAlpha", &c.endColorVar.a},
            // The designer's sourcePositionx/y is where the emitter sat on its
            // canvas; callers place the node themselves, so only the spread counts.
            {"sourcePositionVariancex", &c.posVar.x},
            {"sourcePositionVariancey", &c.posVar.y},
            // Radius mode: particles start at maxRadius and end at minRadius.
            {"maxRadius", &c.startRadius},
            {"maxRadiusVariance", &c.startRadiusVar},
            {"minRadius", &c.endRadius},
            {"minRadiusVariance", &c.endRadiusVar},
            {"rotatePerSecond", &c.rotatePerSecond},
            {"rotatePerSecondVariance", &c.rotatePerSecondVar},
        };
        for (const Entry& e : table)
            if (key == e.key) return e.field;
        return nullptr;
    }

    ParticleConfig& _out;
    const std::string& _source;
};
}  // namespace

bool ParticlePlistReader::readFile(const std::string& name, ParticleConfig& out) {
    // Reset first, so that an early failure leaves defaults and not the caller's old values.
    out = ParticleConfig();
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    if (path.empty()) {
        log("ParticlePlistReader: particle file \"%s\" not found", name.c_str());
        return false;
    }
    std::string text;
    if (!FileUtils::readWholeFile(path, text, kMaxPlistBytes)) {
        log("ParticlePlistReader: could not read \"%s\"", name.c_str());
        return false;
    }
    // If parsing fails, the configuration is back at its defaults with no texture name, so the
    // search below does nothing.
    bool ok = readString(text, out, name);
    // Designer files name their texture beside the plist.
    if (!out.textureFile.empty() && !files->isFileExist(out.textureFile)) {
        // For "fx/fire.plist" naming "fire.png", the second try is "fx/fire.png". A plist name
        // without a slash has no folder to add, and if neither file exists the name stays as
        // written.
        std::size_t slash = name.find_last_of('/');
        if (slash != std::string::npos) {
            std::string beside = name.substr(0, slash + 1) + out.textureFile;
            if (files->isFileExist(beside)) out.textureFile = beside;
        }
    }
    return ok;
}

namespace {
// Failures are stored as well: a broken file gives false and defaults from here on, without being
// read or logged again until the cache is cleared.
struct CachedRead {
    bool ok;
    ParticleConfig config;
};
std::map<std::string, CachedRead>& cache() {
    static std::map<std::string, CachedRead> entries;
    return entries;
}
}  // namespace

bool ParticlePlistReader::readFileCached(const std::string& name, ParticleConfig& out) {
    // Keyed by where the name leads, so a changed search path reads afresh.
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) return readFile(name, out);  // logs it; nothing to keep
    auto it = cache().find(path);
    if (it == cache().end()) {
        CachedRead entry{false, ParticleConfig()};
        // The read uses the original name, not the path, because the reader resolves names itself
        // and needs the folder part to find the texture.
        entry.ok = readFile(name, entry.config);
        it = cache().emplace(path, std::move(entry)).first;
    }
    // The caller gets a copy and can adjust it without altering the cached entry.
    out = it->second.config;
    return it->second.ok;
}

void ParticlePlistReader::clearCache() { cache().clear(); }

bool ParticlePlistReader::readString(const std::string& xml, ParticleConfig& out,
                                     const std::string& source) {
    out = ParticleConfig();
    // File reads were capped already; this covers text passed in directly.
    if (xml.size() > kMaxPlistBytes) {
        log("%s: particle file too large (%zu bytes)", source.c_str(), xml.size());
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        log("%s: not a readable plist (%s at byte %td)", source.c_str(), parsed.description(),
            parsed.offset);
        return false;
    }
    // A bare dictionary without the outer plist element is accepted too.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        log("%s: no plist dictionary", source.c_str());
        return false;
    }

    Reading reading(out, source);
    // <key> name </key> then its value element; stray elements are skipped.
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element || std::strcmp(node.name(), "key") != 0) continue;
        // Whitespace and comments between a key and its value may appear as nodes of their own and
        // are stepped over.
        pugi::xml_node value = node.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // With two keys in a row, the first is reported and the loop moves on to the second, which
        // can still take the value that follows.
        if (!value || std::strcmp(value.name(), "key") == 0) {
            log("%s: \"%s\" has no value", source.c_str(), node.child_value());
            continue;
        }
        reading.value(node.child_value(), value);
        // Continues after the value, so it is not visited again as a stray element.
        node = value;
    }
    // Rejected values do not count as failure; true means a dictionary was found and walked.
    return true;
}

}  // namespace eng

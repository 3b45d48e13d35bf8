#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"

namespace eng {

namespace {

// Open fonts and resolved families live for the process (or until
// clearFontCache); SDL_ttf keeps each font file mapped while open.
struct FontCache {
    // (file, pixel size, outline) -> font; an outline needs a font of its own.
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    std::map<std::string, std::string> families;
    // Each font file's bytes, read once: every size opens from memory instead
    // of FreeType seeking and reading the file in small pieces (a thousand
    // system calls for a face). Kept while any face made from them is open.
    std::map<std::string, std::string> files;
    std::set<std::string> reported;
    bool ttfReady = false;
    bool ttfFailed = false;

    ~FontCache() { clear(); }
    void clear() {
        if (!ttfReady) return;
        for (auto& entry : fonts) TTF_CloseFont(entry.second);
        fonts.clear();
        files.clear();
        TTF_Quit();
        ttfReady = false;
    }
    void reportOnce(const std::string& message) {
        if (reported.insert(message).second) log("TextRenderer: %s", message.c_str());
    }
};

// Far above any face we use; a larger file is opened from disk as before
// (the read refuses it).
constexpr std::size_t kMaxFontFileBytes = 32u * 1024u * 1024u;

FontCache& cache() {
    static FontCache c;
    return c;
}

TTF_Font* openFont(const std::string& family, int pixelSize, int outline = 0) {
    FontCache& c = cache();
    if (!c.ttfReady) {
        if (c.ttfFailed) return nullptr;
        if (TTF_Init() != 0) {
            c.ttfFailed = true;
            c.reportOnce(std::string("cannot start SDL_ttf: ") + TTF_GetError());
            return nullptr;
        }
        c.ttfReady = true;
    }
    auto known = c.families.find(family);
    std::string file = known != c.families.end() ? known->second
                                                 : TextRenderer::findFontFile(family);
    c.families[family] = file;
    if (file.empty()) {
        c.reportOnce("no font found for family '" + family + "'");
        return nullptr;
    }
    auto key = std::make_tuple(file, pixelSize, outline);
    auto it = c.fonts.find(key);
    if (it != c.fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    std::string& bytes = c.files[file];
    if (bytes.empty()) FileUtils::readWholeFile(file, bytes, kMaxFontFileBytes);
    if (!bytes.empty()) {
        if (SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size())))
            font = TTF_OpenFontRW(memory, 1, pixelSize);
    } else {
        font = TTF_OpenFont(file.c_str(), pixelSize);  // says why in TTF_GetError
    }
    if (!font) c.reportOnce("cannot open font '" + file + "': " + TTF_GetError());
    if (font && outline > 0) TTF_SetFontOutline(font, outline);
    c.fonts[key] = font;  // a failure is remembered too
    return font;
}

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length in bytes of the UTF-8 sequence starting with this byte.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xe) return 3;
    if ((lead >> 3) == 0x1e) return 4;
    return 1;
}

// Greedy word wrap; a word wider than the line is broken between characters.
void wrapLine(TTF_Font* font, const std::string& line, int maxWidth,
              std::vector<std::string>& out) {
    if (maxWidth <= 0 || textWidth(font, line) <= maxWidth) {
        out.push_back(line);
        return;
    }
    std::string current;
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t space = line.find(' ', pos);
        std::string word = line.substr(pos, space == std::string::npos ? std::string::npos
                                                                       : space - pos);
        pos = space == std::string::npos ? line.size() : space + 1;
        std::string candidate = current.empty() ? word : current + " " + word;
        if (textWidth(font, candidate) <= maxWidth) {
            current = std::move(candidate);
            continue;
        }
        if (!current.empty()) out.push_back(current);
        current.clear();
        // Break an overlong word into pieces that fit.
        std::size_t i = 0;
        while (i < word.size()) {
            std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(word[i])),
                                     word.size() - i);
            std::string next = current + word.substr(i, n);
            if (!current.empty() && textWidth(font, next) > maxWidth) {
                out.push_back(current);
                current = word.substr(i, n);
            } else {
                current = std::move(next);
            }
            i += n;
        }
    }
    out.push_back(current);
}

// Draws one rendered line into the premultiplied RGBA canvas at (x0, y0):
// white glyphs over what is there, or (ink false) a black outline under it.
void blitLine(SDL_Surface* glyphs, int x0, int y0, int width, int height, bool ink,
              std::vector<uint8_t>& pixels) {
    bool locked = SDL_MUSTLOCK(glyphs) ? SDL_LockSurface(glyphs) == 0 : true;
    if (locked && glyphs->format->BytesPerPixel == 4) {
        const SDL_PixelFormat* format = glyphs->format;
        for (int y = 0; y < glyphs->h; ++y) {
            if (y0 + y < 0 || y0 + y >= height) continue;
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(glyphs->pixels) + y * glyphs->pitch);
            for (int x = 0; x < glyphs->w; ++x) {
                int px = x0 + x;
                if (px < 0 || px >= width) continue;
                auto a = uint8_t((row[x] & format->Amask) >> format->Ashift);
                if (a == 0) continue;
                uint8_t* out = &pixels[(std::size_t(y0 + y) * width + px) * 4];
                if (!ink) {
                    // Black: colour stays 0, coverage adds up.
                    out[3] = std::max(out[3], a);
                    continue;
                }
                // White glyph over the canvas, premultiplied "over".
                const unsigned keep = 255u - a;
                for (int ch = 0; ch < 4; ++ch)
                    out[ch] = uint8_t(a + (out[ch] * keep + 127u) / 255u);
            }
        }
    }
    if (locked && SDL_MUSTLOCK(glyphs)) SDL_UnlockSurface(glyphs);
}

Texture2D* emptyTexture() {
    const uint8_t clear[4] = {0, 0, 0, 0};
    return Texture2D::createWithRGBA(clear, 1, 1);
}

}  // namespace

#ifdef __EMSCRIPTEN__
// No fontconfig in a browser: the page bundles the file the desktop resolves
// for the game's one family.
std::string TextRenderer::findFontFile(const std::string&) { return kBundledFontFile; }
#else
// The families the game asks for, in the URW folder scripts/setup installs:
// the files fontconfig's own aliases resolve them to. Opening them by path
// spares every launch fontconfig's start-up (its whole configuration read and
// its caches mapped, a fifth of a headless race's start).
struct KnownFace {
    const char* family;
    const char* file;
};
constexpr KnownFace kKnownFaces[] = {
    {"Helvetica", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"},
    {"Helvetica:bold", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf"},
};

std::string TextRenderer::findFontFile(const std::string& fontFamily) {
    for (const KnownFace& face : kKnownFaces) {
        if (fontFamily == face.family && access(face.file, R_OK) == 0) return face.file;
    }
    return matchFontFile(fontFamily);
}

std::string TextRenderer::matchFontFile(const std::string& fontFamily) {
    if (!FcInit()) return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(
        fontFamily.empty() ? "sans-serif" : fontFamily.c_str()));
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}
#endif

void TextRenderer::clearFontCache() {
    cache().clear();
    cache().families.clear();
}

Texture2D* TextRenderer::renderText(const std::string& text, const std::string& fontFamily,
                                    float fontSize, TextAlign align, float maxLineWidth,
                                    int outline) {
    int pixelSize = std::isfinite(fontSize) ? int(std::lround(fontSize)) : 0;
    pixelSize = std::clamp(pixelSize, 1, 512);
    outline = std::clamp(outline, 0, 64);
    TTF_Font* font = openFont(fontFamily, pixelSize);
    if (!font) return emptyTexture();
    TTF_Font* rim = outline > 0 ? openFont(fontFamily, pixelSize, outline) : nullptr;
    if (!rim) outline = 0;

    int wrapWidth = std::isfinite(maxLineWidth) && maxLineWidth > 0.f
                        ? int(std::min(maxLineWidth, float(Image::kMaxDimension)))
                        : 0;
    if (wrapWidth > 0) wrapWidth = std::max(1, wrapWidth - 2 * outline);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos
                                                                       : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        wrapLine(font, line, wrapWidth, lines);
        if (end == std::string::npos) break;
        start = end + 1;
    }

    std::vector<int> widths(lines.size());
    int textWide = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        widths[i] = textWidth(font, lines[i]);
        textWide = std::max(textWide, widths[i]);
    }
    int lineSkip = std::max(1, TTF_FontLineSkip(font));
    int width = textWide + 2 * outline;
    int height = std::max(1, lineSkip * int(lines.size())) + 2 * outline;
    if (width > Image::kMaxDimension || height > Image::kMaxDimension) {
        cache().reportOnce("text larger than 4096x4096 is clipped");
        width = std::min(width, Image::kMaxDimension);
        height = std::min(height, Image::kMaxDimension);
    }

    std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < lines.size() && int(i) * lineSkip < height; ++i) {
        if (lines[i].empty()) continue;
        int x0 = outline;
        if (align == TextAlign::Center) x0 += (textWide - widths[i]) / 2;
        if (align == TextAlign::Right) x0 += textWide - widths[i];
        int y0 = int(i) * lineSkip + outline;
        if (rim) {
            // The outlined glyph is the plain one grown by `outline` on every side.
            if (SDL_Surface* edge = TTF_RenderUTF8_Blended(rim, lines[i].c_str(), white)) {
                blitLine(edge, x0 - outline, y0 - outline, width, height, false, pixels);
                SDL_FreeSurface(edge);
            }
        }
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white);
        if (!glyphs) continue;
        blitLine(glyphs, x0, y0, width, height, true, pixels);
        SDL_FreeSurface(glyphs);
    }
    Texture2D* texture = Texture2D::createWithRGBA(pixels.data(), width, height);
    return texture ? texture : emptyTexture();
}

}  // namespace eng

#pragma once
#include <string>

#include "engine/render/Texture2D.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

// Turns text into a texture: white glyphs with premultiplied alpha, one line
// per '\n' (and more when maxLineWidth wraps), each line aligned within the
// widest. "Helvetica" is Nimbus Sans, "Helvetica:bold" its bold weight,
// other families are matched with fontconfig; open fonts are cached per
// file, pixel size and outline. Needs no window.
class TextRenderer {
public:
    // Autoreleased texture. fontSize is in points (= pixels); maxLineWidth in
    // points, 0 for no wrapping. When no font can be found (logged once) the
    // result is a 1x1 transparent texture, never nullptr. An outline of
    // `outline` pixels (0: none) is drawn black around the glyphs, so the
    // text reads over any background; it widens the texture by 2 x outline
    // each way and stays black whatever the sprite's colour.
    static Texture2D* renderText(const std::string& text, const std::string& fontFamily,
                                 float fontSize, TextAlign align = TextAlign::Left,
                                 float maxLineWidth = 0.f, int outline = 0);
    // Full path of the font file for a family; "" if none. The game's own
    // families are found directly where the system keeps them, any other
    // (or a missing file) through fontconfig. In the browser build always the
    // bundled font.
    static std::string findFontFile(const std::string& fontFamily);
#ifndef __EMSCRIPTEN__
    // What fontconfig itself picks for a family; "" if none.
    static std::string matchFontFile(const std::string& fontFamily);
#endif
    static constexpr const char* kBundledFontFile = "/fonts/NimbusSans-Regular.otf";
    // Closes the cached fonts (tests, shutdown).
    static void clearFontCache();
};

}  // namespace eng

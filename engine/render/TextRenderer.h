#pragma once
#include <string>

#include "engine/render/Texture2D.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

// Turns text into a texture: white glyphs with premultiplied alpha, one line
// per '\n' (and more when maxLineWidth wraps), each line aligned within the
// widest. The font family is matched with fontconfig ("Helvetica" gives
// Nimbus Sans); open fonts are cached per file and pixel size. Needs no window.
class TextRenderer {
public:
    // Autoreleased texture. fontSize is in points (= pixels); maxLineWidth in
    // points, 0 for no wrapping. When no font can be found (logged once) the
    // result is a 1x1 transparent texture, never nullptr.
    static Texture2D* renderText(const std::string& text, const std::string& fontFamily,
                                 float fontSize, TextAlign align = TextAlign::Left,
                                 float maxLineWidth = 0.f);
    // Full path of the font file fontconfig picks for a family; "" if none.
    static std::string findFontFile(const std::string& fontFamily);
    // Closes the cached fonts (tests, shutdown).
    static void clearFontCache();
};

}  // namespace eng

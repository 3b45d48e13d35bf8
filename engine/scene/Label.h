#pragma once
#include <string>

#include "engine/render/TextRenderer.h"
#include "engine/scene/Sprite.h"

namespace eng {

// Text in a system font, drawn as one textured quad. The text is rasterised
// again only when the text, font, size, box or alignment changes. Without a
// box the content size is the text's size; with a box of width w the lines
// wrap at w and are aligned inside it (a box height of 0 takes the text's).
// Anchored in the middle.
class Label : public Sprite {
public:
    // `renderScale` as setRenderScale, given here so the text is rasterised once.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size::ZERO,
                                       TextAlign hAlign = TextAlign::Left, float renderScale = 1.f);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Non-positive or non-finite sizes are ignored (logged).
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _fontSize; }
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _fontName; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return _dimensions; }
    void setHorizontalAlignment(TextAlign align);
    TextAlign getHorizontalAlignment() const { return _hAlign; }

    // Colour of the glyphs (with its own alpha), on top of the node colour
    // and opacity.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    // A black outline `thickness` font points wide around the glyphs (at
    // least one pixel), so the text reads over bright and dark art alike;
    // 0 removes it. The outline is part of the texture: setting it
    // rasterises once, nothing is redrawn per frame.
    void enableOutline(float thickness);
    float getOutline() const { return _outline; }

    // Rasterises the glyphs `scale` times finer than the font size while the
    // label keeps its size in points: a label shown enlarged by its parents
    // (the dialogs' world units) stays crisp, with even letter spacing.
    // Values outside (0, 16] are ignored.
    void setRenderScale(float scale);
    float getRenderScale() const { return _renderScale; }

    // How many times the text was rasterised (tests).
    unsigned getRenderCount() const { return _renderCount; }

protected:
    Label() = default;
    Color4B vertexColor() const override;

private:
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlign hAlign, float renderScale);
    void rebuild();
    void layout();

    std::string _text;
    std::string _fontName;
    float _fontSize = 12.f;
    Size _dimensions;
    TextAlign _hAlign = TextAlign::Left;
    Color4B _textColor = Color4B::WHITE;
    float _outline = 0.f;
    float _renderScale = 1.f;
    Size _textSize;
    unsigned _renderCount = 0;
};

}  // namespace eng

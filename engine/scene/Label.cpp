/*
 * Shows text as a sprite whose texture is a bitmap rendered from the string. Setters ignore
 * unchanged values, then call rebuild when the bitmap itself must change, or only layout when just
 * its place in the box does. rebuild always finishes with layout, which depends on the _textSize
 * it has set. Sizes are kept in points; the render scale multiplies them on the way into the text
 * renderer and is divided out of the result.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {
uint8_t mul(unsigned a, unsigned b) { return uint8_t((a * b + 127u) / 255u); }

bool usableSize(float size) { return std::isfinite(size) && size > 0.f; }

// A side that is zero, negative or not finite becomes 0, which layout takes as no fixed size on
// that side.
Size usableDimensions(const Size& d) {
    auto side = [](float v) { return std::isfinite(v) && v > 0.f ? v : 0.f; };
    return Size(side(d.width), side(d.height));
}
}  // namespace

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextAlign hAlign, float renderScale) {
    auto* label = new Label();
    if (!label->initWithSystemFont(text, fontName, fontSize, dimensions, hAlign, renderScale)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

// Fields are set directly rather than through the setters, so the text is rendered once. An
// unusable font size or render scale is logged and leaves the member's default in place instead of
// failing.
bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextAlign hAlign, float renderScale) {
    if (!Sprite::init()) return false;
    _text = text;
    _fontName = fontName;
    if (usableSize(fontSize)) {
        _fontSize = fontSize;
    } else {
        log("Label: font size %g is not usable, using %g", double(fontSize), double(_fontSize));
    }
    _dimensions = usableDimensions(dimensions);
    _hAlign = hAlign;
    if (std::isfinite(renderScale) && renderScale > 0.f && renderScale <= 16.f)
        _renderScale = renderScale;
    else
        log("Label: render scale %g ignored", double(renderScale));
    rebuild();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    rebuild();
}

void Label::setSystemFontSize(float size) {
    if (!usableSize(size)) {
        log("Label: font size %g ignored", double(size));
        return;
    }
    if (size == _fontSize) return;
    _fontSize = size;
    rebuild();
}

void Label::setSystemFontName(const std::string& fontName) {
    if (fontName == _fontName) return;
    _fontName = fontName;
    rebuild();
}

void Label::setDimensions(const Size& dimensions) {
    Size d = usableDimensions(dimensions);
    if (d == _dimensions) return;
    // The width is passed to the text renderer, so changing it needs a new bitmap. The height only
    // moves the existing bitmap within the box.
    bool wrapChanged = d.width != _dimensions.width;
    _dimensions = d;
    if (wrapChanged)
        rebuild();
    else
        layout();
}

void Label::setHorizontalAlignment(TextAlign align) {
    if (align == _hAlign) return;
    _hAlign = align;
    // Alignment is used twice, by the renderer for the bitmap and by layout for the bitmap's place
    // in the box, so moving it alone is not enough.
    rebuild();
}

void Label::enableOutline(float thickness) {
    if (!std::isfinite(thickness) || thickness < 0.f) {
        log("Label: outline %g ignored", double(thickness));
        return;
    }
    if (thickness == _outline) return;
    _outline = thickness;
    rebuild();
}

void Label::setRenderScale(float scale) {
    // The finite check matters because NaN would pass both range comparisons.
    if (!std::isfinite(scale) || scale <= 0.f || scale > 16.f) {
        log("Label: render scale %g ignored", double(scale));
        return;
    }
    if (scale == _renderScale) return;
    _renderScale = scale;
    rebuild();
}

// Colour is applied through the vertices, so a change costs no text rendering.
void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    updateColor();
}

// Combines the node's displayed colour with the text colour and premultiplies by the joint alpha.
// Opacity 128 with text alpha 128 gives a = 64, and a full 255 red channel then comes out as 64.
Color4B Label::vertexColor() const {
    const Color3B& c = getDisplayedColor();
    uint8_t a = mul(getDisplayedOpacity(), _textColor.a);
    return Color4B(mul(mul(c.r, _textColor.r), a), mul(mul(c.g, _textColor.g), a),
                   mul(mul(c.b, _textColor.b), a), a);
}

void Label::rebuild() {
    ++_renderCount;
    Texture2D* texture = nullptr;
    const float k = _renderScale;
    // Outline thickness becomes whole pixels: 1.5 at scale 2 gives 3. A thin outline such as 0.3
    // at scale 1 would round to 0, so it is raised to 1 to stay visible.
    const int outline = _outline > 0.f ? std::max(1, int(std::lround(_outline * k))) : 0;
    if (!_text.empty())
        texture = TextRenderer::renderText(_text, _fontName, _fontSize * k, _hAlign,
                                           _dimensions.width * k, outline);
    if (texture) {
        setTexture(texture);
        setTextureRect(Rect(0.f, 0.f, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
        const Size pixels = texture->getContentSize();
        // Converts the bitmap size back to points: 200x60 pixels at scale 2 count as 100x30, so a
        // higher scale adds detail without enlarging the label.
        _textSize = k == 1.f ? pixels : Size(pixels.width / k, pixels.height / k);
        setQuadSize(k == 1.f ? Size::ZERO : _textSize);
    } else {
        // Empty text and a failed render both end here. The text size becomes zero, but layout
        // still applies any box that was set.
        setTexture(nullptr);
        _textSize = Size::ZERO;
    }
    layout();
}

void Label::layout() {
    // setTextureRect sized the content to the text; a box overrides that and
    // places the text inside it, top-aligned.
    Size box(_dimensions.width > 0.f ? _dimensions.width : _textSize.width,
             _dimensions.height > 0.f ? _dimensions.height : _textSize.height);
    float x = 0.f;
    // In a box 200 wide, text 120 wide starts at 40 when centred and at 80 when right-aligned.
    // Without a box width both give 0.
    if (_hAlign == TextAlign::Center) x = (box.width - _textSize.width) * 0.5f;
    if (_hAlign == TextAlign::Right) x = box.width - _textSize.width;
    // The offset is measured from the bottom: text 30 high in a box of 50 is raised by 20 to touch
    // the top. Text taller than its box gets a negative offset and runs out below.
    setQuadOffset(Vec2(x, box.height - _textSize.height));
    setContentSize(box);
}

}  // namespace eng

#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace eng {

// A one-line read-out drawn from a glyph atlas: white ink (tinted by the
// node's colour) over a dark rim and a soft drop shadow, so it reads over a
// pale sky, clouds or the moon as well as over dark hills. Changing the text
// rasterises nothing, uploads nothing and, within the capacity given at
// creation, allocates nothing. Characters the atlas lacks are left out.
// The glyph quads are kept from one draw to the next and made again only
// when the text, the shadow, the colour shown or the place on screen change.
// Content size: the text's advance width by the atlas line height; the rim
// and shadow draw outside it. Anchor (0, 0) by default.
class GlyphLabel : public Node {
public:
    static GlyphLabel* create(GlyphAtlas* atlas, const std::string& text,
                              std::size_t capacity = 32);

    void setString(const char* text);
    void setString(const std::string& text) { setString(text.c_str()); }
    const std::string& getString() const { return _text; }
    GlyphAtlas* getAtlas() const { return _atlas.get(); }

    // Shadow offset in points, right and down; 0 for none.
    void setShadowOffset(float points);
    float getShadowOffset() const { return _shadowOffset; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    GlyphLabel() = default;

private:
    using Node::init;  // hidden on purpose: a label needs its atlas
    bool init(GlyphAtlas* atlas, const std::string& text, std::size_t capacity);
    void buildQuads(const AffineTransform& m);
    void addGlyphQuad(const AffineTransform& m, const Rect& source, float x, float y,
                      const Color4B& color);

    RefPtr<GlyphAtlas> _atlas;
    std::string _text;
    float _shadowOffset = 0.f;
    // Shadow, rim and ink quads in drawing order, in world points, for the
    // transform and opacity and colour below.
    std::vector<Quad> _quads;
    bool _quadsStale = true;
    AffineTransform _quadsTransform;
    uint8_t _quadsOpacity = 0;
    Color3B _quadsColor;
};

}  // namespace eng

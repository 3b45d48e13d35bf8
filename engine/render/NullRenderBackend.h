/*
 * Fills in the drawing hooks of the base class with empty bodies, so its statistics still add up.
 */
#pragma once
#include "engine/render/RenderBackend.h"

namespace eng {

// Draws nothing; only counts (tests, headless runs, benchmarks).
class NullRenderBackend : public RenderBackend {
public:
    // Makes the renderer report its batches through countTriangles, so no vertices are copied for
    // them.
    bool wantsVertices() const override { return false; }

protected:
    void onBeginFrame(const Size&, const Color4F&) override {}
    void onDrawTriangles(Texture2D*, BlendFunc, const V2F_C4B_T2F*, int, const uint16_t*,
                         int) override {}
    void onDrawTexturedTriangleStrip(Texture2D*, const AffineTransform&, const Vec2*,
                                     const float*, int, const Color4B&) override {}
    void onEndFrame() override {}
};

}  // namespace eng

/*
 * Keeps the statistics and the texture preparation queue that backends share, and passes valid
 * draws on to the virtual hooks. A frame runs from beginFrame, which resets the counts, through
 * the draw calls to endFrame, which publishes them. Calls with missing arrays or too few vertices
 * or indices are neither counted nor forwarded.
 */
#include "engine/render/RenderBackend.h"

#include "engine/render/Texture2D.h"

namespace eng {

namespace {
RenderBackend* g_current = nullptr;
unsigned g_nextInstanceId = 1;
}  // namespace

// The strip overloads pass their texture coordinates to one hook as a plain float array, which
// works only if u and v are packed without gaps.
static_assert(sizeof(Tex2F) == 2 * sizeof(float), "Tex2F must be two packed floats");
static_assert(sizeof(Vec2) == 2 * sizeof(float), "Vec2 must be two packed floats");

RenderBackend::RenderBackend() : _instanceId(g_nextInstanceId++) {}

RenderBackend::~RenderBackend() {
    // Only the registered backend clears the pointer, so destroying a replaced one leaves its
    // successor registered.
    if (g_current == this) g_current = nullptr;
}

RenderBackend* RenderBackend::getCurrent() { return g_current; }
void RenderBackend::setCurrent(RenderBackend* backend) { g_current = backend; }
void RenderBackend::onTextureDestroyed(Texture2D&) {}

bool RenderBackend::readPixels(std::vector<uint8_t>&, int& w, int& h) {
    w = h = 0;
    return false;
}

void RenderBackend::beginFrame(const Size& viewSizePoints, const Color4F& clear) {
    // Anything counted between endFrame and this reset is lost from both the frame and the totals.
    _frame = RenderStats{};
    _frame.frames = 1;
    _anyTexture = false;
    _lastTexture = nullptr;
    onBeginFrame(viewSizePoints, clear);
    if (!_toPrepare.empty()) {
        // Runs after the counts are reset and onBeginFrame is done, so uploads made here belong to
        // this frame.
        for (const RefPtr<Texture2D>& texture : _toPrepare) onPrepareTexture(*texture);
        _toPrepare.clear();
    }
}

void RenderBackend::prepareTexture(Texture2D* texture) {
    if (!texture) return;
    // A texture queued twice is prepared once.
    for (const RefPtr<Texture2D>& queued : _toPrepare)
        if (queued.get() == texture) return;
    _toPrepare.emplace_back(texture);
}

void RenderBackend::noteTexture(Texture2D* tex) {
    // The flag makes the first draw count as a bind even when it has no texture, since null equals
    // the initial _lastTexture.
    if (!_anyTexture || tex != _lastTexture) ++_frame.textureBinds;
    _anyTexture = true;
    _lastTexture = tex;
}

void RenderBackend::countTriangles(Texture2D* tex, int vertexCount, int indexCount) {
    if (vertexCount <= 0 || indexCount < 3) return;
    ++_frame.drawCalls;
    _frame.triangles += uint64_t(indexCount / 3);
    _frame.vertices += uint64_t(vertexCount);
    noteTexture(tex);
}

void RenderBackend::drawTriangles(Texture2D* tex, BlendFunc blend, const V2F_C4B_T2F* vertices,
                                  int vertexCount, const uint16_t* indices, int indexCount) {
    if (!vertices || !indices || vertexCount <= 0 || indexCount < 3) return;
    countTriangles(tex, vertexCount, indexCount);
    // Drops an incomplete last triangle, in line with the count: 8 indices count as 2 triangles
    // and 6 are forwarded.
    onDrawTriangles(tex, blend, vertices, vertexCount, indices, indexCount - indexCount % 3);
}

void RenderBackend::drawTexturedTriangleStrip(Texture2D* tex, const AffineTransform& modelView,
                                              const Vec2* positions, const Tex2F* texCoords,
                                              int count, const Color4B& tint) {
    if (!positions || !texCoords || count < 3) return;
    ++_frame.drawCalls;
    // After the first two vertices each further one adds a triangle, so 5 vertices make 3.
    _frame.triangles += uint64_t(count - 2);
    _frame.vertices += uint64_t(count);
    noteTexture(tex);
    onDrawTexturedTriangleStrip(tex, modelView, positions, &texCoords->u, count, tint);
}

void RenderBackend::drawTexturedTriangleStrip(Texture2D* tex, const AffineTransform& modelView,
                                              const Vec2* positions, const Vec2* texCoords,
                                              int count, const Color4B& tint) {
    if (!positions || !texCoords || count < 3) return;
    ++_frame.drawCalls;
    _frame.triangles += uint64_t(count - 2);
    _frame.vertices += uint64_t(count);
    noteTexture(tex);
    onDrawTexturedTriangleStrip(tex, modelView, positions, &texCoords->x, count, tint);
}

void RenderBackend::endFrame() {
    // Runs before the copies below, so whatever the hook counts still lands in this frame.
    onEndFrame();
    _lastFrame = _frame;
    _total.add(_frame);
}

}  // namespace eng

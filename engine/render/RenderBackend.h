#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Vertex.h"

namespace eng {

class Texture2D;

// Where the renderer's draw calls end up. The public calls count what they are
// asked to draw (stats) and forward to the protected hooks a backend implements.
class RenderBackend {
public:
    RenderBackend();
    virtual ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    // Starts a frame: clears to `clear`, sets an orthographic projection with
    // (0,0) at the bottom left and viewSizePoints at the top right.
    void beginFrame(const Size& viewSizePoints, const Color4F& clear);
    // One draw call of indexed triangles. tex null = plain vertex colour.
    void drawTriangles(Texture2D* tex, BlendFunc blend, const V2F_C4B_T2F* vertices,
                       int vertexCount, const uint16_t* indices, int indexCount);
    // One triangle strip with the position-and-texture shader: positions go
    // through modelView, the texture is multiplied by tint (premultiplied
    // blending). The terrain band draws with it.
    void drawTexturedTriangleStrip(Texture2D* tex, const AffineTransform& modelView,
                                   const Vec2* positions, const Tex2F* texCoords, int count,
                                   const Color4B& tint);
    // Same with texture coordinates kept as vectors (x = u, y = v).
    void drawTexturedTriangleStrip(Texture2D* tex, const AffineTransform& modelView,
                                   const Vec2* positions, const Vec2* texCoords, int count,
                                   const Color4B& tint);
    void endFrame();

    // True when the renderer may regroup draws that do not overlap to save
    // draw calls (what reaches the screen is the same; the call order is not).
    virtual bool wantsRegroupedDraws() const { return false; }
    // False for a backend that only counts: the renderer then counts its
    // batches (the same stats) without gathering their vertices.
    virtual bool wantsVertices() const { return true; }
    // The stats of one drawTriangles call, with nothing drawn.
    void countTriangles(Texture2D* tex, int vertexCount, int indexCount);

    // The last rendered frame, RGBA8 rows top-down; false when the backend
    // has no pixels (null backend, no context).
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h);

    // Counts of the last finished frame, and since construction.
    const RenderStats& stats() const { return _lastFrame; }
    const RenderStats& totalStats() const { return _total; }
    // The renderer reports how many of the triangles were sprite quads and
    // how many custom commands it ran.
    void countQuads(int n) { _frame.quads += uint64_t(n); }
    void countCustomCommand() { ++_frame.customCommands; }

    // Unique per backend instance (never 0), so a texture can tell whether
    // its handle belongs to this backend.
    unsigned getInstanceId() const { return _instanceId; }
    // The backend textures report their destruction to (set by GL backends).
    static RenderBackend* getCurrent();
    static void setCurrent(RenderBackend* backend);
    // A texture with a handle of this backend is being destroyed.
    virtual void onTextureDestroyed(Texture2D& texture);
    // Sends a texture's pixels to the GPU at the start of the next frame if
    // it has none there yet, so the frame it first shows in does not stall
    // on the upload (GL backends; the others have nothing to send). Until
    // then a picture decoding in the background goes on decoding.
    void prepareTexture(Texture2D* texture);

protected:
    // A backend sent a texture's pixels to the GPU.
    void countTextureUpload() { ++_frame.textureUploads; }
    virtual void onBeginFrame(const Size& viewSizePoints, const Color4F& clear) = 0;
    virtual void onDrawTriangles(Texture2D* tex, BlendFunc blend, const V2F_C4B_T2F* vertices,
                                 int vertexCount, const uint16_t* indices, int indexCount) = 0;
    virtual void onDrawTexturedTriangleStrip(Texture2D* tex, const AffineTransform& modelView,
                                             const Vec2* positions, const float* texCoords,
                                             int count, const Color4B& tint) = 0;
    virtual void onEndFrame() = 0;
    virtual void onPrepareTexture(Texture2D&) {}

private:
    void noteTexture(Texture2D* tex);

    RenderStats _frame;
    std::vector<RefPtr<Texture2D>> _toPrepare;
    RenderStats _lastFrame;
    RenderStats _total;
    const Texture2D* _lastTexture = nullptr;
    bool _anyTexture = false;
    unsigned _instanceId;
};

}  // namespace eng

#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/render/Vertex.h"

namespace eng {

class CustomCommand;
class RenderBackend;
class Texture2D;

// The frame's command queue. Nodes add quads, triangles and custom commands
// while they are visited; endFrame sorts them stably by global z (equal z keep
// submission order, which is the scene graph's draw order), merges
// neighbouring quads and triangles that share texture and blend into one draw
// call and runs custom commands in their place. A backend that asks for it
// (GL) also gets later draws of the same texture pulled forward past draws
// they do not overlap, so they join one call. Storage is kept between
// frames, so a steady frame allocates nothing.
class Renderer {
public:
    // A batch never grows past this many vertices (16-bit indices).
    static constexpr int kMaxBatchVertices = 65535;

    Renderer();

    // With a view size, quads wholly outside the view [0, w] x [0, h] are
    // left out as they come (the level's sprites behind and ahead of the
    // screen); without one every quad is kept. Without keepVertices (for a
    // backend that only counts) nothing reads the vertices, so they are not
    // stored: the commands and the counts are the same.
    void beginFrame(const Size& viewSize = Size::ZERO, bool keepVertices = true);
    // False in a frame begun without keepVertices: a node may then leave
    // out work that only shapes its vertices (not what it submits).
    bool keepsVertices() const { return _keepVertices; }
    // Vertex positions are in GL points (the caller applied its transform).
    // tex null = plain colour. Textures are premultiplied, so with the
    // default ALPHA_PREMULTIPLIED blend the vertex colour must be too
    // (r, g, b scaled by a: opacity 50% white is 128,128,128,128).
    void addQuad(Texture2D* tex, const Quad& q, float globalZOrder, BlendFunc blend);
    // quadCount quads, four vertices each in the order tl, bl, tr, br, drawn
    // as one mesh (a particle system's): no index list to pass or check.
    void addQuads(Texture2D* tex, const V2F_C4B_T2F* v, int quadCount, float globalZOrder,
                  BlendFunc blend);
    // indices refer to v[0 .. vertexCount-1]; invalid input is dropped.
    void addTriangles(Texture2D* tex, const V2F_C4B_T2F* v, int vertexCount,
                      const uint16_t* indices, int indexCount, float globalZOrder,
                      BlendFunc blend);
    // The command must live until endFrame; its own globalZOrder is used.
    void addCustom(CustomCommand* cmd);
    void endFrame(RenderBackend& backend, const Size& viewSize, const Color4F& clear);

    // Commands queued since beginFrame.
    int getCommandCount() const { return int(_commands.size()); }

private:
    enum class Kind : uint8_t { Triangles, Custom };
    struct Command {
        float z;
        uint32_t order;
        Kind kind;
        bool isQuad;
        // Four vertices a quad, tl bl tr br, and no stored indices: the
        // batch writes them, so quads cost no index work until drawn.
        bool quadIndices;
        BlendFunc blend;
        Texture2D* texture;
        CustomCommand* custom;
        uint32_t firstVertex, vertexCount;
        uint32_t firstIndex, indexCount;
    };

    struct Box {
        float minX, minY, maxX, maxY;
    };
    void sortCommands();
    // Pulls later draws of the same texture and blend forward to join a
    // batch when they overlap nothing they jump over: the picture is the
    // same, with fewer draw calls. Custom commands are never crossed.
    void groupForBatching();
    Box boxOf(const Command& c) const;
    // Inline: every sprite of the level asks, most of them off screen.
    bool outsideView(const Quad& q) const {
        if (!(_view.width > 0.f && _view.height > 0.f)) return false;
        const float w = _view.width, h = _view.height;
        const Vec2 &a = q.tl.position, &b = q.bl.position, &c = q.tr.position,
                   &d = q.br.position;
        // Written so that a corner that is not a number keeps the quad.
        if (a.x < 0.f && b.x < 0.f && c.x < 0.f && d.x < 0.f) return true;
        if (a.y < 0.f && b.y < 0.f && c.y < 0.f && d.y < 0.f) return true;
        if (a.x > w && b.x > w && c.x > w && d.x > w) return true;
        return a.y > h && b.y > h && c.y > h && d.y > h;
    }
    void clearQueue();
    // A triangles command over the vertices and indices about to be appended.
    void pushMeshCommand(Texture2D* tex, float globalZOrder, BlendFunc blend, bool isQuad,
                         bool quadIndices, uint32_t vertexCount, uint32_t indexCount);
    void flushBatch(RenderBackend& backend);

    // The view quads are kept within; no culling when its size is zero.
    Size _view;
    bool _keepVertices = true;
    std::vector<Command> _commands;
    std::vector<uint32_t> _sorted;  // indices into _commands in draw order
    std::vector<uint32_t> _grouped;  // _sorted, regrouped for batching
    std::vector<uint8_t> _taken;
    std::vector<V2F_C4B_T2F> _vertices;
    std::vector<uint16_t> _indices;  // relative to each command's first vertex
    // The batch being assembled.
    std::vector<V2F_C4B_T2F> _batchVertices;
    std::vector<uint16_t> _batchIndices;
    Texture2D* _batchTexture = nullptr;
    BlendFunc _batchBlend{0u, 0u};
    int _batchQuads = 0;
};

}  // namespace eng

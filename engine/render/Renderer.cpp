/*
 * Queues a frame's draws, orders them by z and hands them to a backend in as few batches as their
 * order allows. The add methods append small commands that refer to ranges in shared vertex and
 * index arrays. endFrame sorts the commands, may regroup them, merges neighbours with equal
 * texture and blend, and runs custom commands in between. beginFrame must come first, because it
 * sets the view used for culling and decides whether vertices are stored or only counted.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/CustomCommand.h"
#include "engine/render/RenderBackend.h"

namespace eng {

namespace {
// Two triangles per quad over its corners tl, bl, tr, br.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
}  // namespace

Renderer::Renderer() {
    // Enough for a busy screen; vectors grow on demand and keep their size.
    _commands.reserve(1024);
    _sorted.reserve(1024);
    _grouped.reserve(1024);
    _taken.reserve(1024);
    _vertices.reserve(4096);
    _indices.reserve(6144);
    _batchVertices.reserve(4096);
    _batchIndices.reserve(6144);
}

void Renderer::beginFrame(const Size& viewSize, bool keepVertices) {
    clearQueue();
    _view = viewSize;
    _keepVertices = keepVertices;
}

// Clearing keeps the vectors' capacity, so later frames of similar size need no allocation.
void Renderer::clearQueue() {
    _commands.clear();
    _vertices.clear();
    _indices.clear();
}

// Must run before the mesh's vertices and indices are appended, because it records the current
// array sizes as the start of its ranges. A z that is not finite becomes 0, since a NaN would
// break the ordering that std::sort relies on.
void Renderer::pushMeshCommand(Texture2D* tex, float globalZOrder, BlendFunc blend, bool isQuad,
                               bool quadIndices, uint32_t vertexCount, uint32_t indexCount) {
    // Built in place, every field given: a sprite's quad comes this way.
    _commands.push_back(Command{std::isfinite(globalZOrder) ? globalZOrder : 0.f,
                                uint32_t(_commands.size()), Kind::Triangles, isQuad, quadIndices,
                                blend, tex, nullptr, uint32_t(_vertices.size()), vertexCount,
                                uint32_t(_indices.size()), indexCount});
}

void Renderer::addQuad(Texture2D* tex, const Quad& q, float globalZOrder, BlendFunc blend) {
    if (outsideView(q)) return;
    // Flagged as a sprite for the quad count, and as having standard quad indices, so none are
    // stored; endFrame generates them.
    pushMeshCommand(tex, globalZOrder, blend, true, true, 4, 6);
    static_assert(sizeof(Quad) == 4 * sizeof(V2F_C4B_T2F), "a quad is its four corners in order");
    if (_keepVertices) _vertices.insert(_vertices.end(), &q.tl, &q.tl + 4);
}

void Renderer::addTriangles(Texture2D* tex, const V2F_C4B_T2F* v, int vertexCount,
                            const uint16_t* indices, int indexCount, float globalZOrder,
                            BlendFunc blend) {
    if (!v || !indices || vertexCount <= 0 || indexCount < 3) return;
    // The whole mesh is dropped, not cut short, and the log line appears once per run so a bad
    // mesh cannot flood it each frame.
    if (vertexCount > kMaxBatchVertices || indexCount % 3 != 0) {
        static bool reported = false;
        if (!reported) log("Renderer: dropped a mesh of %d vertices, %d indices", vertexCount,
                           indexCount);
        reported = true;
        return;
    }
    // An index past the mesh's own vertices would, once shifted into a batch, pick up another
    // draw's vertices or run off the end.
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            static bool reported = false;
            if (!reported) log("Renderer: dropped a mesh with index %u of %d vertices",
                               unsigned(indices[i]), vertexCount);
            reported = true;
            return;
        }
    }
    pushMeshCommand(tex, globalZOrder, blend, false, false, uint32_t(vertexCount),
                    uint32_t(indexCount));
    // The command's counts are enough for a frame that is only counted.
    if (!_keepVertices) return;
    _vertices.insert(_vertices.end(), v, v + vertexCount);
    _indices.insert(_indices.end(), indices, indices + indexCount);
}

// Expects four vertices per quad in the order tl, bl, tr, br. These quads are not flagged as
// sprites, so they raise the triangle count but not the quad count.
void Renderer::addQuads(Texture2D* tex, const V2F_C4B_T2F* v, int quadCount,
                        float globalZOrder, BlendFunc blend) {
    if (!v || quadCount <= 0) return;
    if (quadCount * 4 > kMaxBatchVertices) {
        static bool reported = false;
        if (!reported) log("Renderer: dropped a mesh of %d quads", quadCount);
        reported = true;
        return;
    }
    // Three quads make 12 vertices and 18 indices.
    const uint32_t vertexCount = uint32_t(quadCount) * 4, indexCount = uint32_t(quadCount) * 6;
    pushMeshCommand(tex, globalZOrder, blend, false, true, vertexCount, indexCount);
    if (_keepVertices) _vertices.insert(_vertices.end(), v, v + vertexCount);
}

void Renderer::addCustom(CustomCommand* cmd) {
    if (!cmd) return;
    Command c{};
    c.z = std::isfinite(cmd->globalZOrder) ? cmd->globalZOrder : 0.f;
    c.order = uint32_t(_commands.size());
    c.kind = Kind::Custom;
    // Only the pointer is kept, so the command must stay alive until endFrame has run it.
    c.custom = cmd;
    _commands.push_back(c);
}

// Sorts indices instead of the commands themselves, which stay where they are.
void Renderer::sortCommands() {
    _sorted.resize(_commands.size());
    for (uint32_t i = 0; i < _sorted.size(); ++i) _sorted[i] = i;
    // Submission order breaks ties, which makes the (allocation-free)
    // introsort stable; most frames are already in order.
    auto before = [this](uint32_t a, uint32_t b) {
        const Command& ca = _commands[a];
        const Command& cb = _commands[b];
        return ca.z < cb.z || (ca.z == cb.z && ca.order < cb.order);
    };
    // Each command's order is its index, so the queue is in order when its
    // z never falls: one look at each, not a comparison of pairs of them.
    for (std::size_t i = 1; i < _commands.size(); ++i) {
        // Equal z passes, as submission order already settles it. Depths 0, 0, 1 skip the sort;
        // depths 0, 1, 0 are sorted to the indices 0, 2, 1.
        if (_commands[i].z < _commands[i - 1].z) {
            std::sort(_sorted.begin(), _sorted.end(), before);
            return;
        }
    }
}

// Reads the stored vertices, so it may only be used in a frame that keeps them.
Renderer::Box Renderer::boxOf(const Command& c) const {
    Box b{0.f, 0.f, -1.f, -1.f};
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
        const Vec2& p = _vertices[c.firstVertex + i].position;
        if (i == 0) {
            b = Box{p.x, p.y, p.x, p.y};
            continue;
        }
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

// Each command not yet placed becomes a head and pulls later draws with its texture and blend up
// behind it. A draw may jump ahead only if it is clear of everything it passes, so the picture
// stays the same. Textures A, B, A with separate boxes become A, A, B, two batches instead of
// three; if the last A overlaps B, the order stays.
void Renderer::groupForBatching() {
    // How far ahead a batch looks for more of its draws.
    constexpr std::size_t kLookAhead = 48;
    const std::size_t n = _sorted.size();
    _grouped.clear();
    _taken.assign(n, 0);
    auto overlaps = [](const Box& a, const Box& b) {
        return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (_taken[i]) continue;
        _taken[i] = 1;
        _grouped.push_back(_sorted[i]);
        const Command& head = _commands[_sorted[i]];
        // A custom command may draw anything anywhere, so it gathers nothing and nothing is moved
        // across it.
        if (head.kind == Kind::Custom) continue;
        bool anySkipped = false;
        Box skipped{0.f, 0.f, 0.f, 0.f};
        // The window keeps the cost at no more than 48 looks per head, however long the queue is.
        const std::size_t end = std::min(n, i + 1 + kLookAhead);
        for (std::size_t j = i + 1; j < end; ++j) {
            // Already placed before this head, so it sets no limit on what may move now.
            if (_taken[j]) continue;
            const Command& c = _commands[_sorted[j]];
            if (c.kind == Kind::Custom) break;
            const Box box = boxOf(c);
            // Boxes that merely touch count as overlapping, which errs on the side of keeping the
            // order.
            if (c.texture == head.texture && c.blend == head.blend &&
                (!anySkipped || !overlaps(box, skipped))) {
                _taken[j] = 1;
                _grouped.push_back(_sorted[j]);
                continue;
            }
            if (!anySkipped) {
                skipped = box;
                anySkipped = true;
            } else {
                // One box around all skipped draws can forbid a move that would be harmless, but
                // it never permits a wrong one, and it needs a single test per candidate.
                skipped.minX = std::min(skipped.minX, box.minX);
                skipped.minY = std::min(skipped.minY, box.minY);
                skipped.maxX = std::max(skipped.maxX, box.maxX);
                skipped.maxY = std::max(skipped.maxY, box.maxY);
            }
        }
    }
}

void Renderer::flushBatch(RenderBackend& backend) {
    if (_batchIndices.empty()) return;
    backend.drawTriangles(_batchTexture, _batchBlend, _batchVertices.data(),
                          int(_batchVertices.size()), _batchIndices.data(),
                          int(_batchIndices.size()));
    // Reported separately because drawTriangles cannot tell sprite quads from other triangles.
    backend.countQuads(_batchQuads);
    _batchVertices.clear();
    _batchIndices.clear();
    _batchQuads = 0;
}

void Renderer::endFrame(RenderBackend& backend, const Size& viewSize, const Color4F& clear) {
    sortCommands();
    if (!_keepVertices && (backend.wantsVertices() || backend.wantsRegroupedDraws())) {
        static bool reported = false;
        if (!reported) log("Renderer: a frame begun without vertices is only counted");
        reported = true;
    }
    // Regrouping compares positions, so it needs the stored vertices.
    const bool regroup = _keepVertices && backend.wantsRegroupedDraws();
    if (regroup) groupForBatching();
    backend.beginFrame(viewSize, clear);
    _batchVertices.clear();
    _batchIndices.clear();
    _batchQuads = 0;
    // A backend that only counts gets the same batches, counted, not copied.
    const bool gather = _keepVertices && backend.wantsVertices();
    std::size_t countedVertices = 0, countedIndices = 0;
    // Ends the current batch in either mode and does nothing when it is empty, so it can be called
    // freely.
    auto flush = [&] {
        if (gather) {
            flushBatch(backend);
            return;
        }
        if (countedIndices == 0) return;
        backend.countTriangles(_batchTexture, int(countedVertices), int(countedIndices));
        backend.countQuads(_batchQuads);
        countedVertices = countedIndices = 0;
        _batchQuads = 0;
    };
    for (uint32_t index : regroup ? _grouped : _sorted) {
        const Command& c = _commands[index];
        if (c.kind == Kind::Custom) {
            // Draws queued earlier must reach the backend before the custom function issues its
            // own.
            flush();
            backend.countCustomCommand();
            if (c.custom->func) c.custom->func(backend, c.custom->getModelView());
            continue;
        }
        const std::size_t inBatch = gather ? _batchVertices.size() : countedVertices;
        const bool batchEmpty = gather ? _batchIndices.empty() : countedIndices == 0;
        // Each add method rejects meshes over this limit, so a single command fits once the batch
        // is empty.
        bool fits = inBatch + c.vertexCount <= std::size_t(kMaxBatchVertices);
        if (!batchEmpty && (c.texture != _batchTexture || c.blend != _batchBlend || !fits)) flush();
        // Tested again because the flush above may just have emptied the batch; a new batch takes
        // the texture and blend of its first command.
        if (gather ? _batchIndices.empty() : countedIndices == 0) {
            _batchTexture = c.texture;
            _batchBlend = c.blend;
        }
        if (gather) {
            // Taken before the insert, so it is the position of this command's first vertex in the
            // batch.
            auto base = uint16_t(_batchVertices.size());
            _batchVertices.insert(_batchVertices.end(), _vertices.begin() + c.firstVertex,
                                  _vertices.begin() + c.firstVertex + c.vertexCount);
            if (c.quadIndices) {
                // With base 8, the second quad gets the indices 12, 13, 14, 14, 13, 15.
                for (uint32_t q = 0; q < c.vertexCount / 4; ++q)
                    for (uint16_t k : kQuadIndices) _batchIndices.push_back(uint16_t(base + q * 4 + k));
            } else {
                // Stored indices count from the mesh's own first vertex; with base 8, index 2
                // becomes 10.
                for (uint32_t i = 0; i < c.indexCount; ++i)
                    _batchIndices.push_back(uint16_t(base + _indices[c.firstIndex + i]));
            }
        } else {
            // Batches break under the same conditions as when gathering, so the statistics agree.
            countedVertices += c.vertexCount;
            countedIndices += c.indexCount;
        }
        if (c.isQuad) ++_batchQuads;
    }
    // The last batch has no following command to push it out, and it must go before the frame is
    // closed.
    flush();
    backend.endFrame();
    // The queue points at textures and commands that may die once the frame
    // is over.
    clearQueue();
}

}  // namespace eng

#pragma once
#include <cstdint>

namespace eng {

// What a backend was asked to draw.
struct RenderStats {
    uint64_t drawCalls = 0;
    uint64_t quads = 0;
    uint64_t triangles = 0;
    uint64_t vertices = 0;
    uint64_t customCommands = 0;
    uint64_t textureBinds = 0;  // changes of texture between draw calls
    uint64_t textureUploads = 0;  // pixels sent to the GPU (GL backends)
    uint64_t frames = 0;        // only meaningful in the totals

    void add(const RenderStats& o) {
        drawCalls += o.drawCalls; quads += o.quads; triangles += o.triangles;
        vertices += o.vertices; customCommands += o.customCommands;
        textureBinds += o.textureBinds; textureUploads += o.textureUploads;
        frames += o.frames;
    }
};

}  // namespace eng

/*
 * Checks how the renderer turns queued quads, triangle meshes and custom commands into draw calls.
 * A test opens a frame with beginFrame, queues commands, and closes it with endFrame, which hands
 * the sorted and merged batches to a backend. The recording backend keeps the calls, vertices and
 * indices of that frame for comparison, while the null backend yields only statistics. The
 * recording is wiped when the next frame begins, so expectations have to be read between two
 * frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/CustomCommand.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/AllocationCounter.h"

using namespace eng;

namespace {

// Remembers each draw call as "texture-name:triangles", custom commands as
// what they append themselves.
class RecordingBackend : public RenderBackend {
public:
    // Triangle draws, strips and custom notes all land here in the order they ran.
    std::vector<std::string> calls;
    // Grows together with indices, one entry per triangle draw. Strips add a call but no entry
    // here, so a position in calls need not be the same position in this list.
    std::vector<std::vector<V2F_C4B_T2F>> vertices;
    std::vector<std::vector<uint16_t>> indices;
    // Compared by address and not dereferenced here. The fixture's RefPtrs own the textures.
    const Texture2D* a = nullptr;
    const Texture2D* b = nullptr;

protected:
    // Clearing at the start rather than the end leaves the last frame readable after endFrame
    // returns.
    void onBeginFrame(const Size&, const Color4F&) override {
        calls.clear();
        vertices.clear();
        indices.clear();
    }
    void onDrawTriangles(Texture2D* tex, BlendFunc blend, const V2F_C4B_T2F* v, int vc,
                         const uint16_t* idx, int ic) override {
        // An untextured draw reads "none" and a texture that is neither of the two reads "?".
        // Additive blending appends a plus sign, so six additive indices on the first texture give
        // "A+:2".
        std::string name = tex == nullptr ? "none" : tex == a ? "A" : tex == b ? "B" : "?";
        if (blend == BlendFunc::ADDITIVE) name += "+";
        calls.push_back(name + ":" + std::to_string(ic / 3));
        // Copies the ranges, so a test can look at them after the draw call has returned.
        vertices.emplace_back(v, v + vc);
        indices.emplace_back(idx, idx + ic);
    }
    void onDrawTexturedTriangleStrip(Texture2D*, const AffineTransform&, const Vec2*,
                                     const float*, int count, const Color4B&) override {
        // Records the number of points, not of triangles: a strip of three points reads "strip:3".
        calls.push_back("strip:" + std::to_string(count));
    }
    void onEndFrame() override {}
};

// The same, for a backend that lets the renderer regroup draws.
class RegroupingBackend : public RecordingBackend {
public:
    bool wantsRegroupedDraws() const override { return true; }
};

// A unit square with its bottom-left corner at (x, y). On the same y, two of them overlap when
// their x differ by less than 1, which the regrouping cases rely on.
Quad quadAt(float x, float y) {
    Quad q;
    q.tl.position = {x, y + 1};
    q.bl.position = {x, y};
    q.tr.position = {x + 1, y + 1};
    q.br.position = {x + 1, y};
    return q;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both textures get the same white pixel, so nothing but their address tells them apart.
        auto px = rendertest::solidPixels(1, 1, 255, 255, 255, 255);
        texA = Texture2D::createWithRGBA(px.data(), 1, 1);
        texB = Texture2D::createWithRGBA(px.data(), 1, 1);
        backend.a = texA.get();
        backend.b = texB.get();
        // The RefPtrs keep the textures alive once the pool lets go of its references.
        AutoreleasePool::getInstance().clear();
    }
    void frame() { renderer.endFrame(backend, Size(100, 100), Color4F(0, 0, 0, 1)); }

    // Declared first and so destroyed last: the textures outlive the renderer and the backend that
    // point at them.
    RefPtr<Texture2D> texA, texB;
    Renderer renderer;
    RecordingBackend backend;
    const BlendFunc pm = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace

// Without regrouping, a quad joins a batch only when the draw right before it has the same texture
// and blend. "AAaA" therefore gives 4, 2 and 2 triangles: the additive quad splits the run
// although the texture stays the same.
TEST_F(RendererTest, BatchesNeighboursThatShareTextureAndBlend) {
    struct Case {
        const char* name;
        std::string sequence;  // one letter per quad: A, B, a = A additive, n = no texture
        std::vector<std::string> calls;
    } cases[] = {
        {"grouped", "AAABBB", {"A:6", "B:6"}},
        {"interleaved", "ABABAB", {"A:2", "B:2", "A:2", "B:2", "A:2", "B:2"}},
        {"blend splits", "AAaA", {"A:4", "A+:2", "A:2"}},
        {"plain colour", "nnAn", {"none:4", "A:2", "none:2"}},
    };
    for (const Case& c : cases) {
        renderer.beginFrame();
        for (char k : c.sequence) {
            // The additive letter falls through to the first texture as well. Only the blend on
            // the next line differs.
            Texture2D* t = k == 'B' ? texB.get() : k == 'n' ? nullptr : texA.get();
            renderer.addQuad(t, quadAt(0, 0), 0.f, k == 'a' ? BlendFunc::ADDITIVE : pm);
        }
        frame();
        EXPECT_EQ(backend.calls, c.calls) << c.name;
        EXPECT_EQ(backend.stats().drawCalls, c.calls.size()) << c.name;
        EXPECT_EQ(backend.stats().quads, c.sequence.size()) << c.name;
        // Merging does not share corners between quads: six quads still count 24 vertices.
        EXPECT_EQ(backend.stats().vertices, 4 * c.sequence.size()) << c.name;
    }
    EXPECT_EQ(backend.stats().textureBinds, 3u);  // none, A, none
    // The totals add up over the four frames of the loop, while stats() covers the latest frame
    // alone.
    EXPECT_EQ(backend.totalStats().frames, 4u);
    EXPECT_EQ(backend.totalStats().drawCalls, 2u + 6u + 3u + 3u);
}

// A draw may move forward to join an earlier batch of its texture if its area is clear of
// everything it would pass. An A at 20 can pass a B covering 10 to 11, but an A at 10.5 covers
// 10.5 to 11.5 and would end up under that B instead of over it.
TEST_F(RendererTest, RegroupingPullsDrawsForwardOnlyPastWhatTheyDoNotOverlap) {
    RegroupingBackend regrouping;
    regrouping.a = texA.get();
    regrouping.b = texB.get();
    CustomCommand barrier;
    // Writes into the same list as the draws, so the position of the custom command among them can
    // be compared.
    barrier.func = [&](RenderBackend&, const AffineTransform&) { regrouping.calls.push_back("custom"); };
    struct Quad1 {
        char texture;  // A, B, or | for a custom command
        float x;
    };
    // In the third case the A at 11 overlaps the A at 10.5, which is itself held behind the B.
    // Both therefore end up in the second A batch, which makes "A:4" there and leaves "A:2" in
    // front.
    struct Case {
        const char* name;
        std::vector<Quad1> quads;
        std::vector<std::string> calls;
    } cases[] = {
        {"apart: one call per texture", {{'A', 0}, {'B', 10}, {'A', 20}, {'B', 30}}, {"A:4", "B:4"}},
        {"over the B it jumps: stays behind it", {{'A', 0}, {'B', 10}, {'A', 10.5f}}, {"A:2", "B:2", "A:2"}},
        {"an overlapped A keeps later ones behind it too",
         {{'A', 0}, {'B', 10}, {'A', 10.5f}, {'A', 11}},
         {"A:2", "B:2", "A:4"}},
        {"custom commands are never crossed", {{'A', 0}, {'|', 0}, {'A', 20}}, {"A:2", "custom", "A:2"}},
    };
    for (const Case& c : cases) {
        renderer.beginFrame();
        for (const Quad1& q : c.quads) {
            if (q.texture == '|')
                renderer.addCustom(&barrier);
            else
                renderer.addQuad(q.texture == 'A' ? texA.get() : texB.get(), quadAt(q.x, 0), 0.f, pm);
        }
        renderer.endFrame(regrouping, Size(100, 100), Color4F(0, 0, 0, 1));
        EXPECT_EQ(regrouping.calls, c.calls) << c.name;
    }
    // Backends that do not ask keep the submitted order.
    renderer.beginFrame();
    // None of these quads overlap, so a regrouping backend could merge the two A quads. The plain
    // recording backend must still see three calls.
    for (float x : {0.f, 10.f, 20.f}) renderer.addQuad(x == 10.f ? texB.get() : texA.get(), quadAt(x, 0), 0.f, pm);
    frame();
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"A:2", "B:2", "A:2"}));
}

// Indices of a mesh count from its own first vertex. When it is appended to a batch they have to
// be shifted by the vertices already there: after a quad's four, the mesh's 2, 1, 0 become 6, 5,
// 4.
TEST_F(RendererTest, MergedBatchesRebaseIndices) {
    renderer.beginFrame();
    renderer.addQuad(texA.get(), quadAt(0, 0), 0.f, pm);
    const V2F_C4B_T2F tri[3] = {{{5, 5}, {}, {}}, {{6, 5}, {}, {}}, {{5, 6}, {}, {}}};
    // Descending order shows that the renderer keeps the mesh's own winding and only adds the
    // offset.
    const uint16_t idx[3] = {2, 1, 0};
    renderer.addTriangles(texA.get(), tri, 3, idx, 3, 0.f, pm);
    frame();
    ASSERT_EQ(backend.indices.size(), 1u);
    // The first six entries are the quad's two triangles over top-left, bottom-left, top-right and
    // bottom-right, in that vertex order.
    EXPECT_EQ(backend.indices[0], (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 6, 5, 4}));
    EXPECT_EQ(backend.vertices[0][1].position, Vec2(0, 0));  // quad's bottom-left
    EXPECT_EQ(backend.vertices[0][6].position, Vec2(5, 6));
    EXPECT_EQ(backend.stats().quads, 1u);
    // Two triangles from the quad and one from the mesh. The mesh does not count as a quad above.
    EXPECT_EQ(backend.stats().triangles, 3u);
}

// addQuads takes four vertices per quad and no indices, so the renderer supplies the pattern 0, 1,
// 2, 2, 1, 3 itself. Here it starts at 4 for the first mesh quad and at 8 for the second, because
// a plain quad already fills 0 to 3.
TEST_F(RendererTest, QuadsOfAParticleMeshGetTheQuadIndicesAfterWhatCameBefore) {
    renderer.beginFrame();
    renderer.addQuad(texA.get(), quadAt(0, 0), 0.f, pm);
    V2F_C4B_T2F mesh[8] = {};
    // Every vertex gets its own x, so a vertex copied to the wrong slot would show.
    for (int i = 0; i < 8; ++i) mesh[i].position = Vec2(float(10 + i), 10.f);
    renderer.addQuads(texA.get(), mesh, 2, 0.f, pm);
    frame();
    ASSERT_EQ(backend.indices.size(), 1u);
    EXPECT_EQ(backend.indices[0], (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7,
                                                         8, 9, 10, 10, 9, 11}));
    EXPECT_EQ(backend.vertices[0][4].position, Vec2(10, 10));
    EXPECT_EQ(backend.stats().triangles, 6u);
}

// Passing a view size to beginFrame turns on culling. A quad is dropped only when it lies wholly
// beyond an edge: at x -2 it covers -2 to -1 and goes, at y 100 it still touches the edge and
// stays. One with a corner that is not a number is kept.
TEST_F(RendererTest, AQuadWhollyOutsideTheViewIsLeftOut) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        Quad quad;
        bool drawn;
    } cases[] = {
        {"inside", quadAt(50, 50), true},
        {"over the left edge", quadAt(-0.5f, 50), true},
        {"touching the top edge", quadAt(50, 100), true},
        {"left of the view", quadAt(-2, 50), false},
        {"right of the view", quadAt(101, 50), false},
        {"below the view", quadAt(50, -2), false},
        {"above the view", quadAt(50, 101), false},
        {"a corner not a number", [&] { Quad q = quadAt(-2, 50); q.tr.position.x = nan; return q; }(), true},
    };
    for (const Case& c : cases) {
        renderer.beginFrame(Size(100, 100));
        renderer.addQuad(texA.get(), c.quad, 0.f, pm);
        // Read before the frame ends: the quad is refused when it is added, not when the batches
        // are drawn.
        EXPECT_EQ(renderer.getCommandCount(), c.drawn ? 1 : 0) << c.name;
        frame();
        EXPECT_EQ(backend.stats().quads, c.drawn ? 1u : 0u) << c.name;
        // Without a view size every quad is kept.
        renderer.beginFrame();
        renderer.addQuad(texA.get(), c.quad, 0.f, pm);
        EXPECT_EQ(renderer.getCommandCount(), 1) << c.name;
        frame();
    }
}

// Commands run by ascending z, and equal z keeps the order of submission. The sorted queue is low,
// A, A, mid, A, B, high, B. The first two A quads merge across different z, and high splits the
// two B quads although it draws nothing.
TEST_F(RendererTest, SortsStablyByGlobalZWithCustomCommandsInPlace) {
    std::vector<std::string> ran;
    // Queued by address and run while the frame ends, so they are declared ahead of the frame and
    // outlive it.
    CustomCommand low, mid, high;
    low.globalZOrder = -1.f;
    mid.globalZOrder = 0.f;
    high.globalZOrder = 5.f;
    low.func = [&](RenderBackend&, const AffineTransform&) { ran.push_back("low"); };
    mid.func = [&](RenderBackend& b, const AffineTransform& mv) {
        ran.push_back("mid");
        const Vec2 p[3] = {{0, 0}, {1, 0}, {0, 1}};
        const Tex2F t[3] = {};
        // Drawing through the backend that is passed in puts the strip in the same recording as
        // the batches around it.
        b.drawTexturedTriangleStrip(texA.get(), mv, p, t, 3, Color4B::WHITE);
    };
    high.func = [&](RenderBackend&, const AffineTransform&) { ran.push_back("high"); };

    renderer.beginFrame();
    renderer.addCustom(&high);
    renderer.addQuad(texB.get(), quadAt(0, 0), 5.f, pm);   // after high: same z, later
    renderer.addQuad(texA.get(), quadAt(0, 0), 0.f, pm);
    renderer.addCustom(&mid);                             // splits the two A quads at z 0
    renderer.addQuad(texA.get(), quadAt(0, 0), 0.f, pm);
    renderer.addCustom(&low);
    renderer.addQuad(texA.get(), quadAt(0, 0), -1.f, pm);  // after low, merges with z 0's first
    renderer.addQuad(texB.get(), quadAt(0, 0), std::nanf(""), pm);  // treated as 0
    frame();

    EXPECT_EQ(ran, (std::vector<std::string>{"low", "mid", "high"}));
    EXPECT_EQ(backend.calls,
              (std::vector<std::string>{"A:4", "strip:3", "A:2", "B:2", "B:2"}));
    EXPECT_EQ(backend.stats().customCommands, 3u);
    // Four batches and the one strip. The custom commands that draw nothing add no draw call.
    EXPECT_EQ(backend.stats().drawCalls, 5u);
    EXPECT_EQ(renderer.getCommandCount(), 0);  // the queue does not outlive the frame
}

// A batch may not grow past the cap, so ten quads more than fit in one must come out as two
// batches. Meshes that are malformed are left out without disturbing the good quads.
TEST_F(RendererTest, SplitsBatchesAtTheVertexCapAndDropsBadMeshes) {
    renderer.beginFrame();
    const int quads = Renderer::kMaxBatchVertices / 4 + 10;
    for (int i = 0; i < quads; ++i) renderer.addQuad(texA.get(), quadAt(0, 0), 0.f, pm);
    // Created after the good quads are queued, so the lines counted below come from the bad meshes
    // or the drawing.
    rendertest::LogCapture logs;
    const V2F_C4B_T2F tri[3] = {};
    // Three vertices allow indices 0 to 2, so the 3 points past the end.
    const uint16_t outOfRange[3] = {0, 1, 3};
    // Four indices do not divide into whole triangles.
    const uint16_t notTriangles[4] = {0, 1, 2, 0};
    renderer.addTriangles(texA.get(), tri, 3, outOfRange, 3, 0.f, pm);
    renderer.addTriangles(texA.get(), tri, 3, notTriangles, 4, 0.f, pm);
    renderer.addTriangles(texA.get(), nullptr, 3, outOfRange, 3, 0.f, pm);
    frame();
    // Three meshes are refused but only two lines are expected.
    EXPECT_EQ(logs.lines().size(), 2u);
    ASSERT_EQ(backend.vertices.size(), 2u);
    EXPECT_LE(backend.vertices[0].size(), std::size_t(Renderer::kMaxBatchVertices));
    EXPECT_EQ(backend.stats().quads, std::size_t(quads));
    for (const auto& batch : backend.indices) {
        // The address difference gives the batch number, which picks the vertices of that same
        // batch. Indices must restart with each batch, or those in the second would point past its
        // vertices.
        for (uint16_t i : batch) ASSERT_LT(i, backend.vertices[&batch - &backend.indices[0]].size());
    }
}

// The null backend's batches are counted, not gathered: the stats must be
// those of a backend that receives every vertex, cap splits, blend and
// texture changes, custom commands and dropped meshes included.
TEST_F(RendererTest, ACountingBackendGetsTheStatsOfADrawingOne) {
    CustomCommand strip;
    const Vec2 p[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const Tex2F t[4] = {};
    // The quads use z 0, 1 and 2, so the strip runs between the first two layers.
    strip.globalZOrder = 0.5f;
    strip.func = [&](RenderBackend& b, const AffineTransform& mv) {
        b.drawTexturedTriangleStrip(texA.get(), mv, p, t, 4, Color4B::WHITE);
    };
    const V2F_C4B_T2F tri[3] = {};
    const uint16_t triangle[3] = {0, 1, 2};
    V2F_C4B_T2F mesh[8] = {};
    // Sends one and the same stream to whichever backend is given, so a difference in the
    // statistics can only come from the way the frame was counted.
    auto stream = [&](RenderBackend& target, bool keepVertices) {
        rendertest::LogCapture quiet;
        renderer.beginFrame(Size::ZERO, keepVertices);
        for (int i = 0; i < Renderer::kMaxBatchVertices / 4 + 30; ++i) {
            // The remainders scatter the exceptions through the run, so batches break at uneven
            // places: quad 3 has no texture, quad 5 uses the second one and quad 7 is additive.
            Texture2D* tex = i % 97 == 5 ? texB.get() : i % 41 == 3 ? nullptr : texA.get();
            renderer.addQuad(tex, quadAt(float(i % 9), 0), float(i % 3),
                             i % 53 == 7 ? BlendFunc::ADDITIVE : pm);
        }
        renderer.addTriangles(texB.get(), tri, 3, triangle, 3, 1.f, pm);
        renderer.addTriangles(texB.get(), tri, 3, triangle, 2, 1.f, pm);  // dropped
        renderer.addQuads(texA.get(), mesh, 2, 1.f, pm);
        renderer.addCustom(&strip);
        renderer.endFrame(target, Size(100, 100), Color4F());
        // Returned by value, because the same backend is used again for a later stream.
        return target.stats();
    };
    NullRenderBackend counting;
    ASSERT_FALSE(counting.wantsVertices());
    const RenderStats drawn = stream(backend, true);
    // Keeps the comparison from passing on a stream that hardly breaks into batches.
    EXPECT_GT(drawn.drawCalls, 5u);
    // Counted with the vertices stored, without them (what the director
    // asks for a counting backend), and a frame begun without them that
    // ends on a drawing backend after all: counted, nothing read.
    struct Case {
        const char* name;
        RenderStats stats;
    } cases[] = {{"vertices kept", stream(counting, true)},
                 {"vertices left out", stream(counting, false)},
                 {"left out, drawing backend", stream(backend, false)}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.stats.drawCalls, drawn.drawCalls) << c.name;
        EXPECT_EQ(c.stats.triangles, drawn.triangles) << c.name;
        EXPECT_EQ(c.stats.vertices, drawn.vertices) << c.name;
        EXPECT_EQ(c.stats.quads, drawn.quads) << c.name;
        EXPECT_EQ(c.stats.textureBinds, drawn.textureBinds) << c.name;
        EXPECT_EQ(c.stats.customCommands, drawn.customCommands) << c.name;
    }
}

// The renderer has to reuse its storage from frame to frame. Once the buffers have grown to fit
// this load, sorting, batching and custom commands must not touch the heap.
TEST_F(RendererTest, SteadyFrameAllocatesNothing) {
    NullRenderBackend null;
    CustomCommand strip;
    const Vec2 p[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const Tex2F t[4] = {};
    // The quads lie at z 494 to 500, so this command is queued last but has to be sorted to the
    // front.
    strip.globalZOrder = 1.f;
    strip.func = [&](RenderBackend& b, const AffineTransform& mv) {
        b.drawTexturedTriangleStrip(texA.get(), mv, p, t, 4, Color4B::WHITE);
    };
    auto oneFrame = [&] {
        renderer.beginFrame();
        for (int i = 0; i < 500; ++i) {
            // Descending z forces a real sort.
            renderer.addQuad(i % 2 ? texA.get() : texB.get(), quadAt(float(i), 0),
                             float(500 - i % 7), pm);
        }
        renderer.addCustom(&strip);
        renderer.endFrame(null, Size(100, 100), Color4F());
    };
    // Warm-up frames, in which buffers may still grow. They run before the counter is read and so
    // do not count.
    oneFrame();
    oneFrame();
    std::uint64_t before = testsupport::AllocationCounter::total();
    for (int i = 0; i < 10; ++i) oneFrame();
    EXPECT_EQ(testsupport::AllocationCounter::total() - before, 0u);
    // The counter itself works.
    ::operator delete(::operator new(16));
    // Without this check, a counter that stood still would let the zero above pass. The operators
    // are called directly because a compiler may leave out the allocation of a plain new
    // expression.
    EXPECT_GT(testsupport::AllocationCounter::total() - before, 0u);
    EXPECT_EQ(null.stats().customCommands, 1u);
    // Twelve frames were drawn, yet the figure is 500 and not 6000, since stats() starts over with
    // each frame.
    EXPECT_EQ(null.stats().quads, 500u);
}

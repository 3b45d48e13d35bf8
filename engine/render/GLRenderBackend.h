#pragma once
#include <vector>

#include "engine/render/RenderBackend.h"

namespace eng {

// Draws with OpenGL through a context the caller made current before
// constructing it (desktop GL 2.1, using only what GLES 2.0 also has). Two
// shaders: position-colour-texture for the batches, position-texture with a
// tint for triangle strips; untextured batches sample a 1x1 white texture.
// Textures upload lazily on first use and again when their pixels or
// parameters change. Becomes RenderBackend::getCurrent() while it lives.
class GLRenderBackend : public RenderBackend {
public:
    bool wantsRegroupedDraws() const override { return true; }
    GLRenderBackend();
    ~GLRenderBackend() override;

    // False when the shaders failed to build (logged); drawing is then skipped.
    bool isValid() const { return _valid; }
    // Pixel size of the drawable for glViewport. When not set (0), the size
    // of the current SDL GL window's drawable is used, else the view size.
    void setDrawableSize(int w, int h) { _drawableW = w; _drawableH = h; }
    // Frees a texture's CPU pixels after upload (saves memory; the texture
    // then cannot be re-uploaded into another context).
    void setDropPixelsAfterUpload(bool drop) { _dropPixels = drop; }

    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override;
    void onTextureDestroyed(Texture2D& texture) override;

protected:
    void onBeginFrame(const Size& viewSizePoints, const Color4F& clear) override;
    void onDrawTriangles(Texture2D* tex, BlendFunc blend, const V2F_C4B_T2F* vertices,
                         int vertexCount, const uint16_t* indices, int indexCount) override;
    void onDrawTexturedTriangleStrip(Texture2D* tex, const AffineTransform& modelView,
                                     const Vec2* positions, const float* texCoords, int count,
                                     const Color4B& tint) override;
    void onEndFrame() override;
    void onPrepareTexture(Texture2D& texture) override;

private:
    bool buildShaders();
    unsigned compileProgram(const char* vs, const char* fs, const char* what);
    void bindTexture(Texture2D* tex);
    void setBlend(BlendFunc blend);

    bool _valid = false;
    unsigned _batchProgram = 0;
    int _batchMvp = -1, _batchSampler = -1;
    unsigned _stripProgram = 0;
    int _stripMvp = -1, _stripSampler = -1, _stripTint = -1;
    unsigned _whiteTexture = 0;
    float _projection[16] = {};
    int _drawableW = 0, _drawableH = 0;
    int _viewportW = 0, _viewportH = 0;
    bool _dropPixels = false;
    BlendFunc _blend{0u, 0u};
};

}  // namespace eng

/*
 * Turns batches and triangle strips into immediate GL calls from client memory, without vertex
 * buffers. A frame starts by fixing the viewport, projection and fixed state that the draws rely
 * on; each draw then selects its program, binds its texture, sets the blend and points the
 * attributes at the caller's arrays. Textures are uploaded inside the bind, when their stored
 * owner or version numbers no longer match. The blend and projection are cached on the CPU, so
 * code that changes GL blending elsewhere during a frame must go through the same cache. If the
 * shaders failed to build, frames still clear but draws return early.
 */
#include "engine/render/GLRenderBackend.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {

// Fixed slots shared by both programs, so the draw methods never query attribute locations. The
// strip shader has no a_color and leaves slot 1 unused.
enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

// GLSL 1.10 that is also valid GLSL ES 1.00.
const char* kBatchVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Vertex colour and texel are both premultiplied, so their plain product is premultiplied too.
const char* kBatchFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char* kStripVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

const char* kStripFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform vec4 u_tint;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = u_tint * texture2D(u_texture, v_texCoord);
}
)";

// Textures carry no mipmaps, so mipmapped filters would leave them incomplete.
GLint baseFilter(GLenum filter) {
    switch (filter) {
        case GL_NEAREST:
        case GL_NEAREST_MIPMAP_NEAREST:
        case GL_NEAREST_MIPMAP_LINEAR: return GL_NEAREST;
        default: return GL_LINEAR;
    }
}

GLint wrapMode(GLenum wrap) {
    switch (wrap) {
        case GL_REPEAT:
        case GL_MIRRORED_REPEAT: return GLint(wrap);
        default: return GL_CLAMP_TO_EDGE;
    }
}

bool compileStage(GLuint shader, const char* source, const char* what) {
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
    log("GLRenderBackend: %s shader does not compile: %s", what, info);
    return false;
}

}  // namespace

// Needs a current GL context, since it creates objects at once. The white texel must have its
// filters set: GL's default minifying filter expects mipmaps, and without them the texture would
// be incomplete and not sample as white.
GLRenderBackend::GLRenderBackend() {
    setCurrent(this);
    _valid = buildShaders();
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The same context must still be current here. The global pointer is cleared only if a later
// backend has not replaced it.
GLRenderBackend::~GLRenderBackend() {
    if (_batchProgram) glDeleteProgram(_batchProgram);
    if (_stripProgram) glDeleteProgram(_stripProgram);
    if (_whiteTexture) glDeleteTextures(1, &_whiteTexture);
    if (getCurrent() == this) setCurrent(nullptr);
}

// Returns 0 on any failure, after logging it. The fragment stage is not compiled when the vertex
// stage fails.
unsigned GLRenderBackend::compileProgram(const char* vs, const char* fs, const char* what) {
    GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    bool ok = compileStage(vertex, vs, what) && compileStage(fragment, fs, what);
    GLuint program = 0;
    if (ok) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Attribute slots take effect only at link time, so they must be bound before
        // glLinkProgram.
        glBindAttribLocation(program, kPosition, "a_position");
        glBindAttribLocation(program, kColor, "a_color");
        glBindAttribLocation(program, kTexCoord, "a_texCoord");
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            char info[1024] = {};
            glGetProgramInfoLog(program, sizeof info - 1, nullptr, info);
            log("GLRenderBackend: %s program does not link: %s", what, info);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Shaders attached to a linked program are only marked for deletion and go away with it; on
    // failure they are freed here.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

// Both programs are required. If just one builds, it stays in its member for the destructor to
// delete.
bool GLRenderBackend::buildShaders() {
    _batchProgram = compileProgram(kBatchVertex, kBatchFragment, "batch");
    _stripProgram = compileProgram(kStripVertex, kStripFragment, "position-texture");
    if (!_batchProgram || !_stripProgram) return false;
    _batchMvp = glGetUniformLocation(_batchProgram, "u_mvp");
    _batchSampler = glGetUniformLocation(_batchProgram, "u_texture");
    _stripMvp = glGetUniformLocation(_stripProgram, "u_mvp");
    _stripSampler = glGetUniformLocation(_stripProgram, "u_texture");
    _stripTint = glGetUniformLocation(_stripProgram, "u_tint");
    return true;
}

void GLRenderBackend::onBeginFrame(const Size& viewSizePoints, const Color4F& clear) {
    int w = _drawableW, h = _drawableH;
    if (w <= 0 || h <= 0) {
        if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(window, &w, &h);
    }
    if (w <= 0 || h <= 0) {
        w = int(viewSizePoints.width);
        h = int(viewSizePoints.height);
    }
    _viewportW = w;
    _viewportH = h;
    glViewport(0, 0, w, h);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Keeps the cache equal to the glBlendFunc call above; otherwise setBlend could skip a change
    // that GL still needs.
    _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    // With buffer 0 bound, the pointers given to the draw calls are read as client memory
    // addresses, not as offsets into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);

    // Orthographic, column-major: (0,0) bottom left, view size top right.
    float vw = viewSizePoints.width > 0.f ? viewSizePoints.width : 1.f;
    float vh = viewSizePoints.height > 0.f ? viewSizePoints.height : 1.f;
    std::memset(_projection, 0, sizeof _projection);
    // Maps 0..vw to -1..1. For a view 800 wide the scale is 0.0025, so x = 800 gives 2 - 1 = 1 and
    // x = 0 gives -1. An empty view size was replaced by 1 to avoid dividing by zero.
    _projection[0] = 2.f / vw;
    _projection[5] = 2.f / vh;
    _projection[10] = -1.f;
    _projection[12] = -1.f;
    _projection[13] = -1.f;
    _projection[15] = 1.f;
}

void GLRenderBackend::setBlend(BlendFunc blend) {
    if (blend == _blend) return;
    glBlendFunc(blend.src, blend.dst);
    _blend = blend;
}

// Leaves a usable texture bound in every case. A null texture binds the white texel, so the shader
// yields the plain vertex colour or tint.
void GLRenderBackend::bindTexture(Texture2D* tex) {
    if (!tex) {
        glBindTexture(GL_TEXTURE_2D, _whiteTexture);
        return;
    }
    // A name made by another backend instance means nothing in this one, so it counts as 0 and
    // forces a fresh upload.
    GLuint name = tex->getBackendOwner() == getInstanceId() ? tex->getBackendName() : 0;
    bool pixelsStale = name == 0 || tex->getUploadedPixelsVersion() != tex->getPixelsVersion();
    if (pixelsStale && tex->getPixels().empty()) {
        // Dropped after an upload into another context: nothing to send.
        static bool reported = false;
        if (!reported) log("GLRenderBackend: a texture has no pixels left to upload");
        reported = true;
        glBindTexture(GL_TEXTURE_2D, _whiteTexture);
        return;
    }
    if (name == 0) glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    if (pixelsStale) {
        countTextureUpload();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tex->getPixelsWide(), tex->getPixelsHigh(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, tex->getPixels().data());
    }
    // New pixels always bring the parameters along, because a newly generated name starts with
    // GL's mipmapped default filter.
    bool paramsStale = pixelsStale || tex->getUploadedParamsVersion() != tex->getParamsVersion();
    if (paramsStale) {
        const TexParams& p = tex->getTexParameters();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, baseFilter(p.minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, baseFilter(p.magFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode(p.wrapS));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode(p.wrapT));
    }
    if (pixelsStale || paramsStale) {
        // Records what GL now holds, for the next bind to compare. If pixels were uploaded at
        // version 3 and the texture has since moved to 4, that bind uploads again into the same
        // name.
        tex->setBackendHandle(getInstanceId(), name, tex->getPixelsVersion(),
                              tex->getParamsVersion());
        if (_dropPixels) tex->dropPixels();
    }
}

// Uploads ahead of the first draw, then restores the previous binding so that the call does not
// disturb whoever was using it.
void GLRenderBackend::onPrepareTexture(Texture2D& texture) {
    if (!_valid) return;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    bindTexture(&texture);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

// The arrays need to stay valid only during the call, as glDrawElements reads client memory before
// returning. Indices are 16-bit, so one call can address at most 65536 vertices.
void GLRenderBackend::onDrawTriangles(Texture2D* tex, BlendFunc blend,
                                      const V2F_C4B_T2F* vertices, int vertexCount,
                                      const uint16_t* indices, int indexCount) {
    if (!_valid) return;
    glUseProgram(_batchProgram);
    glUniformMatrix4fv(_batchMvp, 1, GL_FALSE, _projection);
    glUniform1i(_batchSampler, 0);
    bindTexture(tex);
    setBlend(blend);
    const auto stride = GLsizei(sizeof(V2F_C4B_T2F));
    const char* base = reinterpret_cast<const char*>(vertices);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V2F_C4B_T2F, position));
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(V2F_C4B_T2F, color));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V2F_C4B_T2F, texCoords));
    (void)vertexCount;
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
    glDisableVertexAttribArray(kColor);
}

void GLRenderBackend::onDrawTexturedTriangleStrip(Texture2D* tex,
                                                  const AffineTransform& mv,
                                                  const Vec2* positions, const float* texCoords,
                                                  int count, const Color4B& tint) {
    if (!_valid) return;
    // projection * modelView; the projection only scales and translates.
    const float sx = _projection[0], sy = _projection[5];
    // Each row of this initialiser is one matrix column. The -1 terms carry the projection's
    // translation: with a view 800 wide, sx is 0.0025 and mv.tx = 200 puts the origin at 0.5 - 1 =
    // -0.5.
    const float mvp[16] = {sx * mv.a, sy * mv.b, 0.f, 0.f,
                           sx * mv.c, sy * mv.d, 0.f, 0.f,
                           0.f,       0.f,       -1.f, 0.f,
                           sx * mv.tx - 1.f, sy * mv.ty - 1.f, 0.f, 1.f};
    glUseProgram(_stripProgram);
    glUniformMatrix4fv(_stripMvp, 1, GL_FALSE, mvp);
    glUniform1i(_stripSampler, 0);
    // Premultiplied like the textures.
    float a = tint.a / 255.f;
    // Half-transparent white, 255, 255, 255, 128, becomes about 0.502 in all four channels.
    glUniform4f(_stripTint, tint.r / 255.f * a, tint.g / 255.f * a, tint.b / 255.f * a, a);
    bindTexture(tex);
    setBlend(BlendFunc::ALPHA_PREMULTIPLIED);
    // This program takes no vertex colour, and an array left enabled would still point at an
    // earlier batch's memory.
    glDisableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, GLsizei(sizeof(Vec2)), positions);
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, GLsizei(2 * sizeof(float)),
                          texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
}

// Unbinds the program and arrays so no client pointer stays enabled between frames. One error is
// read per frame, and logging stops after five reports so that a repeating error cannot flood the
// log.
void GLRenderBackend::onEndFrame() {
    glDisableVertexAttribArray(kPosition);
    glDisableVertexAttribArray(kColor);
    glDisableVertexAttribArray(kTexCoord);
    glUseProgram(0);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        static int reports = 0;
        if (reports < 5) log("GLRenderBackend: GL error 0x%04x in the frame", unsigned(error));
        ++reports;
    }
}

// Reads the area of the latest onBeginFrame. Before any frame the size is 0, so it returns false
// and leaves rgba untouched.
bool GLRenderBackend::readPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    w = _viewportW;
    h = _viewportH;
    if (w <= 0 || h <= 0) {
        w = h = 0;
        return false;
    }
    std::size_t row = std::size_t(w) * 4;
    rgba.resize(row * std::size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up; files and callers want top-down.
    std::vector<uint8_t> swap(row);
    // Swaps rows in pairs from the outside in. With h = 5, rows 0 and 4 then 1 and 3 trade places,
    // and row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* top = rgba.data() + std::size_t(y) * row;
        uint8_t* bottom = rgba.data() + std::size_t(h - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return glGetError() == GL_NO_ERROR;
}

// Ignores textures this instance did not upload, whose names could match an unrelated texture
// here. Clearing the handle makes a later bind start from a new name.
void GLRenderBackend::onTextureDestroyed(Texture2D& texture) {
    if (texture.getBackendOwner() != getInstanceId() || texture.getBackendName() == 0) return;
    GLuint name = texture.getBackendName();
    glDeleteTextures(1, &name);
    texture.setBackendHandle(0, 0, 0, 0);
}

}  // namespace eng

#pragma once
#include <GL/gl.h>

namespace eng {

// Sampling parameters of a texture, as GL enum values (GL_LINEAR, GL_NEAREST,
// GL_REPEAT, GL_CLAMP_TO_EDGE). Mipmapped filters are not supported: textures
// carry no mipmaps, so GL_*_MIPMAP_* minification falls back to GL_LINEAR.
struct TexParams {
    GLenum minFilter = GL_LINEAR;
    GLenum magFilter = GL_LINEAR;
    GLenum wrapS = GL_CLAMP_TO_EDGE;
    GLenum wrapT = GL_CLAMP_TO_EDGE;

    bool operator==(const TexParams& o) const {
        return minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS &&
               wrapT == o.wrapT;
    }
    bool operator!=(const TexParams& o) const { return !(*this == o); }
};

}  // namespace eng

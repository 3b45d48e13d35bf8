/*
 * Creates textures from PNG files or raw RGBA bytes, four bytes a pixel, and records what a
 * backend has uploaded of them. A file is decoded at once, on another thread, or only when
 * takeDeferredPixels runs; in the last two cases the header alone supplies the size at creation.
 * Parameter changes raise a version that can be compared with the one setBackendHandle stored, and
 * the destructor tells the backend owning the handle.
 */
#include "engine/render/Texture2D.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

namespace eng {

struct Texture2D::Deferred {
    std::string path;
    std::future<Image> decoding;  // valid for a background decode
};

namespace {

Image decodeFile(const std::string& path) {
    Image image;
    image.initWithPngFile(path);
    return image;
}

}  // namespace

Texture2D* Texture2D::createWithPngFile(const std::string& fullPath, Decode when,
                                        std::string& error) {
#ifdef __EMSCRIPTEN__
    // No worker threads in the browser build.
    if (when == Decode::InBackground) when = Decode::Now;
#endif
    if (when == Decode::Now) {
        Image image;
        if (!image.initWithPngFile(fullPath)) {
            error = image.getError();
            return nullptr;
        }
        return createWithImage(image);
    }
    int w = 0, h = 0;
    if (!Image::readPngFileHeader(fullPath, w, h, error)) return nullptr;
    auto* texture = new Texture2D;
    texture->_width = w;
    texture->_height = h;
    texture->_deferred = std::make_unique<Deferred>();
    texture->_deferred->path = fullPath;
    if (when == Decode::InBackground) {
        // A future from std::async waits in its destructor, so destroying the texture before the
        // decode ends blocks until it does.
        texture->_deferred->decoding = std::async(std::launch::async, decodeFile, fullPath);
    }
    texture->autorelease();
    return texture;
}

// Needs _deferred to be set, and empties it first, so the pixels are taken once. A background
// decode is waited for if still running; without one the file is decoded here, on the calling
// thread.
void Texture2D::takeDeferredPixels() const {
    std::unique_ptr<Deferred> deferred = std::move(_deferred);
    Image image = deferred->decoding.valid() ? deferred->decoding.get() : decodeFile(deferred->path);
    if (image.getWidth() == _width && image.getHeight() == _height) {
        _pixels = std::move(image.getData());
        return;
    }
    const std::string why = image.getError().empty()
                                ? "picture '" + deferred->path + "' changed size since it was listed"
                                : image.getError();
    log("Texture2D: %s; drawn transparent", why.c_str());
    // Zeros in the size given at creation keep the buffer at width x height x 4 bytes: a 10x20
    // texture gets 800.
    _pixels.assign(std::size_t(_width) * std::size_t(_height) * 4, 0);
}

Texture2D* Texture2D::createWithImageFile(const std::string& fullPath) {
    Image image;
    if (!image.initWithPngFile(fullPath)) {
        log("Texture2D: %s", image.getError().c_str());
        return nullptr;
    }
    return createWithImage(image);
}

Texture2D* Texture2D::createWithRGBA(const uint8_t* px, int w, int h, bool premultiply) {
    if (!px || w <= 0 || h <= 0 || w > Image::kMaxDimension || h > Image::kMaxDimension) {
        log("Texture2D: refused %dx%d pixels", w, h);
        return nullptr;
    }
    std::size_t count = std::size_t(w) * std::size_t(h);
    PixelBuffer pixels(px, px + count * 4);
    // Works on the copy just made, so the caller's bytes stay as they were.
    if (premultiply) Image::premultiply(pixels.data(), count);
    auto* texture = new Texture2D;
    if (!texture->initWithPixels(std::move(pixels), w, h)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithImage(Image& image) {
    int w = image.getWidth(), h = image.getHeight();
    auto* texture = new Texture2D;
    // The pixels are moved, not copied, so a successful call leaves the caller's image without
    // them.
    if (!texture->initWithPixels(std::move(image.getData()), w, h)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    // Only the backend that made the handle can free it; a handle of a
    // backend that is gone died with its context.
    RenderBackend* backend = RenderBackend::getCurrent();
    if (_backendOwner != 0 && backend && backend->getInstanceId() == _backendOwner)
        backend->onTextureDestroyed(*this);
}

bool Texture2D::initWithPixels(PixelBuffer&& pixels, int w, int h) {
    // The buffer must match the size exactly, 24 bytes for 2x3, and is moved only after this test.
    if (w <= 0 || h <= 0 || pixels.size() != std::size_t(w) * std::size_t(h) * 4) return false;
    _pixels = std::move(pixels);
    _width = w;
    _height = h;
    return true;
}

void Texture2D::setTexParameters(const TexParams& params) {
    // Setting equal parameters again leaves the version alone, so it changes only when the
    // sampling does.
    if (params == _params) return;
    _params = params;
    ++_paramsVersion;
}

void Texture2D::setAliasTexParameters() {
    TexParams p = _params;
    p.minFilter = p.magFilter = GL_NEAREST;
    setTexParameters(p);
}

void Texture2D::setAntiAliasTexParameters() {
    TexParams p = _params;
    p.minFilter = p.magFilter = GL_LINEAR;
    setTexParameters(p);
}

void Texture2D::dropPixels() {
    // A decode not yet taken is given up as well, after waiting for it if it is running.
    _deferred.reset();
    // The temporary carries the storage away and frees it, rather than leaving it reserved in
    // _pixels.
    PixelBuffer().swap(_pixels);
}

void Texture2D::setBackendHandle(unsigned owner, unsigned name, unsigned pixelsVersion,
                                 unsigned paramsVersion) {
    _backendOwner = owner;
    _backendName = name;
    _uploadedPixelsVersion = pixelsVersion;
    _uploadedParamsVersion = paramsVersion;
}

}  // namespace eng

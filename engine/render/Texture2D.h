#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/Image.h"
#include "engine/render/TexParams.h"

namespace eng {

// An RGBA8 picture with premultiplied alpha. The pixels stay on the CPU until
// a GL backend uploads them on first use; width and height are always known,
// so layout works the same under the null backend.
class Texture2D : public Ref {
public:
    // Loads a PNG from a full path (see Image for the limits); nullptr on failure.
    static Texture2D* createWithImageFile(const std::string& fullPath);
    // Copies w*h RGBA8 pixels, rows top-down. Pass premultiply = true when
    // the pixels carry straight alpha; by default they are taken as already
    // premultiplied. nullptr when the size is not in 1..4096 or px is null.
    static Texture2D* createWithRGBA(const uint8_t* px, int w, int h, bool premultiply = false);
    // Takes the pixels of a decoded image (already premultiplied).
    static Texture2D* createWithImage(Image& image);

    // When the pixels of a picture file are decoded.
    enum class Decode {
        Now,           // before this returns (a damaged file gives nullptr)
        WhenNeeded,    // on the first getPixels(): nothing draws it yet
        InBackground,  // on a worker thread from now; getPixels() waits for it
    };
    // A PNG file whose size is read from its header at once. With a later
    // decode, a file that turns out damaged logs once and shows transparent
    // pixels of that size. nullptr (reason in `error`) when the file is
    // missing, not a PNG or over the limits.
    static Texture2D* createWithPngFile(const std::string& fullPath, Decode when,
                                        std::string& error);

    ~Texture2D() override;

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // One point per pixel.
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    bool hasPremultipliedAlpha() const { return true; }

    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return _params; }
    // Nearest filtering (pixel art, crisp text at integer scale).
    void setAliasTexParameters();
    // Linear filtering.
    void setAntiAliasTexParameters();

    // CPU copy of the pixels (rows top-down); empty once a backend dropped it.
    // Decodes a picture whose decoding was put off, or waits for it.
    const PixelBuffer& getPixels() const {
        if (_deferred) takeDeferredPixels();
        return _pixels;
    }
    // True while the pixels of a picture file are not decoded yet.
    bool hasDeferredPixels() const { return static_cast<bool>(_deferred); }
    // Frees the CPU copy; only a backend that has uploaded the texture calls this.
    void dropPixels();

    // Bumped whenever the pixels or the parameters change, so a backend knows
    // when to upload again.
    unsigned getPixelsVersion() const { return _pixelsVersion; }
    unsigned getParamsVersion() const { return _paramsVersion; }

    // Where a backend keeps its handle to this texture: which backend
    // instance (0 = none) and its name there.
    unsigned getBackendOwner() const { return _backendOwner; }
    unsigned getBackendName() const { return _backendName; }
    void setBackendHandle(unsigned owner, unsigned name, unsigned pixelsVersion,
                          unsigned paramsVersion);
    unsigned getUploadedPixelsVersion() const { return _uploadedPixelsVersion; }
    unsigned getUploadedParamsVersion() const { return _uploadedParamsVersion; }

protected:
    Texture2D() = default;
    bool initWithPixels(PixelBuffer&& pixels, int w, int h);

private:
    struct Deferred;
    void takeDeferredPixels() const;

    int _width = 0;
    int _height = 0;
    mutable PixelBuffer _pixels;
    mutable std::unique_ptr<Deferred> _deferred;
    TexParams _params;
    unsigned _pixelsVersion = 1;
    unsigned _paramsVersion = 1;
    unsigned _backendOwner = 0;
    unsigned _backendName = 0;
    unsigned _uploadedPixelsVersion = 0;
    unsigned _uploadedParamsVersion = 0;
};

}  // namespace eng

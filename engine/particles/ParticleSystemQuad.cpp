#include "engine/particles/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {
constexpr const char* kDotKey = "engine/particle-soft-dot";
constexpr int kDotSize = 32;
constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr unsigned kGlSrcAlpha = 0x0302u;
constexpr unsigned kGlOne = 1u;

// Rounds to nearest with a truncating add rather than lround, a call per
// channel of every particle; not-a-number gives 0. The clamp is a max and a
// min, not branches.
uint8_t toByte(float v) { return uint8_t(std::min(std::max(0.f, v), 1.f) * 255.f + 0.5f); }
}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* s = new ParticleSystemQuad();
    return finishCreate(s, s->initWithFile(plistFile));
}

ParticleSystemQuad* ParticleSystemQuad::create(const ParticleConfig& config) {
    auto* s = new ParticleSystemQuad();
    return finishCreate(s, s->initWithConfig(config));
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    auto* s = new ParticleSystemQuad();
    return finishCreate(s, s->initWithTotalParticles(numberOfParticles));
}

Texture2D* ParticleSystemQuad::getDefaultTexture() {
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* t = cache->getTextureForKey(kDotKey)) return t;
    // White with a smooth falloff to the rim, premultiplied.
    std::vector<uint8_t> px(std::size_t(kDotSize) * kDotSize * 4);
    const float c = (kDotSize - 1) * 0.5f;
    for (int y = 0; y < kDotSize; ++y) {
        for (int x = 0; x < kDotSize; ++x) {
            float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / (c + 0.5f);
            float a = d >= 1.f ? 0.f : (1.f - d * d) * (1.f - d * d);
            uint8_t v = toByte(a);
            uint8_t* p = &px[(std::size_t(y) * kDotSize + x) * 4];
            p[0] = p[1] = p[2] = p[3] = v;
        }
    }
    Texture2D* t = Texture2D::createWithRGBA(px.data(), kDotSize, kDotSize);
    if (!t) return nullptr;
    cache->addTexture(t, kDotKey);
    return t;
}

void ParticleSystemQuad::setTextureAndRect(Texture2D* texture, const Rect& rect) {
    _texture.reset(texture);
    _rect = rect;
    writeTexCoords();
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    if (!texture) texture = getDefaultTexture();
    setTextureAndRect(texture, texture ? Rect(0.f, 0.f, float(texture->getPixelsWide()),
                                              float(texture->getPixelsHigh()))
                                       : Rect());
}

void ParticleSystemQuad::setSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) {
        setTexture(static_cast<Texture2D*>(nullptr));
        return;
    }
    setTextureAndRect(frame->getTexture(), frame->getRect());
}

void ParticleSystemQuad::setTexture(const std::string& filename) {
    if (!filename.empty()) {
        if (SpriteFrame* packed = SpriteFrameCache::getInstance()->getSpriteFrameByName(filename)) {
            setSpriteFrame(packed);
            return;
        }
    }
    Texture2D* t = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename);
    if (!t && !filename.empty()) {
        static std::set<std::string> reported;  // once per name, like the cache
        if (reported.insert(filename).second)
            log("ParticleSystemQuad: texture \"%s\" missing, drawing soft dots",
                filename.c_str());
    }
    setTexture(t);
}

void ParticleSystemQuad::onConfigChanged() { setTexture(_config.textureFile); }

void ParticleSystemQuad::onCapacityChanged(int capacity) {
    _vertices.resize(std::size_t(capacity) * 4);
    writeTexCoords();
}

void ParticleSystemQuad::writeTexCoords() {
    // Only a change of picture changes them: the same rect on every quad.
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
    if (_texture && _texture->getPixelsWide() > 0 && _texture->getPixelsHigh() > 0 &&
        _rect.size.width > 0.f && _rect.size.height > 0.f) {
        const float w = float(_texture->getPixelsWide()), h = float(_texture->getPixelsHigh());
        u0 = _rect.origin.x / w;
        v0 = _rect.origin.y / h;
        u1 = (_rect.origin.x + _rect.size.width) / w;
        v1 = (_rect.origin.y + _rect.size.height) / h;
    }
    for (std::size_t i = 0; i * 4 + 3 < _vertices.size(); ++i) {
        _vertices[i * 4 + 0].texCoords = {u0, v0};
        _vertices[i * 4 + 1].texCoords = {u0, v1};
        _vertices[i * 4 + 2].texCoords = {u1, v0};
        _vertices[i * 4 + 3].texCoords = {u1, v1};
    }
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const int count = getParticleCount();
    if (count == 0 || !_texture) return;
    // A copy the compiler may keep in registers: the vertex writes below
    // could otherwise alias the caller's transform.
    const AffineTransform m = nodeToWorld;

    // Where each particle's origin is now, per position type (see Particle).
    AffineTransform originToWorld = AffineTransform::IDENTITY;
    switch (getPositionType()) {
        case PositionType::Free: break;
        case PositionType::Relative:
            originToWorld = m * getNodeToParentTransform().inverse();
            break;
        case PositionType::Grouped: originToWorld = m; break;
    }

    // Vertex colours are premultiplied, so a source factor of SRC_ALPHA
    // (what designer files say for normal and additive looks) becomes ONE.
    BlendFunc blend = getBlendFunc();
    if (blend.src == kGlSrcAlpha) blend.src = kGlOne;
    // Adding (ONE, ONE) is the premultiplied blend of colours with no alpha:
    // the same colour on screen, and it batches with other premultiplied
    // draws of the same texture.
    const bool adding = blend.src == kGlOne && blend.dst == kGlOne;
    if (adding) blend = BlendFunc::ALPHA_PREMULTIPLIED;
    // A renderer that only counts (headless) reads no vertex: the same
    // command, without making them.
    if (!renderer.keepsVertices()) {
        renderer.addQuads(_texture.get(), _vertices.data(), count, getGlobalZOrder(), blend);
        return;
    }

    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.f;
    const float tr = tint.r / 255.f, tg = tint.g / 255.f, tb = tint.b / 255.f;
    const float aspect = getAspectRatio();
    const Particle* particles = getParticles();
    // Grouped particles all share the node's origin.
    const bool grouped = getPositionType() == PositionType::Grouped;
    const Vec2 groupOrigin = m.apply(Vec2::ZERO);

    for (int i = 0; i < count; ++i) {
        const Particle& p = particles[i];
        Vec2 origin = grouped ? groupOrigin : originToWorld.apply(p.origin);
        Vec2 center = origin + m.applyVector(p.pos);
        float hh = p.size * 0.5f, hw = hh * aspect;
        Vec2 ux(hw, 0.f), uy(0.f, hh);
        if (p.rotation != 0.f) {
            // Clockwise degrees, as node rotation.
            float r = -p.rotation * kDegToRad, c = std::cos(r), s = std::sin(r);
            ux = Vec2(c * hw, s * hw);
            uy = Vec2(-s * hh, c * hh);
        }
        Vec2 u = m.applyVector(ux), v = m.applyVector(uy);

        float a = p.color.a * opacity;
        Color4B col(toByte(p.color.r * tr * a), toByte(p.color.g * tg * a),
                    toByte(p.color.b * tb * a), adding ? uint8_t(0) : toByte(a));
        V2F_C4B_T2F* q = &_vertices[std::size_t(i) * 4];
        const Vec2 left = center - u, right = center + u;
        q[0].position = left + v;   // tl
        q[1].position = left - v;   // bl
        q[2].position = right + v;  // tr
        q[3].position = right - v;  // br
        // One 32-bit store a corner rather than four byte stores.
        static_assert(sizeof(Color4B) == sizeof(uint32_t), "four bytes");
        uint32_t packed;
        std::memcpy(&packed, &col, sizeof packed);
        for (int k = 0; k < 4; ++k) std::memcpy(static_cast<void*>(&q[k].color), &packed, sizeof packed);
    }

    renderer.addQuads(_texture.get(), _vertices.data(), count, getGlobalZOrder(), blend);
}

float ParticleSystemQuad::weatherHalfSpread() {
    Size win = Director::getInstance()->getWinSize();
    float aspect = win.height > 0.f ? win.width / win.height : 16.f / 9.f;
    return aspect * kWeatherDesignHeight * 0.5f * 1.1f;
}

}  // namespace eng

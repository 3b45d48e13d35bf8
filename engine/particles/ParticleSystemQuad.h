#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/base/Rect.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"

namespace eng {

// A particle system drawn as textured quads, all in one renderer command (one
// draw call) at the node's global z, with the config's blend. Vertex colours
// are premultiplied like every other engine vertex.
class ParticleSystemQuad : public ParticleSystem {
public:
    // From a plist read through FileUtils; a bad file is logged and gives a
    // default system (never nullptr).
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create(const ParticleConfig& config);
    // Default look, emitting nothing special: set it up through the setters.
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    // nullptr = the built-in soft white dot.
    void setTexture(Texture2D* texture);
    // A picture packed in an atlas: each particle shows the frame's rect.
    // nullptr = the soft dot.
    void setSpriteFrame(SpriteFrame* frame);
    // A frame of the SpriteFrameCache named after the file when there is one
    // (the picture packed with others, so particles batch with them), else
    // through the texture cache; a missing file is logged and gives the dot.
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture.get(); }
    // The part of the texture each particle shows, in pixels (all of it by default).
    const Rect& getTextureRect() const { return _rect; }

    // A 32x32 soft white dot, made once and shared (also the missing-texture
    // fallback).
    static Texture2D* getDefaultTexture();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystemQuad() = default;
    // The create() tail: autoreleased when init succeeded, deleted otherwise.
    template <class T>
    static T* finishCreate(T* system, bool ok) {
        if (!ok) {
            delete system;
            return nullptr;
        }
        system->autorelease();
        return system;
    }
    void onCapacityChanged(int capacity) override;
    void onConfigChanged() override;

    // Weather (rain, snow) is scaled by window height / this.
    static constexpr float kWeatherDesignHeight = 640.f;
    // Half the window's width in units of a weather emitter, plus a margin so
    // the edges are not left dry.
    static float weatherHalfSpread();

private:
    void setTextureAndRect(Texture2D* texture, const Rect& rect);
    void writeTexCoords();

    RefPtr<Texture2D> _texture;
    Rect _rect;
    std::vector<V2F_C4B_T2F> _vertices;  // 4 per particle
};

}  // namespace eng

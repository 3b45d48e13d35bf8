#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

class Sprite;

// Plays an Animation on a sprite target (other targets are logged and left
// alone). Lasts one loop's duration times the loops.
class Animate : public ActionInterval {
public:
    // nullptr (logged) when animation is null.
    static Animate* create(Animation* animation);

    Animate* clone() const override;
    // The frames backwards.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return _animation.get(); }
    // Index into the animation's frames last shown, or -1.
    int getCurrentFrameIndex() const { return _lastIndex; }

private:
    Animate() = default;

    RefPtr<Animation> _animation;
    Sprite* _sprite = nullptr;
    RefPtr<SpriteFrame> _originalFrame;
    int _lastIndex = -1;
};

}  // namespace eng

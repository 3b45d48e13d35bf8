#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace eng {


// A flip-book: sprite frames shown one after another, each for
// delayPerUnit seconds, `loops` times over. Played by Animate.
class Animation : public Ref {
public:
    static Animation* create();
    // Null frames are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0.f, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture as one frame; missing files are logged and skipped.
    void addSpriteFrameWithFile(const std::string& filename);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return _frames; }

    // Seconds each frame shows; negative or non-finite values become 0.
    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    // Whether the sprite gets its frame from before the animation back at the end.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    // One loop, in seconds.
    float getDuration() const { return _delayPerUnit * float(_frames.size()); }

    Animation* clone() const;
    // Same settings, frames in reverse order.
    Animation* reversed() const;

private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> _frames;
    float _delayPerUnit = 0.f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace eng

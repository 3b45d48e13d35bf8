#pragma once
#include "engine/director/View.h"

namespace eng {

// A view without a window: tests, benchmarks and --headless runs.
class HeadlessView : public View {
public:
    static constexpr Size kDefaultSize{1280.f, 720.f};

    // Autoreleased; a size with a non-positive side falls back to the default.
    static HeadlessView* create(const Size& frameSize = kDefaultSize);

    Size getFrameSize() const override { return _frameSize; }
    void setFrameSize(const Size& size);
    bool isHeadless() const override { return true; }

private:
    HeadlessView() = default;
    Size _frameSize = kDefaultSize;
};

}  // namespace eng

#pragma once
#include <functional>

#include "engine/base/AffineTransform.h"

namespace eng {

class RenderBackend;

// A draw callback queued among the sprite batches at a global z-order. The
// node that draws owns it (as a member) and re-queues it every frame; the
// renderer keeps only a pointer until the frame ends.
class CustomCommand {
public:
    float globalZOrder = 0.f;
    std::function<void(RenderBackend&, const AffineTransform& modelView)> func;

    void setModelView(const AffineTransform& mv) { _modelView = mv; }
    const AffineTransform& getModelView() const { return _modelView; }

private:
    AffineTransform _modelView;
};

}  // namespace eng

/*
 * Builds a windowless view whose frame size stays finite and positive, because create and later
 * resizes go through the same check.
 */
#include "engine/director/HeadlessView.h"

#include <cmath>

#include "engine/base/Log.h"

namespace eng {

HeadlessView* HeadlessView::create(const Size& frameSize) {
    auto* view = new HeadlessView();
    view->setFrameSize(frameSize);
    view->autorelease();
    return view;
}

void HeadlessView::setFrameSize(const Size& size) {
    // Both sides are replaced together: 1920x0 becomes 1280x720, not 1920x720.
    bool usable = std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0.f &&
                  size.height > 0.f;
    if (!usable) {
        log("HeadlessView: unusable frame size %gx%g, using %gx%g", double(size.width),
            double(size.height), double(kDefaultSize.width), double(kDefaultSize.height));
    }
    _frameSize = usable ? size : kDefaultSize;
}

}  // namespace eng

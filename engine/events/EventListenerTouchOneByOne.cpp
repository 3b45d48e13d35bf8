/*
 * Creates listeners that take touches singly and tells whether one holds a given touch; the claim
 * list starts empty.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

#include <algorithm>

#include "engine/events/EventDispatcher.h"

namespace eng {

EventListenerTouchOneByOne::EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {
    // Room for every finger at once, so claiming never allocates.
    _claimed.reserve(EventDispatcher::kMaxTouches);
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne;
    listener->autorelease();
    return listener;
}

// Compares addresses without reading the touch, so a different Touch object never matches,
// whatever it contains.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(_claimed.begin(), _claimed.end(), touch) != _claimed.end();
}

}  // namespace eng

/*
 * Wraps a copy of one accelerometer sample as an event; getAccelerationPtr lets a listener change
 * that copy, which listeners later in the dispatch then receive.
 */
#pragma once
#include "engine/events/Acceleration.h"
#include "engine/events/Event.h"

namespace eng {

// One accelerometer sample.
class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), _acc(acc) {}

    const Acceleration& getAcceleration() const { return _acc; }
    Acceleration* getAccelerationPtr() { return &_acc; }

private:
    Acceleration _acc;
};

}  // namespace eng

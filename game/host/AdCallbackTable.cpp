/*
 * Maps callbacks to the integers that travel through the host and back, using a fixed array of
 * atomic slots. remember() claims a slot before the integer goes out, and dispatch() calls only
 * what find() matches there. A filled slot keeps its callback until resetForTests(), so the same
 * callback can be reported repeatedly.
 */
#include "game/host/AdCallbackTable.h"

#include <atomic>

#include "engine/base/Log.h"

namespace {
std::atomic<AdCallbackTable::Callback> gSlots[AdCallbackTable::kSlots];
}  // namespace

int64_t AdCallbackTable::toWire(Callback cb) {
    return wireFromAddress(reinterpret_cast<uintptr_t>(cb));
}

int64_t AdCallbackTable::remember(Callback cb) {
    if (!cb) return 0;
    for (auto& slot : gSlots) {
        Callback current = slot.load(std::memory_order_acquire);
        if (current == cb) return toWire(cb);
        if (current == nullptr) {
            Callback expected = nullptr;
            // Another thread may fill the slot between the load and the exchange. If it stored
            // this same cb, expected now holds it and the slot is shared; otherwise the search
            // moves on.
            if (slot.compare_exchange_strong(expected, cb, std::memory_order_acq_rel) ||
                expected == cb) {
                return toWire(cb);
            }
        }
    }
    // With eight slots taken, a ninth distinct callback ends here.
    eng::log("host bridge: callback table full, completion will be ignored");
    return 0;
}

AdCallbackTable::Callback AdCallbackTable::find(int64_t wire) {
    if (wire == 0) return nullptr;
    for (auto& slot : gSlots) {
        Callback cb = slot.load(std::memory_order_acquire);
        if (!cb) break;  // slots fill from the front and are never emptied
        if (toWire(cb) == wire) return cb;
    }
    return nullptr;
}

void AdCallbackTable::dispatch(int64_t wire, int result) {
    if (wire == 0) {
        eng::log("host bridge: completion without callback ignored (result %d)", result);
        return;
    }
    Callback cb = find(wire);
    if (!cb) {
        eng::log("host bridge: completion for unknown callback 0x%llx ignored (result %d)",
                 static_cast<unsigned long long>(wire), result);
        return;
    }
    cb(result);
}

void AdCallbackTable::resetForTests() {
    for (auto& slot : gSlots) slot.store(nullptr, std::memory_order_release);
}

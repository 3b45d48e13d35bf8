#include "game/host/JavaVmHolder.h"

#include <atomic>

namespace {
// Read from whatever thread the host calls in on.
std::atomic<JavaVM*> gVm{nullptr};
}  // namespace

void JavaVmHolder::set(JavaVM* vm) { gVm.store(vm, std::memory_order_release); }

JavaVM* JavaVmHolder::get() { return gVm.load(std::memory_order_acquire); }

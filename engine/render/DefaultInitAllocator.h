#pragma once
#include <memory>
#include <new>
#include <utility>

namespace eng {

// An allocator whose value-initialisation leaves the bytes as they are, so
// that a pixel buffer about to be written by a decoder is not zero-filled
// first (a 2048x1024 picture is 8 MB of memset for nothing).
template <class T>
class DefaultInitAllocator : public std::allocator<T> {
public:
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() noexcept = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

}  // namespace eng

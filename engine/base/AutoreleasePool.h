#pragma once
#include <cstddef>
#include <vector>

namespace eng {

class Ref;

// Holds the references handed over by autorelease() until the end of the
// frame. The director drains it once per frame; its storage is kept so the
// steady-state frame allocates nothing.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added since the last clear (objects autoreleased
    // while clearing are released in the same call).
    void clear();
    std::size_t size() const { return _objects.size(); }
    bool contains(const Ref* object) const;

private:
    AutoreleasePool();
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

}  // namespace eng

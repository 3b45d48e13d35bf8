#pragma once
#include <box2d/box2d.h>

#include <string>
#include <vector>

// Box2D's broad phase pairs every two shapes whose boxes overlap, and each
// contact between two bodies is looked up in a list as long as the body's
// contacts: shapes piled in one spot cost the square of their number, at
// load and in every step. This counts, before a shape is made, what it
// would add, so a scene that piles them up is cut while it loads.
class RubeOverlapBudget {
public:
    // Pairs of shapes on different bodies that would become contacts.
    static constexpr int kMaxTouchingPairs = 1024;
    // Pairs of overlapping boxes of any kind (a chain's pieces each have one).
    static constexpr int kMaxOverlappingBoxes = 65536;

    // True, and the shape's boxes counted, when `shape`, on the body placed at
    // `xf` (told apart from others by `bodyKey`), keeps within both limits;
    // otherwise false with the reason in `why`. No world is needed: shapes
    // are counted before their bodies exist.
    bool admit(const b2Shape& shape, const b2Transform& xf, int bodyKey, b2BodyType bodyType,
               const b2Filter& filter, std::string& why);

private:
    struct Placed {
        b2AABB box;
        int body;
        b2BodyType type;
        b2Filter filter;
    };
    static bool wouldTouch(const Placed& a, const Placed& b);

    std::vector<Placed> m_placed;
    std::vector<Placed> m_incoming;
    int m_touchingPairs = 0;
    int m_overlappingBoxes = 0;
};

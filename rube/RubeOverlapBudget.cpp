/*
 * Counts, shape by shape, the overlapping boxes and touching pairs a scene will make, and turns
 * down a shape that would push either total past its limit. Each child box is compared with the
 * other boxes of its own shape and with every box accepted earlier, so the outcome depends on the
 * order of calls. A refused shape adds nothing to the totals or to the list.
 */
#include "rube/RubeOverlapBudget.h"

bool RubeOverlapBudget::wouldTouch(const Placed& a, const Placed& b) {
    // As Box2D decides whether two fixtures get a contact.
    if (a.body == b.body) return false;
    if (a.type != b2_dynamicBody && b.type != b2_dynamicBody) return false;
    // A shared non-zero group overrules the masks: two fixtures of group 3 touch, two of group -3
    // do not.
    if (a.filter.groupIndex == b.filter.groupIndex && a.filter.groupIndex != 0) return a.filter.groupIndex > 0;
    return (a.filter.maskBits & b.filter.categoryBits) != 0 && (a.filter.categoryBits & b.filter.maskBits) != 0;
}

bool RubeOverlapBudget::admit(const b2Shape& shape, const b2Transform& xf, int bodyKey,
                              b2BodyType bodyType, const b2Filter& filter, std::string& why) {
    // The broad phase works on boxes grown by a margin; count as it does.
    const b2Vec2 margin(b2_aabbExtension, b2_aabbExtension);
    m_incoming.clear();
    const int32 children = shape.GetChildCount();
    for (int32 c = 0; c < children; ++c) {
        Placed p{b2AABB(), bodyKey, bodyType, filter};
        shape.ComputeAABB(&p.box, xf, c);
        p.box.lowerBound -= margin;
        p.box.upperBound += margin;
        m_incoming.push_back(p);
    }
    // Locals, so a refusal part way through leaves the members as they were.
    int boxes = m_overlappingBoxes;
    int pairs = m_touchingPairs;
    for (size_t i = 0; i < m_incoming.size(); ++i) {
        const Placed& n = m_incoming[i];
        for (size_t j = i + 1; j < m_incoming.size(); ++j)
            if (b2TestOverlap(n.box, m_incoming[j].box)) ++boxes;
        for (const Placed& p : m_placed) {
            if (!b2TestOverlap(n.box, p.box)) continue;
            ++boxes;
            if (wouldTouch(n, p)) ++pairs;
        }
        // Tested after each child, so a long chain is stopped early.
        if (boxes > kMaxOverlappingBoxes || pairs > kMaxTouchingPairs) {
            why = "left out: its shape would overlap too many others (over the limit of " +
                  std::to_string(kMaxTouchingPairs) + " touching pairs or " + std::to_string(kMaxOverlappingBoxes) +
                  " overlapping boxes per scene)";
            return false;
        }
    }
    m_overlappingBoxes = boxes;
    m_touchingPairs = pairs;
    m_placed.insert(m_placed.end(), m_incoming.begin(), m_incoming.end());
    return true;
}

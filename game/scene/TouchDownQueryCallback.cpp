/*
 * The world query preselects by bounding box; TestPoint checks the real shape, and returning false
 * ends the query.
 */
#include "game/scene/TouchDownQueryCallback.h"

bool TouchDownQueryCallback::ReportFixture(b2Fixture* fixture) {
    if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), m_point)) {
        m_fixture = fixture;
        return false;
    }
    return true;
}

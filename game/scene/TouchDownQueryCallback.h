#pragma once
#include <box2d/box2d.h>

// Finds a fixture whose shape contains one world point; stops at the first.
class TouchDownQueryCallback : public b2QueryCallback {
public:
    explicit TouchDownQueryCallback(const b2Vec2& point) : m_point(point) {}

    bool ReportFixture(b2Fixture* fixture) override;

    b2Vec2 m_point;
    b2Fixture* m_fixture = nullptr;
};

#pragma once
#include "engine/actions/EaseElastic.h"

namespace eng {

// Elastic ease out: shoots past the end and settles with shrinking swings of the given period (as a share of the duration).
class EaseElasticOut : public EaseElastic {
public:
    // A non-positive or non-finite period becomes kDefaultPeriod; nullptr
    // (logged) when action is null.
    static EaseElasticOut* create(ActionInterval* action, float period = kDefaultPeriod);

    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseElasticOut() = default;
};

}  // namespace eng

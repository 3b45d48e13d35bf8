#pragma once
#include "engine/actions/EaseElastic.h"

namespace eng {

// Elastic ease in and out: the in curve over the first half and the out curve over the second, meeting at 0.5; the period is a share of the duration of each half.
class EaseElasticInOut : public EaseElastic {
public:
    // A non-positive or non-finite period becomes kDefaultPeriod; nullptr
    // (logged) when action is null.
    static EaseElasticInOut* create(ActionInterval* action, float period = kDefaultPeriod);

    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseElasticInOut() = default;
};

}  // namespace eng

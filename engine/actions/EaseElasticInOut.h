#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

// Elastic ease in and out: the in curve over the first half and the out curve over the second, meeting at 0.5; the period is a share of the duration of each half.
class EaseElasticInOut : public ActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;

    // A non-positive or non-finite period becomes kDefaultPeriod; nullptr
    // (logged) when action is null.
    static EaseElasticInOut* create(ActionInterval* action, float period = kDefaultPeriod);

    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getPeriod() const { return _period; }

private:
    EaseElasticInOut() = default;
    float _period = kDefaultPeriod;
};

}  // namespace eng

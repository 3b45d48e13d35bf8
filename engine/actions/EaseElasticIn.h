#pragma once
#include "engine/actions/EaseElastic.h"

namespace eng {

// Elastic ease in: winds up with growing swings of the given period (as a share of the duration), then snaps to the end.
class EaseElasticIn : public EaseElastic {
public:
    // A non-positive or non-finite period becomes kDefaultPeriod; nullptr
    // (logged) when action is null.
    static EaseElasticIn* create(ActionInterval* action, float period = kDefaultPeriod);

    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseElasticIn() = default;
};

}  // namespace eng

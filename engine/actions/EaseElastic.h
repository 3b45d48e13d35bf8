#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

// What the elastic eases share: a period (as a share of the duration) and
// their create / reverse scaffolding.
class EaseElastic : public ActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;

    float getPeriod() const { return _period; }

protected:
    EaseElastic() = default;

    // Finishes a create(): `a` wrapping action, autoreleased, with period (a
    // non-positive or non-finite one becomes kDefaultPeriod); nullptr (a
    // deleted, logged) when action is null.
    template <class T>
    static T* initElastic(T* a, ActionInterval* action, float period) {
        if (!a->initWithAction(action)) {
            delete a;
            return nullptr;
        }
        a->_period = checkedPeriod(period);
        a->autorelease();
        return a;
    }

    // The inner action reversed, or nullptr (logged as `who`'s).
    ActionInterval* reversedInner(const char* who) const;

    // sin of u in periods, shifted a quarter period so it is -1 at u = 0.
    float wave(float u) const;

    float _period = kDefaultPeriod;

private:
    static float checkedPeriod(float period);
};

}  // namespace eng

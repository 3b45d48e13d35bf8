#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

// Runs actions side by side; lasts as long as the longest. Each one stops
// when its own time is up. Spawn::create(a, b, nullptr); a null ends the list.
class Spawn : public ActionInterval {
public:
    template <class... Actions,
              class = std::enable_if_t<(std::is_convertible_v<Actions, FiniteTimeAction*> && ...)>>
    static Spawn* create(Actions... actions) {
        return createWithList({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions) { return createWithList(actions); }

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Spawn() = default;
    static Spawn* createWithList(const std::vector<FiniteTimeAction*>& actions);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<uint8_t> _finished;
};

}  // namespace eng

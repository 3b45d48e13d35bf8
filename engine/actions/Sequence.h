#pragma once
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

// Runs actions one after another. Instant actions between timed ones run
// exactly when the one before ends. Sequence::create(a, b, c, nullptr); a
// null ends the list.
class Sequence : public ActionInterval {
public:
    template <class... Actions,
              class = std::enable_if_t<(std::is_convertible_v<Actions, FiniteTimeAction*> && ...)>>
    static Sequence* create(Actions... actions) {
        return createWithList({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions) {
        return createWithList(actions);
    }

    Sequence* clone() const override;
    // The reversed actions in reverse order; nullptr when one has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t getActionCount() const { return _actions.size(); }

private:
    Sequence() = default;
    static Sequence* createWithList(const std::vector<FiniteTimeAction*>& actions);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _ends;  // seconds from the start at which each ends
    std::size_t _next = 0;      // first action not yet finished
    bool _nextStarted = false;
};

}  // namespace eng

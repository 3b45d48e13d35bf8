#pragma once
#include <functional>

#include "engine/scene/Node.h"

namespace eng {

// Something a Menu can activate: enabled or not, shown selected while a
// finger holds it, calling its callback (with itself) when activated.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create(const Callback& callback = nullptr);
    bool init() override;
    bool initWithCallback(const Callback& callback);

    // Calls the callback when enabled.
    virtual void activate();
    // Shown pressed / released.
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);

    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(const Callback& callback) { _callback = callback; }
    // An item without one only shows something (a read-out, an icon).
    bool hasCallback() const { return static_cast<bool>(_callback); }

    // The item's rectangle in its parent's space (for hit tests).
    Rect rect() const;

protected:
    MenuItem() = default;

    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

}  // namespace eng

#pragma once
#include <string>

#include "engine/events/TextInput.h"
#include "engine/scene/LayerColor.h"

namespace eng {
class Label;
}

// "TRACK CODE": a box over the terrain screen to type (or paste) a code in.
// A good code starts a race of that track; a bad one is told why in the box.
// Enter rides, Escape or CLOSE closes it; touches do not reach the screen
// under it.
class TrackCodeBox : public eng::LayerColor, public eng::TextInput::Receiver {
public:
    static constexpr std::size_t kMaxTyped = 24;

    static TrackCodeBox* create();
    ~TrackCodeBox() override;

    void onTextTyped(const std::string& utf8) override;
    void onTextErased() override;
    void onTextEntered() override;
    void onTextCancelled() override;

    const std::string& getTyped() const { return _typed; }
    // The last complaint about the code, "" when none.
    std::string getMessage() const;
    void closeBox();

private:
    TrackCodeBox() = default;
    bool initBox();
    void showTyped();

    std::string _typed;
    eng::Label* _field = nullptr;    // child
    eng::Label* _message = nullptr;  // child
    bool _riding = false;
};

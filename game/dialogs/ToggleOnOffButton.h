#pragma once
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

class RUBEImageInfo;

// An on/off switch that drives the look of an existing scene image: on shows
// the "on" picture in the image's own colour, off the "off" picture in black.
// It does not own the image; the scene layer that made the image does.
class ToggleOnOffButton : public eng::Node {
public:
    static constexpr const char* kOnFile = "images/buttons/toggle_btn_on.png";
    static constexpr const char* kOffFile = "images/buttons/toggle_btn_off.png";

    // The image record may be null (a scene without the image): the switch
    // then only keeps its state.
    static ToggleOnOffButton* create(RUBEImageInfo* imageInfo, std::string name, bool on);

    using eng::Node::init;
    virtual bool init(RUBEImageInfo* imageInfo, std::string name, bool on);
    void update(float dt) override;

    // Sets the state and the look.
    void toggle(bool on);
    bool isOn() const { return on; }
    // The caption is the dialog's; nothing to make here.
    void createLabelIfNeeded();

    RUBEImageInfo* getImageInfo() const { return imageInfo; }
    const std::string& getImageName() const { return imageName; }
    const eng::Color3B& getOwnColor() const { return ownColor; }

protected:
    ToggleOnOffButton() = default;

private:
    RUBEImageInfo* imageInfo = nullptr;
    std::string imageName;
    eng::Color3B ownColor{255, 255, 255};
    bool on = true;
};

/*
 * Keeps an on/off state and mirrors it in the picture and tint of a borrowed scene sprite, which
 * must still exist at every later toggle.
 */
#include "game/dialogs/ToggleOnOffButton.h"

#include <utility>

#include "engine/scene/Sprite.h"
#include "game/scene/RUBEImageInfo.h"

ToggleOnOffButton* ToggleOnOffButton::create(RUBEImageInfo* imageInfo, std::string name, bool on) {
    auto* button = new ToggleOnOffButton();
    if (!button->init(imageInfo, std::move(name), on)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool ToggleOnOffButton::init(RUBEImageInfo* info, std::string name, bool initiallyOn) {
    if (!eng::Node::init()) return false;
    imageInfo = info;
    imageName = std::move(name);
    on = initiallyOn;
    // Read before toggle(false) paints the sprite black; taken later, black would be restored as
    // the on colour.
    if (imageInfo && imageInfo->sprite) ownColor = imageInfo->sprite->getColor();
    // An on switch keeps the image as the scene file has it.
    if (!on) toggle(false);
    scheduleUpdate();
    return true;
}

void ToggleOnOffButton::update(float) {}

// Repaints even when the state is unchanged, so toggle(isOn()) puts back a look something else has
// altered. Without a sprite only the state changes.
void ToggleOnOffButton::toggle(bool newState) {
    if (imageInfo && imageInfo->sprite) {
        eng::Sprite* sprite = imageInfo->sprite;
        sprite->setTexture(newState ? kOnFile : kOffFile);
        sprite->setColor(newState ? ownColor : eng::Color3B(0, 0, 0));
    }
    on = newState;
}

void ToggleOnOffButton::createLabelIfNeeded() {}

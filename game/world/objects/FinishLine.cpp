/*
 * Turns the first contact involving this object's body into a single notification.
 */
#include "game/world/objects/FinishLine.h"

#include "engine/notify/NotificationCenter.h"

FinishLine* FinishLine::create() {
    auto* object = new FinishLine();
    object->autorelease();
    return object;
}

void FinishLine::BeginContact(b2Contact* contact) {
    if (touched || !contactInvolves(contact, body)) return;
    // Set before posting, so a contact arising during the notification cannot post again.
    touched = true;
    eng::NotificationCenter::getInstance()->postNotification(kTouchNotification, this);
}

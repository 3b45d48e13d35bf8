#pragma once
#include "game/dialogs/OkCancel.h"

// "Do you want to quit?" with OK and cancel.
class QuitDialog : public OkCancel {
public:
    // OK and cancel, animated in over an underlay. Until the caller sets its
    // own functions, OK ends the main loop and cancel just closes.
    static QuitDialog* create();

    void afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                   const b2dJsonImage* image) override;

protected:
    QuitDialog() = default;
};

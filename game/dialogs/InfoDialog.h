#pragma once
#include "game/dialogs/OkCancel.h"

// The about box: a title and two credit lines, OK only.
class InfoDialog : public OkCancel {
public:
    // OK only, animated in over an underlay.
    static InfoDialog* create();

    void afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                   const b2dJsonImage* image) override;

    static constexpr const char* kDesignLine = "Design & Code: Plexa";
    static constexpr const char* kThanksLine = "Special Thanks: every early rider";

protected:
    InfoDialog() = default;
};

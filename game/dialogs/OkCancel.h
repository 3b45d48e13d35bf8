#pragma once
#include <functional>
#include <string>

#include "game/dialogs/BaseDialog.h"

// The confirmation dialog: an OK button and, for OK_CANCEL, a cancel
// button. After sliding out (OK to the left, cancel to the right) it runs
// the caller's function for the choice and removes itself. The back key
// takes the cancel path, also when only OK is shown.
class OkCancel : public BaseDialog {
public:
    enum DialogType : int {
        OK_ONLY = 0,    // cancel hidden, OK moved to "okOnlyPos"
        OK_CANCEL = 1,
    };
    using Callback = std::function<void()>;

    static OkCancel* create(DialogType kind, bool animateIn, bool underlay);

    std::string getFilename() override;
    void afterLoadProcessing(b2dJson* json) override;
    void afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                   const b2dJsonImage* image) override;
    void onBack() override;

    // --- virtual operations added, in slot order ---
    using BaseDialog::init;
    virtual bool init(DialogType kind, bool animateIn, bool underlay);
    virtual std::string getOkStrng();
    virtual std::string getCancelStrng();
    // Run once the dialog is off screen: the function, then removal.
    virtual void cancelDone();
    virtual void okDone();

    // Stored in this order; an empty one is simply not called.
    void setCallbacks(Callback ok, Callback cancel);

    DialogType getKind() const { return kind; }

    // Font size of the message lines, from the window height.
    static float messageFontSize();

protected:
    OkCancel();

    // Button actions.
    void ok();
    void cancel();

    // Removes the dialog from its parent after `callback` (may be empty).
    void finish(const Callback& callback);

    DialogType kind = OK_CANCEL;
    Callback okFunction;
    Callback cancelFunction;
};

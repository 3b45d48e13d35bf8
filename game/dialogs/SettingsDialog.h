#pragma once
#include <string>

#include "game/dialogs/BaseDialog.h"

class ToggleOnOffButton;

// "SETTINGS": switches for sound effects, music and vibration laid over the
// switch images of its scene file, an OK button and a credit line. A flip is
// stored at once and takes effect at once (music starts or stops); there is
// no cancel. OK slides it out to the left and removes it; the back key does
// nothing (the dialog base's behaviour).
class SettingsDialog : public BaseDialog {
public:
    static constexpr int kFxTag = 100;
    static constexpr int kMusicTag = 200;
    static constexpr int kVibrateTag = 300;
    static constexpr int kAssistTag = 400;
    static constexpr int kGhostTag = 500;
    static constexpr const char* kAuthor = "Plexa";

    static SettingsDialog* create(bool animateIn, bool underlay);

    using BaseDialog::init;
    virtual bool init(bool animateIn, bool underlay);

    std::string getFilename() override;
    void afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                   const b2dJsonImage* image) override;
    std::string getTitle() override;

    // The button layer resets a pressed image to its scene picture when the
    // finger lifts or slides off; the switches put their look back after it.
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void focusPressEnded(const void* key, bool fire) override;
    // The back key is the OK button.
    void onBack() override;

    ToggleOnOffButton* getSwitch(int tag);
    // The OK button's action: slide out to the left, then go.
    void ok();

protected:
    SettingsDialog();

    // Button actions.
    void onFxChange();
    void onMusicChange();
    void onVibrateChange();
    void onAssistChange();
    void onGhostChange();

    // The caption under a switch image, at its font size whatever the
    // layer's scale.
    void createButtonLabel(RUBEImageInfo* imageInfo, const std::string& text);

private:
    // Flips the switch and stores the new state; returns it.
    bool flip(int tag, const char* key);
    void restoreSwitchLooks();
    void leave();
};

#pragma once
#include <string>

#include "game/dialogs/BaseDialog.h"

class ToggleOnOffButton;

// "SETTINGS": switches for sound effects, music and vibration laid over the
// switch images of its scene file, an OK button and a credit line. A flip is
// stored at once and takes effect at once (music starts or stops); there is
// no cancel. OK or the back key slide it out to the left and remove it.
class SettingsDialog : public BaseDialog {
public:
    static constexpr int kFxTag = 100;
    static constexpr int kMusicTag = 200;
    static constexpr int kVibrateTag = 300;
    static constexpr const char* kAuthor = "Tavrox Studio";

    static SettingsDialog* create(bool animateIn, bool underlay);

    using BaseDialog::init;
    virtual bool init(bool animateIn, bool underlay);

    std::string getFilename() override;
    void afterProcessRUBEImageInfo(b2dJson* json, RUBEImageInfo* imageInfo,
                                   const b2dJsonImage* image) override;
    std::string getTitle() override;
    // Leaves like OK: on a phone the back key is how a box is dismissed.
    void onBack() override;

    // The button layer resets a pressed image to its scene picture when the
    // finger lifts or slides off; the switches put their look back after it.
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    ToggleOnOffButton* getSwitch(int tag);

protected:
    SettingsDialog();

    // Button actions.
    void onFxChange();
    void onMusicChange();
    void onVibrateChange();
    void ok();

    // The caption under a switch image, at its font size whatever the
    // layer's scale.
    void createButtonLabel(RUBEImageInfo* imageInfo, const std::string& text);

private:
    // Flips the switch and stores the new state; returns it.
    bool flip(int tag, const char* key);
    void restoreSwitchLooks();
    void leave();
};

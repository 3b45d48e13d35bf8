#pragma once
#include <string>

#include "engine/scene/Layer.h"

namespace eng {
class Ref;
}

// The strip across the top of the selection screens: a title, the player's
// coin balance or total stars beside an icon, and a settings button that
// opens the settings dialog. The coin read-out follows purchases at once.
// Sound and music switches are built too but hidden: the settings dialog
// holds the switches the player uses.
class SelectionToolbar : public eng::Layer {
public:
    enum TOOL_TYPE { TOOL_COINS = 0, TOOL_STARS = 1 };

    static constexpr int kStatusLabelTag = 300;
    static constexpr int kStatusIconTag = 301;
    static constexpr int kStatusMenuTag = 302;
    static constexpr int kSettingsDialogTag = 303;

    static SelectionToolbar* create(std::string title, bool withSettings, bool withBackground,
                                    TOOL_TYPE type);
    ~SelectionToolbar() override;

    using eng::Layer::init;
    virtual bool init(std::string title, bool withSettings, bool withBackground, TOOL_TYPE type);

    // Total stars for the stars kind, else the coin balance.
    int getCount();
    // Refreshes the read-out; also heard on every purchase.
    void doCoinsUI(eng::Ref* sender);
    // The text argument is not used: the read-out shows getCount().
    void createStarsStatusUI(std::string text, float fontSize, float y, float scale);
    void createScoreStatusUI(std::string text, float fontSize, float y, float scale);

    void menuInfoCallback(eng::Ref* sender);
    void menuSoundCallback(eng::Ref* sender);
    void menuMusicCallback(eng::Ref* sender);
    void doItSelCallbackCancel(eng::Ref* sender);

    float getItemScale() const { return itemScale; }
    float getStatusFontSize() const { return statusFontSize; }
    TOOL_TYPE getToolType() const { return toolType; }

protected:
    SelectionToolbar();

    float itemScale = 1.f;
    float statusFontSize = 18.f;
    TOOL_TYPE toolType = TOOL_COINS;
    // How far the status read-out moves right to clear the settings button.
    float statusShift = 0.f;

private:
    void createStatusUI(const std::string& iconFile, float fontSize, float y, float scale);
};

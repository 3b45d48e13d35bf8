/*
 * Builds the strip at the top of a selection screen and keeps its number current. init works in
 * dependency order: the button menu fixes the common height and the shift past the settings
 * button, the status read-out uses both, and the title is fitted into the width the read-out
 * leaves. Sizes come from one item scale and one font size derived from the window height. Later,
 * a coins-spent notification runs doCoinsUI, which finds the read-out by its child tags and writes
 * getCount() into it again. The buttons act through CommonSettings and SettingsDialog.
 */
#include "game/selection/SelectionToolbar.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "game/data/CommonSettings.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/StoredKeys.h"
#include "game/dialogs/SettingsDialog.h"

namespace {

constexpr const char* kSoundOn = "images/buttons/btn_soundOn.png";
constexpr const char* kSoundOff = "images/buttons/btn_soundOff.png";
constexpr const char* kMusicOn = "images/buttons/btn_musicOn.png";
constexpr const char* kMusicOff = "images/buttons/btn_musicOff.png";
constexpr const char* kSettings = "images/buttons/btn_settings.png";
constexpr const char* kStarIcon = "images/buttons/big_star.png";
constexpr const char* kCoinIcon = "images/buttons/coin.png";

// Sizes are given for a 320-point-high window and grow with taller ones.
constexpr float kBaseHeight = 320.f;
constexpr float kBaseFontSize = 18.f;
constexpr float kBaseItemScale = 0.6f;
// A share of the window height: the band is 44.8 points high in a 320-point window.
constexpr float kBackgroundHeight = 0.14f;
constexpr uint8_t kBackgroundOpacity = 8;
constexpr float kTitleFontDivisor = 14.2f;
constexpr float kTitleTopMargin = 0.03125f;
// A share of the window width, unlike the margins here, which are shares of the height.
constexpr float kLabelGap = 0.0088028172f;
// A share of the height, 6.4 points at 320. It is the gap beside the settings button and also the
// clearance kept on both sides of the title.
constexpr float kCornerMargin = 0.02f;
constexpr float kTextRim = 0.05f;  // outline of the texts over the sky, share of their size  // of the height, around the settings button

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }

// A missing node counts as zero wide, so the layout arithmetic still works when a picture could
// not be loaded.
float widthOf(eng::Node* node) { return node ? node->getContentSize().width : 0.f; }
float heightOf(eng::Node* node) { return node ? node->getContentSize().height : 0.f; }

std::string countText(int count) {
    // Room enough for a 32-bit int: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    return text;
}

eng::MenuItemToggle* makeSwitch(const char* onFile, const char* offFile,
                                const eng::MenuItem::Callback& callback) {
    eng::MenuItemImage* on = eng::MenuItemImage::create(onFile, onFile, nullptr);
    eng::MenuItemImage* off = eng::MenuItemImage::create(offFile, offFile, nullptr);
    if (!on || !off) eng::log("toolbar: switch pictures %s / %s missing", onFile, offFile);
    // The order matters: "on" goes in first and "off" second, and the sound and music callbacks
    // read index 1 as off.
    std::vector<eng::MenuItem*> states;
    if (on) states.push_back(on);
    if (off) states.push_back(off);
    return eng::MenuItemToggle::createWithCallback(callback, states);
}

}  // namespace

// Gives back null if init fails, otherwise an autoreleased layer, so the caller has to add it to a
// parent to keep it.
SelectionToolbar* SelectionToolbar::create(std::string title, bool withSettings,
                                           bool withBackground, TOOL_TYPE type) {
    auto* toolbar = new SelectionToolbar();
    if (!toolbar->init(std::move(title), withSettings, withBackground, type)) {
        delete toolbar;
        return nullptr;
    }
    toolbar->autorelease();
    return toolbar;
}

SelectionToolbar::SelectionToolbar() {
    // Registered before init has run, which is harmless because doCoinsUI returns while there is
    // no read-out. The callback captures this, so the destructor must take the observer out again.
    eng::NotificationCenter::getInstance()->addObserver(
        this, GameSettingsSingleton::kCoinsSpentNotification,
        [this](eng::Ref* sender) { doCoinsUI(sender); });
}

SelectionToolbar::~SelectionToolbar() {
    eng::NotificationCenter::getInstance()->removeObserver(
        this, GameSettingsSingleton::kCoinsSpentNotification);
}

bool SelectionToolbar::init(std::string title, bool withSettings, bool withBackground,
                            TOOL_TYPE type) {
    if (!eng::Layer::init()) return false;
    // Set before the read-out is built, because getCount() picks stars or coins by it.
    toolType = type;
    const eng::Size win = winSize();
    const float W = win.width;
    const float H = win.height;

    if (withBackground) {
        const eng::Color3B& c = CommonSettings::getInstance()->accentColor;
        const eng::Color4B top(c.r, c.g, c.b, 255);
        // The lower edge has half of each colour channel, so 200 becomes 100. Only the height of
        // the band is changed afterwards; it keeps the width it was created with.
        const eng::Color4B bottom(static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
                                  static_cast<uint8_t>(c.b / 2), 255);
        if (eng::LayerGradient* band = eng::LayerGradient::create(top, bottom)) {
            band->setOpacity(kBackgroundOpacity);
            band->setContentSize(eng::Size(band->getContentSize().width, H * kBackgroundHeight));
            band->setPosition(0.f, H - band->getContentSize().height);
            addChild(band);
        }
    }

    // Sizes grow above 320 points but do not shrink below: a height of 640 gives font size 36 and
    // scale 1.2, while 240 still gives 18 and 0.6.
    const bool tall = H > kBaseHeight;
    const float fontSize = tall ? H / kBaseHeight * kBaseFontSize : kBaseFontSize;
    const float s = tall ? H / kBaseHeight * kBaseItemScale : kBaseItemScale;

    // Both switches end up hidden, yet their sizes are still used below: the widths place the menu
    // and the sound switch's height sets the line for the settings button and the read-out.
    // Dropping them would move those parts.
    eng::MenuItemToggle* sound =
        makeSwitch(kSoundOn, kSoundOff, [this](eng::Ref* sender) { menuSoundCallback(sender); });
    eng::MenuItemToggle* music =
        makeSwitch(kMusicOn, kMusicOff, [this](eng::Ref* sender) { menuMusicCallback(sender); });
    if (!sound || !music) eng::log("toolbar: no sound or music switch");
    const float soundW = sound ? widthOf(sound->getSelectedItem()) : 0.f;
    const float soundH = sound ? heightOf(sound->getSelectedItem()) : 0.f;
    const float musicW = music ? widthOf(music->getSelectedItem()) : 0.f;

    eng::Menu* menu = eng::Menu::create();
    // Positions are relative to the menu. In both cases the switches stand one scaled sound width
    // apart; with a settings button the pair sits that much further left.
    const eng::Vec2 soundAt = withSettings ? eng::Vec2(-(s * soundW), 0.f) : eng::Vec2(0.f, 0.f);
    const eng::Vec2 musicAt = withSettings ? eng::Vec2(0.f, 0.f) : eng::Vec2(s * soundW, 0.f);
    for (auto [item, at] : {std::make_pair(sound, soundAt), std::make_pair(music, musicAt)}) {
        if (!item) continue;
        item->setScale(s);
        item->setPosition(at);
        menu->addItem(item);
    }
    if (withSettings) {
        eng::Sprite* normal = eng::Sprite::create(kSettings);
        eng::Sprite* pressed = eng::Sprite::create(kSettings);
        eng::Sprite* disabled = eng::Sprite::create(kSettings);
        if (pressed) pressed->setColor(eng::Color3B(128, 128, 128));
        eng::MenuItemSprite* settings =
            normal ? eng::MenuItemSprite::create(
                         normal, pressed, disabled,
                         [this](eng::Ref* sender) { menuInfoCallback(sender); })
                   : nullptr;
        if (settings) {
            settings->setScale(s);
            // In the top left corner: on the right it stood over the sun of
            // the backdrop on narrow screens.
            const float settingsW = widthOf(settings);
            const float menuX = W - (soundW + musicW) * s;
            // The wanted place is measured from the window's left edge, so the menu's own x is
            // taken off to make it relative. With H 320, s 0.6 and a picture 60 wide, the button
            // lands at window x 6.4 + 18 = 24.4, and statusShift becomes 36 + 6.4 = 42.4.
            settings->setPosition(H * kCornerMargin + s * settingsW * 0.5f - menuX, 0.f);
            statusShift = s * settingsW + H * kCornerMargin;
            menu->addItem(settings);
        } else {
            eng::log("toolbar: %s missing, no settings button", kSettings);
        }
    }
    // Half the scaled switch height plus a small gap below the top edge. With H 320, s 0.6 and a
    // switch 60 high this is 320 - 18 - 2.5 = 299.5. The read-out gets the same y, so it lines up
    // with the buttons.
    const float y0 = H - soundH * 0.5f * s - H / 128.f;
    menu->setPosition(W - (soundW + musicW) * s, y0);
    addChild(menu);

    // Must come after the settings button, which sets statusShift, and before the title, which
    // measures the finished read-out.
    if (toolType != TOOL_COINS)
        createStarsStatusUI(title, fontSize, y0, s);
    else
        createScoreStatusUI(title, fontSize, y0, s);

    if (eng::Label* label =
            eng::Label::createWithSystemFont(title, "Helvetica", H / kTitleFontDivisor)) {
        label->setAnchorPoint(eng::Vec2(0.f, 0.f));
        // Centred, but clear of the read-out on the left (room for six
        // digits) and of the right edge: on narrow screens it moves right and,
        // if need be, gets smaller.
        float readoutRight = 0.f;
        if (eng::Node* status = getChildByTag(kStatusMenuTag)) {
            // This label is only measured, not added. Six digits are reserved whatever the count
            // is now, so the title need not move when the number gets longer.
            eng::Label* digits = eng::Label::createWithSystemFont("000000", "Helvetica", fontSize);
            eng::Node* icon = status->getChildByTag(kStatusIconTag);
            readoutRight = status->getPositionX() + itemScale * widthOf(icon) * 0.5f + W * kLabelGap +
                           (digits ? digits->getContentSize().width : 0.f);
        }
        const float margin = H * kCornerMargin;
        // With W 480, H 320 and the read-out ending at 200, the room is 480 - 6.4 - 206.4 = 267.2.
        // A title 300 wide then has its font size multiplied by about 0.89. If no room is left at
        // all, the size stays as it is.
        const float room = W - margin - (readoutRight + margin);
        float width = label->getContentSize().width;
        if (room > 0.f && width > room) {
            label->setSystemFontSize(label->getSystemFontSize() * room / width);
            width = label->getContentSize().width;
        }
        // It stands on the sky of the showroom: a dark rim keeps it readable.
        label->enableOutline(label->getSystemFontSize() * kTextRim);
        // Measured again after the outline is set, so that the centring uses the label's final
        // size.
        width = label->getContentSize().width;
        const eng::Size size = label->getContentSize();
        // In the same window a title 260 wide would be centred at x 110, but the read-out pushes
        // it to 206.4; it then ends at 466.4, inside the right margin.
        const float x = std::max(W * 0.5f - width * 0.5f, readoutRight + margin);
        label->setPosition(x, H - (size.height + H * kTitleTopMargin));
        addChild(label);
    }

    if (sound) sound->setVisible(false);
    if (music) music->setVisible(false);
    return true;
}

// Uses the same test as init's choice of icon; the two must agree, or the number would stand
// beside the wrong picture.
int SelectionToolbar::getCount() {
    GameSettingsSingleton* game = GameSettingsSingleton::getInstance();
    return toolType != TOOL_COINS ? game->getTotalStars() : game->getAvailableCoins();
}

void SelectionToolbar::createStarsStatusUI(std::string, float fontSize, float y, float scale) {
    createStatusUI(kStarIcon, fontSize, y, scale);
}

void SelectionToolbar::createScoreStatusUI(std::string, float fontSize, float y, float scale) {
    createStatusUI(kCoinIcon, fontSize, y, scale);
}

// Stores the font size and scale in members because doCoinsUI and the title layout need the scale
// after this call. A missing icon is logged and the number is still shown.
void SelectionToolbar::createStatusUI(const std::string& iconFile, float fontSize, float y,
                                      float scale) {
    statusFontSize = fontSize;
    itemScale = scale;
    eng::Menu* status = eng::Menu::create();
    eng::MenuItemImage* icon = eng::MenuItemImage::create(iconFile, iconFile, nullptr);
    if (icon) {
        icon->setScale(itemScale);
        icon->setPosition(0.f, 0.f);
        status->addChild(icon, 0, kStatusIconTag);
    } else {
        eng::log("toolbar: status icon %s missing", iconFile.c_str());
    }
    eng::Label* text =
        eng::Label::createWithSystemFont(countText(getCount()), "Helvetica", statusFontSize);
    if (text) {
        text->enableOutline(statusFontSize * kTextRim);
        eng::MenuItemLabel* item = eng::MenuItemLabel::create(text, nullptr);
        // Anchored at the middle of its left edge, so a longer number grows to the right, away
        // from the icon.
        item->setAnchorPoint(eng::Vec2(0.f, 0.5f));
        status->addChild(item, 0, kStatusLabelTag);
    }
    addChild(status, 0, kStatusMenuTag);
    status->setPosition(scale * widthOf(icon) + statusShift, y);
    // Places the number beside the icon. It looks the menu up by tag, so it has to run after
    // addChild.
    doCoinsUI(nullptr);
}

// Rereads the count instead of taking it from the sender, so it can be called with null. It does
// nothing while the menu or the label is absent.
void SelectionToolbar::doCoinsUI(eng::Ref*) {
    eng::Node* status = getChildByTag(kStatusMenuTag);
    if (!status) return;
    auto* label = dynamic_cast<eng::MenuItemLabel*>(status->getChildByTag(kStatusLabelTag));
    eng::Node* icon = status->getChildByTag(kStatusIconTag);
    if (!label) return;
    label->setString(countText(getCount()));
    // Starts at the icon's right half plus the gap; with no icon only the gap is left.
    label->setPosition(itemScale * widthOf(icon) * 0.5f + winSize().width * kLabelGap, 0.f);
}

void SelectionToolbar::menuInfoCallback(eng::Ref*) {
    CommonSettings::getInstance()->playClickSound();
    // One settings box at a time.
    if (getChildByTag(kSettingsDialogTag)) return;
    SettingsDialog* dialog = SettingsDialog::create(true, true);
    if (dialog) addChild(dialog, 0, kSettingsDialogTag);
}

void SelectionToolbar::menuSoundCallback(eng::Ref* sender) {
    CommonSettings::getInstance()->playClickSound();
    auto* toggle = dynamic_cast<eng::MenuItemToggle*>(sender);
    // Index 1 is the "off" picture. A sender that is not a toggle counts as "on"; the music
    // callback follows the same rule.
    const bool on = !toggle || toggle->getSelectedIndex() != 1;
    CommonSettings::getInstance()->setSwitch(StoredKeys::kFx, on);
}

void SelectionToolbar::menuMusicCallback(eng::Ref* sender) {
    CommonSettings::getInstance()->playClickSound();
    auto* toggle = dynamic_cast<eng::MenuItemToggle*>(sender);
    CommonSettings::getInstance()->setMusic(!toggle || toggle->getSelectedIndex() != 1);
}

void SelectionToolbar::doItSelCallbackCancel(eng::Ref*) {}

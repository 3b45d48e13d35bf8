#include "game/selection/CustomTableViewLayer.h"

#include <algorithm>
#include <climits>

#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "game/data/CommonSettings.h"
#include "game/selection/CustomTableViewData.h"

namespace {
// Card pictures and the panel are drawn 517 units wide.
constexpr float kPictureWidth = 517.f;
constexpr float kPanelHeight = 388.f;  // the underlay picture is 517 x 388
constexpr float kTextShare = 0.9f;     // of the card's width, at most, for a text
constexpr const char* kFont = "Helvetica";
constexpr const char* kUnderlay = "images/selection/underlay.png";
constexpr const char* kLock = "images/buttons/lock.png";
constexpr const char* kRate = "images/buttons/rate_v1.png";
const eng::Color3B kPressedTint(128, 128, 128);
// The card's own panel is solid, so the sky and the hills stay behind it; a
// dark slate rather than black keeps it from looking like a hole.
constexpr unsigned char kPanelOpacity = 255;
const eng::Color3B kPanelColor(34, 40, 52);
// The shade over a locked card's picture.
constexpr unsigned char kLockShadeOpacity = 164;
}  // namespace

CustomTableViewLayer* CustomTableViewLayer::create(CustomTableViewData* data,
                                                   const eng::Size& size, int idx) {
    auto* layer = new CustomTableViewLayer();
    if (!layer->init(data, size, idx)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

std::string CustomTableViewLayer::numberToString(int value) { return std::to_string(value); }

void CustomTableViewLayer::createRoundedUnderlay(unsigned char opacity, bool /*rounded*/) {
    eng::Sprite* panel = eng::Sprite::create(kUnderlay);
    if (!panel) return;  // the texture cache has logged it
    const eng::Size& size = getContentSize();
    panel->setColor(opacity == kPanelOpacity ? kPanelColor : eng::Color3B(0, 0, 0));
    panel->setScale(size.width / kPictureWidth);
    panel->setPosition(size.width * 0.5f, size.height * 0.5f);
    panel->setOpacity(opacity);
    addChild(panel);
}

void CustomTableViewLayer::fitInside(eng::Label* label, float width) {
    if (!label) return;
    // Narrow cards (4:3) take a smaller font rather than text past the edge;
    // a thin rim keeps it readable over the picture.
    const float wide = label->getContentSize().width;
    if (width > 0.f && wide > width) label->setSystemFontSize(label->getSystemFontSize() * width / wide);
    label->enableOutline(label->getSystemFontSize() * 0.05f);
}

void CustomTableViewLayer::addInfoLabel(const std::string& text, float x, float y) {
    const float w = getContentSize().width;
    const float ph = std::min(getContentSize().height, w / kPictureWidth * kPanelHeight);
    eng::Label* label = eng::Label::createWithSystemFont(text, kFont, 0.12f * 0.6f * ph);
    if (!label) return;
    fitInside(label, getContentSize().width * kTextShare);
    label->setPosition(x, y);
    addChild(label, 0, kTagInfoLabel);
}

bool CustomTableViewLayer::init(CustomTableViewData* data, const eng::Size& size, int idx) {
    if (!eng::Layer::init()) return false;
    if (!data) {
        eng::log("CustomTableViewLayer: no item for card %d", idx);
        return false;
    }
    _idx = idx;
    _key = data->getKey();
    setContentSize(size);
    const float w = size.width;
    const float h = size.height;

    createRoundedUnderlay(kPanelOpacity);
    // The panel is as tall as the card on wide screens but shorter on narrow
    // ones: the lock and the texts keep to it, at the design's shares of it.
    const float ph = std::min(h, w / kPictureWidth * kPanelHeight);
    const float pb = (h - ph) * 0.5f;
    auto up = [ph, pb](float share) { return pb + share * ph; };

    const float pictureScale = w / kPictureWidth;
    float pictureHeight = 0.f;
    if (eng::Sprite* picture = eng::Sprite::create(data->getImageFile())) {
        picture->setScale(pictureScale);
        picture->setPosition(w * 0.5f, h * 0.5f);
        addChild(picture, 0, kTagPicture);
        pictureHeight = picture->getContentSize().height;
    } else {
        eng::log("CustomTableViewLayer: no picture \"%s\" for \"%s\"",
                 data->getImageFile().c_str(), _key.c_str());
    }

    if (data->isLocked()) {
        createRoundedUnderlay(kLockShadeOpacity);
        float lockScale = 1.f;
        if (eng::Sprite* lock = eng::Sprite::create(kLock)) {
            float iconHeight = lock->getContentSize().height;
            if (iconHeight > 0.f) lockScale = ph * 0.370370358f / iconHeight;
            lock->setScale(lockScale);
            lock->setPosition(w * 0.5f, up(1.f / 1.8f));
            addChild(lock, 0, kTagLock);
        }
        if (data->isSpecialOffer()) {
            eng::MenuItemImage* rate = eng::MenuItemImage::create(
                kRate, kRate, [this](eng::Ref*) { menuSpecialOfferCallback(); });
            if (rate) {
                if (eng::Node* pressed = rate->getSelectedImage()) pressed->setColor(kPressedTint);
                rate->setScale(0.8f * lockScale);
                eng::Menu* menu = eng::Menu::createWithArray({rate});
                menu->setPosition(w * 0.5f, up(0.17f));
                addChild(menu, 0, kTagRateMenu);
                eng::ScaleBy* grow = eng::ScaleBy::create(1.f, 1.15f);
                rate->runAction(eng::RepeatForever::create(
                    eng::Sequence::create(grow, grow->reverse(), eng::DelayTime::create(0.4f))));
            }
            addInfoLabel("RATE TO UNLOCK", w * 0.5f, up(0.31f));
        } else if (data->isDisplayStars()) {
            addInfoLabel("TO UNLOCK: " + numberToString(data->getStarPrice()) + " STARS", w * 0.5f,
                         up(0.25f));
        } else {
            addInfoLabel("TO UNLOCK: " + numberToString(data->getCoinPrice()) + " COINS", w * 0.5f,
                         up(0.25f));
        }
    } else if (data->isDisplayStars()) {
        CommonSettings* settings = CommonSettings::getInstance();
        const int level = settings->getCurrentLevelIndex(_key);
        const int stars = settings->getStars(_key);
        addInfoLabel("LEVEL: " + numberToString(level < INT_MAX ? level + 1 : level) + " | STARS: " + numberToString(stars),
                     w * 0.5f, up(0.25f));
    }

    if (eng::Label* title = eng::Label::createWithSystemFont(data->getTitle(), kFont, 0.1f * h)) {
        fitInside(title, w * kTextShare);
        title->setAnchorPoint(eng::Vec2(0.f, 0.f));
        const float titleWidth = title->getContentSize().width * title->getScale();
        const float titleHeight = title->getContentSize().height * title->getScale();
        // Just above the picture, but never above the panel's top edge.
        const float panelTop = h * 0.5f + w / kPictureWidth * kPanelHeight * 0.5f;
        const float y = std::min(h * 0.5f + pictureHeight * pictureScale * 0.5f,
                                 panelTop - titleHeight - h * 0.02f);
        title->setPosition(w * 0.5f - titleWidth * 0.5f, y);
        addChild(title, 0, kTagTitle);
    }
    return true;
}

void CustomTableViewLayer::menuSpecialOfferCallback() {
    eng::RefPtr<CustomTableViewLayer> keep(this);
    CommonSettings* settings = CommonSettings::getInstance();
    settings->unlock(_key);
    // Stores "rated" (flushed) and opens the store's rating page.
    settings->setRated();
    eng::NotificationCenter::getInstance()->postNotification(kNotificationRateForFreeBike, this);
}

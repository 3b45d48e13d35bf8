/*
 * Builds a selection screen: a horizontal row of cards read from a JSON list, with buttons below
 * it. The object is both data source and delegate of its table, which calls back for the cell
 * count, sizes and contents. Items and cell sizes must therefore be set before the table is
 * created and reloaded, and the buttons come last because they take their height from the table.
 * An empty spacer cell stands at each end of the row, so cell index is item index plus one
 * throughout.
 */
#include "game/selection/SelectionScrollView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TexParams.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/data/CommonSettings.h"
#include "game/data/SafeJson.h"
#include "game/selection/CustomTableViewData.h"
#include "game/selection/CustomTableViewLayer.h"

namespace {
constexpr const char* kBackground = "images/selection_bg.png";
constexpr const char* kBackButton = "images/buttons/back.png";
constexpr const char* kRateButton = "images/buttons/rate_v1.png";
const eng::Color3B kPressedTint(128, 128, 128);

// A button whose three looks are one picture, the pressed one darkened.
eng::MenuItemImage* makeButton(const char* image, const eng::MenuItem::Callback& callback) {
    eng::MenuItemImage* item = eng::MenuItemImage::create(image, image, image, callback);
    if (item && item->getSelectedImage()) item->getSelectedImage()->setColor(kPressedTint);
    return item;
}
}  // namespace

SelectionScrollView* SelectionScrollView::create(const std::string& listFile) {
    auto* view = new SelectionScrollView();
    if (!view->init(listFile)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

SelectionScrollView::~SelectionScrollView() {
    // The table may outlive this screen in an autorelease pool; it must not
    // call back into it.
    if (eng::TableView* table = getTableView()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

bool SelectionScrollView::init(std::string listFile) {
    if (!eng::Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    if (eng::Node* background = createViewBackground()) addChild(background);

    Json::Value root;
    // A list that cannot be parsed gives a row of two spacers; init still succeeds.
    if (SafeJson::parseFile(listFile, root)) {
        const Json::Value items = SafeJson::list(root, "category", listFile);
        for (unsigned i = 0;; ++i) {
            const Json::Value& element = SafeJson::at(items, i);
            // There is no count to loop to: the first null element ends the list, including a
            // literal null in the middle of it.
            if (element.isNull()) break;
            if (!element.isObject()) {
                eng::log("%s: item %u of \"category\" is not an object, skipped", listFile.c_str(), i);
                continue;
            }
            _items.push_back(std::make_unique<CustomTableViewData>(element));
            // The index is the place in _items, not in the file. If element 0 is skipped as
            // malformed, element 1 gets index 0 and is the one left unlocked.
            initLock(_items.back().get(), int(_items.size()) - 1, element);
        }
    }

    // The row keeps to the right of the showroom ride (which the world's
    // camera holds at a quarter of the width): the ride stays in clear view
    // and the card in the middle of the row is the one chosen.
    const float rowLeft = showroomWidth(win);
    const float rowWidth = win.width - rowLeft;
    _cellHeight = 0.64f * win.height;
    // The part of each cell its card leaves free. The card starts at the cell's left edge, so this
    // is the gap to the next card.
    _cellInset = 0.15f * win.height;
    // No wider than a card whose panel (517 x 388) still fits its height: on
    // very wide screens it would reach up into the toolbar.
    _cellWidth = std::min({0.54f * win.width, 0.8f * rowWidth,
                           _cellHeight * 517.f / 388.f + _cellInset});
    // Centres the first and last card at the ends of the scroll, counting the gap as free space.
    // For a 1280 x 720 window the row is 816 wide, the cell 652.8 and the gap 108, so the spacer
    // is 135.6. The card, 544.8 wide, then has its middle at 135.6 + 272.4 = 408, half the row.
    _spacerWidth = std::max(0.f, (rowWidth - _cellWidth + _cellInset) * 0.5f);

    eng::TableView* table = eng::TableView::create(this, eng::Size(rowWidth, _cellHeight));
    table->setDirection(eng::TableView::Direction::Horizontal);
    table->setPosition(rowLeft, 0.5f * win.height - 0.45f * _cellHeight);
    table->setDelegate(this);
    table->setTag(kTableTag);
    addChild(table);
    table->reloadData();
    // The row settles with a card in the middle, never between two.
    table->setSnapRange(1, int(_items.size()));
    // Called once by hand so that card visibility is right before any scrolling happens.
    scrollViewDidScroll(table);

    createButtons();
    return true;
}

eng::TableView* SelectionScrollView::getTableView() const {
    return dynamic_cast<eng::TableView*>(getChildByTag(kTableTag));
}

void SelectionScrollView::initLock(CustomTableViewData* data, int index, Json::Value /*item*/) {
    // Only the first item starts open.
    if (data) data->setLocked(index != 0);
}

float SelectionScrollView::showroomWidth(const eng::Size& win) {
    // At 1280 x 720 this is 320 + 144 = 464. The 45 percent cap takes over only when the window is
    // taller than wide, and keeps at least 55 percent for the row.
    return std::min(win.width * 0.25f + win.height * 0.2f, win.width * 0.45f);
}

void SelectionScrollView::scrollViewDidScroll(eng::TableView* table) {
    if (!table || !table->getContainer()) return;
    // A card more than half past the row's left edge is put away: it would
    // stand over the showroom ride.
    const float offset = table->getContentOffset();
    const float cardWidth = std::max(0.f, _cellWidth - _cellInset);
    // Tests the card's middle in row coordinates; the offset turns negative as the row moves left.
    // With a card 544.8 wide in a cell at 135.6, offset -400 gives 8 and stays visible, while -500
    // gives -92 and is hidden.
    for (eng::Node* cell : table->getContainer()->getChildren())
        cell->setVisible(cell->getPositionX() + offset + cardWidth * 0.5f >= 0.f);
}

void SelectionScrollView::scrollViewDidZoom(eng::TableView* /*table*/) {}

void SelectionScrollView::tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) {
    if (!cell) return;
    const int idx = cell->getIdx();
    if (idx <= 0 || idx > int(_items.size())) return;  // the spacers
    CommonSettings::getInstance()->playClickSound();
    tableCellTouched(table, cell, _items[std::size_t(idx - 1)].get());
}

void SelectionScrollView::tableCellTouched(eng::TableView* table, eng::TableViewCell* cell,
                                           CustomTableViewData* /*data*/) {
    // A card reads its item's lock state only when it is built, so a change shows once its cell is
    // made anew.
    if (table && cell) table->updateCellAtIndex(cell->getIdx());
}

int SelectionScrollView::numberOfCellsInTableView(eng::TableView* /*table*/) {
    return int(_items.size()) + 2;
}

eng::Size SelectionScrollView::tableCellSizeForIndex(eng::TableView* /*table*/, int idx) {
    if (idx <= 0 || idx > int(_items.size())) return eng::Size(_spacerWidth, _cellHeight);
    return eng::Size(_cellWidth, _cellHeight);
}

eng::TableViewCell* SelectionScrollView::tableCellAtIndex(eng::TableView* table, int idx) {
    eng::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = eng::TableViewCell::create();
    // A reused cell still carries its former card, which must go even when the cell now serves as
    // a spacer.
    cell->removeAllChildren();
    if (idx <= 0 || idx > int(_items.size())) return cell;
    const eng::Size size = tableCellSizeForIndex(table, idx);
    // The card receives the cell index, so its getIdx() is one more than its item's place in
    // _items. If no card can be made, the cell stays empty.
    CustomTableViewLayer* card = CustomTableViewLayer::create(
        _items[std::size_t(idx - 1)].get(), eng::Size(size.width - _cellInset, size.height), idx);
    if (card) cell->addChild(card);
    return cell;
}

void SelectionScrollView::menuBackCallback(eng::Ref* /*sender*/) {}

void SelectionScrollView::menuRateCallback(eng::Ref* /*sender*/) {}

eng::Node* SelectionScrollView::createViewBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* background =
        eng::Sprite::create(kBackground, eng::Rect(0.f, 0.f, win.width, win.height));
    if (!background) return nullptr;  // the texture cache has logged it
    // The picture is tiled over the window.
    eng::TexParams params;
    params.minFilter = GL_LINEAR;
    params.magFilter = GL_LINEAR;
    // The sprite's rectangle is as large as the window, so texture coordinates run past the
    // picture and need repeat wrapping to tile. OpenGL ES 2 allows that only for pictures whose
    // sides are powers of two.
    params.wrapS = GL_REPEAT;
    params.wrapT = GL_REPEAT;
    background->getTexture()->setTexParameters(params);
    background->setPosition(win.width * 0.5f, win.height * 0.5f);
    return background;
}

void SelectionScrollView::createButtons() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Node* table = getChildByTag(kTableTag);
    const float tableY = table ? table->getPositionY() : 0.f;

    eng::MenuItemImage* back =
        makeButton(kBackButton, [this](eng::Ref* sender) { menuBackCallback(sender); });
    eng::MenuItemImage* rate =
        makeButton(kRateButton, [this](eng::Ref* sender) { menuRateCallback(sender); });

    // Button sizes are meant for a window 640 high; at 720 the factor is 1.125.
    const float s = win.height / 640.f;
    // This is the unscaled size, so each use below multiplies by s itself. It also places the menu
    // when the back button is not shown.
    const eng::Size backSize = back ? back->getContentSize() : eng::Size::ZERO;
    if (back) back->setScale(s);
    if (rate) rate->setScale(s);

    std::vector<eng::MenuItem*> items;
    if (_showBackButton) {
        if (back) {
            back->setPosition(0.f, 0.f);
            items.push_back(back);
        }
        if (rate) {
            // One back-button width plus a gap of 10, both scaled: a 100 wide picture at 720 high
            // gives 112.5 + 11.25 = 123.75.
            rate->setPosition(s * backSize.width + s * 10.f, 0.f);
            items.push_back(rate);
        }
    } else if (rate) {
        rate->setPosition(0.f, 0.f);
        items.push_back(rate);
    }
    eng::Menu* menu = eng::Menu::createWithArray(items);
    addChild(menu);
    // Hangs the buttons from the table's lower edge, so they follow the row when its position
    // changes in init.
    menu->setPosition(s * backSize.width, tableY - 0.4f * s * backSize.height);
    _buttonMenu = menu;
}

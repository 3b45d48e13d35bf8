/*
 * Copies one JSON list item into plain fields, with SafeJson supplying the defaults.
 */
#include "game/selection/CustomTableViewData.h"

#include "game/data/SafeJson.h"

CustomTableViewData::CustomTableViewData(const Json::Value& item)
    : _imageFile(SafeJson::getString(item, "imgfile")),
      _title(SafeJson::getString(item, "title")),
      _key(SafeJson::getString(item, "key")),
      _displayStars(SafeJson::getBool(item, "displaystars", false)),
      _specialOffer(SafeJson::getBool(item, "specialoffer", false)) {
    // Prices sit one level down, as in {"cost": {"coins": 500}}; without "cost" they become 0 and
    // -1.
    const Json::Value& cost = SafeJson::member(item, "cost");
    _coinPrice = SafeJson::getInt(cost, "coins", 0);
    _starPrice = SafeJson::getInt(cost, "stars", -1);
}

#pragma once
#include <json/json.h>

#include <string>

// One selectable item of a selection row (a ride or a terrain), read from
// one element of the list file's "category" array.
class CustomTableViewData {
public:
    CustomTableViewData() = default;
    // Reads the members it knows; missing or mistyped ones take defaults
    // (no star price: -1). Starts locked.
    explicit CustomTableViewData(const Json::Value& item);

    const std::string& getImageFile() const { return _imageFile; }
    const std::string& getTitle() const { return _title; }
    const std::string& getKey() const { return _key; }
    int getCoinPrice() const { return _coinPrice; }
    int getStarPrice() const { return _starPrice; }
    bool isLocked() const { return _locked; }
    void setLocked(bool locked) { _locked = locked; }
    bool isDisplayStars() const { return _displayStars; }
    bool isSpecialOffer() const { return _specialOffer; }

private:
    std::string _imageFile;
    std::string _title;
    std::string _key;
    int _coinPrice = 0;
    int _starPrice = -1;
    bool _locked = true;
    bool _displayStars = false;
    bool _specialOffer = false;
};

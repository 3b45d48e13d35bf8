#pragma once
#include <string>

// Where the run-time content lives: $TAVROX_ASSETS when set, else the
// "assets" folder of the checkout the executable was built in (found by
// walking up from the executable: build/desktop/tavrox -> <repo>/assets).
class AssetsRoot {
public:
    static constexpr int kMaxLevelsUp = 5;

    // "" when neither gives an existing folder.
    static std::string find(const char* envValue, const std::string& executablePath);
    static std::string find();
};

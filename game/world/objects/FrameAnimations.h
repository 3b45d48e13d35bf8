#pragma once
#include <string>

namespace eng {
class Animation;
}

// Frame animations cut from one picture, their frames kept in the
// SpriteFrameCache under the picture's name so a sheet is cut only once.
class FrameAnimations {
public:
    // Explosion sheets: a wide picture is a single row of square frames (as
    // ours are: 64 x 64 each), a squarer one a 4 x 4 grid read row by row.
    // Null (logged) when the picture is missing.
    static eng::Animation* explosion(const std::string& file, float frameTime);
    // A single row of square frames of the given side (pixels).
    static eng::Animation* row(const std::string& file, float side, float frameTime);

    static constexpr int kGridColumns = 4;
    static constexpr int kGridRows = 4;

private:
    static eng::Animation* grid(const std::string& file, int columns, int rows, float frameTime);
};

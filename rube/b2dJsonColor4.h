#pragma once

// A colour as scene files give it: red, green, blue, alpha, each 0 to 255.
struct b2dJsonColor4 {
    int r = 255;
    int g = 255;
    int b = 255;
    int a = 255;

    bool operator==(const b2dJsonColor4& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    bool operator!=(const b2dJsonColor4& o) const { return !(*this == o); }
};

#pragma once
#include <string>

// The built-in motocross scene: the orange bike with its rider as RUBE scene
// text. It is part of the program, never read from a file; MotoX swaps its
// picture folder word for the ride's colour.
class MotoXScene {
public:
    static const std::string& text();
};

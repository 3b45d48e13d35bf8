#pragma once

// Gives the director a headless view of the given size (once per process;
// later calls resize it), so window-dependent values can be computed.
class DataWindow {
public:
    static void ensure(float width, float height);
};

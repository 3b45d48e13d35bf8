#pragma once
#include <string>

// How a race ended, as the desktop host reports it.
struct RaceResult {
    bool finished = false;  // the finish line was touched
    bool crashed = false;   // "hero failed mission" was posted
    float distance = 0.f;   // metres travelled by the hero
    float finish = 0.f;     // metres from the start to the finish line
    int coins = 0;          // coin value picked up
    int pickups = 0;        // coin bonuses picked up
    int bonuses = 0;        // coin bonuses created (all of the level once at the finish)
    float time = 0.f;       // seconds raced
    long long frames = 0;   // frames raced

    // race-result finished=<0|1> crashed=<0|1> distance=<m> finish=<m>
    // coins=<n> bonuses=<picked>/<total> time=<s> frames=<n>
    std::string line() const;
};

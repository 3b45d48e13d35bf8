#pragma once
#include <functional>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/scene/Layer.h"

namespace eng {
class Event;
class Node;
class Scene;
class Touch;
}  // namespace eng
class GameLayer;

// How to ride, in one picture page, shown before the first races: the brake
// and go zones at the screen edges with their signs, the two tilted phones
// for leaning in the middle and, where the player has a keyboard, the keys
// beside each picture. Any touch or the play button starts the race, once.
class Howto : public eng::Layer {
public:
    static eng::Scene* scene();
    static Howto* create();

    bool init() override;
    void playLevel();
    // The back key: to the terrain selection, as its back action leads the
    // other way. Counts no visit.
    void goBack();
    bool isStarting() const { return starting; }
    // What builds the race screen (GameLayer::scene); tests put in one that
    // fails, which no level file can make happen.
    using RaceSceneMaker = std::function<eng::Scene*(GameLayer**)>;
    void setRaceSceneMaker(RaceSceneMaker maker) { makeRaceScene = std::move(maker); }

    // One part of the page (brake, go, the two leans and, with a keyboard,
    // the way back): the screen rectangle it keeps to and what is
    // drawn in it (tests check that nothing leaves its box or meets another).
    struct Zone {
        eng::Rect box;
        std::vector<eng::Node*> contents;
    };
    const std::vector<Zone>& getZones() const { return zones; }
    // The play button, in screen points.
    const eng::Rect& getPlayBox() const { return playBox; }

protected:
    Howto() = default;

    bool starting = false;

private:
    void layoutEdgeZone(const eng::Rect& box, const char* sign, const char* text,
                        const char* keys, const char* pad);
    void layoutMiddle(const eng::Rect& area, bool withKeys);

    std::vector<Zone> zones;
    eng::Rect playBox;
    RaceSceneMaker makeRaceScene;
};

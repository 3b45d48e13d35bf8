#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rube/b2dJson.h"

#include "PictureCheck.h"
#include "ProblemLog.h"

// RUBE scene files: each loads with our reader with nothing skipped, every
// picture it names is good, and the images the world turns into objects
// have what those objects need. A section file also has its "terrain"
// ground chain, drawn left to right, and its "enterSectionSensor"; a finish
// section a "finish" image on a body; and no two of its images share a body.
class SceneCheck {
public:
    enum class Role { Scene, Section, Finish };

    // The ground line of a section as the level's ground merge reads it.
    struct Ground {
        bool found = false;
        int points = 0;
        float startX = 0.f, startY = 0.f;
        float endX = 0.f, endY = 0.f;
    };

    // The drawn band skips pieces of ground narrower than 5 pixels.
    static constexpr float kMinDrawnStep = 5.0f / 32.0f;
    // Lines reported per file for one kind of fault in the ground line.
    static constexpr int kMaxGroundLines = 3;
    // How far (m) an obstacle may reach under the ground line.
    static constexpr float kMaxSink = 0.03f;

    SceneCheck(ProblemLog& log, PictureCheck& pictures) : _log(log), _pictures(pictures) {}

    // Checks the file (once per role) and returns its ground line.
    Ground check(const std::string& root, const std::string& name, Role role);

private:
    void checkText(const std::string& root, const std::string& name, const std::string& text,
                   Role role, Ground& ground);
    void readGround(const std::string& name, const std::string& text, Ground& ground);
    // Crates, blocks and logs: pictures of things the bike must hit.
    static bool isObstaclePicture(const std::string& file);
    // Obstacles stand on the ground line, not sunk into it.
    void checkObstaclesStand(const std::string& name, b2dJson& json,
                             const std::vector<b2dJsonImage*>& images);

    ProblemLog& _log;
    PictureCheck& _pictures;
    std::map<std::pair<std::string, int>, Ground> _done;
};

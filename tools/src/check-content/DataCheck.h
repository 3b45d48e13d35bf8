#pragma once
#include <json/json.h>

#include <set>
#include <string>
#include <vector>

#include "PictureCheck.h"
#include "ProblemLog.h"
#include "SceneCheck.h"

// The two game-data files: they parse, every file they name is there and
// loads in the role the game gives it, the ids they cross-reference exist,
// and random levels can be drawn from them (enough templates, grounds that
// join whatever order they are drawn in, within the ground's point limit).
class DataCheck {
public:
    // Sections before the finish in the longest random level.
    static constexpr int kLongestLevel = 4;
    // Points the level's merged ground can hold.
    static constexpr int kMaxGroundPoints = 7000;
    // Sections join by x alone: their heights must meet (m).
    static constexpr float kJoinTolerance = 0.01f;

    DataCheck(ProblemLog& log, PictureCheck& pictures, SceneCheck& scenes)
        : _log(log), _pictures(pictures), _scenes(scenes) {}

    void checkGameData(const std::string& root, const std::string& name);
    void checkRides(const std::string& root, const std::string& name);

private:
    struct Template {
        std::string file;
        SceneCheck::Ground ground;
    };

    bool parse(const std::string& root, const std::string& name, Json::Value& out);
    std::set<std::string> checkParallax(const std::string& root, const std::string& name,
                                        const Json::Value& data);
    std::set<std::string> checkTerrains(const std::string& root, const std::string& name,
                                        const Json::Value& data,
                                        const std::set<std::string>& backgrounds);
    void checkLevels(const std::string& root, const std::string& name, const Json::Value& data,
                     const std::set<std::string>& terrains);
    std::vector<Template> checkTemplates(const std::string& root, const std::string& name,
                                         const Json::Value& list, const char* member,
                                         SceneCheck::Role role, bool toFirstNull);
    void checkJoins(const std::string& name, const std::vector<Template>& sections,
                    const std::vector<Template>& finishes);
    void checkGroundBudget(const std::string& name, const std::vector<Template>& sections,
                           const std::vector<Template>& finishes);
    void checkCategories(const std::string& root, const std::string& name,
                         const Json::Value& list, const std::set<std::string>& terrains);

    ProblemLog& _log;
    PictureCheck& _pictures;
    SceneCheck& _scenes;
};

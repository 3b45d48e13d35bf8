/*
 * Loads the built-in motocross scene and the bicycle's scene file into throwaway worlds and logs
 * what is wrong with them. A scene that gives no world ends its check at once; after that each
 * problem is logged and the check goes on, so one run can report several. The pictures the scenes
 * name are handed to the shared picture check.
 */
#include "BikeCheck.h"

#include "game/riders/Bicycle.h"
#include "game/riders/MotoXScene.h"
#include "rube/b2dJson.h"

#include <box2d/box2d.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <set>
#include <vector>

void BikeCheck::check(const std::string& root) {
    const std::string label = "built-in motocross scene";
    b2dJson json;
    std::string error;
    std::unique_ptr<b2World> world(json.readFromString(MotoXScene::text(), error));
    if (!world) {
        _log.add(label, "does not load: " + error);
        return;
    }
    // A scene can load and still have dropped parts, so the skipped list is checked apart from the
    // load error.
    for (const std::string& s : json.getSkipped()) _log.add(label, "skipped " + s);
    std::vector<b2dJsonImage*> images;
    json.getAllImages(images);
    // A set, so that a picture used by several images is required once per colour.
    std::set<std::string> files;
    for (const b2dJsonImage* im : images) files.insert(im->file);
    const std::string orange = kColours[0];
    for (const char* colour : kColours) {
        // Taken by copy, because the name is rewritten for each colour.
        for (std::string file : files) {
            const auto at = file.find(orange);
            // Swaps the first occurrence of the folder word: "x/Motocross_Orange/y.png" becomes
            // "x/Motocross_Neon/y.png". A name without the word stays as it is and is required
            // again for each colour.
            if (at != std::string::npos) file.replace(at, orange.size(), colour);
            _pictures.require(root, file, label, std::string(colour) + " picture");
        }
    }
}

void BikeCheck::checkBicycle(const std::string& root, const std::string& file) {
    std::ifstream in(root + "/" + file, std::ios::binary);
    if (!in) {
        _log.add(file, "is missing: the bicycle has no scene");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    b2dJson json;
    std::string error;
    std::unique_ptr<b2World> world(json.readFromString(text.str(), error));
    if (!world) {
        _log.add(file, "does not load: " + error);
        return;
    }
    for (const std::string& s : json.getSkipped()) _log.add(file, "skipped " + s);
    for (const char* body : {"vehicle", "mainBody", "rearwheel", "frontwheel", "crank"})
        if (!json.getBodyByName(body)) _log.add(file, std::string("has no body \"") + body + "\"");
    if (!json.getFixtureByName("fixturePlayerCollapseSensor"))
        _log.add(file, "has no crash sensor \"fixturePlayerCollapseSensor\"");
    struct Need {
        const char* name;
        b2JointType type;
    };
    // Name and kind are checked together: a joint with the right name but another type is reported
    // just like an absent one.
    const Need joints[] = {{"rearDrivejoint", e_revoluteJoint}, {"wheeljoint0", e_wheelJoint},
                           {"revolutejoint15", e_revoluteJoint}, {"distancejoint3", e_distanceJoint},
                           {"distancejoint4", e_distanceJoint},  {"distancejoint5", e_distanceJoint},
                           {"distancejoint6", e_distanceJoint},  {"revolutejoint8", e_revoluteJoint},
                           {"revolutejoint9", e_revoluteJoint},  {"revolutejoint10", e_revoluteJoint}};
    for (const Need& need : joints) {
        const b2Joint* joint = json.getJointByName(need.name);
        if (!joint || joint->GetType() != need.type)
            _log.add(file, std::string("has no joint \"") + need.name + "\" of the kind the bicycle drives");
    }
    std::vector<b2dJsonImage*> images;
    json.getAllImages(images);
    // The names are required as written, with no colour swap, and once per image even when images
    // share a file.
    for (const b2dJsonImage* im : images) _pictures.require(root, im->file, file, "picture");
}

#include "BikeCheck.h"

#include "game/riders/MotoXScene.h"
#include "rube/b2dJson.h"

#include <box2d/box2d.h>

#include <memory>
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
    for (const std::string& s : json.getSkipped()) _log.add(label, "skipped " + s);
    std::vector<b2dJsonImage*> images;
    json.getAllImages(images);
    std::set<std::string> files;
    for (const b2dJsonImage* im : images) files.insert(im->file);
    const std::string orange = kColours[0];
    for (const char* colour : kColours) {
        for (std::string file : files) {
            const auto at = file.find(orange);
            if (at != std::string::npos) file.replace(at, orange.size(), colour);
            _pictures.require(root, file, label, std::string(colour) + " picture");
        }
    }
}

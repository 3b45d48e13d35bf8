/*
 * Turns one JSON image record into a plan image: plain members, tint, corners and the body it is
 * attached to. The file's body index is translated through `bodyPlaces`, so the bodies have to be
 * read before the images. Checks report to one member reader, and a failure becomes a single line
 * in `skipped`.
 */
#include "rube/RubeImageReader.h"

#include "rube/RubeLabel.h"
#include "rube/RubeLimits.h"
#include "rube/RubeMemberReader.h"
#include "rube/RubeNumbers.h"

#include <climits>

namespace {

// A missing tint leaves the array as the caller had it. All four values are checked before the
// first is written, so a bad list never leaves a mixed colour.
void readTint(RubeMemberReader& r, int tint[4]) {
    const Json::Value& v = r.value("colorTint");
    if (v.isNull()) return;
    bool ok = v.isArray() && v.size() == 4;
    for (Json::ArrayIndex i = 0; ok && i < 4; ++i)
        ok = v[i].isInt() && v[i].asInt() >= 0 && v[i].asInt() <= 255;
    if (!ok) return r.fail("colorTint is not four integers 0 to 255");
    for (Json::ArrayIndex i = 0; i < 4; ++i) tint[i] = v[i].asInt();
}

}  // namespace

bool RubeImageReader::read(int index, const Json::Value& value, const std::vector<int>& bodyPlaces,
                           std::vector<std::string>& skipped, RubeScenePlan::Image& out) {
    const std::string label = RubeLabel::item("image", index, value);
    if (!value.isObject()) {
        skipped.push_back(label + ": not an object");
        return false;
    }
    out = RubeScenePlan::Image();
    b2dJsonImage* image = &out.image;
    RubeMemberReader r(value);
    image->name = r.getString("name");
    image->path = r.getString("path");
    image->file = r.getString("file");
    const int bodyIndex = r.getInt("body", -1, INT_MIN, INT_MAX);
    image->center = r.getVec("center", b2Vec2(0.0f, 0.0f), RubeLimits::kMaxCoord);
    image->angle = r.getFloat("angle", 0.0f, -RubeLimits::kMaxAngle, RubeLimits::kMaxAngle);
    image->scale = r.getFloat("scale", 1.0f, 0.0f, RubeLimits::kMaxCoord);
    image->aspectScale =
        r.getFloat("aspectScale", 1.0f, -RubeLimits::kMaxFactor, RubeLimits::kMaxFactor);
    image->flip = r.getBool("flip", false);
    image->opacity = r.getFloat("opacity", 1.0f, 0.0f, 1.0f);
    image->filter = r.getInt("filter", 1, INT_MIN, INT_MAX);
    image->renderOrder =
        r.getFloat("renderOrder", 0.0f, -RubeLimits::kMaxCoord, RubeLimits::kMaxCoord);
    readTint(r, image->colorTint);
    std::vector<b2Vec2> corners;
    const bool hasCorners = r.getVecList("corners", corners, RubeLimits::kMaxCoord);
    if (r.ok() && hasCorners && corners.size() != 4) r.fail("corners does not hold 4 points");
    // -1 means the image has no body. With bodyPlaces {0, -1, 1}, index 2 gives place 1, index 1
    // fails because that body was left out, and index 3 is out of range.
    if (r.ok() && bodyIndex != -1) {
        if (bodyIndex < 0 || static_cast<size_t>(bodyIndex) >= bodyPlaces.size())
            r.fail("body index " + std::to_string(bodyIndex) + " is out of range (" +
                   std::to_string(bodyPlaces.size()) + " bodies)");
        else if (bodyPlaces[static_cast<size_t>(bodyIndex)] < 0)
            r.fail("its body (body " + std::to_string(bodyIndex) + ") was skipped");
        else
            out.body = bodyPlaces[static_cast<size_t>(bodyIndex)];
    }
    if (!r.ok()) {
        skipped.push_back(label + ": " + r.problem());
        return false;
    }
    // Corners from the file are taken as they are. Without them they are worked out, which has to
    // wait until the members above are set.
    if (hasCorners)
        for (int i = 0; i < 4; ++i) image->corners[i] = corners[static_cast<size_t>(i)];
    else
        image->updateCorners();
    image->customProperties.readJson(r.value("customProperties"), label, skipped);
    return true;
}

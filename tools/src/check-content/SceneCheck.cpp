/*
 * Loads a scene as a Box2D world, to inspect images, bodies and fixtures, and for race roles again
 * as plain JSON, to measure the ground in file order. check() keeps the resulting Ground by name
 * and role, so a scene used in many levels is worked through once for each role. Role::Scene gets
 * the image tests alone; the other roles add the obstacle, body-sharing, ground and entry-sensor
 * tests, and Finish also asks for a finish image. Problems go to the log, while heights and point
 * count go back to the caller.
 */
#include "SceneCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ContentFiles.h"
#include "game/data/SafeJson.h"
#include "rube/b2dJson.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace {

const char* const kExplosionSheet = "images/obj/Explosions/anim/explosion_frames.png";
const char* const kBlockSheet = "images/obj/Explosions/anim/block_destroy_frames.png";
// The rider's crash sensor meets only fixtures of this category.
constexpr uint16 kWorldCategory = 0x0001;

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

std::string imageLabel(int index, const b2dJsonImage& image) {
    std::string label = "image " + std::to_string(index);
    if (!image.name.empty()) label += " (" + image.name + ")";
    return label;
}

// The damage picture of a block at `level`: the first "01" and all after it
// become "0<level>.png", as the block does it.
std::string damageFile(const std::string& file, int level) {
    // For level 2, a/Blocks/b01.png becomes a/Blocks/b02.png, and b01_x.png becomes b02.png as
    // well, since the rest is cut. An empty result means there is no "01", which checkText uses as
    // its test. Levels must stay at one digit, as the "0" in front is fixed.
    const auto at = file.find("01");
    if (at == std::string::npos) return std::string();
    return file.substr(0, at) + "0" + std::to_string(level) + ".png";
}

// The coin's spin sheet: the part from the first "." becomes "_frames.png".
std::string framesFile(const std::string& file) {
    // coin.png gives coin_frames.png, and so does coin.v2.png. A name without a dot just gets the
    // ending added.
    const auto dot = file.find('.');
    return (dot == std::string::npos ? file : file.substr(0, dot)) + "_frames.png";
}

}  // namespace

SceneCheck::Ground SceneCheck::check(const std::string& root, const std::string& name, Role role) {
    const auto key = std::make_pair(name, static_cast<int>(role));
    auto done = _done.find(key);
    if (done != _done.end()) return done->second;
    Ground ground;
    std::string text, why;
    if (!ContentFiles::read(ContentFiles::join(root, name), text, why))
        _log.add(name, why);
    else
        checkText(root, name, text, role, ground);
    _done[key] = ground;
    return ground;
}

void SceneCheck::checkText(const std::string& root, const std::string& name,
                           const std::string& text, Role role, Ground& ground) {
    // Declared before the world, so it is destroyed after it. The images and the bodies they point
    // to are used to the end of this function, so both have to live that long.
    b2dJson json;
    std::string error;
    std::unique_ptr<b2World> world(json.readFromString(text, error));
    if (!world) {
        _log.add(name, "is not a scene file: " + error);
        return;
    }
    // A file checked in two roles repeats these lines; the log keeps one.
    for (const std::string& s : json.getSkipped()) _log.add(name, "skipped " + s);

    std::vector<b2dJsonImage*> images;
    json.getAllImages(images);
    // Pictures asked for, with who asked first and how many asked, so one
    // missing picture is one line however many images use it.
    struct Need {
        std::string what;
        std::string first;
        int count = 0;
    };
    std::map<std::string, Need> needs;
    std::vector<std::string> order;
    // Counts a request and keeps the first asker's label. `order` remembers the sequence, because
    // the map would give the pictures sorted by name.
    auto need = [&](const std::string& file, const std::string& what, const std::string& label) {
        Need& n = needs[file];
        if (n.count++ == 0) {
            n.what = what;
            n.first = label;
            order.push_back(file);
        }
    };
    bool crates = false, blocks = false;
    for (size_t i = 0; i < images.size(); ++i) {
        const b2dJsonImage& im = *images[i];
        const std::string label = imageLabel(static_cast<int>(i), im);
        if (im.file.empty()) {
            _log.add(name, label + " names no picture file");
            continue;
        }
        need(im.file, "picture", label);
        const bool bodyless = im.body == nullptr;
        if (im.name == "finish") {
            if (bodyless)
                _log.add(name, label + " is the finish line but has no body: it cannot be touched");
            else if (!im.body->GetFixtureList())
                _log.add(name, label + " is the finish line but its body has no fixture");
            // The name decides here, whatever the picture shows: a finish image skips the block,
            // coin, crate and obstacle tests below.
            continue;
        }
        if (contains(im.file, "/Blocks/")) {
            blocks = true;
            if (bodyless) _log.add(name, label + " is a block without a body: it can never break");
            if (damageFile(im.file, 1).empty()) {
                _log.add(name, label + " block picture " + im.file +
                                   " has no \"01\" to number its damage pictures");
            } else {
                // The scene's own picture was asked for above, so 2 to 4 are left: b02.png,
                // b03.png and b04.png for b01.png.
                for (int level = 2; level <= 4; ++level)
                    need(damageFile(im.file, level), "damage picture", label);
            }
        } else if (contains(im.file, "Bonuses/anim/")) {
            if (bodyless) _log.add(name, label + " is a coin without a body: it can never be picked up");
            need(framesFile(im.file), "spin sheet", label);
        } else if (contains(im.file, "/Crates/")) {
            crates = true;
            if (bodyless) _log.add(name, label + " is a crate without a body: it can never explode");
        }
        // On the racing line a picture of an obstacle must be one: the bike
        // would ride through a crate drawn on a body nothing can touch.
        if (role != Role::Scene && isObstaclePicture(im.file) && !bodyless && !im.body->GetFixtureList())
            _log.add(name, label + " shows an obstacle on a body without fixtures: the bike rides through it");
    }
    if (role != Role::Scene) checkObstaclesStand(name, json, images);
    if (crates) need(kExplosionSheet, "crate explosion sheet", "its crates");
    if (blocks) need(kBlockSheet, "block destruction sheet", "its blocks");
    for (const std::string& file : order) {
        const Need& n = needs[file];
        // Tested before check(), which would answer Missing for such a name and lose the reason.
        if (!ContentFiles::isAssetName(file)) {
            _log.add(name, n.first + " " + n.what + " \"" + file +
                               "\" is not a file name below the assets folder");
            continue;
        }
        // A picture that is there but bad needs no line here, as PictureCheck logs that under the
        // picture's own name.
        if (_pictures.check(root, file) != PictureCheck::Status::Missing) continue;
        std::string who = n.first;
        if (n.count > 1) who += " and " + std::to_string(n.count - 1) + " more";
        _log.add(name, n.what + " " + file + " is missing (" + who + ")");
    }

    if (role == Role::Scene) return;
    // The race makes every image of a section an object that destroys its
    // body when it goes: two images on one body destroy it twice.
    std::map<const b2Body*, int> owner;
    for (size_t i = 0; i < images.size(); ++i) {
        if (!images[i]->body) continue;
        // emplace keeps an entry that is already there, so the map holds the first image on each
        // body. If images 2, 5 and 7 share one, 2 finds itself and passes, while 5 and 7 are each
        // reported against 2.
        auto it = owner.emplace(images[i]->body, static_cast<int>(i)).first;
        if (it->second != static_cast<int>(i))
            _log.add(name, imageLabel(static_cast<int>(i), *images[i]) + " shares its body with " +
                               imageLabel(it->second, *images[it->second]) +
                               ": in a race each image's object destroys that body");
    }
    readGround(name, text, ground);
    b2Body* sensor = json.getBodyByName("enterSectionSensor");
    if (!sensor) {
        _log.add(name, "has no \"enterSectionSensor\" body: the race cannot tell the bike entered it");
    } else if (!sensor->GetFixtureList()) {
        _log.add(name, "\"enterSectionSensor\" has no fixture");
    } else {
        for (b2Fixture* f = sensor->GetFixtureList(); f; f = f->GetNext()) {
            if (!f->IsSensor())
                _log.add(name, "\"enterSectionSensor\" has a solid fixture: it would stand as a wall "
                               "where the section begins");
            // The one bit is enough: categoryBits 0x0003 passes, 0x0002 is logged.
            if (!(f->GetFilterData().categoryBits & kWorldCategory))
                _log.add(name, "\"enterSectionSensor\" fixture lacks category bit 0x0001: the "
                               "rider's sensor never meets it");
        }
    }
    if (role == Role::Finish) {
        bool finish = false;
        for (const b2dJsonImage* im : images) finish = finish || (im->name == "finish" && im->body);
        if (!finish) _log.add(name, "has no \"finish\" image on a body: the level cannot be finished");
    }
}

bool SceneCheck::isObstaclePicture(const std::string& file) {
    return contains(file, "/Crates/") || contains(file, "/Blocks/") || contains(file, "/Logs/");
}

void SceneCheck::checkObstaclesStand(const std::string& name, b2dJson& json,
                                     const std::vector<b2dJsonImage*>& images) {
    b2Body* terrain = json.getBodyByName("terrain");
    const b2ChainShape* chain = nullptr;
    for (b2Fixture* f = terrain ? terrain->GetFixtureList() : nullptr; f && !chain; f = f->GetNext())
        if (f->GetType() == b2Shape::e_chain) chain = static_cast<const b2ChainShape*>(f->GetShape());
    // Silent here, because readGround reports a missing or too short chain.
    if (!chain || chain->m_count < 2) return;
    const b2Vec2 origin = terrain->GetPosition();
    // Height of the ground at x, on the straight line between two neighbouring points: from (0, 1)
    // to (4, 3), x = 1 gives 1 + 2 * 1 / 4 = 1.5. Returns false left or right of the chain and
    // leaves y alone.
    auto groundAt = [&](float x, float& y) {
        for (int i = 1; i < chain->m_count; ++i) {
            const b2Vec2 a = chain->m_vertices[i - 1] + origin, b = chain->m_vertices[i] + origin;
            // Steps that do not go right are passed over; a vertical one would divide by zero.
            if (x < a.x || x > b.x || !(b.x > a.x)) continue;
            y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            return true;
        }
        return false;
    };
    for (size_t i = 0; i < images.size(); ++i) {
        const b2dJsonImage& im = *images[i];
        if (!im.body || !isObstaclePicture(im.file)) continue;
        // How far the body's outline reaches under the ground, at its worst point.
        float worst = 0.f;
        for (const b2Fixture* f = im.body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            std::vector<b2Vec2> points;
            if (f->GetType() == b2Shape::e_polygon) {
                const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
                for (int k = 0; k < poly->m_count; ++k) points.push_back(im.body->GetWorldPoint(poly->m_vertices[k]));
            } else if (f->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
                const b2Vec2 c = im.body->GetWorldPoint(circle->m_p);
                // Sixteen points round the circle, 22.5 degrees apart; k = 12 falls at 270
                // degrees, the lowest point.
                for (int k = 0; k < 16; ++k) {
                    const float a = 6.2831853f * float(k) / 16.f;
                    points.emplace_back(c.x + circle->m_radius * std::cos(a), c.y + circle->m_radius * std::sin(a));
                }
            }
            for (const b2Vec2& p : points) {
                float y = 0.f;
                // Positive when the point lies under the ground: ground at 1.5 and a point at 1.2
                // give 0.3. A point above gives a negative value, which max ignores, and points
                // beyond the chain's ends are skipped.
                if (groundAt(p.x, y)) worst = std::max(worst, y - p.y);
            }
        }
        if (worst > kMaxSink) {
            char depth[32];
            std::snprintf(depth, sizeof depth, "%.2f", double(worst));
            _log.add(name, imageLabel(static_cast<int>(i), im) + " is sunk " + depth +
                               " m into the ground: it should stand on it");
        }
    }
}

// Works from the text and not from the world, because Box2D puts new bodies and fixtures at the
// head of its lists and so turns the file order round. Sets `found` once the chain has 2 or more
// points; problems with single points are logged but do not take it back.
void SceneCheck::readGround(const std::string& name, const std::string& text, Ground& ground) {
    // The way the level's ground merge finds it: the first fixture with a
    // chain, scanning bodies and their fixtures in file order.
    Json::Value root;
    if (!SafeJson::parseText(text, name, root)) return;
    const Json::Value& bodies = SafeJson::member(root, "body");
    const Json::Value* chain = nullptr;
    std::string owner;
    // !chain in both loop conditions stops the scan at the first chain. A null body or fixture
    // ends its list.
    for (unsigned b = 0; !chain && b < SafeJson::listSize(bodies); ++b) {
        const Json::Value& body = bodies[b];
        if (body.isNull()) break;
        const Json::Value& fixtures = SafeJson::member(body, "fixture");
        for (unsigned f = 0; !chain && f < SafeJson::listSize(fixtures); ++f) {
            if (fixtures[f].isNull()) break;
            const Json::Value& c = SafeJson::member(fixtures[f], "chain");
            if (!c.isNull()) {
                chain = &c;
                owner = SafeJson::getString(body, "name");
            }
        }
    }
    if (!chain) {
        _log.add(name, "has no ground chain (a \"terrain\" body with a chain fixture)");
        return;
    }
    // Logged only: the chain is still measured, since the caller needs its heights and points.
    if (owner != "terrain")
        _log.add(name, "the first chain belongs to \"" + owner +
                           "\", not to the \"terrain\" body the race replaces with the ground");
    const Json::Value& xs = SafeJson::member(SafeJson::member(*chain, "vertices"), "x");
    const int n = static_cast<int>(SafeJson::listSize(xs));
    if (n < 2) {
        _log.add(name, "ground chain has " + std::to_string(n) + " points (2 or more needed)");
        return;
    }
    if (SafeJson::getBool(*chain, "hasNextVertex", false))
        _log.add(name, "ground chain is marked \"hasNextVertex\": its last point would not be drawn");
    ground.found = true;
    ground.points = n;
    int backwards = 0, narrow = 0;
    b2Vec2 prev = b2dJson::jsonToVec("vertices", *chain, 0);
    ground.startX = prev.x;
    ground.startY = prev.y;
    for (int j = 1; j < n; ++j) {
        const b2Vec2 v = b2dJson::jsonToVec("vertices", *chain, j);
        const std::string at = "ground point " + std::to_string(j) + " (x=" +
                               std::to_string(v.x).substr(0, 8) + ")";
        if (v.x <= prev.x) {
            // The counter goes up even when nothing is logged, so each of the two kinds of problem
            // gives at most kMaxGroundLines lines.
            if (backwards++ < kMaxGroundLines)
                _log.add(name, at + " is not right of the one before: the ground runs left to right");
        } else if (v.x - prev.x < kMinDrawnStep) {
            if (narrow++ < kMaxGroundLines)
                _log.add(name, at + " is closer than 0.16 m to the one before: the band skips it");
        }
        // Moves on even from a bad point, so each is compared with its neighbour: for x of 5, 3, 4
        // just the 3 is reported.
        prev = v;
    }
    // After the loop prev is the last point, the one the next section has to meet.
    ground.endX = prev.x;
    ground.endY = prev.y;
}

/*
 * Joins the ground chains of a level's section scenes into one static Box2D body and draws a
 * textured band along it. Data runs one way: scene fixtures become merged points, the body's
 * chain, key points in drawing units and finally a triangle strip. Each stage reads the result of
 * the one before, so initWithWorld must keep its order. Later camera moves enter through
 * setOffsetX, which rebuilds the strip only when the visible range of key points changes.
 */
#include "game/world/terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TexParams.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "game/data/SafeJson.h"
#include "game/world/SectionScenes.h"
#include "game/world/BodyTag.h"
#include "game/world/WorldUnits.h"
#include "rube/RubeLimits.h"
#include "rube/b2dJson.h"

namespace {

// The engine draws one point per pixel: no content scaling.
constexpr float kContentScale = 1.0f;
// Offsets beyond this are not a camera position; keeps the int conversion defined.
constexpr float kMaxOffset = 1.0e9f;

const Json::Value& chainOf(const Json::Value& fixture) {
    return SafeJson::member(fixture, "chain");
}

// Vertices in a chain's parallel x / y lists.
bool saneCoordinates(const b2Vec2& v) {
    // A NaN coordinate fails these comparisons, so it is rejected like one that is too large.
    return std::fabs(v.x) <= RubeLimits::kMaxCoord && std::fabs(v.y) <= RubeLimits::kMaxCoord;
}

unsigned chainVertexCount(const Json::Value& chain) {
    const Json::Value& vertices = SafeJson::member(chain, "vertices");
    // The shorter list decides, so each index is valid in both: three x values and two y values
    // make two vertices.
    return std::min(SafeJson::listSize(SafeJson::member(vertices, "x")),
                    SafeJson::listSize(SafeJson::member(vertices, "y")));
}

}  // namespace

Terrain* Terrain::create(std::string textureFile, std::vector<std::string>& sceneFiles,
                         b2World* world, SectionScenes* scenes) {
    auto* terrain = new Terrain();
    if (!terrain->initWithWorld(std::move(textureFile), sceneFiles, world, scenes)) {
        delete terrain;
        return nullptr;
    }
    terrain->autorelease();
    return terrain;
}

Terrain::Terrain() {
    // Bound once: queuing the command each frame then copies nothing.
    drawCommand.func = [this](eng::RenderBackend& backend, const eng::AffineTransform& mv) {
        drawStrip(backend, mv);
    };
}

// The ground body goes with the world, never with the terrain.
Terrain::~Terrain() = default;

bool Terrain::initWithWorld(std::string file, std::vector<std::string>& sceneFiles, b2World* w,
                            SectionScenes* scenes) {
    if (!eng::Layer::init()) return false;
    offsetX = 0;
    world = w;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    screenWidth = int(win.width);
    screenHeight = int(win.height);

    // Comes before the strip is built, because the band's thickness is the texture's height.
    createSprite(std::move(file));

    if (!sceneFiles.empty()) {
        std::vector<Json::Value> fixtures;
        fixtures.reserve(sceneFiles.size());
        b2Vec2 position(0.0f, 0.0f);
        for (size_t i = 0; i < sceneFiles.size(); ++i) {
            // A preloaded scene is used only if the same index holds the same file; otherwise the
            // file is parsed here, and own keeps that value alive for the reference below.
            const bool shared = scenes && i < scenes->size() && scenes->file(i) == sceneFiles[i];
            const Json::Value own = shared ? Json::Value() : loadJsonWorldValue(sceneFiles[i]);
            const Json::Value& scene = shared ? scenes->scene(i) : own;
            // A scene without a chain adds a null value, so fixtures and file names stay at
            // matching indices.
            fixtures.push_back(getJsonTerrainFixtureValue(scene));
            if (i == 0) {
                // Only the first section's body places the ground; later sections follow from
                // where the previous one ends.
                position = b2dJson::jsonToVec("position", getJsonTerrainBodyValue(scene));
            }
        }
        b2dGenerateTerrain(fixtures, sceneFiles, position);
    }
    // Reads the chain back from the body, so the ground must already exist.
    generateHills();
    resetHillVertices();
    return true;
}

// The strip is not rebuilt here. The value -1 matches no key range, so the next resetHillVertices
// builds it anew.
void Terrain::setSprite(eng::Sprite* newSprite) {
    if (newSprite == sprite.get()) return;
    sprite.reset(newSprite);
    // Another texture may have another height: the band must be rebuilt.
    builtFirstKey = builtLastKey = -1;
}

void Terrain::createSprite(std::string file) {
    textureFile = std::move(file);
    eng::Sprite* loaded = eng::Sprite::create(textureFile);
    if (!loaded || !loaded->getTexture()) {
        eng::log("Terrain: band texture '%s' cannot be loaded; keeping the previous one",
                 textureFile.c_str());
        return;
    }
    eng::TexParams params;
    params.minFilter = GL_LINEAR;
    params.magFilter = GL_LINEAR;
    // Along the ground the texture coordinate passes 1 again and again, so it must repeat; across
    // the band it stays between 0 and 1, and clamping keeps the top and bottom edges from blending
    // into each other.
    params.wrapS = GL_REPEAT;
    params.wrapT = GL_CLAMP_TO_EDGE;
    loaded->getTexture()->setTexParameters(params);
    setSprite(loaded);
}

void Terrain::setOffsetX(float x) {
    // clamp would let NaN through to the int conversion.
    if (!std::isfinite(x)) x = 0.0f;
    offsetX = int(std::clamp(x, -kMaxOffset, kMaxOffset));
    resetHillVertices();
}

Json::Value Terrain::loadJsonWorldValue(std::string file) {
    Json::Value out;
    // Returns a fresh null value, so nothing of a partly read file reaches the caller.
    if (!SafeJson::parseFile(file, out)) return Json::Value();
    return out;
}

Json::Value Terrain::getJsonTerrainFixtureValue(const Json::Value& scene) {
    const Json::Value& bodies = SafeJson::member(scene, "body");
    for (unsigned b = 0, nb = SafeJson::listSize(bodies); b < nb; ++b) {
        const Json::Value& body = SafeJson::at(bodies, b);
        if (body.isNull()) break;
        const Json::Value& fixtures = SafeJson::member(body, "fixture");
        for (unsigned f = 0, nf = SafeJson::listSize(fixtures); f < nf; ++f) {
            const Json::Value& fixture = SafeJson::at(fixtures, f);
            if (fixture.isNull()) break;
            // The first chain in file order wins. It is returned as a copy, which outlives a scene
            // parsed only for one pass of the loop in initWithWorld.
            if (!chainOf(fixture).isNull()) return fixture;
        }
    }
    return Json::Value();
}

Json::Value Terrain::getJsonTerrainBodyValue(const Json::Value& scene) {
    const Json::Value& bodies = SafeJson::member(scene, "body");
    for (unsigned b = 0, nb = SafeJson::listSize(bodies); b < nb; ++b) {
        const Json::Value& body = SafeJson::at(bodies, b);
        if (body.isNull()) break;
        const Json::Value& fixtures = SafeJson::member(body, "fixture");
        for (unsigned f = 0, nf = SafeJson::listSize(fixtures); f < nf; ++f) {
            const Json::Value& fixture = SafeJson::at(fixtures, f);
            if (fixture.isNull()) break;
            // The search matches getJsonTerrainFixtureValue, so both pick the same body.
            if (!chainOf(fixture).isNull()) return body;
        }
    }
    return Json::Value();
}

void Terrain::releaseSections() {
    // These are raw pointers to objects owned by sectionStore, so they are dropped first.
    sectionInfos.clear();
    sectionStore.clear();
}

void Terrain::destroyGround() {
    if (!body) return;
    // Box2D does not destroy bodies during a step; in that case only the pointer is forgotten and
    // the body stays with the world.
    if (world && !world->IsLocked()) {
        BodyTag::detach(body);
        world->DestroyBody(body);
    }
    body = nullptr;
}

void Terrain::b2dGenerateTerrain(std::vector<Json::Value>& fixtures,
                                 std::vector<std::string>& files, b2Vec2 position) {
    destroyGround();
    releaseSections();
    groundVertexCount = 0;

    // Merge left to right. A section is shifted along x only, to start where
    // the previous one ended; its own first vertex is replaced by that end
    // point so the ground is continuous.
    std::vector<b2Vec2> points;
    const Json::Value* first = nullptr;  // the fixture that sets the parameters
    // The end point of the ground so far; an empty section leaves it unchanged, so the next one
    // starts there.
    float ex = 0.0f, ey = 0.0f;
    int welded = 0;
    int outside = 0;
    for (size_t i = 0; i < fixtures.size(); ++i) {
        const char* name = i < files.size() ? files[i].c_str() : "?";
        const Json::Value& chain = chainOf(fixtures[i]);
        const unsigned n = chainVertexCount(chain);
        auto info = std::make_unique<SectionInfo>();
        if (n < 2) {
            // Keeps the section list in step with the level: an empty
            // section where the previous one ended.
            eng::log(
                "Terrain: %s has no ground chain of two or more vertices; its section is empty",
                name);
            info->startX = info->endX = ex;
            info->startY = info->endY = ey;
        } else {
            if (!first) first = &fixtures[i];
            const size_t firstOwn = points.size();
            const bool joined = !points.empty();
            // If the first section is (0,0), (10,2) and the second (0,5), (8,3), the second loses
            // its (0,5), and (8,3) is stored as (18,3). Its section then runs from (10,2) to
            // (18,3).
            for (unsigned j = 0; j < n; ++j) {
                if (j == 0 && joined) continue;  // replaced by the previous end point
                const b2Vec2 v = b2dJson::jsonToVec("vertices", chain, int(j));
                const b2Vec2 stored(v.x + ex, v.y);
                if (!saneCoordinates(stored)) {
                    ++outside;
                    continue;
                }
                // Measured from the last vertex kept, not the last one read, so a run of tiny
                // steps is thinned until one lies far enough away. This also covers the seam
                // between sections.
                if (!points.empty() && b2Distance(points.back(), stored) < kMinVertexDistance) {
                    ++welded;  // Box2D would abort on such a short edge
                    continue;
                }
                points.push_back(stored);
            }
            // The first kept vertex is the start only when no ground came before it; a joined or
            // fully dropped section starts at the previous end.
            const b2Vec2 start =
                joined || points.size() == firstOwn ? b2Vec2(ex, ey) : points[firstOwn];
            const b2Vec2 end = points.empty() ? b2Vec2(ex, ey) : points.back();
            info->startX = start.x;
            info->startY = start.y;
            info->endX = end.x;
            info->endY = end.y;
            ex = end.x;
            ey = end.y;
        }
        // The object stays at its heap address when the unique_ptr moves and when the vector
        // grows, so this pointer remains valid.
        sectionInfos.push_back(info.get());
        sectionStore.push_back(std::move(info));
    }
    if (welded > 0)
        eng::log("Terrain: dropped %d ground vertices too close to their neighbour", welded);
    if (outside > 0)
        eng::log("Terrain: dropped %d ground vertices beyond %g m", outside,
                 double(RubeLimits::kMaxCoord));
    groundVertexCount = int(points.size());

    // The section list is complete by now, so section bounds are available even without a world.
    if (!world) {
        eng::log("Terrain: no world; the ground has no body");
        return;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    if (saneCoordinates(position)) def.position = position;
    body = world->CreateBody(&def);
    // Tagged before the check below, so a ground without a line still carries its tag.
    tagBody();

    // A chain needs two vertices, and the ghost vertices below read the neighbour of each end.
    if (points.size() < 2) {
        eng::log("Terrain: the level has no ground line; nothing to ride on");
        return;
    }
    // Box2D sees the ground right to left so that its solid side faces up;
    // the ghost vertices continue the end edges.
    std::vector<b2Vec2> reversed(points.rbegin(), points.rend());
    const size_t last = reversed.size() - 1;
    // Each end edge is mirrored outwards: for (18,3) followed by (10,2) the ghost is (26,4).
    // Wheels then meet the end of the ground as if it went on straight.
    const b2Vec2 prevGhost = reversed[0] + (reversed[0] - reversed[1]);
    const b2Vec2 nextGhost = reversed[last] + (reversed[last] - reversed[last - 1]);
    b2ChainShape shape;
    shape.CreateChain(reversed.data(), int(reversed.size()), prevGhost, nextGhost);

    b2FixtureDef fd;
    fd.shape = &shape;
    // Two stored points imply a section with a chain, so first is not null here. Its values apply
    // to the whole ground, and later sections' own settings are not read.
    fd.restitution = std::max(0.0f, b2dJson::jsonToFloat("restitution", *first));
    fd.friction = std::max(0.0f, b2dJson::jsonToFloat("friction", *first));
    fd.density = std::max(0.0f, b2dJson::jsonToFloat("density", *first));
    fd.isSensor = SafeJson::getBool(*first, "sensor", false);
    // Filter bits are cut to the 16 that Box2D keeps, so -1 in the file becomes 65535.
    fd.filter.categoryBits = uint16(SafeJson::getInt(*first, "filter-categoryBits", 1) & 0xFFFF);
    fd.filter.maskBits = uint16(SafeJson::getInt(*first, "filter-maskBits", 65535) & 0xFFFF);
    fd.filter.groupIndex =
        int16(std::clamp(SafeJson::getInt(*first, "filter-groupIndex", 0), -32768, 32767));
    body->CreateFixture(&fd);
}

void Terrain::tagBody() { BodyTag::attach(body, -1, BodyTag::kGroundTag, BodyTag::kGround); }

void Terrain::generateHills() {
    // Everything is reset before the first return, so a missing body or chain leaves no old band
    // to draw.
    keyPointCount = 0;
    firstVisibleKey = lastVisibleKey = 0;
    builtFirstKey = builtLastKey = -1;
    stripVertexCount = 0;
    if (!body) return;
    const b2ChainShape* chain = nullptr;
    for (const b2Fixture* f = body->GetFixtureList(); f && !chain; f = f->GetNext()) {
        if (f->GetType() == b2Shape::e_chain)
            chain = static_cast<const b2ChainShape*>(f->GetShape());
    }
    if (!chain || chain->m_count < 1) return;

    // The chain runs right to left; the key points run left to right.
    const int count = chain->m_count;
    // keyPoints has a fixed size. Copying starts at the left, so a ground that is too long loses
    // its right end in the drawing but not in the physics.
    const int kept = std::min(count, kMaxKeyPoints);
    if (kept < count) {
        eng::log("Terrain: the ground has %d points; only the first %d are drawn", count, kept);
    }
    const b2Transform& xf = body->GetTransform();
    const float k = kContentScale * world_units::kPointsPerMetre;
    for (int i = 0; i < kept; ++i) {
        // With four vertices, i = 0 reads vertex 3, the leftmost. The body's transform is applied
        // because chain vertices are local to the body.
        const b2Vec2 p = b2Mul(xf, chain->m_vertices[count - 1 - i]);
        keyPoints[size_t(i)] = eng::Vec2(p.x * k, p.y * k);
    }
    keyPointCount = kept;
}

void Terrain::resetHillVertices() {
    const eng::Node* parent = getParent();
    float s = parent ? parent->getScale() : getScale();
    if (!(s > 0.0f) || !std::isfinite(s)) s = 1.0f;
    // A negative offset is mirrored: -12 is treated as 12.
    offsetX = std::abs(offsetX);
    // Dividing by the scale widens the window when zoomed out. For offset 1000 and width 800,
    // scale 2 gives 800 to 1350 and scale 0.5 gives 200 to 2400.
    const float minX = (float(offsetX) - float(screenWidth / 2) / s) * kContentScale;
    const float maxX = (float(offsetX) + float(screenWidth * 7 / 8) / s) * kContentScale;

    // A move back, and a zoom out, widen the window to the left.
    while (firstVisibleKey > 0 && keyPoints[size_t(firstVisibleKey)].x > minX) --firstVisibleKey;
    // After a move back the window is searched again from its first key point.
    if (offsetX < lastOffsetX) lastVisibleKey = firstVisibleKey;
    lastOffsetX = offsetX;

    // This is -1 without key points, which ends both loops below before they read the array.
    const int lastKey = keyPointCount - 1;
    // Looks one key ahead to keep the segment that crosses the left edge. With keys at 0, 500,
    // 900, 1500 and a window from 800 to 1350, the first key is 500 and the last 1500.
    while (firstVisibleKey < lastKey && keyPoints[size_t(firstVisibleKey) + 1].x < minX) {
        ++firstVisibleKey;
    }
    while (lastVisibleKey < lastKey && keyPoints[size_t(lastVisibleKey)].x < maxX) ++lastVisibleKey;

    // Key points do not change between builds, so the same range would give the same vertices;
    // small camera moves end here.
    if (firstVisibleKey == builtFirstKey && lastVisibleKey == builtLastKey) return;
    rebuildStrip();
}

void Terrain::rebuildStrip() {
    ++stripBuildCount;
    stripVertexCount = 0;
    // Recorded before the returns below, so a build that yields nothing is not repeated until the
    // range or the sprite changes.
    builtFirstKey = firstVisibleKey;
    builtLastKey = lastVisibleKey;
    const float t = sprite ? sprite->getContentSize().height : 0.0f;
    if (!(t > 0.0f) || keyPointCount < 2) return;
    const float h = getBox2dOffsetFromTerrainRendering();

    // A very wide view (short, wide window zoomed out) would need more
    // sub-segments than the strip holds: widen them instead of cutting the band.
    float step = kSubSegmentWidth;
    // A dry run that counts sub-segments at normal width, each costing four vertices.
    double needed = 0.0;
    for (int i = firstVisibleKey + 1; i <= lastVisibleKey; ++i) {
        const float w = keyPoints[size_t(i)].x - keyPoints[size_t(i) - 1].x;
        if (w >= step) needed += std::floor(w / step);
    }
    const double capacity = double(kMaxStripVertices / 4);
    // If 1000 fitted and 2500 were needed, the step would triple, leaving at most 833.
    if (needed > capacity) step *= float(std::ceil(needed / capacity));

    // One texture offset for the whole strip: a jump between key segments
    // would smear the texture over the strip's joining triangles.
    const float base = std::floor(keyPoints[size_t(firstVisibleKey)].x / t);
    for (int i = firstVisibleKey + 1; i <= lastVisibleKey; ++i) {
        const eng::Vec2 p0 = keyPoints[size_t(i) - 1];
        const eng::Vec2 p1 = keyPoints[size_t(i)];
        const float w = p1.x - p0.x;
        // At a step of 10 a segment 35 wide gets three parts of about 11.7, so the parts fill it
        // without a remainder.
        int m = w >= step ? int(std::min(std::floor(w / step), float(capacity))) : 0;
        // A segment that the widened step would skip still gets one part, so the band has no gap
        // there. These extra parts are not in the count above, so appendSubSegment checks the
        // space again.
        if (m == 0 && step > kSubSegmentWidth && w >= kSubSegmentWidth) m = 1;
        if (m <= 0) continue;  // narrower than a sub-segment, or going back
        const float dx = w / float(m);
        const float dy = std::fabs(p0.y - p1.y) / float(m);
        const float sign = p0.y < p1.y ? 1.0f : -1.0f;
        eng::Vec2 a = p0;
        for (int j = 1; j <= m; ++j) {
            // Computed from p0 each time rather than from the previous point, so rounding errors
            // do not add up along the segment.
            const eng::Vec2 b(p0.x + float(j) * dx, p0.y + sign * float(j) * dy);
            if (!appendSubSegment(a, b, t, h, base)) return;
            a = b;
        }
    }
}

bool Terrain::appendSubSegment(const eng::Vec2& a, const eng::Vec2& b, float t, float h,
                               float base) {
    // Checked before writing, so a full strip ends on a whole quad and what was built can still be
    // drawn. The message appears once per terrain, not at every rebuild.
    if (stripVertexCount + 4 > kMaxStripVertices) {
        if (!stripOverflowLogged) {
            eng::log("Terrain: the view needs more than %d band vertices; the band is cut",
                     kMaxStripVertices);
            stripOverflowLogged = true;
        }
        return false;
    }
    const size_t n = size_t(stripVertexCount);
    // The base is a whole number, so subtracting it does not change what a repeating texture shows
    // but keeps the values small. With t = 128 and a first key at 1000 the base is 7, and x = 1000
    // maps to 0.8125.
    const float ua = a.x / t - base;
    const float ub = b.x / t - base;
    // The order is top left, top right, bottom left, bottom right. Quads follow each other in one
    // strip, so the triangles joining two neighbours lie within the band and need matching texture
    // coordinates. With t = 128 and h = 10, ground at 300 gives a band from 310 down to 182.
    stripVertices[n] = eng::Vec2(a.x, a.y + h);
    stripTexCoords[n] = eng::Vec2(ua, 0.0f);
    stripVertices[n + 1] = eng::Vec2(b.x, b.y + h);
    stripTexCoords[n + 1] = eng::Vec2(ub, 0.0f);
    stripVertices[n + 2] = eng::Vec2(a.x, a.y - t + h);
    stripTexCoords[n + 2] = eng::Vec2(ua, 1.0f);
    stripVertices[n + 3] = eng::Vec2(b.x, b.y - t + h);
    stripTexCoords[n + 3] = eng::Vec2(ub, 1.0f);
    stripVertexCount += 4;
    return true;
}

void Terrain::draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld) {
    drawCommand.globalZOrder = getGlobalZOrder();
    drawCommand.setModelView(nodeToWorld);
    // Only the command's address is handed over, so it is a member and not a local; drawStrip
    // reads the vertices when the renderer runs it.
    renderer.addCustom(&drawCommand);
}

void Terrain::drawStrip(eng::RenderBackend& backend, const eng::AffineTransform& modelView) {
    if (!world || stripVertexCount < 3) return;
    // The sprite serves only as the source of the texture and its height; the band is drawn from
    // the strip arrays.
    eng::Texture2D* texture = sprite ? sprite->getTexture() : nullptr;
    if (!texture) return;
    backend.drawTexturedTriangleStrip(texture, modelView, stripVertices.data(),
                                      stripTexCoords.data(), stripVertexCount,
                                      eng::Color4B(255, 255, 255, 255));
}

#include "game/world/TerrainBaseLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/particles/ParticleFireworks.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Sprite.h"
#include "game/data/LevelDef.h"
#include "game/data/SafeJson.h"
#include "game/data/TerrainSectionDef.h"
#include "game/riders/BaseHero.h"
#include "game/riders/BikeBase.h"
#include "game/world/BodyTag.h"
#include "game/world/EnterTerrainSectionData.h"
#include "game/world/GameObject.h"
#include "game/world/PhysicsSanity.h"
#include "game/world/RacePictures.h"
#include "game/world/RaysCastCallback.h"
#include "game/world/SectionScenes.h"
#include "game/world/WorldUnits.h"
#include "game/world/objects/GameObjectFactory.h"
#include "game/world/terrain/Terrain.h"
#include "rube/RubeLimits.h"
#include "rube/b2dJson.h"
#include "rube/b2dJsonImage.h"

namespace {

constexpr float kGravityY = -9.8f;
// Points of world height that fill the window at the start zoom: 1 / 277.4.
constexpr double kScalePerWindowPoint = 0.00360440715;
// The first section's entry sensor is pushed forward and made solid: a wall
// behind the bike's start.
constexpr float kStartSensorShift = 2.5f;
// Zoom rays: five, 1 m apart ahead of the hero, cast this far down (m).
constexpr int kZoomRays = 5;
constexpr float kZoomRayLength = 100000.0f;
constexpr int kParticleZOrder = 10;
constexpr int kFireworksParticles = 800;
// Objects made per frame from a section loaded on demand; the hero reaches
// them half a section later, hundreds of frames away.
constexpr std::size_t kObjectsPerFrame = 8;
// Entries of a built section's scene lists freed per frame afterwards.
constexpr std::size_t kSceneElementsFreedPerFrame = 16;

// An int from a float that may be huge or not finite.
int truncateToInt(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

TerrainBaseLayer::TerrainBaseLayer() {
    eng::NotificationCenter::getInstance()->addObserver(
        this, EnterTerrainSectionData::kNotificationName,
        [this](eng::Ref* sender) { onEnterNewTerrainSection(sender); });
}

TerrainBaseLayer::~TerrainBaseLayer() {
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
    unscheduleUpdate();
    clear();
}

// ---------------------------------------------------------------- initialisation

bool TerrainBaseLayer::init(LevelDef& level) {
    heroId = level.heroId;
    std::vector<TerrainSectionDef*> sections = level.sectionPointers();
    return init(sections, level.heroId);
}

bool TerrainBaseLayer::init(std::vector<TerrainSectionDef*>& sections, std::string id) {
    if (!id.empty()) heroId = id;
    sectionDefs = sections;
    std::vector<std::string> files;
    files.reserve(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (!sections[i]) eng::log("TerrainBaseLayer: section %zu has no definition", i);
        files.push_back(sections[i] ? sections[i]->jsonfile : std::string());
    }
    std::string texture = (!sections.empty() && sections[0]) ? sections[0]->imgfile : std::string();
    return init(texture, files);
}

bool TerrainBaseLayer::init(std::string textureFile, std::vector<std::string>& sceneFiles) {
    if (!_init()) return false;
    b2dJson json;
    createTerrain(textureFile, sceneFiles, json);
    scheduleUpdate();
    return true;
}

bool TerrainBaseLayer::_init() {
    if (!eng::Layer::init()) return false;
    // The camera sets position and scale as "world origin on screen" and
    // "points per layer point": both need the lower-left anchor.
    setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
    setIgnoreAnchorPointForPosition(true);

    touchListener = eng::EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesBegan(t, e);
    };
    touchListener->onTouchesMoved = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesMoved(t, e);
    };
    touchListener->onTouchesEnded = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesEnded(t, e);
    };
    touchListener->onTouchesCancelled = [this](const std::vector<eng::Touch*>& t,
                                               eng::Event* e) { onTouchesCancelled(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener, this);

    setupWorld();
    return true;
}

void TerrainBaseLayer::onTouchesCancelled(const std::vector<eng::Touch*>& touches,
                                          eng::Event* event) {
    onTouchesEnded(touches, event);
}

void TerrainBaseLayer::setupWorld() {
    world = std::make_unique<b2World>(b2Vec2(0.0f, kGravityY));
    world->SetContactListener(this);
    initialScale = initialWorldScale();
    setScale(initialScale);
}

float TerrainBaseLayer::initialWorldScale() {
    const double height = eng::Director::getInstance()->getWinSize().height;
    return static_cast<float>(height * kScalePerWindowPoint);
}

// ---------------------------------------------------------------- terrain and sections

void TerrainBaseLayer::createTerrain(std::string textureFile, std::vector<std::string>& sceneFiles,
                                     b2dJson& json) {
    _sceneFiles = sceneFiles;
    _sectionHasSensor.assign(sceneFiles.size(), true);
    _scenes = std::make_unique<SectionScenes>(sceneFiles);
    // The backgrounds and the ground are the race's biggest pictures: they
    // start decoding on workers before the sections are read and built, so
    // they are ready by the first frame. Particles are packed first, as a
    // weather picture may live in their atlas.
    const bool drawn = eng::RenderBackend::getCurrent() != nullptr;
    RacePictures::packParticlePictures();
    if (drawn) RacePictures::prepare(RacePictures::forSectionLooks(sectionDefs));
    Terrain* made = Terrain::create(textureFile, sceneFiles, world.get(), _scenes.get());
    if (made) {
        terrain = made;
        addChild(terrain);
    } else {
        eng::log("TerrainBaseLayer: ground not built (texture %s, %zu section files)",
                 textureFile.c_str(), sceneFiles.size());
    }
    // Listed while every section's scene is still parsed; only drawing needs them.
    std::vector<std::string> pictures;
    if (drawn) pictures = RacePictures::forSections(*_scenes);
    // Before anything that draws them is made.
    RacePictures::packWorldPictures(pictures);
    // Every section read into its plan now, while its tree is parsed: a
    // section built mid-race then only makes its bodies.
    for (std::size_t i = 0; i < _scenes->size(); ++i) _scenes->plan(i);
    if (sectionsOnDemand) {
        if (!sceneFiles.empty()) processTerrainsObject(sceneFiles[0], 0);
        if (sceneFiles.size() >= 2) finishDistanceFromLastFile(sceneFiles.back());
    } else {
        processTerrainsObjects(sceneFiles);
    }
    // Nothing reads the trees any more; they go a little each frame.
    _scenes->releaseTrees();
    afterLoadProcessing(&json);
    RacePictures::prepare(pictures);
}

void TerrainBaseLayer::finishDistanceFromLastFile(const std::string& fileName) {
    const bool shared = _scenes && _scenes->size() > 0 &&
                        _scenes->file(_scenes->size() - 1) == fileName;
    const Json::Value own = shared ? Json::Value() : loadJsonWorldValue(fileName);
    const Json::Value& root = shared ? _scenes->scene(_scenes->size() - 1) : own;
    const Json::Value& images = SafeJson::member(root, "image");
    const unsigned count = SafeJson::listSize(images);
    for (unsigned i = 0; i < count; ++i) {
        const Json::Value& image = images[i];
        if (image.isNull()) break;
        if (SafeJson::getString(image, "name") != "finish") continue;
        const Json::Value& bodyIndex = SafeJson::member(image, "body");
        const Json::Value& bodyValue =
            bodyIndex.isInt() && bodyIndex.asInt() >= 0
                ? SafeJson::at(SafeJson::member(root, "body"), bodyIndex.asUInt())
                : SafeJson::member(root, "no body");
        if (bodyValue.isObject()) {
            const std::vector<Terrain::SectionInfo*>* infos =
                terrain ? &terrain->getSectionInfos() : nullptr;
            const double sectionStart =
                infos && infos->size() >= 2 ? (*infos)[infos->size() - 2]->endX : 0.0;
            const double x = b2dJson::jsonToVec("position", bodyValue).x;
            distanceToFinishline = truncateToInt((x + sectionStart) * 10.0);
        } else {
            eng::log("TerrainBaseLayer: %s: \"finish\" image has no body; finish distance "
                     "is set when the finish line is made", fileName.c_str());
        }
        break;
    }
}

void TerrainBaseLayer::loadRUBEFile(std::string fileName, std::string& errorMsg, b2dJson* json,
                                    b2World* target) {
    errorMsg.clear();
    if (!json || !target) return;
    std::string text;
    const std::string path =
        fileName.empty() ? std::string() : eng::FileUtils::getInstance()->fullPathForFilename(fileName);
    if (!path.empty()) eng::FileUtils::readWholeFile(path, text, RubeLimits::kMaxSceneBytes);
    if (text.empty()) {
        errorMsg = "cannot read " + (fileName.empty() ? std::string("(no file)") : fileName);
        eng::log("TerrainBaseLayer: %s", errorMsg.c_str());
        return;
    }
    if (!json->readFromString(text, errorMsg, target)) {
        eng::log("TerrainBaseLayer: %s: %s", fileName.c_str(), errorMsg.c_str());
    }
    for (const std::string& skipped : json->getSkippedSummary()) {
        eng::log("TerrainBaseLayer: %s: skipped %s", fileName.c_str(), skipped.c_str());
    }
}

void TerrainBaseLayer::readSection(const std::string& fileName, int index, std::string& errorMsg,
                                   b2dJson& json) {
    const std::size_t at = static_cast<std::size_t>(index);
    if (!_scenes || index < 0 || at >= _scenes->size() || _scenes->file(at) != fileName) {
        loadRUBEFile(fileName, errorMsg, &json, world.get());
        return;
    }
    const RubeScenePlan& plan = _scenes->plan(at);
    if (!_scenes->error(at).empty()) {
        errorMsg = _scenes->error(at);  // logged where it was read
    } else if (!json.readFromPlan(plan, errorMsg, world.get())) {
        eng::log("TerrainBaseLayer: %s: %s", fileName.c_str(), errorMsg.c_str());
    }
    for (const std::string& skipped : json.getSkipped()) {
        eng::log("TerrainBaseLayer: %s: skipped %s", fileName.c_str(), skipped.c_str());
    }
    // Built: its bodies now live in the world.
    _scenes->forget(at);
}

Json::Value TerrainBaseLayer::loadJsonWorldValue(std::string fileName) {
    Json::Value root;
    if (!SafeJson::parseFile(fileName, root)) return Json::Value();
    return root;
}

void TerrainBaseLayer::processTerrainsObject(std::string fileName, int index) {
    if (!world) return;
    b2dJson json;
    buildSectionBodies(fileName, index, json);
    processB2dJson(json, index);
}

void TerrainBaseLayer::loadSectionSpread(const std::string& fileName, int index) {
    if (!world) return;
    createPendingObjects(getPendingObjectCount());
    _pendingJson = std::make_unique<b2dJson>();
    buildSectionBodies(fileName, index, *_pendingJson);
    _pendingImages.clear();
    _pendingJson->getAllImages(_pendingImages);
    _pendingNext = 0;
}

void TerrainBaseLayer::createPendingObjects(std::size_t count) {
    while (count-- > 0 && _pendingNext < _pendingImages.size()) {
        createGameObject(_pendingImages[_pendingNext++]);
    }
    if (_pendingJson && _pendingNext >= _pendingImages.size()) {
        _pendingImages.clear();
        _pendingNext = 0;
        _pendingJson.reset();
    }
}

void TerrainBaseLayer::buildSectionBodies(const std::string& fileName, int index, b2dJson& json) {
    const std::vector<Terrain::SectionInfo*>* infos =
        terrain ? &terrain->getSectionInfos() : nullptr;
    const int infoCount = infos ? static_cast<int>(infos->size()) : 0;
    if (index >= 0 && index < infoCount) (*infos)[static_cast<std::size_t>(index)]->created = true;
    const float dx = (index > 0 && index - 1 < infoCount)
                         ? (*infos)[static_cast<std::size_t>(index - 1)]->endX
                         : 0.0f;

    std::string error;
    readSection(fileName, index, error, json);

    std::vector<b2dJsonImage*> images;
    json.getAllImages(images);

    // The merged ground stands in for the section's own ground chain.
    b2Body* ownGround = json.getBodyByName("terrain");
    if (ownGround) {
        // Pictures drawn on that body stay where they were, now fixed in the world.
        for (b2dJsonImage* image : images) {
            if (image->body != ownGround) continue;
            image->center = ownGround->GetWorldPoint(image->center);
            image->angle += ownGround->GetAngle();
            image->body = nullptr;
        }
        BodyTag::detach(ownGround);
        world->DestroyBody(ownGround);
    }

    b2Body* sensor = json.getBodyByName("enterSectionSensor");
    if (!sensor) {
        eng::log("TerrainBaseLayer: %s has no \"enterSectionSensor\"; section %d is entered "
                 "by position instead", fileName.c_str(), index);
        if (index >= 0 && index < static_cast<int>(_sectionHasSensor.size()))
            _sectionHasSensor[static_cast<std::size_t>(index)] = false;
    } else if (index == 0) {
        sensor->SetTransform(sensor->GetPosition() + b2Vec2(kStartSensorShift, 0.0f),
                             sensor->GetAngle());
        if (b2Fixture* first = sensor->GetFixtureList()) first->SetSensor(false);
    } else {
        BodyTag::attach(sensor, index, 0, BodyTag::kSectionSensor);
    }

    for (b2dJsonImage* image : images) {
        if (!image->body) image->center.x += dx;
    }
    std::vector<b2Body*> bodies;
    json.getAllBodies(bodies);
    for (b2Body* b : bodies) {
        if (b == ownGround) continue;
        b->SetTransform(b2Vec2(b->GetPosition().x + dx, b->GetPosition().y), b->GetAngle());
    }
    // The first section's sensor stays: it is the wall behind the start.
    if (index <= 0) return;
    if (_looseBodies.size() <= static_cast<std::size_t>(index))
        _looseBodies.resize(static_cast<std::size_t>(index) + 1);
    std::vector<b2Body*>& loose = _looseBodies[static_cast<std::size_t>(index)];
    for (b2Body* b : bodies) {
        if (b == ownGround || b->GetJointList()) continue;
        bool pictured = false;
        for (b2dJsonImage* image : images) pictured = pictured || image->body == b;
        if (!pictured) loose.push_back(b);
    }
}

bool TerrainBaseLayer::behindX(double& x) const {
    if (!sectionsOnDemand || currentSection < 0 || !terrain) return false;
    const std::vector<Terrain::SectionInfo*>& infos = terrain->getSectionInfos();
    if (currentSection >= static_cast<int>(infos.size())) return false;
    const Terrain::SectionInfo& s = *infos[static_cast<std::size_t>(currentSection)];
    x = static_cast<double>(s.startX) - (static_cast<double>(s.endX) - s.startX) * 0.25;
    return true;
}

void TerrainBaseLayer::destroyLooseBodiesBehind() {
    double behind = 0.0;
    if (!world || world->IsLocked() || !behindX(behind)) return;
    const std::size_t left = std::min(_looseBodies.size(), static_cast<std::size_t>(currentSection));
    for (std::size_t i = 0; i < left; ++i) {
        std::vector<b2Body*>& loose = _looseBodies[i];
        for (std::size_t k = 0; k < loose.size();) {
            b2Body* b = loose[k];
            // A joint made since (none of ours) keeps it.
            if (b->GetJointList() || !(static_cast<double>(b->GetPosition().x) < behind)) {
                ++k;
                continue;
            }
            BodyTag::detach(b);
            world->DestroyBody(b);
            loose[k] = loose.back();
            loose.pop_back();
        }
    }
}

void TerrainBaseLayer::processTerrainsObjects(std::vector<std::string>& sceneFiles) {
    for (std::size_t i = 0; i < sceneFiles.size(); ++i) {
        processTerrainsObject(sceneFiles[i], static_cast<int>(i));
    }
}

void TerrainBaseLayer::processB2dJson(b2dJson& json, int index) {
    std::vector<b2dJsonImage*> images;
    json.getAllImages(images);
    // A terrain under a night sky keeps its sections' clouds out of it.
    const TerrainSectionDef* def = index >= 0 && static_cast<std::size_t>(index) < sectionDefs.size()
                                       ? sectionDefs[static_cast<std::size_t>(index)]
                                       : nullptr;
    const bool clouds = !def || def->clouds;
    for (b2dJsonImage* image : images) {
        if (!clouds && !image->body && GameObjectFactory::kindForImage(*image) == GameObjectFactory::Kind::Cloud)
            continue;
        createGameObject(image);
    }
}

void TerrainBaseLayer::createSectionOnDemand() {
    if (!sectionsOnDemand || !terrain || !hero) return;
    const std::vector<Terrain::SectionInfo*>& infos = terrain->getSectionInfos();
    const int c = currentSection;
    const int count = static_cast<int>(infos.size());
    if (c < 0 || c + 1 >= count) return;
    const std::size_t next = static_cast<std::size_t>(c + 1);
    const float heroX = hero->getWorldBodyPosition().x;
    if (infos[next]->created) {
        // A section without an entry sensor never reports itself: enter it
        // once the hero is past its start, so that the sections after it
        // still come.
        if (next < _sectionHasSensor.size() && !_sectionHasSensor[next] &&
            heroX > infos[next]->startX) {
            const eng::Vec2 start(infos[next]->startX * world_units::kPointsPerMetre,
                                  infos[next]->startY * world_units::kPointsPerMetre);
            eng::NotificationCenter::getInstance()->postNotification(
                EnterTerrainSectionData::kNotificationName,
                EnterTerrainSectionData::create(c + 1, start));
        }
        return;
    }
    const Terrain::SectionInfo& current = *infos[static_cast<std::size_t>(c)];
    const float halfWay = current.startX + (current.endX - current.startX) * 0.5f;
    if (!(heroX > halfWay)) return;
    loadSectionSpread(next < _sceneFiles.size() ? _sceneFiles[next] : std::string(), c + 1);
}

void TerrainBaseLayer::onEnterNewTerrainSection(eng::Ref* sender) {
    auto* data = dynamic_cast<EnterTerrainSectionData*>(sender);
    if (!data) {
        eng::log("TerrainBaseLayer: section entry without its data ignored");
        return;
    }
    // The rider's sensor may leave and touch the same entry again: that is no new section.
    const bool entered = data->sectionIndex != currentSection;
    currentSection = data->sectionIndex;
    if (currentSection < 0 || currentSection >= static_cast<int>(sectionDefs.size())) return;
    TerrainSectionDef* def = sectionDefs[static_cast<std::size_t>(currentSection)];
    if (!def || !entered) return;
    // Every entry brings its section's weather and feedback, also when the
    // ground picture stays the same (the shipped terrains share one).
    if (terrain && def->imgfile != terrain->getTextureFile()) terrain->createSprite(def->imgfile);
    onTerrainSectionChanged(data, def);
}

// ---------------------------------------------------------------- game objects

GameObject* TerrainBaseLayer::createGameObject(b2dJsonImage* image) {
    if (!image) return nullptr;
    GameObject* object = GameObjectFactory::createGameObjectForImage(image);
    if (!object) {
        eng::log("TerrainBaseLayer: image %s (%s) not made into an object", image->name.c_str(),
                 image->file.c_str());
        return nullptr;
    }
    addChild(object, truncateToInt(image->renderOrder));
    if (image->name == "finish") {
        if (image->body) {
            distanceToFinishline = truncateToInt(image->body->GetPosition().x * 10.0);
        } else {
            // Without a body nothing can touch it; show it, and measure to where it is drawn.
            eng::log("TerrainBaseLayer: \"finish\" image without a body; the finish line "
                     "cannot be touched");
            distanceToFinishline = truncateToInt(image->center.x * 10.0);
        }
    }
    if (image->file.find("Bonuses/anim/") != std::string::npos) ++bonusCount;
    setUpSprite(object, image);
    if (image->body) {
        if (image->file.find("bridge_plank.png") != std::string::npos) {
            BodyTag::attach(image->body, -1, 0, BodyTag::kBridgePlank);
        } else if (image->file.find("ramp.png") != std::string::npos) {
            BodyTag::attach(image->body, -1, 0, BodyTag::kRamp);
        } else if (image->file.find("/Surfaces/") != std::string::npos) {
            // Ice and other skins laid on the ground ride and crash as the ground does.
            BodyTag::attach(image->body, -1, BodyTag::kGroundTag, BodyTag::kGround);
        }
    }
    afterProcessGameObject(object, image);
    return object;
}

void TerrainBaseLayer::setUpSprite(GameObject* object, b2dJsonImage* image) {
    auto* sprite = dynamic_cast<eng::Sprite*>(object->getFirstChild());
    if (!sprite) return;
    // The picture's own height, also when it is packed in an atlas.
    const int pixelsHigh =
        sprite->getTexture() ? static_cast<int>(sprite->getTextureRect().size.height) : 0;
    // No content scaling on our hosts: one point per texture pixel.
    const float contentScaleFactor = 1.0f;
    if (pixelsHigh > 0) {
        sprite->setScale(image->scale / (contentScaleFactor * static_cast<float>(pixelsHigh)) *
                         world_units::kPointsPerMetre);
    }
    sprite->setFlippedX(image->flip);
    auto channel = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    sprite->setColor(eng::Color3B(channel(image->colorTint[0]), channel(image->colorTint[1]),
                                  channel(image->colorTint[2])));
    sprite->setOpacity(channel(image->colorTint[3]));
    if (!image->body) {
        sprite->setPosition(image->center.x * world_units::kPointsPerMetre,
                            image->center.y * world_units::kPointsPerMetre);
    }
}

void TerrainBaseLayer::removeGameObject(GameObject* object) {
    if (!object) return;
    // Scene files may hang several pictures on one body: only the last object
    // that uses the body destroys it, the others just let go of it.
    b2Body* body = object->getBody();
    bool shared = false;
    if (body) {
        refreshObjectLists();
        for (GameObject* other : _objects.all) {
            if (other != object && other->getParent() == this && other->getBody() == body) {
                shared = true;
                break;
            }
        }
    }
    if (shared)
        object->setBody(nullptr);
    else
        object->b2DestroyBody();
    if (object == static_cast<GameObject*>(hero)) hero = nullptr;
    removeChild(object, true);
}

bool TerrainBaseLayer::isAutoRemoveable(GameObject* object) {
    if (!object || !object->isOffscreenReleasable()) return false;
    double behind = 0.0;
    if (!behindX(behind)) return false;
    return static_cast<double>(object->getWorldBodyPosition().x) < behind;
}

// ---------------------------------------------------------------- per frame

void TerrainBaseLayer::update(float dt) {
    if (!world || physicsHalted) return;
    world->Step(timeStep, world_units::kVelocityIterations, world_units::kPositionIterations);
    if (const b2Body* broken = PhysicsSanity::firstNonFiniteBody(*world)) {
        haltPhysics(*broken);
        return;
    }
    OnAfterStep();
    zoomIfNeeded();
    const eng::Vec2 f = getFollowBodyPosition();
    const float s = getScale();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    float x = win.width * 0.25f - s * f.x;
    // Past the last section there is nothing to draw: the view stops where
    // the world ends instead of showing its edge as a seam.
    if (terrain && !terrain->getSectionInfos().empty()) {
        const float worldEnd = terrain->getSectionInfos().back()->endX * world_units::kPointsPerMetre;
        const float leftmost = win.width - s * worldEnd;
        if (std::isfinite(leftmost) && x < leftmost) x = leftmost;
    }
    setPosition(x, win.height * 0.5f - s * f.y);
    if (terrain) terrain->setOffsetX(f.x);
    // Objects of the section loaded last frame first: a new one flushes them.
    const bool making = getPendingObjectCount() > 0;
    createPendingObjects(kObjectsPerFrame);
    // Once they are made, a built section's scene tree is freed, a little each frame.
    if (!making && _scenes) _scenes->releaseForgotten(kSceneElementsFreedPerFrame);
    createSectionOnDemand();
    // In the frame that changed the children, not in a later one's step.
    refreshObjectLists();
}

void TerrainBaseLayer::haltPhysics(const b2Body& broken) {
    // The world cannot come back from NaN: stop stepping it, and end the race
    // as a lost one rather than play on with a bike that is nowhere.
    physicsHalted = true;
    const BodyTag* tag = BodyTag::of(&broken);
    eng::log("TerrainBaseLayer: a body (section %d, kind %d) has a position or velocity that is not "
             "finite; the physics stops and the race ends",
             tag ? tag->index : -1, tag ? tag->kind : -1);
    eng::NotificationCenter::getInstance()->postNotification(BikeBase::kHeroFailedNotification, hero);
}

void TerrainBaseLayer::refreshObjectLists() {
    if (_passDepth > 0 || _objectsVersion == getChildrenVersion()) return;
    // The children met at the last rebuild, still retained, with what each
    // is: most are still there in the same order, so only the rest need a
    // dynamic_cast (hundreds of instructions each, over a deep class tree).
    std::vector<SeenChild>& last = _lastSeenChildren;
    last.swap(_seenChildren);
    releaseObjectLists();
    for (std::vector<GameObject*>* list :
         {&_objects.all, &_objects.begin, &_objects.end, &_objects.preSolve, &_objects.postSolve})
        list->reserve(getChildrenCount());
    _seenChildren.reserve(getChildrenCount());
    std::size_t next = 0;
    for (eng::Node* child : getChildren()) {
        while (next < last.size() && last[next].node->getParent() != this) ++next;
        GameObject* object = nullptr;
        if (next < last.size() && last[next].node == child)
            object = last[next++].object;
        else
            object = dynamic_cast<GameObject*>(child);
        child->retain();
        _seenChildren.push_back({child, object});
        if (!object) continue;
        const unsigned wants = object->contactInterest();
        auto keep = [object](std::vector<GameObject*>& list) {
            object->retain();
            list.push_back(object);
        };
        keep(_objects.all);
        if (wants & GameObject::kBeginContacts) keep(_objects.begin);
        if (wants & GameObject::kEndContacts) keep(_objects.end);
        if (wants & GameObject::kPreSolveContacts) keep(_objects.preSolve);
        if (wants & GameObject::kPostSolveContacts) keep(_objects.postSolve);
    }
    for (const SeenChild& seen : last) seen.node->release();
    last.clear();
    _objectsVersion = getChildrenVersion();
}

void TerrainBaseLayer::releaseObjectLists() {
    for (std::vector<GameObject*>* list :
         {&_objects.all, &_objects.begin, &_objects.end, &_objects.preSolve, &_objects.postSolve}) {
        for (GameObject* object : *list) object->release();
        list->clear();
    }
    for (const SeenChild& seen : _seenChildren) seen.node->release();
    _seenChildren.clear();
    _objectsVersion = ~uint64_t{0};
}

void TerrainBaseLayer::OnAfterStep() {
    if (!world) return;
    refreshObjectLists();
    // Where "behind" is, once for the pass: no object's after-step work
    // enters a section.
    double behind = 0.0;
    const bool anyBehind = behindX(behind);
    ++_passDepth;
    for (GameObject* object : _objects.all) {
        // An earlier object's after-step work may already have taken it away.
        if (object->getParent() != this) continue;
        if (object->getState() == GameObjectState::Finished ||
            (anyBehind && object->isOffscreenReleasable() &&
             static_cast<double>(object->getWorldBodyPosition().x) < behind)) {
            removeGameObject(object);
        } else {
            object->OnAfterStep();
        }
    }
    --_passDepth;
    destroyLooseBodiesBehind();
}

template <class Call>
void TerrainBaseLayer::dispatchContact(std::vector<GameObject*>& list, b2Contact* contact,
                                       Call call) {
    if (list.empty()) return;
    const b2Body* a = contact->GetFixtureA()->GetBody();
    const b2Body* b = contact->GetFixtureB()->GetBody();
    ++_passDepth;
    // Index, not iterator: nothing is added to the list during a pass, but
    // keep the pass sound should a handler run another.
    for (std::size_t i = 0; i < list.size(); ++i) {
        GameObject* object = list[i];
        if (object->getParent() != this || object->getState() == GameObjectState::Finished)
            continue;
        const b2Body* own = object->getBody();
        if (own == a || own == b ||
            (object->contactInterest() & GameObject::kContactsOfAnyBody)) {
            call(object);
        }
    }
    --_passDepth;
}

void TerrainBaseLayer::BeginContact(b2Contact* contact) {
    refreshObjectLists();
    dispatchContact(_objects.begin, contact, [contact](GameObject* o) { o->BeginContact(contact); });
}

void TerrainBaseLayer::EndContact(b2Contact* contact) {
    refreshObjectLists();
    dispatchContact(_objects.end, contact, [contact](GameObject* o) { o->EndContact(contact); });
}

void TerrainBaseLayer::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    refreshObjectLists();
    dispatchContact(_objects.preSolve, contact,
                    [contact, oldManifold](GameObject* o) { o->PreSolve(contact, oldManifold); });
}

void TerrainBaseLayer::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    refreshObjectLists();
    dispatchContact(_objects.postSolve, contact,
                    [contact, impulse](GameObject* o) { o->PostSolve(contact, impulse); });
}

void TerrainBaseLayer::zoomIfNeeded() {
    if (!hero || !world) return;
    const b2Body* heroBody = hero->getBody();
    if (!heroBody) return;
    const b2Vec2 p = heroBody->GetPosition();
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    const b2Body* ground = terrain ? terrain->getBody() : nullptr;
    // The height over the ground under the farthest of the rays ahead that
    // meets the terrain itself, so the rays are cast from the farthest back
    // and the first such hit ends the search.
    float height = 0.0f;
    for (int i = kZoomRays; i >= 1 && ground; --i) {
        const float x = p.x + static_cast<float>(i);
        RaysCastCallback callback;
        world->RayCast(&callback, b2Vec2(x, p.y), b2Vec2(x, p.y - kZoomRayLength));
        if (callback.fixture && callback.fixture->GetBody() == ground) {
            height = std::fabs(p.y - callback.point.y) * world_units::kPointsPerMetre;
            break;
        }
    }
    float scale = initialScale;
    // No ground below (height 0) keeps the start zoom.
    if (height > 0.0f) scale = initialScale - (1.0f - 4.0f / (height / 20.0f));
    if (scale > initialScale) scale = initialScale;
    if (scale < kMinimumScale) scale = kMinimumScale;
    setScale(scale);
}

// ---------------------------------------------------------------- hero and queries

void TerrainBaseLayer::addHero(BaseHero* newHero) {
    if (hero) removeChild(hero, true);
    hero = newHero;
    if (hero) addChild(hero);
}

void TerrainBaseLayer::setHandleUserIntput(bool handle) {
    handleUserInput = handle;
    if (hero) hero->setHandleUserInput(handle);
}

int TerrainBaseLayer::getHeroTraveledDistance() const {
    return hero ? hero->getTraveledDistance() : 0;
}

eng::Vec2 TerrainBaseLayer::getFollowBodyPosition() const {
    return hero ? hero->getFollowBodyPosition() : eng::Vec2();
}

b2Vec2 TerrainBaseLayer::screenToWorld(const eng::Vec2& viewPoint) const {
    const float winHeight = eng::Director::getInstance()->getWinSize().height;
    const float s = getScale();
    return b2Vec2((viewPoint.x - getPositionX()) / s,
                  (winHeight - viewPoint.y - getPositionY()) / s);
}

eng::Vec2 TerrainBaseLayer::worldToScreen(const b2Vec2& layerPoint) const {
    const float winHeight = eng::Director::getInstance()->getWinSize().height;
    const float s = getScale();
    return eng::Vec2(layerPoint.x * s + getPositionX(),
                     winHeight - (layerPoint.y * s + getPositionY()));
}

// ---------------------------------------------------------------- particles

void TerrainBaseLayer::createFireworksParticle(const eng::Vec2& position) {
    eng::ParticleFireworks* fireworks =
        eng::ParticleFireworks::createWithTotalParticles(kFireworksParticles);
    if (!fireworks) return;
    fireworks->setTexture(kStarsPicture);
    addParticle(fireworks, position);
}

void TerrainBaseLayer::createBonusExplodingParticleOnce(const eng::Vec2& position) {
    addParticle(eng::ParticleSystemQuad::create("particles/BonusExploding.plist"), position);
}

void TerrainBaseLayer::createExplodingRingParticleOnce(const eng::Vec2& position) {
    addParticle(eng::ParticleSystemQuad::create("particles/ExplodingRing.plist"), position);
}

void TerrainBaseLayer::addParticle(eng::ParticleSystem* particles, const eng::Vec2& position) {
    if (!particles) return;
    particles->setPosition(position);
    particles->setAutoRemoveOnFinish(true);
    addChild(particles, kParticleZOrder);
}

// ---------------------------------------------------------------- life

namespace {

// A node's pause holds only its own actions and updates: the clouds' drift,
// the coins' spin and the explosions run on their sprites and particle
// systems below it, so the whole subtree goes.
void pauseSubtree(eng::Node* node, bool paused) {
    if (paused)
        node->pause();
    else
        node->resume();
    for (eng::Node* child : node->getChildren()) pauseSubtree(child, paused);
}

}  // namespace

void TerrainBaseLayer::pause() {
    for (eng::Node* child : getChildren()) {
        auto* object = dynamic_cast<GameObject*>(child);
        if (!object || object->getState() != GameObjectState::Finished) pauseSubtree(child, true);
    }
    eng::Layer::pause();
}

void TerrainBaseLayer::resume() {
    for (eng::Node* child : getChildren()) {
        auto* object = dynamic_cast<GameObject*>(child);
        if (!object || object->getState() != GameObjectState::Finished) pauseSubtree(child, false);
    }
    eng::Layer::resume();
}

void TerrainBaseLayer::clear() {
    // Children first: a rider or particle letting go of its bodies must still
    // find the world.
    removeAllChildrenWithCleanup(true);
    releaseObjectLists();
    _pendingImages.clear();
    _pendingNext = 0;
    _pendingJson.reset();
    _looseBodies.clear();
    terrain = nullptr;
    hero = nullptr;
    if (world) {
        BodyTag::detachAll(world.get());
        world->SetContactListener(nullptr);
        world.reset();
    }
    bonusCount = 0;
    sectionDefs.clear();
    _sceneFiles.clear();
    _scenes.reset();
    _sectionHasSensor.clear();
}

/*
 * Supplies the surroundings in which a bike can be ridden without a window, audible sound or real
 * fingers. SetUp puts the engine's shared singletons into a known state and wires the counters,
 * TearDown clears up again, and both can be repeated inside one test. A test adds ground, calls
 * makeBike, which also points the contact forwarder at the new bike, and then advances bike and
 * world together with frame().
 */
#include "RideFixture.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/events/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/CommonSettings.h"
#include "game/world/BodyTag.h"

// The bike is returned autoreleased, so whoever wants it past the next pool clear must hold it, as
// makeBike does. A failed start is deleted directly, before the pool knows of it.
TestMotoX* TestMotoX::create(b2World* w, const std::string& colour) {
    auto* bike = new TestMotoX(colour);
    if (!bike->init() || !bike->initWithWorld(w)) {
        delete bike;
        return nullptr;
    }
    bike->autorelease();
    return bike;
}

void TestMotoX::holdRight(bool held) {
    rightTouch.reset(held ? eng::Touch::create() : nullptr);
}

void TestMotoX::holdLeft(bool held) {
    leftTouch.reset(held ? eng::Touch::create() : nullptr);
}

// The world keeps one listener while bikes come and go. Without a target, contacts are dropped;
// TearDown needs this, because destroying bodies still ends their contacts.
void ContactForwarder::BeginContact(b2Contact* c) {
    if (target) target->BeginContact(c);
}
void ContactForwarder::EndContact(b2Contact* c) {
    if (target) target->EndContact(c);
}
void ContactForwarder::PreSolve(b2Contact* c, const b2Manifold* m) {
    if (target) target->PreSolve(c, m);
}
void ContactForwarder::PostSolve(b2Contact* c, const b2ContactImpulse* i) {
    if (target) target->PostSolve(c, i);
}

void RideFixture::SetUp() {
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    director->setView(eng::HeadlessView::create(eng::Size(960.f, 540.f)));
    eng::Device::resetForTests();
    eng::SettingsStore::getInstance()->resetForTests();
    CommonSettings::resetForTests();
    eng::NotificationCenter::getInstance()->resetForTests();
    auto backend = std::make_unique<eng::NullAudioBackend>();
    // A borrowed pointer, taken before ownership moves to the engine; it is good until TearDown
    // replaces the backend.
    audio = backend.get();
    eng::AudioEngine::getInstance()->setBackend(std::move(backend));
    eng::FileUtils::getInstance()->setSearchPaths({TAVROX_SOURCE_DIR "/assets"});
    eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    eng::NotificationCenter::getInstance()->addObserver(
        this, BikeBase::kHeroFailedNotification, [this](eng::Ref*) { ++failures; });
    world.SetContactListener(&forwarder);
    failures = 0;
    logs.clear();
}

void RideFixture::TearDown() {
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
    // Cut off first, since the bodies destroyed further down report EndContact after the fixture
    // has let go of the bike.
    forwarder.target = nullptr;
    bike.reset();
    eng::AutoreleasePool::getInstance().clear();
    BodyTag::detachAll(&world);
    // The world outlives a test that starts over inside itself.
    while (b2Joint* j = world.GetJointList()) world.DestroyJoint(j);
    while (b2Body* b = world.GetBodyList()) world.DestroyBody(b);
    eng::Director::getInstance()->resetForTests();
    eng::Director::getInstance()->getTextureCache()->removeAllTextures();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    eng::NotificationCenter::getInstance()->resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({});
    // The sink captured this fixture and must not outlive it.
    eng::setLogSink(nullptr);
}

namespace {

b2Body* chainGround(b2World& world, const std::vector<b2Vec2>& leftToRight, float friction) {
    // One-sided edges collide on their right: hand Box2D the line backwards.
    std::vector<b2Vec2> pts(leftToRight.rbegin(), leftToRight.rend());
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    b2ChainShape chain;
    // The neighbour points beyond both ends are mirrored, so the line counts as running straight
    // on: for x = 4, 2, 0 they are 6 and -2. At least two points are needed.
    const b2Vec2 prev = pts.front() + (pts.front() - pts[1]);
    const b2Vec2 next = pts.back() + (pts.back() - pts[pts.size() - 2]);
    chain.CreateChain(pts.data(), static_cast<int32>(pts.size()), prev, next);
    b2FixtureDef fixture;
    fixture.shape = &chain;
    fixture.friction = friction;
    ground->CreateFixture(&fixture);
    BodyTag::attach(ground, -1, BodyTag::kGroundTag, BodyTag::kGround);
    return ground;
}

}  // namespace

b2Body* RideFixture::addGround(float x0, float x1, float y, float friction) {
    std::vector<b2Vec2> pts;
    for (float x = x0; x < x1; x += 2.0f) pts.emplace_back(x, y);
    pts.emplace_back(x1, y);
    return chainGround(world, pts, friction);
}

b2Body* RideFixture::addSlope(float x0, float x1, float x2, float y, float degrees, float friction) {
    // The flat part stops before x1 and the slope starts on it, so the corner occurs once. At 12
    // degrees the point 2 m past x1 lies 2 * 0.2126 = 0.43 above y.
    const float rise = std::tan(degrees * b2_pi / 180.0f);
    std::vector<b2Vec2> pts;
    for (float x = x0; x < x1; x += 2.0f) pts.emplace_back(x, y);
    for (float x = x1; x <= x2; x += 2.0f) pts.emplace_back(x, y + (x - x1) * rise);
    return chainGround(world, pts, friction);
}

b2Body* RideFixture::addBox(float cx, float cy, float halfWidth, float halfHeight, float friction) {
    b2BodyDef def;
    def.position.Set(cx, cy);
    b2Body* box = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = friction;
    box->CreateFixture(&fixture);
    BodyTag::attach(box, -1, BodyTag::kGroundTag, BodyTag::kGround);
    return box;
}

TestMotoX* RideFixture::makeBike(const std::string& colour) {
    bike.reset(TestMotoX::create(&world, colour));
    // A failed create leaves both bike and target null, and frame() then steps the world alone.
    forwarder.target = bike.get();
    return bike.get();
}

// OnAfterStep has to follow Step: Box2D locks the world while contact callbacks run, so bodies and
// joints can't be destroyed inside them.
void RideFixture::frame() {
    if (bike) bike->update(1.0f / 60.0f);
    world.Step(1.0f / 60.0f, 8, 3);
    if (bike) bike->OnAfterStep();
}

void RideFixture::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

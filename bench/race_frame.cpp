// What a race costs, headless. RaceFrame: one Director frame (physics step,
// after-step pass, zoom, camera, terrain strip, section loading, the bike's
// update and the null renderer) over an autopilot race of a 4-section
// level, beside a bare b2World::Step of a copy of the very same world (same
// bodies, fixtures and joints, no listener, no game code). LoadLevel: making
// the race world of that level (world, ground, first section, bike).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include <box2d/box2d.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"
#include "engine/files/FileUtils.h"
#include "engine/random/Random.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/LevelDef.h"
#include "game/race/Autopilot.h"
#include "game/race/InGameLayer.h"
#include "game/race/RaceRunner.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint64_t kLevelSeed = 4;
constexpr int kSections = 4;
constexpr int kMaxRaceFrames = 12000;
// The bare copy is brought back in line with the race this often (frames),
// and whenever bodies or joints came or went.
constexpr int kResyncFrames = 120;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// $TAVROX_ASSETS, else the checkout's assets folder above the executable.
std::string findAssets() {
    if (const char* env = std::getenv("TAVROX_ASSETS")) return env;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    for (int up = 0; !ec && up < 6 && !p.empty(); ++up) {
        p = p.parent_path();
        if (std::filesystem::exists(p / "assets" / "gamedata.json")) return (p / "assets").string();
    }
    return "assets";
}

void setUpEngine(eng::NullRenderBackend& backend) {
    eng::setLogSink([](const std::string&) {});
    eng::Director* director = eng::Director::getInstance();
    director->resetForTests();
    director->setView(eng::HeadlessView::create(eng::Size(1280.f, 720.f)));
    director->setRenderBackend(&backend);
    eng::Device::setAccelerometerEnabled(true);
    eng::AudioEngine::getInstance()->setBackend(std::make_unique<eng::NullAudioBackend>());
    eng::SettingsStore::getInstance()->resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({findAssets()});
    GameSettingsSingleton::resetForTests();
}

std::unique_ptr<LevelDef> benchLevel() {
    eng::Random::seed(kLevelSeed);
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    auto level = catalogue->getRandomGenLevel(kSections, catalogue->defaultCategory, false);
    level->heroId = "motoxo";
    return level;
}

// --- a copy of a world through Box2D's own interface ---

struct WorldCopy {
    std::unique_ptr<b2World> world;
    int bodies = 0;
    int joints = 0;
};

union b2JointDefUnion {
    b2JointDefUnion() {}
    b2RevoluteJointDef revolute;
    b2PrismaticJointDef prismatic;
    b2DistanceJointDef distance;
    b2WheelJointDef wheel;
    b2WeldJointDef weld;
    b2MotorJointDef motor;
    b2FrictionJointDef friction;
    b2MouseJointDef mouse;
    b2PulleyJointDef pulley;
};

template <class Def>
Def* place(b2JointDefUnion& u, Def b2JointDefUnion::*member) {
    return new (&(u.*member)) Def();
}

b2JointDef* copyJointDef(b2Joint* j, b2JointDefUnion& u) {
    switch (j->GetType()) {
        case e_revoluteJoint: {
            auto* s = static_cast<b2RevoluteJoint*>(j);
            auto* d = place(u, &b2JointDefUnion::revolute);
            d->localAnchorA = s->GetLocalAnchorA();
            d->localAnchorB = s->GetLocalAnchorB();
            d->referenceAngle = s->GetReferenceAngle();
            d->enableLimit = s->IsLimitEnabled();
            d->lowerAngle = s->GetLowerLimit();
            d->upperAngle = s->GetUpperLimit();
            d->enableMotor = s->IsMotorEnabled();
            d->motorSpeed = s->GetMotorSpeed();
            d->maxMotorTorque = s->GetMaxMotorTorque();
            return d;
        }
        case e_prismaticJoint: {
            auto* s = static_cast<b2PrismaticJoint*>(j);
            auto* d = place(u, &b2JointDefUnion::prismatic);
            d->localAnchorA = s->GetLocalAnchorA();
            d->localAnchorB = s->GetLocalAnchorB();
            d->localAxisA = s->GetLocalAxisA();
            d->referenceAngle = s->GetReferenceAngle();
            d->enableLimit = s->IsLimitEnabled();
            d->lowerTranslation = s->GetLowerLimit();
            d->upperTranslation = s->GetUpperLimit();
            d->enableMotor = s->IsMotorEnabled();
            d->motorSpeed = s->GetMotorSpeed();
            d->maxMotorForce = s->GetMaxMotorForce();
            return d;
        }
        case e_distanceJoint: {
            auto* s = static_cast<b2DistanceJoint*>(j);
            auto* d = place(u, &b2JointDefUnion::distance);
            d->localAnchorA = s->GetLocalAnchorA();
            d->localAnchorB = s->GetLocalAnchorB();
            d->length = s->GetLength();
            d->minLength = s->GetMinLength();
            d->maxLength = s->GetMaxLength();
            d->stiffness = s->GetStiffness();
            d->damping = s->GetDamping();
            return d;
        }
        case e_wheelJoint: {
            auto* s = static_cast<b2WheelJoint*>(j);
            auto* d = place(u, &b2JointDefUnion::wheel);
            d->localAnchorA = s->GetLocalAnchorA();
            d->localAnchorB = s->GetLocalAnchorB();
            d->localAxisA = s->GetLocalAxisA();
            d->enableLimit = s->IsLimitEnabled();
            d->lowerTranslation = s->GetLowerLimit();
            d->upperTranslation = s->GetUpperLimit();
            d->enableMotor = s->IsMotorEnabled();
            d->maxMotorTorque = s->GetMaxMotorTorque();
            d->motorSpeed = s->GetMotorSpeed();
            d->stiffness = s->GetStiffness();
            d->damping = s->GetDamping();
            return d;
        }
        case e_weldJoint: {
            auto* s = static_cast<b2WeldJoint*>(j);
            auto* d = place(u, &b2JointDefUnion::weld);
            d->localAnchorA = s->GetLocalAnchorA();
            d->localAnchorB = s->GetLocalAnchorB();
            d->referenceAngle = s->GetReferenceAngle();
            d->stiffness = s->GetStiffness();
            d->damping = s->GetDamping();
            return d;
        }
        case e_motorJoint: {
            auto* s = static_cast<b2MotorJoint*>(j);
            auto* d = place(u, &b2JointDefUnion::motor);
            d->linearOffset = s->GetLinearOffset();
            d->angularOffset = s->GetAngularOffset();
            d->maxForce = s->GetMaxForce();
            d->maxTorque = s->GetMaxTorque();
            d->correctionFactor = s->GetCorrectionFactor();
            return d;
        }
        case e_frictionJoint: {
            auto* s = static_cast<b2FrictionJoint*>(j);
            auto* d = place(u, &b2JointDefUnion::friction);
            d->localAnchorA = s->GetLocalAnchorA();
            d->localAnchorB = s->GetLocalAnchorB();
            d->maxForce = s->GetMaxForce();
            d->maxTorque = s->GetMaxTorque();
            return d;
        }
        case e_mouseJoint: {
            auto* s = static_cast<b2MouseJoint*>(j);
            auto* d = place(u, &b2JointDefUnion::mouse);
            d->target = s->GetTarget();
            d->maxForce = s->GetMaxForce();
            d->stiffness = s->GetStiffness();
            d->damping = s->GetDamping();
            return d;
        }
        case e_pulleyJoint: {
            auto* s = static_cast<b2PulleyJoint*>(j);
            auto* d = place(u, &b2JointDefUnion::pulley);
            d->Initialize(s->GetBodyA(), s->GetBodyB(),
                          s->GetGroundAnchorA(), s->GetGroundAnchorB(), s->GetAnchorA(), s->GetAnchorB(),
                          s->GetRatio());
            return d;
        }
        default:
            return nullptr;  // gear and others: none in a race
    }
}

WorldCopy copyWorld(b2World& source) {
    WorldCopy copy;
    copy.world = std::make_unique<b2World>(source.GetGravity());
    std::unordered_map<const b2Body*, b2Body*> bodies;
    for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* made = copy.world->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.density = f->GetDensity();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            made->CreateFixture(&fd);
        }
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            b->GetMassData(&mass);
            made->SetMassData(&mass);
        }
        bodies[b] = made;
        ++copy.bodies;
    }
    for (b2Joint* j = source.GetJointList(); j; j = j->GetNext()) {
        b2JointDefUnion storage;
        b2JointDef* def = copyJointDef(j, storage);
        if (!def) continue;
        def->bodyA = bodies[j->GetBodyA()];
        def->bodyB = bodies[j->GetBodyB()];
        def->collideConnected = j->GetCollideConnected();
        copy.world->CreateJoint(def);
        ++copy.joints;
    }
    return copy;
}

int countBodies(b2World& w) { return w.GetBodyCount(); }

// --- one race at a time, rebuilt when it ends ---

struct Race {
    eng::RefPtr<RaceRunner> runner;
    std::unique_ptr<Autopilot> pilot;
    int frames = 0;

    void start(LevelDef& level) {
        runner.reset();
        RaceRunner* made = RaceRunner::create(level);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(made);
        eng::Director* director = eng::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        runner.reset(made);
        pilot = std::make_unique<Autopilot>(*director->getEventDispatcher());
        pilot->setViewSize(1280.f, 720.f);
        director->mainLoop();  // applies the scene
        frames = 0;
    }

    bool over() const { return !runner || runner->isOver() || frames >= kMaxRaceFrames; }
    InGameLayer* world() const { return runner ? runner->getRaceWorld() : nullptr; }
};

void BM_RaceFrame(benchmark::State& state) {
    eng::NullRenderBackend backend;
    setUpEngine(backend);
    std::unique_ptr<LevelDef> level = benchLevel();
    eng::Director* director = eng::Director::getInstance();

    Race race;
    race.start(*level);
    if (!race.world() || !race.world()->getWorld()) {
        state.SkipWithError("the race world could not be built (assets missing?)");
        return;
    }
    WorldCopy bare = copyWorld(*race.world()->getWorld());
    int sinceSync = 0;

    double raceUs = 0, bareUs = 0;
    uint64_t frames = 0, allocs = 0, steadyFrames = 0, steadyAllocs = 0, framesAllocating = 0;
    int races = 1, finished = 0;

    for (auto _ : state) {
        if (race.over()) {
            state.PauseTiming();
            if (race.runner && race.runner->result().finished) ++finished;
            race.start(*level);
            if (!race.world()) {
                state.SkipWithError("the race world could not be rebuilt");
                break;
            }
            bare = copyWorld(*race.world()->getWorld());
            sinceSync = 0;
            ++races;
            state.ResumeTiming();
        }
        InGameLayer* world = race.world();
        b2World* physics = world->getWorld();
        const int bodiesBefore = countBodies(*physics);
        const int jointsBefore = physics->GetJointCount();
        const size_t childrenBefore = world->getChildrenCount();
        const int sectionBefore = world->getCurrentSection();

        const uint64_t a0 = testsupport::AllocationCounter::total();
        const auto t0 = Clock::now();
        race.pilot->drive(world);
        director->mainLoop();
        const auto t1 = Clock::now();
        const uint64_t a1 = testsupport::AllocationCounter::total();
        bare.world->Step(1.0f / 60.0f, 8, 3);
        const auto t2 = Clock::now();

        raceUs += microseconds(t1 - t0);
        bareUs += microseconds(t2 - t1);
        ++frames;
        ++race.frames;
        allocs += a1 - a0;
        // Steady: nothing came or went in the world and no section was entered.
        const bool steady = countBodies(*physics) == bodiesBefore && physics->GetJointCount() == jointsBefore &&
                            world->getChildrenCount() == childrenBefore &&
                            world->getCurrentSection() == sectionBefore;
        if (steady) {
            ++steadyFrames;
            steadyAllocs += a1 - a0;
            if (a1 != a0) ++framesAllocating;
        }

        if (!steady || ++sinceSync >= kResyncFrames) {
            state.PauseTiming();
            bare = copyWorld(*physics);
            sinceSync = 0;
            state.ResumeTiming();
        }
    }
    if (race.runner && race.runner->result().finished) ++finished;

    const double n = frames ? double(frames) : 1.0;
    state.counters["race_frame_us"] = raceUs / n;
    state.counters["bare_step_us"] = bareUs / n;
    state.counters["ratio"] = bareUs > 0 ? raceUs / bareUs : 0.0;
    state.counters["allocs_per_frame"] = double(allocs) / n;
    state.counters["steady_allocs_per_frame"] = steadyFrames ? double(steadyAllocs) / double(steadyFrames) : 0.0;
    state.counters["steady_frames_allocating"] = double(framesAllocating);
    state.counters["steady_frames"] = double(steadyFrames);
    state.counters["bodies"] = double(bare.bodies);
    state.counters["joints"] = double(bare.joints);
    state.counters["races"] = races;
    state.counters["finished"] = finished;

    race.runner.reset();
    director->resetForTests();
    eng::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_LoadLevel(benchmark::State& state) {
    eng::NullRenderBackend backend;
    setUpEngine(backend);
    std::unique_ptr<LevelDef> level = benchLevel();
    uint64_t allocs = 0, loads = 0;
    for (auto _ : state) {
        const uint64_t a0 = testsupport::AllocationCounter::total();
        InGameLayer* layer = InGameLayer::create(*level);
        allocs += testsupport::AllocationCounter::total() - a0;
        ++loads;
        benchmark::DoNotOptimize(layer);
        state.PauseTiming();
        eng::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    state.counters["allocs_per_load"] = loads ? double(allocs) / double(loads) : 0.0;
    eng::Director::getInstance()->resetForTests();
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

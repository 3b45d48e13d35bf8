/*
 * Replays races and prints what happens, driven by environment variables instead of fixed cases.
 * Trace runs one level and prints the state of the bike and the pilot's decision at intervals,
 * then the result and the captured log. Sweep runs many generated levels with the autopilot and
 * lists those that did not finish. Both build a level, put a runner in a scene, show it and step
 * frames until the race is over or a frame limit is reached. Apart from the skip in Sweep they
 * check nothing, so their output is the result.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "RaceFixture.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/GameSettingsSingleton.h"
#include "game/data/CommonSettings.h"
#include "game/data/LevelDef.h"
#include "game/race/Autopilot.h"
#include "game/race/InGameLayer.h"
#include "game/race/RaceRunner.h"
#include "game/race/RaceResult.h"
#include "game/riders/BikeBase.h"
#include "game/riders/BaseHero.h"
#include "engine/events/EventDispatcher.h"
#include "engine/random/Random.h"
// Puts the write position of the shared tilt ring at a chosen slot, where rewindRiderState can
// only put it at 0.
struct RingSet : BaseHero { static void set(int k) { accelerationWriteIndex = k; } };
class DebugTmp : public RaceFixture {};
TEST_F(DebugTmp, Trace) {
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    // PRE plays a whole autopilot race first, with its value as the seed, so that the traced race
    // starts with whatever state that race leaves behind.
    if (getenv("PRE")) {
        eng::Random::seed(atoi(getenv("PRE")));
        auto pre = catalogue->getRandomGenLevel(2, "meadow", false);
        RaceRunner* r0 = RaceRunner::create(*pre);
        eng::Scene* s0 = eng::Scene::create();
        s0->addChild(r0);
        show(s0);
        Autopilot p0(*eng::Director::getInstance()->getEventDispatcher());
        p0.setViewSize(960.f, 540.f);
        for (int i = 0; i < 12000 && !r0->isOver(); ++i) frame(&p0, r0->getRaceWorld());
        printf("pre %s\n", r0->result().line().c_str());
        catalogue->lastFirstTemplate = -1;
    }
    int idx = getenv("LVL") ? atoi(getenv("LVL")) : 0;
    CommonSettings::getInstance()->setCurrentLevelIndex(catalogue->getCurrentCategory(), idx);
    LevelDef* level = catalogue->getCurrentLevel(false);
    // Declared outside the SEED branch because level may point into it until the end of the test.
    std::unique_ptr<LevelDef> gen;
    // SEED swaps the catalogue level for a generated one. SECT must be set with it, since it is
    // read without a default. RING is applied after the rewind, which would otherwise overwrite it
    // with 0.
    if (getenv("SEED")) { eng::Random::seed(atoi(getenv("SEED"))); rewindRiderState(); gen = catalogue->getRandomGenLevel(atoi(getenv("SECT")), "meadow", false); if (getenv("RING")) RingSet::set(atoi(getenv("RING"))); gen->heroId="motoxo"; level = gen.get(); }
    for (auto& s : level->sections) printf("section %s\n", s->jsonfile.c_str());
    RaceRunner* runner = RaceRunner::create(*level);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(runner);
    show(scene);
    Autopilot pilot(*eng::Director::getInstance()->getEventDispatcher());
    pilot.setViewSize(960.f, 540.f);
    int n = getenv("N") ? atoi(getenv("N")) : 600;
    for (int i = 0; i < n && !runner->isOver(); ++i) {
        // NOPILOT sends a single touch before the second frame, when the shown scene is already
        // running, and never releases it.
        if (getenv("NOPILOT")) { if (i==1){ const intptr_t id = 7; const float x = 900.f, y = 270.f; eng::Director::getInstance()->getEventDispatcher()->handleTouchesBegin(1, &id, &x, &y);} frame(); }
        else frame(&pilot, runner->getRaceWorld());
        auto* bike = dynamic_cast<BikeBase*>(runner->getRaceWorld()->getHero());
        if (!bike) { printf("no bike\n"); break; }
        // With EVERY=10 and FROM=100 this prints frames 100, 110, 120 and so on. EVERY is a
        // divisor and must not be 0.
        if (i % (getenv("EVERY") ? atoi(getenv("EVERY")) : 30) == 0 && i >= (getenv("FROM") ? atoi(getenv("FROM")) : 0)) {
            b2Body* f = bike->getLeanBody();
            // Under NOPILOT the pilot never drives, so the thr, brk, tilt and aim columns say
            // nothing about the touch that is held.
            auto d = pilot.lastDecision();
            printf("%4d frame (%.2f %.2f) a=%.2f w=%.2f v=(%.2f %.2f) air=%d ready=%d thr=%d brk=%d tilt=%.2f aim=%.2f rearC=%d frontC=%d avg=%.2f\n", i, f->GetPosition().x, f->GetPosition().y, f->GetAngle(), f->GetAngularVelocity(), f->GetLinearVelocity().x, f->GetLinearVelocity().y, bike->isAirTime(), bike->isReady(), d.throttle, d.brake, d.tilt, d.groundAngle, bike->getRearGroundContacts(), bike->getFrontGroundContacts(), bike->getAccelerationAverageX());
        }
    }
    printf("%s\n", runner->result().line().c_str());
    for (auto& l : logs) printf("LOG %s\n", l.c_str());
}
TEST_F(DebugTmp, Sweep) {
    if (!getenv("SWEEP")) GTEST_SKIP();
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    int fails = 0, total = 0;
    // Both ends are included, and each seed is tried with 1 to 4 sections, so SWEEP=10 alone runs
    // 40 races.
    for (int seed = getenv("SWEEP0") ? atoi(getenv("SWEEP0")) : 1; seed <= atoi(getenv("SWEEP")); ++seed) {
        for (int sect = 1; sect <= 4; ++sect) {
            // Seed 3 with 2 sections becomes 302, so no two races share a seed. The FAIL line
            // prints this combined number, the form that Trace takes as SEED, with sect as SECT.
            eng::Random::seed(seed * 100 + sect);
            // NOREWIND lets the ring position carry over from race to race.
            if (!getenv("NOREWIND")) rewindRiderState();
            auto level = catalogue->getRandomGenLevel(sect, "meadow", false);
            level->heroId = "motoxo";
            RaceRunner* r0 = RaceRunner::create(*level);
            eng::Scene* s0 = eng::Scene::create();
            s0->addChild(r0);
            show(s0);
            Autopilot p0(*eng::Director::getInstance()->getEventDispatcher());
            p0.setViewSize(960.f, 540.f);
            for (int i = 0; i < 12000 && !r0->isOver(); ++i) frame(&p0, r0->getRaceWorld());
            ++total;
            RaceResult res = r0->result();
            // This counts crashes as well as races still running after 12000 frames.
            if (!res.finished) {
                ++fails;
                std::string all;
                for (auto& s : level->sections) all += " " + s->jsonfile.substr(s->jsonfile.rfind('/') + 1);
                printf("FAIL seed=%d sect=%d %s :%s\n", seed * 100 + sect, sect, res.line().c_str(), all.c_str());
            }
        }
    }
    printf("fails %d / %d\n", fails, total);
}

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
#include "game/riders/BikeBase.h"
class DebugTmp : public RaceFixture {};
TEST_F(DebugTmp, Trace) {
    GameSettingsSingleton* catalogue = GameSettingsSingleton::getInstance();
    int idx = getenv("LVL") ? atoi(getenv("LVL")) : 0;
    CommonSettings::getInstance()->setCurrentLevelIndex(catalogue->getCurrentCategory(), idx);
    LevelDef* level = catalogue->getCurrentLevel(false);
    RaceRunner* runner = RaceRunner::create(*level);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(runner);
    show(scene);
    Autopilot pilot(*eng::Director::getInstance()->getEventDispatcher());
    pilot.setViewSize(960.f, 540.f);
    int n = getenv("N") ? atoi(getenv("N")) : 600;
    for (int i = 0; i < n && !runner->isOver(); ++i) {
        frame(&pilot, runner->getRaceWorld());
        auto* bike = dynamic_cast<BikeBase*>(runner->getRaceWorld()->getHero());
        if (!bike) { printf("no bike\n"); break; }
        if (i % 30 == 0) {
            b2Body* f = bike->getLeanBody();
            auto d = pilot.lastDecision();
            printf("%4d frame (%.2f %.2f) a=%.2f w=%.2f v=(%.2f %.2f) air=%d ready=%d thr=%d brk=%d tilt=%.2f aim=%.2f rearC=%d frontC=%d avg=%.2f\n", i, f->GetPosition().x, f->GetPosition().y, f->GetAngle(), f->GetAngularVelocity(), f->GetLinearVelocity().x, f->GetLinearVelocity().y, bike->isAirTime(), bike->isReady(), d.throttle, d.brake, d.tilt, d.groundAngle, bike->getRearGroundContacts(), bike->getFrontGroundContacts(), bike->getAccelerationAverageX());
        }
    }
    printf("%s\n", runner->result().line().c_str());
    for (auto& l : logs) printf("LOG %s\n", l.c_str());
}

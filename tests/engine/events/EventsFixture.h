/*
 * Gives the event tests a clean director with a running scene, plus helpers that build nodes and
 * recorders and send touches through the dispatcher. Recorders write to the shared log in the
 * order in which they are called, and the tests compare that log.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

// A headless Director with a running scene (1280x720 window) and a log the
// listeners write into.
class EventsFixture : public ::testing::Test {
protected:
    // The director and the device are singletons, so whatever an earlier test left in them is
    // cleared before the new scene is made.
    void SetUp() override {
        director()->resetForTests();
        eng::Device::resetForTests();
        scene = eng::Scene::create();
        director()->runWithScene(scene);
        director()->mainLoop();  // the scene enters
    }
    void TearDown() override {
        director()->resetForTests();
        eng::Device::resetForTests();
        // Comes after the reset, so that objects the director has just let go of are freed before
        // the next test starts.
        eng::AutoreleasePool::getInstance().clear();
    }

    static eng::Director* director() { return eng::Director::getInstance(); }
    static eng::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    eng::Node* addNode(eng::Node* parent, int z) {
        eng::Node* n = eng::Node::create();
        parent->addChild(n, z);
        return n;
    }

    // A one-by-one listener that records "<name>:<phase>" and claims when told.
    eng::EventListenerTouchOneByOne* recorder(const std::string& name, bool claim, bool swallow = false) {
        // The callbacks keep a pointer to the fixture and write to its log, so the listener must
        // not be told anything once the test object is gone.
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](eng::Touch*, eng::Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](eng::Touch*, eng::Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](eng::Touch*, eng::Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](eng::Touch*, eng::Event*) { log.push_back(name + ":cancelled"); };
        return l;
    }

    // Sends a single finger as arrays of length one, using the addresses of the parameters, which
    // are valid only during the call. Letters other than b, m and e mean cancel.
    void touch(char phase, intptr_t id, float x, float y) {
        switch (phase) {
            case 'b': dispatcher()->handleTouchesBegin(1, &id, &x, &y); break;
            case 'm': dispatcher()->handleTouchesMove(1, &id, &x, &y); break;
            case 'e': dispatcher()->handleTouchesEnd(1, &id, &x, &y); break;
            default: dispatcher()->handleTouchesCancel(1, &id, &x, &y); break;
        }
    }

    eng::Scene* scene = nullptr;
    std::vector<std::string> log;
};

/*
 * Checks in which order listeners hear an event and which of them are passed over. Recorders
 * append their names to the fixture's log, a key event goes through the dispatcher, and the log is
 * compared with the expected sequence. Whether a scene-graph listener hears, and when, depends on
 * its node's state and place at the moment of the event, so the tests change the graph between
 * dispatches and clear the log each time. The later tests cover registration itself: removal with
 * the node, changes made from inside a callback, and refused calls.
 */
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventListenerKeyboard.h"

using Log = std::vector<std::string>;

namespace {

// The callback holds the log by reference and the name by value, so the log must outlive the
// listener while the name may be a temporary.
eng::EventListenerKeyboard* keyRecorder(Log& log, const std::string& name) {
    auto* l = eng::EventListenerKeyboard::create();
    l->onKeyReleased = [&log, name](eng::KeyCode, eng::Event*) { log.push_back(name); };
    return l;
}

}  // namespace

class EventOrderTest : public EventsFixture {};

// Draw order here is C (below A), A, D (above A), B; hearing is the reverse,
// between the negative and the positive fixed priorities.
TEST_F(EventOrderTest, TopmostNodeHearsFirstBetweenFixedPriorities) {
    eng::Node* a = addNode(scene, 0);
    eng::Node* b = addNode(scene, 1);
    eng::Node* c = addNode(a, -1);
    eng::Node* d = addNode(a, 2);
    auto* disp = dispatcher();
    // Registration order is deliberately not hearing order: 5 comes before -5 and -9, and C before
    // A. The expected sequence can therefore only come from sorting.
    disp->addEventListenerWithFixedPriority(keyRecorder(log, "fixed+5"), 5);
    disp->addEventListenerWithFixedPriority(keyRecorder(log, "fixed-5"), -5);
    disp->addEventListenerWithFixedPriority(keyRecorder(log, "fixed-9"), -9);
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "C"), c);
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "A"), a);
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "B"), b);
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "D"), d);
    // A second listener on the same node. Within one node the order of registration is kept, so A
    // is heard before A2 although nodes are heard in reverse draw order.
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "A2"), a);

    disp->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
    EXPECT_EQ(log, (Log{"fixed-9", "fixed-5", "B", "D", "A", "A2", "C", "fixed+5"}));

    // Reordering the graph changes who hears first at the next event.
    log.clear();
    // Moving a from 0 to 5 puts it above b at 1, so D, A and A2 now come before B. c is still a
    // child of a, but its global z lifts it out of that subtree's order, from the last scene-graph
    // place to the first.
    scene->reorderChild(a, 5);
    c->setGlobalZOrder(1.f);  // drawn after everything with global z 0
    disp->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
    EXPECT_EQ(log, (Log{"fixed-9", "fixed-5", "C", "D", "A", "A2", "B", "fixed+5"}));
}

TEST_F(EventOrderTest, OnlyRunningUnpausedEnabledListenersHear) {
    eng::Node* running = addNode(scene, 0);
    eng::Node* paused = addNode(scene, 0);
    eng::Scene* other = eng::Scene::create();  // never run
    eng::Node* offstage = addNode(other, 0);
    eng::Node* detached = eng::Node::create();
    auto* disp = dispatcher();
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "running"), running);
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "paused"), paused);
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "offstage"), offstage);
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "detached"), detached);
    // A fixed-priority listener has no node that could be paused or offstage, so only its own
    // enabled flag silences it here.
    auto* disabled = keyRecorder(log, "disabled");
    disabled->setEnabled(false);
    disp->addEventListenerWithFixedPriority(disabled, 1);
    paused->pause();

    disp->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
    EXPECT_EQ(log, (Log{"running"}));

    log.clear();
    paused->resume();
    scene->addChild(detached);  // enters the running scene
    disp->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
    // The three are running, paused (now resumed) and detached. The offstage and disabled
    // listeners stay silent.
    EXPECT_EQ(log.size(), 3u);

    // Taken out of the scene without cleanup: kept, but deaf until it returns.
    log.clear();
    // The extra reference keeps the node alive while it has no parent. It is given back only after
    // addChild, when the scene holds the node again.
    detached->retain();
    detached->removeFromParentAndCleanup(false);
    disp->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
    EXPECT_EQ(log.size(), 2u);
    scene->addChild(detached);
    detached->release();
    log.clear();
    disp->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
    EXPECT_EQ(log.size(), 3u);
}

// All the scene-graph listeners on one node (the bike's tilt each frame):
// the same rules, with the fixed priorities around them.
TEST_F(EventOrderTest, ListenersOfASingleNodeHearOnlyWhileItIsInTheRunningScene) {
    auto* disp = dispatcher();
    disp->addEventListenerWithFixedPriority(keyRecorder(log, "fixed+1"), 1);
    disp->addEventListenerWithFixedPriority(keyRecorder(log, "fixed-1"), -1);
    eng::Node* holder = addNode(scene, 0);
    eng::Node* node = addNode(holder, 3);
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "first"), node);
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "second"), node);
    // Starts from an empty log on each call and returns a copy, since the deduced return type is a
    // value, so later calls can't alter an earlier result.
    auto heard = [&] {
        log.clear();
        disp->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
        return log;
    };
    EXPECT_EQ(heard(), (Log{"fixed-1", "first", "second", "fixed+1"}));
    node->pause();
    EXPECT_EQ(heard(), (Log{"fixed-1", "fixed+1"}));
    node->resume();
    holder->retain();
    holder->removeFromParentAndCleanup(false);  // its subtree leaves the scene
    EXPECT_EQ(heard(), (Log{"fixed-1", "fixed+1"}));
    // Running, but as the director's overlay, not in the scene.
    director()->setOverlay(holder);
    // Entering by hand reaches the child too, as the next check shows. A running node is thus not
    // enough: it must also belong to the running scene for its listeners to hear.
    holder->onEnter();
    EXPECT_TRUE(node->isRunning());
    EXPECT_EQ(heard(), (Log{"fixed-1", "fixed+1"}));
    // Balances the manual onEnter before the holder goes back under the scene, where addChild
    // enters it again.
    holder->onExit();
    director()->setOverlay(nullptr);
    scene->addChild(holder);
    holder->release();
    EXPECT_EQ(heard(), (Log{"fixed-1", "first", "second", "fixed+1"}));
}

TEST_F(EventOrderTest, ListenerAddedBeforeItsNodeEntersHearsOnceItHasEntered) {
    eng::Node* later = eng::Node::create();
    // The node has no parent and isn't running yet. Registration must accept that, and no second
    // call is needed once the node enters.
    dispatcher()->addEventListenerWithSceneGraphPriority(keyRecorder(log, "later"), later);
    scene->addChild(later);
    dispatcher()->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
    EXPECT_EQ(log, (Log{"later"}));
}

TEST_F(EventOrderTest, CleanupAndDestructionUnregisterTheNodesListeners) {
    eng::Node* parent = addNode(scene, 0);
    eng::Node* child = addNode(parent, 0);
    auto* disp = dispatcher();
    // Counts are compared with this starting value, so the test doesn't depend on how many
    // listeners were registered before it.
    const std::size_t before = disp->getListenerCount();
    // This reference lets the test inspect the listener after the dispatcher has let go of it.
    eng::RefPtr<eng::EventListenerKeyboard> kept(keyRecorder(log, "child"));
    disp->addEventListenerWithSceneGraphPriority(kept.get(), child);
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "parent"), parent);
    EXPECT_EQ(disp->getListenerCount(), before + 2);

    parent->removeFromParent();  // cleans up the whole subtree
    // The pool has to be drained before the counts are read, because a reference still waiting
    // there would push the listener's count above one.
    eng::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(disp->getListenerCount(), before);
    EXPECT_FALSE(kept->isRegistered());
    EXPECT_EQ(kept->getReferenceCount(), 1u);  // only ours is left
    disp->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventOrderTest, ListenersMayChangeTheListWhileAnEventIsDispatched) {
    auto* disp = dispatcher();
    eng::Node* top = addNode(scene, 2);
    eng::Node* middle = addNode(scene, 1);
    eng::Node* bottom = addNode(scene, 0);
    auto* bottomListener = keyRecorder(log, "bottom");
    auto* added = keyRecorder(log, "added");
    auto* self = eng::EventListenerKeyboard::create();
    // The top node hears first, and its callback removes its own listener while it is still
    // running, so the dispatcher must keep that listener alive until the call returns. It also
    // removes both listeners that would have come next. The added one has priority -1, a place
    // this event has already passed, so it is first heard in the second dispatch.
    self->onKeyReleased = [&, disp](eng::KeyCode, eng::Event*) {
        log.push_back("top");
        disp->removeEventListener(self);
        disp->removeEventListener(bottomListener);
        disp->addEventListenerWithFixedPriority(added, -1);
        // Gone in the middle of the dispatch too: its node is destroyed.
        middle->removeFromParent();
    };
    disp->addEventListenerWithSceneGraphPriority(self, top);
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "middle"), middle);
    disp->addEventListenerWithSceneGraphPriority(bottomListener, bottom);

    disp->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
    EXPECT_EQ(log, (Log{"top"}));  // the removed ones stop at once, the added one waits
    log.clear();
    // Draining the pool between the events lets the removed objects really go, so the second
    // dispatch would touch freed memory if the dispatcher still listed them.
    eng::AutoreleasePool::getInstance().clear();
    disp->dispatchKeyReleased(eng::KeyCode::KEY_BACK);
    EXPECT_EQ(log, (Log{"added"}));
}

TEST_F(EventOrderTest, StopPropagationAndBadRegistrations) {
    auto* disp = dispatcher();
    auto* stopper = eng::EventListenerKeyboard::create();
    stopper->onKeyPressed = [this](eng::KeyCode key, eng::Event* e) {
        log.push_back(key == eng::KeyCode::KEY_ENTER ? "enter" : "other");
        e->stopPropagation();
    };
    std::vector<std::string> lines;
    // Each of the three refused registrations must leave exactly one line. The sink refers to a
    // local vector, so it is taken away as soon as they are done.
    eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    disp->addEventListenerWithFixedPriority(stopper, -1);
    disp->addEventListenerWithFixedPriority(stopper, -2);               // twice
    disp->addEventListenerWithSceneGraphPriority(keyRecorder(log, "x"), nullptr);  // no node
    disp->addEventListenerWithFixedPriority(nullptr, 3);
    eng::setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 3u);
    auto* below = eng::EventListenerKeyboard::create();
    below->onKeyPressed = [this](eng::KeyCode, eng::Event*) { log.push_back("below"); };
    disp->addEventListenerWithFixedPriority(below, 1);

    disp->dispatchKeyPressed(eng::KeyCode::KEY_ENTER);
    // Neither listener has set onKeyReleased, so the dispatcher must skip the empty callbacks. The
    // press stops at the listener with priority -1, which is why "below" at 1 is missing from the
    // log.
    disp->dispatchKeyReleased(eng::KeyCode::KEY_ENTER);  // no released handlers
    EXPECT_EQ(log, (Log{"enter"}));
}

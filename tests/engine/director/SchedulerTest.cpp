/*
 * Checks when scheduled callbacks and per-frame updates run, and that changing the schedule from
 * inside a callback works. Timers belong to a node and are found by their key. They advance only
 * while the node is in the running scene and not paused. Time comes from frames(n) at 1/60 s each,
 * so a delay of one second is over in the 60th frame. Callbacks write into local counters by
 * reference, so a timer must not outlive the test body's variables while frames still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"
#include "tests/engine/director/CoreTestSupport.h"

using namespace eng;
using coretest::CoreTest;

namespace {

class SchedulerTest : public CoreTest {
protected:
    // The scene's reference keeps the node alive after the pool is drained, so tests can use the
    // raw pointer until they remove it.
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
};

// Calls a function from its update.
class Updater : public Node {
public:
    // The function may be empty, as when nullptr is passed; the node then only counts its updates.
    static Updater* create(std::function<void(Updater*)> f) {
        auto* n = new Updater();
        n->init();
        n->_f = std::move(f);
        n->autorelease();
        return n;
    }
    void update(float) override {
        // Counted before the call, because the function may remove this node. No member is touched
        // after it.
        ++updates;
        if (_f) _f(this);
    }
    int updates = 0;

private:
    std::function<void(Updater*)> _f;
};

TEST_F(SchedulerTest, OneShotFiresOnceWhenItsDelayHasPassed) {
    Node* n = addNode();
    std::vector<uint64_t> firedAt;
    uint64_t start = director->getTotalFrames();
    n->scheduleOnce([&](float) { firedAt.push_back(director->getTotalFrames() - start); }, 1.5f, "late");
    EXPECT_TRUE(n->isScheduled("late"));
    // Far more than the 90 frames needed, so a second call would show up in the list.
    frames(200);
    // The 90th frame after scheduling (its counter is bumped at frame end).
    EXPECT_EQ(firedAt, std::vector<uint64_t>{89});
    EXPECT_FALSE(n->isScheduled("late"));

    int zero = 0;
    n->scheduleOnce([&](float) { ++zero; }, 0.f, "now");
    frames(1);
    EXPECT_EQ(zero, 1) << "delay 0 fires on the next frame";
}

TEST_F(SchedulerTest, IntervalRepeatAndDelay) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        int expected;
    };
    // The repeat value counts the calls after the first, so 2 gives three calls. With an interval
    // of 0.5 s, 120 frames are two seconds and give four. The last case stops one frame before its
    // delay of a second is over.
    const Case cases[] = {
        {0.f, Scheduler::kRepeatForever, 0.f, 10, 10},  // every frame
        {0.5f, Scheduler::kRepeatForever, 0.f, 120, 4}, // each half second
        {0.5f, 2, 0.f, 600, 3},                         // first plus two repeats
        {0.25f, 1, 1.f, 600, 2},                        // after a second, then once more
        {0.25f, 1, 1.f, 59, 0},                         // not yet
    };
    for (const Case& c : cases) {
        Node* n = addNode();
        int count = 0;
        n->schedule([&](float) { ++count; }, c.interval, c.repeat, c.delay, "t");
        frames(c.frames);
        EXPECT_EQ(count, c.expected) << "interval " << c.interval << " repeat " << c.repeat
                                     << " delay " << c.delay;
        // Takes the timer away with the node. The callback refers to count, which is gone after
        // this round, and the endless timers would otherwise go on writing to it.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, UnscheduleSameKeyReplacesAndPauseHolds) {
    Node* n = addNode();
    int a = 0, b = 0;
    n->schedule([&](float) { ++a; }, "k");
    n->schedule([&](float) { ++b; }, "k");  // replaces the first
    frames(3);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);

    // Only this node is paused. Its timer keeps its place and goes on after resume, without making
    // up for the missed frames.
    n->pause();
    frames(3);
    EXPECT_EQ(b, 3);
    n->resume();
    frames(1);
    EXPECT_EQ(b, 4);

    n->unschedule("k");
    frames(2);
    EXPECT_EQ(b, 4);
}

TEST_F(SchedulerTest, PausedOneShotKeepsItsRemainingTime) {
    Node* n = addNode();
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 1.f, "t");
    frames(30);
    n->pause();
    frames(100);
    n->resume();
    // 30 frames before the pause and 29 after it make 59, and the 60th completes the second. The
    // 100 paused frames don't count.
    frames(29);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistration) {
    std::vector<int> order;
    auto make = [&](int id, int priority) {
        // The id is copied because it is a parameter of make and is gone by the time the update
        // runs; order lives on in the test.
        Updater* u = Updater::create([&order, id](Updater*) { order.push_back(id); });
        scene->addChild(u);
        u->scheduleUpdateWithPriority(priority);
    };
    make(1, 0);
    make(2, -5);
    make(3, 0);
    make(4, 10);
    make(5, -5);
    frames(1);
    // Lower priorities run first and equal ones keep the order in which they were scheduled: 2 and
    // 5 at -5, then 1 and 3 at 0, then 4 at 10.
    EXPECT_EQ(order, (std::vector<int>{2, 5, 1, 3, 4}));
}

TEST_F(SchedulerTest, RemovingNodesDuringUpdatesIsSafe) {
    // The first updater removes (and so frees) the second before its turn,
    // then removes itself.
    Updater* second = Updater::create(nullptr);
    Updater* first = Updater::create([&](Updater* self) {
        if (second) {
            second->removeFromParent();
            second = nullptr;
        }
        self->removeFromParent();
    });
    scene->addChild(first);
    scene->addChild(second);
    first->scheduleUpdate();
    second->scheduleUpdate();
    frames(1);  // the autorelease of creation is drained at the end of frame 1
    // Further frames would call into the removed nodes if the scheduler still had entries for
    // them.
    frames(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(director->getScheduler()->getUpdateCount(), 0u);
}

// A timer added during a callback waits for the next frame even with delay 0, or a callback that
// reschedules itself could keep one frame busy forever. Ending the outer one-shot must not take
// the new timer with the same key along with it. "again" fires once, "every" goes on.
TEST_F(SchedulerTest, SchedulingFromACallbackStartsNextFrame) {
    Node* n = addNode();
    std::vector<std::string> log;
    n->scheduleOnce(
        [&](float) {
            log.push_back("outer");
            // Same key again from inside its own callback: a fresh timer.
            n->scheduleOnce([&](float) { log.push_back("again"); }, 0.f, "k");
            n->schedule([&](float) { log.push_back("every"); }, "e");
        },
        0.f, "k");
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"outer"});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "again", "every"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "again", "every", "every"}));
}

// The first callback drops its own timer while it is running, and one whose turn comes later in
// the same frame. That one must be skipped at once, so other stays 0 even in the first frame.
TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndOthers) {
    Node* n = addNode();
    int self = 0, other = 0;
    n->schedule(
        [&](float) {
            ++self;
            n->unschedule("self");
            n->unschedule("other");
        },
        "self");
    n->schedule([&](float) { ++other; }, "other");
    frames(3);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0);
}

TEST_F(SchedulerTest, NodeNotYetRunningStartsPausedAndCleanupForgetsIt) {
    // The node has no parent yet, so without this reference the first frame's drain would destroy
    // it.
    RefPtr<Node> n(Node::create());
    int count = 0;
    n->schedule([&](float) { ++count; }, "k");
    frames(2);
    EXPECT_EQ(count, 0) << "not in the running scene yet";
    scene->addChild(n.get());
    frames(2);
    EXPECT_EQ(count, 2);
    // Cleanup deletes the timers instead of pausing them, so adding the node again doesn't bring
    // them back and count stays at 2.
    n->removeFromParent();  // with cleanup
    scene->addChild(n.get());
    frames(2);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(n->isScheduled("k"));
}

TEST_F(SchedulerTest, BadTimesAreLoggedAndTreatedAsZero) {
    coretest::LogCatcher logs;
    Node* n = addNode();
    int count = 0;
    // Both times are replaced by 0, so the callback runs in the next frame. A NaN left in place
    // would make each comparison with the elapsed time false. Repeat 0 means a single call.
    n->schedule([&](float) { ++count; }, -1.f, 0, std::nanf(""), "bad");
    frames(1);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(logs.contains("not a usable time"));
}

}  // namespace

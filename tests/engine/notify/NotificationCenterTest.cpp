/*
 * Drives a notification center through registration, posting, sender filtering, removal and a post
 * hook. In the fixture tests callbacks append labels to one shared vector, so a single comparison
 * checks both who was called and in what order. The int members are used for their addresses only,
 * as observer identities. Two tests change the observer list from inside a running callback, where
 * the order of steps matters most. The last test uses the shared singleton and must reset it,
 * because its callback refers to locals of that test.
 */
#include "engine/notify/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace {

struct Sender : eng::Ref {};

class NotificationCenterTest : public ::testing::Test {
protected:
    eng::NotificationCenter center;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;  // observer targets

    // The label is copied into the callback because callers pass temporaries. The sender is
    // dropped, so tests that care about it supply their own lambda.
    eng::NotificationCenter::Callback record(const std::string& what) {
        return [this, what](eng::Ref*) { calls.push_back(what); };
    }
};

TEST_F(NotificationCenterTest, PostsInRegistrationOrderToMatchingNames) {
    center.addObserver(&a, "coin", record("a"));
    center.addObserver(&b, "crash", record("b"));
    center.addObserver(&c, "coin", record("c"));
    center.addObserver(&a, "coin", record("a-again"));  // same target and name: ignored
    center.postNotification("coin");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(center.observerCount("coin"), 2u);
    EXPECT_EQ(center.observerCount("crash"), 1u);
    center.postNotification("nobody-listens");
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(NotificationCenterTest, SenderFilterOnlyLetsThatSenderThrough) {
    Sender s1, s2;
    eng::Ref* seen = nullptr;
    center.addObserver(&a, "hit", record("filtered"), &s1);
    center.addObserver(&b, "hit", [&](eng::Ref* sender) { seen = sender; });
    // Neither another sender nor a post that names none satisfies a filter for s1, so calls is
    // still empty after these two posts.
    center.postNotification("hit", &s2);
    center.postNotification("hit");
    EXPECT_TRUE(calls.empty());
    center.postNotification("hit", &s1);
    EXPECT_EQ(calls, std::vector<std::string>{"filtered"});
    // The unfiltered observer overwrites seen whenever it is called, so this checks the sender of
    // the last post.
    EXPECT_EQ(seen, &s1);
}

TEST_F(NotificationCenterTest, RemovingByNameOrTarget) {
    center.addObserver(&a, "x", record("ax"));
    center.addObserver(&a, "y", record("ay"));
    center.addObserver(&b, "x", record("bx"));
    // Only the pair of a and x goes; a stays registered for y, which is why "ay" still arrives
    // below.
    center.removeObserver(&a, "x");
    center.postNotification("x");
    center.postNotification("y");
    EXPECT_EQ(calls, (std::vector<std::string>{"bx", "ay"}));
    center.removeAllObservers(&a);
    center.removeObserver(&c, "x");  // never registered: harmless
    EXPECT_EQ(center.observerCount("y"), 0u);
    EXPECT_EQ(center.observerCount("x"), 1u);
}

TEST_F(NotificationCenterTest, ChangesDuringAPost) {
    // a removes itself and c; b adds a new observer. c is never called, the
    // new one only hears the next post.
    center.addObserver(&a, "go", [&](eng::Ref*) {
        calls.push_back("a");
        // The next line still reads the captures, so this callback has to stay alive after its own
        // registration is gone.
        center.removeObserver(&a, "go");
        center.removeAllObservers(&c);
    });
    center.addObserver(&b, "go", [&](eng::Ref*) {
        calls.push_back("b");
        center.addObserver(&c, "go", record("late"));
    });
    center.addObserver(&c, "go", record("c"));
    center.postNotification("go");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    // b runs its add again here, but c is already registered under "go", so the duplicate is
    // ignored and the list stays b, late.
    center.postNotification("go");
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "late"}));
}

TEST_F(NotificationCenterTest, NestedPostsAndManyAdditionsKeepCallbacksValid) {
    int depth = 0;
    center.addObserver(&a, "outer", [&](eng::Ref*) {
        // Enough additions to move the vector while this callback runs.
        for (int i = 0; i < 100; ++i) center.addObserver(&calls + i + 1, "inner", [](eng::Ref*) {});
        center.postNotification("inner");
        center.removeObserver(&b, "inner");
        calls.push_back("outer done");
    });
    // Registered before the outer post, so b is the first of 101 inner observers when the nested
    // post runs; its removal afterwards leaves the 100 counted below.
    center.addObserver(&b, "inner", [&](eng::Ref*) { ++depth; });
    center.postNotification("outer");
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"outer done"});
    EXPECT_EQ(center.observerCount("inner"), 100u);
}

TEST_F(NotificationCenterTest, HookSeesEveryPostOnce) {
    std::vector<std::string> traced;
    center.setPostHook([&](const std::string& name) { traced.push_back(name); });
    center.addObserver(&a, "one", record("a"));
    center.postNotification("one");
    // The hook reports the post itself, not a delivery, so a name without observers is traced too.
    center.postNotification("none");
    EXPECT_EQ(traced, (std::vector<std::string>{"one", "none"}));
    // The reset drops the hook along with the observers: traced keeps its two entries after
    // another post.
    center.resetForTests();
    center.postNotification("one");
    EXPECT_EQ(traced.size(), 2u);
    EXPECT_EQ(center.observerCount("one"), 0u);
}

TEST(NotificationCenterSingleton, IsOneObject) {
    auto* center = eng::NotificationCenter::getInstance();
    EXPECT_EQ(center, eng::NotificationCenter::getInstance());
    int target = 0, heard = 0;
    center->addObserver(&target, "ping", [&](eng::Ref*) { ++heard; });
    center->postNotification("ping");
    // Must happen before target and heard go out of scope, since the singleton outlives them and
    // the callback holds a reference to heard.
    center->resetForTests();
    center->postNotification("ping");
    EXPECT_EQ(heard, 1);
}

}  // namespace

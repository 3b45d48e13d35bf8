/*
 * Checks GameObject against a real Box2D world: which contacts reach it, what happens to its body
 * on destruction, and how it reports position, children and state. A recording subclass counts the
 * hooks that get called, while a plain listener hands every contact to every object, so any
 * filtering seen here is done by GameObject itself. The scenes are built from square boxes, placed
 * so that the outcome follows from their heights.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "game/world/BodyTag.h"
#include "game/world/GameObject.h"
#include "WorldFixture.h"

namespace {

// Counts what reaches the subclass hooks.
class RecordingObject : public GameObject {
public:
    // `b` may be null, which gives an object without a body. The result is autoreleased, so the
    // tests hold it in a RefPtr.
    static RecordingObject* create(b2Body* b) {
        auto* o = new RecordingObject();
        o->init();
        o->setBody(b);
        o->autorelease();
        return o;
    }
    void BeginContactOnce(b2Contact*) override { ++onceCalls; }
    void PostSolveMe(b2Contact*, const b2ContactImpulse*) override { ++postSolveMeCalls; }

    int onceCalls = 0;
    int postSolveMeCalls = 0;
};

// Forwards the world's contacts to a list of objects, as the world layer does.
class Forwarder : public b2ContactListener {
public:
    void BeginContact(b2Contact* c) override {
        // No check of the bodies here: an object must ignore contacts that are not its own.
        for (GameObject* o : objects) o->BeginContact(c);
    }
    void PostSolve(b2Contact* c, const b2ContactImpulse* i) override {
        for (GameObject* o : objects) o->PostSolve(c, i);
    }
    std::vector<GameObject*> objects;
};

// `half` is half the side, so 0.5 makes a 1 m box. The world owns the body returned.
b2Body* addBox(b2World& world, b2BodyType type, float x, float y, float half) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(x, y);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(half, half);
    body->CreateFixture(&box, 1.0f);
    return body;
}

class GameObjectTest : public WorldFixture {
protected:
    b2World world{b2Vec2(0.0f, -10.0f)};
};

TEST_F(GameObjectTest, ContactsReachOnlyTheObjectsOwnBodyAndTheFirstOnlyOnce) {
    // The ground's top is at y = 0. `low` starts with its underside at 0.1 and lands almost at
    // once; `high` has its underside at 2.5 and falls about 1.5 m onto `low`, whose top rests near
    // 1. `apart` is 50 m to the side, with nothing beneath it.
    b2Body* ground = addBox(world, b2_staticBody, 0.0f, -1.0f, 1.0f);
    b2Body* low = addBox(world, b2_dynamicBody, 0.0f, 0.6f, 0.5f);   // lands first
    b2Body* high = addBox(world, b2_dynamicBody, 0.0f, 3.0f, 0.5f);  // lands on `low` later
    b2Body* apart = addBox(world, b2_dynamicBody, 50.0f, 5.0f, 0.5f);
    (void)ground;
    (void)high;
    eng::RefPtr<RecordingObject> onLow(RecordingObject::create(low));
    eng::RefPtr<RecordingObject> onApart(RecordingObject::create(apart));
    eng::RefPtr<RecordingObject> bodiless(RecordingObject::create(nullptr));
    Forwarder forwarder;
    forwarder.objects = {onLow.get(), onApart.get(), bodiless.get()};
    world.SetContactListener(&forwarder);

    // Two seconds of world time; `high` needs a little over half a second to land.
    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f, 8, 3);

    // `low` met the ground, then `high`: two contacts, one first contact.
    int lowContacts = 0;
    for (b2ContactEdge* e = low->GetContactList(); e; e = e->next) {
        // Box2D also lists pairs whose bounding boxes merely overlap, so only those really
        // touching are counted.
        if (e->contact->IsTouching()) ++lowContacts;
    }
    EXPECT_EQ(lowContacts, 2);
    EXPECT_TRUE(onLow->isContactBegun());
    // Two contacts began on this body, but the hook ran for the first alone.
    EXPECT_EQ(onLow->onceCalls, 1);
    EXPECT_GT(onLow->postSolveMeCalls, 0);
    // `apart` is still falling alone; nothing of the others' contacts reaches it.
    EXPECT_FALSE(onApart->isContactBegun());
    EXPECT_EQ(onApart->onceCalls, 0);
    EXPECT_EQ(onApart->postSolveMeCalls, 0);
    EXPECT_EQ(bodiless->onceCalls, 0);
    EXPECT_EQ(bodiless->postSolveMeCalls, 0);
    // The world belongs to the fixture and outlives `forwarder`, so it must let go of the pointer
    // first.
    world.SetContactListener(nullptr);
}

TEST_F(GameObjectTest, DestroyBodyTakesItsJointsAndTagAndFallsBackToPosition) {
    b2Body* a = addBox(world, b2_dynamicBody, 0.0f, 0.0f, 0.5f);
    b2Body* b = addBox(world, b2_dynamicBody, 2.0f, 0.0f, 0.5f);
    b2Body* c = addBox(world, b2_dynamicBody, -2.0f, 0.0f, 0.5f);
    // `a` is joined to a body on either side, so destroying it has to take two joints of different
    // types and leave `b` and `c`.
    b2RevoluteJointDef rj;
    rj.Initialize(a, b, b2Vec2(1.0f, 0.0f));
    world.CreateJoint(&rj);
    b2DistanceJointDef dj;
    dj.Initialize(a, c, a->GetPosition(), c->GetPosition());
    world.CreateJoint(&dj);
    BodyTag::attach(a, -1, 0, BodyTag::kBridgePlank);

    eng::RefPtr<RecordingObject> object(RecordingObject::create(a));
    object->setObjectPosition(b2Vec2(7.0f, 8.0f));
    // While there is a body its position wins: the stored (7, 8) is ignored and x is still 0. The
    // stored point shows only once the body is gone.
    EXPECT_EQ(object->getWorldBodyPosition().x, 0.0f);
    object->b2DestroyBody();

    EXPECT_EQ(world.GetJointCount(), 0);
    EXPECT_EQ(world.GetBodyCount(), 2);
    EXPECT_EQ(object->getBody(), nullptr);
    EXPECT_EQ(object->getWorldBodyPosition().x, 7.0f);
    EXPECT_EQ(object->getWorldBodyPosition().y, 8.0f);
    object->b2DestroyBody();  // nothing left to do
    EXPECT_EQ(world.GetBodyCount(), 2);
}

// Destroying a body inside a step would abort in Box2D: it must be refused.
TEST_F(GameObjectTest, DestroyBodyInsideAStepIsRefused) {
    addBox(world, b2_staticBody, 0.0f, -1.0f, 1.0f);
    // The box's underside is at -0.1, already inside the ground, so the contact begins in the very
    // first step.
    b2Body* box = addBox(world, b2_dynamicBody, 0.0f, 0.4f, 0.5f);
    eng::RefPtr<RecordingObject> object(RecordingObject::create(box));
    struct DestroyOnContact : b2ContactListener {
        GameObject* object = nullptr;
        // Box2D calls this while the world is locked, when no body may be destroyed.
        void BeginContact(b2Contact*) override { object->b2DestroyBody(); }
    } listener;
    listener.object = object.get();
    world.SetContactListener(&listener);
    world.Step(1.0f / 60.0f, 8, 3);
    world.SetContactListener(nullptr);
    // The object keeps its body after the refusal, so it can still be destroyed once the step is
    // over.
    EXPECT_EQ(object->getBody(), box);
    EXPECT_EQ(world.GetBodyCount(), 2);
    EXPECT_TRUE(logged("inside a world step"));
}

TEST_F(GameObjectTest, FollowFirstChildAndRemoval) {
    b2Body* box = addBox(world, b2_dynamicBody, 10.0f, 2.0f, 0.5f);
    eng::RefPtr<RecordingObject> object(RecordingObject::create(box));

    // 960 x 540 window: the body at a quarter of the width, half the height.
    const eng::Vec2 follow = object->getFollow(2.0f);
    // 32 pixels to the metre at zoom 2: x is 240 - 640 = -400, and y below is 270 - 128 = 142.
    EXPECT_FLOAT_EQ(follow.x, 240.0f - 10.0f * 32.0f * 2.0f);
    EXPECT_FLOAT_EQ(follow.y, 270.0f - 2.0f * 32.0f * 2.0f);

    // Without children the pointer is null and the position is zero, so asking for the position
    // needs no check beforehand.
    EXPECT_EQ(object->getFirstChild(), nullptr);
    EXPECT_EQ(object->getFirstChildPosition(), eng::Vec2(0.0f, 0.0f));
    eng::Node* child = eng::Node::create();
    child->setPosition(3.0f, 4.0f);
    object->addChild(child);
    EXPECT_EQ(object->getFirstChild(), child);
    EXPECT_EQ(object->getFirstChildPosition(), eng::Vec2(3.0f, 4.0f));

    EXPECT_EQ(object->getName(), "GameObject");
    EXPECT_EQ(object->getState(), GameObjectState::Active);
    object->onRemove();
    EXPECT_EQ(object->getState(), GameObjectState::Finished);
}

TEST_F(GameObjectTest, BodyTagsAreReplacedAndFreed) {
    b2Body* box = addBox(world, b2_staticBody, 0.0f, 0.0f, 0.5f);
    EXPECT_EQ(BodyTag::of(box), nullptr);
    BodyTag::attach(box, 2, 0, BodyTag::kSectionSensor);
    // The second attach takes the place of the first, so the body leads to this tag and its
    // values.
    BodyTag* tag = BodyTag::attach(box, -1, BodyTag::kGroundTag, BodyTag::kGround);
    ASSERT_EQ(BodyTag::of(box), tag);
    EXPECT_EQ(tag->index, -1);
    EXPECT_EQ(tag->tag, BodyTag::kGroundTag);
    EXPECT_EQ(tag->kind, BodyTag::kGround);
    // The tag's fields are read before this call, because afterwards the body no longer leads to
    // it.
    BodyTag::detachAll(&world);
    EXPECT_EQ(BodyTag::of(box), nullptr);
    EXPECT_EQ(BodyTag::attach(nullptr, 0, 0, 0), nullptr);
}

}  // namespace

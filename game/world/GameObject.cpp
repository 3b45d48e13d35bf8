/*
 * Ties a scene node to a physics body it does not own: init() borrows the body from a scene-file
 * image, and b2DestroyBody() takes it out of the world together with its joints and tag.
 * BeginContact() and PostSolve() drop contacts of other bodies and pass the rest to the hooks that
 * subclasses override. Without a body, the stored position stands in for the body's and no contact
 * gets through.
 */
#include "game/world/GameObject.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "game/world/BodyTag.h"
#include "game/world/WorldUnits.h"
#include "rube/b2dJsonImage.h"

GameObject* GameObject::create() {
    auto* object = new GameObject();
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

GameObject::~GameObject() {
    // The body belongs to the world; just forget it.
    body = nullptr;
}

bool GameObject::init(b2dJsonImage* image) {
    if (!eng::Node::init()) return false;
    if (image) {
        body = image->body;
        angle = image->angle;
        position = image->center;
    }
    return true;
}

b2Vec2 GameObject::getWorldBodyPosition() const {
    return body ? body->GetPosition() : position;
}

eng::Vec2 GameObject::getFollow(float scale) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const b2Vec2 p = getWorldBodyPosition();
    const float k = world_units::kPointsPerMetre * scale;
    // The layer moves against the body: on an 800 x 480 screen with k = 32 and the body at (10,
    // 5), this gives (200 - 320, 240 - 160) = (-120, 80).
    return eng::Vec2(win.width * 0.25f - p.x * k, win.height * 0.5f - p.y * k);
}

std::string GameObject::getName() const { return "GameObject"; }

void GameObject::b2DestroyBody() {
    if (!body) return;
    b2World* world = body->GetWorld();
    if (world->IsLocked()) {
        // Box2D would abort; the caller must wait for the step to end.
        eng::log("GameObject %s: body not destroyed inside a world step", getName().c_str());
        return;
    }
    // Take the successor before each joint goes: destroying unlinks it.
    b2JointEdge* edge = body->GetJointList();
    while (edge) {
        b2JointEdge* next = edge->next;
        world->DestroyJoint(edge->joint);
        edge = next;
    }
    // The tag must go first: Box2D does not free user data, and once the body is destroyed the
    // only pointer to the tag is lost.
    BodyTag::detach(body);
    world->DestroyBody(body);
    body = nullptr;
}

bool GameObject::contactInvolves(const b2Contact* contact, const b2Body* b) {
    if (!contact || !b) return false;
    return contact->GetFixtureA()->GetBody() == b || contact->GetFixtureB()->GetBody() == b;
}

void GameObject::BeginContact(b2Contact* contact) {
    if (contactBegun || !contactInvolves(contact, body)) return;
    contactBegun = true;
    BeginContactOnce(contact);
}

void GameObject::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    if (contactInvolves(contact, body)) PostSolveMe(contact, impulse);
}

eng::Vec2 GameObject::getFirstChildPosition() const {
    const eng::Node* child = getFirstChild();
    return child ? child->getPosition() : eng::Vec2();
}

eng::Node* GameObject::getFirstChild() const {
    const auto& children = getChildren();
    return children.empty() ? nullptr : children.front();
}

void GameObject::onRemove() { state = GameObjectState::Finished; }

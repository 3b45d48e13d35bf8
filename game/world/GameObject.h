#pragma once
#include <string>

#include <box2d/box2d.h>

#include "engine/scene/Node.h"

class b2dJsonImage;

// Life state of a game object; only Finished means something to the world
// layer (it removes the object at its next after-step pass).
enum class GameObjectState : int { Active = 0, Touched = 1, Dying = 2, Finished = 3 };

// Anything in the race world that takes part in its physics: a node that
// stands for at most one body. The world layer sends each contact only to
// the objects whose contactInterest() asks for that callback and whose body
// is one of the contact's two (or to any contact, with kContactsOfAnyBody);
// the base operations still filter by body, so that subclasses only hear
// their own (BeginContactOnce, PostSolveMe).
//
// The body is never owned: destroying the object leaves it in the world;
// only b2DestroyBody() or the world's end destroys it.
class GameObject : public eng::Node {
public:
    static GameObject* create();
    ~GameObject() override;

    using eng::Node::init;
    // Takes body, angle and centre from a scene-file image; subclasses add
    // their sprite. Returns true.
    virtual bool init(b2dJsonImage* image);

    // --- virtual operations, in slot order ---

    // Metres: the body's position, or `position` without a body.
    virtual b2Vec2 getWorldBodyPosition() const;
    // Layer position (points) that shows the body at a quarter of the screen
    // width and half its height (at `position` without a body).
    virtual eng::Vec2 getFollow(float scale);
    // What the object is, for logs and notification observers. Hides the
    // node's name on purpose; use eng::Node::getName() for that one.
    virtual std::string getName() const;
    // Destroys the body's joints, then the body (and its BodyTag); body
    // becomes null. Not inside a world step.
    virtual void b2DestroyBody();
    // Called once after every physics step.
    virtual void OnAfterStep() {}
    // First contact of the body in the object's whole life -> BeginContactOnce.
    virtual void BeginContact(b2Contact* contact);
    virtual void BeginContactOnce(b2Contact* contact) {}
    // Every contact of the world; no filtering.
    virtual void EndContact(b2Contact* contact) {}
    virtual void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {}
    // Contacts of the body -> PostSolveMe.
    virtual void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse);
    virtual void PostSolveMe(b2Contact* contact, const b2ContactImpulse* impulse) {}
    virtual b2Body* getBody() const { return body; }
    // False keeps the object when it falls behind (the hero).
    virtual bool isOffscreenReleasable() const { return true; }
    // Points: the first child's position, (0, 0) without children.
    virtual eng::Vec2 getFirstChildPosition() const;
    // The first child (the sprite), or null.
    virtual eng::Node* getFirstChild() const;
    // End of an end-of-life animation: state becomes Finished.
    virtual void onRemove();

    // Which contact callbacks the world layer sends (flags below). A class
    // that overrides a contact operation must ask for it here; the layer
    // reads this when the object joins it.
    enum ContactInterest : unsigned {
        kBeginContacts = 1u,
        kEndContacts = 2u,
        kPreSolveContacts = 4u,
        kPostSolveContacts = 8u,
        kContactsOfAnyBody = 16u,  // not only those of the object's body
    };
    virtual unsigned contactInterest() const { return kBeginContacts | kPostSolveContacts; }

    // --- plain accessors ---

    void setBody(b2Body* b) { body = b; }
    GameObjectState getState() const { return state; }
    void setState(GameObjectState s) { state = s; }
    bool isContactBegun() const { return contactBegun; }
    int getCoinValue() const { return coinValue; }
    void setCoinValue(int v) { coinValue = v; }
    float getAngle() const { return angle; }
    void setAngle(float radians) { angle = radians; }
    const b2Vec2& getObjectPosition() const { return position; }
    void setObjectPosition(const b2Vec2& metres) { position = metres; }

    // True when the body is one of the contact's two bodies (false for null).
    static bool contactInvolves(const b2Contact* contact, const b2Body* body);

protected:
    GameObject() = default;

    b2Body* body = nullptr;                      // not owned
    GameObjectState state = GameObjectState::Active;
    bool contactBegun = false;                   // never cleared
    int coinValue = 0;                           // coins when picked up as a bonus
    float angle = 0.0f;                          // radians, image relative to body
    // Metres: image centre (world without a body, body-local with one).
    b2Vec2 position{0.0f, 0.0f};
};

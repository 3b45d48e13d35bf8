/*
 * Reads every body, fixture and joint of a source b2World through the public getters, fills fresh
 * Box2D definitions with the values and creates a second world from them. Bodies go first, each
 * noted in a map from source body to new body; joints follow, because a joint definition needs
 * both of its bodies to exist. One joint definition at a time is built in a stack union, completed
 * with the mapped bodies and handed to CreateJoint. The source is only read. Contacts are not
 * carried over, so the new world finds its own when it steps.
 */
#pragma once
// A copy of a race world through Box2D's own interface (same bodies,
// fixtures and joints, no listener, no game code): what a bare step of the
// very same world costs.
#include <memory>
#include <new>
#include <unordered_map>

#include <box2d/box2d.h>

namespace benchsupport {

// Owns the new world, so assigning another copy over this one destroys the old world with its
// bodies and joints. The two counts are taken while copying and do not follow later changes.
struct WorldCopy {
    std::unique_ptr<b2World> world;
    int bodies = 0;
    int joints = 0;
};

// Raw room for whichever joint definition is needed, without a heap allocation per joint. The
// definitions have constructors of their own, so the union needs the empty one written out; it
// leaves no member alive until place() builds one.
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

// Starts the life of the chosen union member by constructing it in place. Def() also sets the
// joint type and Box2D's defaults, which stand for every field copyJointDef does not set.
template <class Def>
Def* place(b2JointDefUnion& u, Def b2JointDefUnion::*member) {
    return new (&(u.*member)) Def();
}

// Casts by the reported type and copies that joint's settings into the matching definition. The
// result points into u, so u must outlive its use. The bodies and collideConnected are left to the
// caller, and null means the type is not handled.
inline b2JointDef* copyJointDef(b2Joint* j, b2JointDefUnion& u) {
    switch (j->GetType()) {
        case e_revoluteJoint: {
            auto* s = static_cast<b2RevoluteJoint*>(j);
            auto* d = place(u, &b2JointDefUnion::revolute);
            d->localAnchorA = s->GetLocalAnchorA();
            d->localAnchorB = s->GetLocalAnchorB();
            // Box2D measures the joint angle as B's angle minus A's minus this one, and the limits
            // apply to that. With bodies at 1.5 and 0.5 and a reference of 0.25, the joint stands
            // at 0.75.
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
            // Initialize takes world anchors and works out the local anchors and both rope lengths
            // from where the bodies are now. It also stores the source's bodies in the definition,
            // which copyWorld must replace before creating the joint.
            d->Initialize(s->GetBodyA(), s->GetBodyB(),
                          s->GetGroundAnchorA(), s->GetGroundAnchorB(), s->GetAnchorA(), s->GetAnchorB(),
                          s->GetRatio());
            return d;
        }
        default:
            return nullptr;  // gear and others: none in a race
    }
}

inline WorldCopy copyWorld(b2World& source) {
    WorldCopy copy;
    // Only gravity is handed over; switches such as warm starting and continuous physics begin at
    // Box2D's defaults.
    copy.world = std::make_unique<b2World>(source.GetGravity());
    std::unordered_map<const b2Body*, b2Body*> bodies;
    for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        // The angle is not wrapped to one turn, and it has to stay so: joint limits work on the
        // difference of body angles, so a body two turns round must keep its extra 4 pi.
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
            // CreateFixture clones the shape, so the two worlds share no geometry.
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.density = f->GetDensity();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            made->CreateFixture(&fd);
        }
        // Must come after the fixtures: adding one with a density above zero recomputes the body's
        // mass and would overwrite values set by hand in the source. Both calls use inertia about
        // the body origin, so the data passes straight through. Box2D ignores SetMassData on
        // bodies that are not dynamic.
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
        // A joint of an unhandled type is left out and not counted, so joints can be lower than
        // the source's own count.
        if (!def) continue;
        // The first loop has mapped every source body, so both lookups find an entry. CreateJoint
        // needs bodies of the new world, never the source's.
        def->bodyA = bodies[j->GetBodyA()];
        def->bodyB = bodies[j->GetBodyB()];
        def->collideConnected = j->GetCollideConnected();
        copy.world->CreateJoint(def);
        ++copy.joints;
    }
    return copy;
}

}  // namespace benchsupport

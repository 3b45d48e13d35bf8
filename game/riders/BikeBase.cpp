/*
 * Runs a loaded bike: finds its joints and bodies by name, turns touches and tilt into motor
 * settings and torque each frame, follows wheel and crash contacts, and throws dirt clods. Contact
 * callbacks arrive inside the world step, so they only count, set flags, keep contact pointers and
 * post section entries; OnAfterStep then frees the rider and reports the failure. update fades and
 * spawns clods first, from the motor state the frame before left, and then applies the new
 * controls. Joints belong to the world, so forgetJoint clears the pointers to one before it is
 * destroyed.
 */
#include "game/riders/BikeBase.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/random/Random.h"
#include "game/riders/FirstHitGroundRayCastCallback.h"
#include "game/riders/RiderControlsTap.h"
#include "game/riders/SimpleParticle.h"
#include "game/world/BodyTag.h"
#include "game/world/EnterTerrainSectionData.h"
#include "game/world/WorldUnits.h"
#include "rube/b2dJson.h"

namespace {

// These are looked up in this order into riderJoints and destroyed together when the rider comes
// off.
const char* const kRiderJointNames[BikeBase::kRiderJointCount] = {
    "distancejoint3", "distancejoint4", "distancejoint5", "distancejoint6",
    "revolutejoint8", "revolutejoint9", "revolutejoint10"};

// Contacts of the rear tyre with dirt at once; more only come from a broken
// ground (the rest are simply not tracked).
constexpr std::size_t kMaxDirtContacts = 32;
// A clod that starts at alpha 1 has faded out after 200 updates, one that starts at 0.6 after 120.
constexpr float kParticleFade = 0.005f;  // alpha lost per frame
constexpr float kParticleRadius = 0.04f; // m
// Shown size of a clod (m): the picture may be drawn at any resolution.
constexpr float kParticleShownSize = 0.2f;
constexpr int kParticleZOffset = 10;

// An untagged body gives null and is not ground. Ramps are left out, so a wheel on one adds
// nothing to the ground counts, although the crash sensor does react to ramps.
bool isGroundKind(const BodyTag* tag) {
    return tag && (tag->kind == BodyTag::kGround || tag->kind == BodyTag::kBridgePlank);
}

// Velocity of the body's material at world point p (m/s).
b2Vec2 velocityAt(const b2Body* b, const b2Vec2& p) {
    // Linear velocity plus spin times the offset from the mass centre. A wheel of radius 0.5 m
    // rolling right at 5 m/s spins at -10 rad/s, so its lowest point moves at 5 - (-10 * -0.5) =
    // 0: rolling without slip gives no speed at the ground.
    const b2Vec2 v = b->GetLinearVelocity();
    const float w = b->GetAngularVelocity();
    const b2Vec2 c = b->GetWorldCenter();
    return b2Vec2(v.x - w * (p.y - c.y), v.y + w * (p.x - c.x));
}

// A value from 0 to 1 in steps of 1/32767.
float random15() {
    return static_cast<float>(eng::Random::randomInt(0, 32767)) / 32767.0f;
}

}  // namespace

BikeBase::BikeBase(const std::string& fileName) : filename(fileName) {
    dirtContacts.reserve(kMaxDirtContacts);
    activeParticles.reserve(kParticlePoolSize);
    particlePool.reserve(kParticlePoolSize);
}

BikeBase::~BikeBase() {
    // The particles stay in the world layer; they only lose their owner.
    activeParticles.clear();
    // Drops the pool's references; a particle that was added to the parent node is still held
    // there.
    particlePool.clear();
    dirtContacts.clear();
}

// ---- motors by joint type --------------------------------------------------

float BikeBase::getMaxMotorTorque(const b2Joint* joint) {
    if (!joint) return 0.0f;
    switch (joint->GetType()) {
        case e_revoluteJoint: return static_cast<const b2RevoluteJoint*>(joint)->GetMaxMotorTorque();
        case e_wheelJoint: return static_cast<const b2WheelJoint*>(joint)->GetMaxMotorTorque();
        case e_prismaticJoint: return static_cast<const b2PrismaticJoint*>(joint)->GetMaxMotorForce();
        default: return 0.0f;
    }
}

float BikeBase::getMotorSpeed(const b2Joint* joint) {
    if (!joint) return 0.0f;
    switch (joint->GetType()) {
        case e_revoluteJoint: return static_cast<const b2RevoluteJoint*>(joint)->GetMotorSpeed();
        case e_wheelJoint: return static_cast<const b2WheelJoint*>(joint)->GetMotorSpeed();
        case e_prismaticJoint: return static_cast<const b2PrismaticJoint*>(joint)->GetMotorSpeed();
        default: return 0.0f;
    }
}

bool BikeBase::isMotorEnabled(const b2Joint* joint) {
    if (!joint) return false;
    switch (joint->GetType()) {
        case e_revoluteJoint: return static_cast<const b2RevoluteJoint*>(joint)->IsMotorEnabled();
        case e_wheelJoint: return static_cast<const b2WheelJoint*>(joint)->IsMotorEnabled();
        case e_prismaticJoint: return static_cast<const b2PrismaticJoint*>(joint)->IsMotorEnabled();
        default: return false;
    }
}

void BikeBase::setMaxMotorTorque(b2Joint* joint, float maxTorque) {
    if (!joint) return;
    switch (joint->GetType()) {
        case e_revoluteJoint: static_cast<b2RevoluteJoint*>(joint)->SetMaxMotorTorque(maxTorque); break;
        case e_wheelJoint: static_cast<b2WheelJoint*>(joint)->SetMaxMotorTorque(maxTorque); break;
        case e_prismaticJoint: static_cast<b2PrismaticJoint*>(joint)->SetMaxMotorForce(maxTorque); break;
        default: break;
    }
}

void BikeBase::setMotorSpeed(b2Joint* joint, float speed) {
    if (!joint) return;
    switch (joint->GetType()) {
        case e_revoluteJoint: static_cast<b2RevoluteJoint*>(joint)->SetMotorSpeed(speed); break;
        case e_wheelJoint: static_cast<b2WheelJoint*>(joint)->SetMotorSpeed(speed); break;
        case e_prismaticJoint: static_cast<b2PrismaticJoint*>(joint)->SetMotorSpeed(speed); break;
        default: break;
    }
}

void BikeBase::enableMotor(b2Joint* joint, bool enabled) {
    if (!joint) return;
    switch (joint->GetType()) {
        case e_revoluteJoint: static_cast<b2RevoluteJoint*>(joint)->EnableMotor(enabled); break;
        case e_wheelJoint: static_cast<b2WheelJoint*>(joint)->EnableMotor(enabled); break;
        case e_prismaticJoint: static_cast<b2PrismaticJoint*>(joint)->EnableMotor(enabled); break;
        default: break;
    }
}

// Sets all three motor properties together, so no torque or speed from an earlier state is left
// behind.
void BikeBase::setMotor(b2Joint* joint, bool enabled, float maxTorque, float speed) {
    enableMotor(joint, enabled);
    setMaxMotorTorque(joint, maxTorque);
    setMotorSpeed(joint, speed);
}

// ---- loading -----------------------------------------------------------------

b2Joint* BikeBase::findJoint(b2dJson* json, const char* name) const {
    return json ? json->getJointByName(name) : nullptr;
}

b2Body* BikeBase::findBody(b2dJson* json, const char* name) const {
    return json ? json->getBodyByName(name) : nullptr;
}

// Fills every slot of out, with null for a name that is not found; out must have room for count
// entries. A missing joint is logged but does not stop the loading.
void BikeBase::findJoints(b2dJson* json, const char* const* names, int count, b2Joint** out) const {
    for (int i = 0; i < count; ++i) {
        out[i] = findJoint(json, names[i]);
        if (!out[i]) eng::log("bike %s: no joint \"%s\"", filename.c_str(), names[i]);
    }
}

// Runs once the scene's bodies exist. The base goes first because it picks the main body, which
// may be replaced below. With a null json every lookup here gives null, and the later code checks
// for that.
void BikeBase::afterLoadProcessing(b2dJson* json) {
    BaseHero::afterLoadProcessing(json);

    rearDriveJoint = findJoint(json, "rearDrivejoint");
    if (!rearDriveJoint) eng::log("bike %s: no rear drive joint", filename.c_str());
    b2Joint* front = findJoint(json, "wheeljoint0");
    // The type is checked before the cast, since the scene decides what kind of joint bears this
    // name. Any other kind counts as no front drive.
    frontDriveJoint = front && front->GetType() == e_wheelJoint ? static_cast<b2WheelJoint*>(front)
                                                                 : nullptr;
    // The scene's torque and speed are the drive settings used when accelerating. They have to be
    // read before the joint is zeroed, which keeps the bike from driving off by itself after
    // loading.
    rearDriveTorque = getMaxMotorTorque(rearDriveJoint);
    rearDriveSpeed = getMotorSpeed(rearDriveJoint);
    setMaxMotorTorque(rearDriveJoint, 0.0f);
    setMotorSpeed(rearDriveJoint, 0.0f);
    if (frontDriveJoint) {
        frontDriveTorque = frontDriveJoint->GetMaxMotorTorque();
        frontDriveSpeed = frontDriveJoint->GetMotorSpeed();
        frontDriveJoint->SetMaxMotorTorque(0.0f);
        frontDriveJoint->SetMotorSpeed(0.0f);
    }

    rearWheel = findBody(json, "rearwheel");
    frontWheel = findBody(json, "frontwheel");
    if (!rearWheel || !frontWheel) eng::log("bike %s: a wheel is missing", filename.c_str());
    // The rear wheel gets the section sensor kind with -1 in place of a section, so the crash
    // sensor touching it is ignored in handleContact. The front wheel has a kind of its own,
    // because touching that one counts as a fall.
    if (rearWheel) BodyTag::attach(rearWheel, -1, -1, BodyTag::kSectionSensor);
    if (frontWheel) BodyTag::attach(frontWheel, -1, -1, BodyTag::kFrontWheel);
    // Only the first fixture in the wheel's list is taken as the tyre that throws dirt; Box2D puts
    // the fixture created last at the front.
    rearTyre = rearWheel ? rearWheel->GetFixtureList() : nullptr;

    crashSensor = json ? json->getFixtureByName("fixturePlayerCollapseSensor") : nullptr;
    // A body named "vehicle" takes over as main body; without one the base's choice stays. The
    // start position is read again below so that it belongs to the body finally chosen.
    if (b2Body* vehicle = findBody(json, "vehicle")) body = vehicle;
    leanBody = findBody(json, "mainBody");
    if (body) startPosition = body->GetPosition();

    b2Joint* crank = findJoint(json, "revolutejoint15");
    crankJoint = crank && crank->GetType() == e_revoluteJoint ? static_cast<b2RevoluteJoint*>(crank)
                                                               : nullptr;
    for (int i = 0; i < kRiderJointCount; ++i) riderJoints[i] = findJoint(json, kRiderJointNames[i]);

    resetAccelerationValues();
}

// ---- control -----------------------------------------------------------------

bool BikeBase::isBraking() const {
    // Driving speeds are negative, so an enabled motor with a target of zero or more counts as
    // braking. A disabled motor is neither braking nor pedalling.
    return isMotorEnabled(rearDriveJoint) && getMotorSpeed(rearDriveJoint) >= 0.0f;
}

bool BikeBase::isPedaling() const {
    return isMotorEnabled(rearDriveJoint) && getMotorSpeed(rearDriveJoint) < 0.0f;
}

// Applies torque against the sign of x: a positive x turns the bike clockwise, nose down when it
// rides right. Nothing leans until ready is set, which happens when a wheel first leaves the
// ground.
void BikeBase::tilt(float x) {
    if (!leanBody) return;
    if (ready && (x < -kTiltDeadZone || x > kTiltDeadZone)) {
        const float inertia = leanBody->GetInertia();
        const float w = leanBody->GetAngularVelocity();
        // Infinite at rest: the cap starts a lean briskly, then the torque
        // falls as the bike turns faster, which bounds the spin rate.
        float torque = std::fabs(x * kLeanGain * inertia / w);
        // Written as a negated comparison so that NaN, from zero divided by zero, is capped too;
        // torque > kMaxLeanTorque would let it through.
        if (!(torque <= kMaxLeanTorque)) torque = kMaxLeanTorque;
        leanBody->ApplyTorque(x < 0.0f ? torque : -torque, true);
    } else {
        leanBody->ApplyTorque(0.0f, true);
    }
}

// Only keeps the code of the newest sample. The next update uses it once and resets it to kNoLean,
// so one sample leans the bike for one frame, and of several samples between two updates the last
// counts.
void BikeBase::onAccelerationAvgX(float averageX) { pendingLean = RiderControls::leanCode(averageX); }

void BikeBase::update(float dt) {
    for (SimpleParticle* p : activeParticles) p->setAlpha(p->getAlpha() - kParticleFade);
    // Has to come before updateMotorSpeed if the clods are to match the wheel's motion in the last
    // world step, which ran under the previous motor state.
    checkParticleContacts(2);
    RiderControls controls;
    controls.accelerate = static_cast<bool>(rightTouch);
    controls.brake = static_cast<bool>(leftTouch);
    controls.lean = pendingLean;
    pendingLean = RiderControls::kNoLean;
    if (raceFinished) {
        // Past the line the rider only brakes.
        controls.accelerate = false;
        controls.brake = true;
        controls.lean = RiderControls::kNoLean;
    }
    // The tap is called after the finish override, so past the line it is handed braking without
    // lean, whatever the player holds.
    if (controlsTap) controlsTap->onControls(controls);
    lastControls = controls;
    updateMotorSpeed(controls.accelerate, controls.brake);
    if (controls.hasLean()) tilt(controls.leanValue());
    if (assist) applyAssist();
}

// Steers the frame towards the slope under the wheels, with a spring on the angle error and a
// damper on the spin. In the air and for kAssistLandingFrames after touching down it works on the
// full error; later it steps in only beyond kAssistGroundLimit. The landing count comes before the
// early return, so it stays current while the assist itself is idle.
void BikeBase::applyAssist() {
    if (isAirTime()) {
        framesSinceLanding = 0;
    } else if (framesSinceLanding < kAssistLandingFrames) {
        ++framesSinceLanding;
    }
    // Before the first ground contact has ended the bike has not left the start.
    if (!ready || !leanBody || !alive || !rearWheel || !frontWheel) return;
    // Level means along the ground under the wheels (flat when none is found).
    float aim = 0.0f;
    const b2Vec2 r = rearWheel->GetPosition();
    const b2Vec2 f = frontWheel->GetPosition();
    // The slope is taken only while the front wheel is clearly to the right of the rear one. With
    // the wheels nearly above each other the run is close to zero and the angle would jump; a bike
    // upside down would give a reversed one. The aim then stays flat.
    if (f.x - r.x > 0.3f) {
        b2World* world = leanBody->GetWorld();
        FirstHitGroundRayCastCallback rearRay, frontRay;
        // Each ray starts 2 m above the wheel centre, so it still begins over the surface when the
        // wheel has sunk in a little, and reaches 40 m below it for jumps.
        world->RayCast(&rearRay, b2Vec2(r.x, r.y + 2.0f), b2Vec2(r.x, r.y - 40.0f));
        world->RayCast(&frontRay, b2Vec2(f.x, f.y + 2.0f), b2Vec2(f.x, f.y - 40.0f));
        if (rearRay.hasHit() && frontRay.hasHit())
            aim = std::atan2(frontRay.getPoint().y - rearRay.getPoint().y, frontRay.getPoint().x - rearRay.getPoint().x);
        aim = std::clamp(aim, -kAssistMaxAim, kAssistMaxAim);
    }
    // Wraps the difference into -pi to pi, so a bike that has made a full flip is not turned all
    // the way back. An angle of 6.5 with aim 0 gives 6.5 - 6.283 = 0.217.
    float error = std::remainder(leanBody->GetAngle() - aim, 2.0f * b2_pi);
    const bool settled = !isAirTime() && framesSinceLanding >= kAssistLandingFrames;
    if (settled) {
        // On the ground it only stops a wheelie or a nose-dive from tipping over.
        if (std::fabs(error) < kAssistGroundLimit) return;
        // Taking the limit off lets the spring start from zero at the edge of the free range
        // instead of with a jerk. With a limit of 0.5, an error of -0.7 becomes -0.2.
        error -= std::copysign(kAssistGroundLimit, error);
    }
    const float spin = leanBody->GetAngularVelocity();
    // The frame carries the rider and both wheels: gains in N m, not per its own inertia.
    float torque = -(kAssistAngleGain * error + kAssistSpinGain * spin);
    // std::clamp passes NaN on, and one such torque would spoil the body's motion for good, so the
    // check comes first.
    if (!std::isfinite(torque)) return;
    torque = std::clamp(torque, -kAssistMaxTorque, kAssistMaxTorque);
    leanBody->ApplyTorque(torque, true);
}

// Later calls do nothing. Once raceFinished is set, update forces the brake and OnAfterStep no
// longer reports a failure, so a crash in the run-out does not undo the finish. Bodies whose
// damping is already higher keep it.
void BikeBase::finishRace() {
    if (raceFinished) return;
    raceFinished = true;
    setHandleUserInput(false);
    clearTouchRoles();
    // The locked rear wheel alone skids a long way at race speed: the rider
    // also sits up into the wind, so the run-out after the line is enough.
    for (b2Body* b : bodies)
        if (b) b->SetLinearDamping(std::max(b->GetLinearDamping(), kRunOutDamping));
}

void BikeBase::pause() {
    resetAccelerationValues();
    // The controls stop listening: an end of a touch would go unheard.
    clearTouchRoles();
    BaseHero::pause();
}

// The order matters: old roles are dropped first, the base starts listening again, and then the
// touches still held are adopted. Clearing last would throw away what was just adopted.
void BikeBase::resume() {
    resetAccelerationValues();
    clearTouchRoles();
    BaseHero::resume();
    // Only what is held now drives on.
    adoptHeldTouches();
}

// ---- contacts ------------------------------------------------------------------

bool BikeBase::isDirtContact(const b2Contact* contact) const {
    if (!contact || !rearTyre) return false;
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    const b2Fixture* other = a == rearTyre ? b : (b == rearTyre ? a : nullptr);
    if (!other || other->GetBody()->GetType() != b2_staticBody) return false;
    const double friction = static_cast<double>(other->GetFriction());
    return friction > 0.7 && friction < 0.9;
}

// Handles one side of a contact; the callers run it twice with the fixtures swapped, so mine can
// be tested without caring which one Box2D lists first. Nothing is destroyed here, because the
// world is locked during its step; crashed and fell are left for OnAfterStep.
void BikeBase::handleContact(b2Fixture* mine, b2Fixture* other, bool begin) {
    const b2Body* mineBody = mine->GetBody();
    if (mineBody == rearWheel || mineBody == frontWheel) {
        if (isGroundKind(BodyTag::of(other->GetBody()))) {
            int& count = mineBody == rearWheel ? rearGroundContacts : frontGroundContacts;
            if (begin) {
                ++count;
            } else {
                --count;
                // The first end of a wheel's ground contact allows leaning and the assist from
                // then on.
                ready = true;
            }
        }
    }
    if (!begin || !crashSensor || mine != crashSensor || !other) return;
    const BodyTag* tag = BodyTag::of(other->GetBody());
    if (!tag) return;
    switch (tag->kind) {
        case BodyTag::kFrontWheel:
            fell = true;
            break;
        case BodyTag::kSectionSensor:
            // The bike's own rear wheel carries this kind with -1, so only real sections are
            // reported. The position is converted from metres to points for the listeners.
            if (tag->index != -1) {
                const b2Vec2 p = other->GetBody()->GetPosition();
                EnterTerrainSectionData* data = EnterTerrainSectionData::create(
                    tag->index, eng::Vec2(p.x * world_units::kPointsPerMetre,
                                          p.y * world_units::kPointsPerMetre));
                eng::NotificationCenter::getInstance()->postNotification(
                    EnterTerrainSectionData::kNotificationName, data);
            }
            break;
        case BodyTag::kGround:
        case BodyTag::kBridgePlank:
        case BodyTag::kRamp:
            // Unlike fell, this also makes OnAfterStep tear the rider off the bike.
            crashed = true;
            break;
        default:
            break;
    }
}

void BikeBase::BeginContact(b2Contact* contact) {
    if (!contact) return;
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    handleContact(a, b, true);
    handleContact(b, a, true);
    // Dirt contacts are kept for checkParticleContacts, each at most once, so that a contact does
    // not throw two clods per frame. Beyond the cap it is only left out of the dirt; the ground
    // counts above have already taken it in.
    if (isDirtContact(contact) &&
        std::find(dirtContacts.begin(), dirtContacts.end(), contact) == dirtContacts.end() &&
        dirtContacts.size() < kMaxDirtContacts) {
        dirtContacts.push_back(contact);
    }
}

void BikeBase::EndContact(b2Contact* contact) {
    if (!contact) return;
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    handleContact(a, b, false);
    handleContact(b, a, false);
    // The pointer must go now, as Box2D frees or reuses the contact after this call. The last
    // entry fills the gap, since the order of the list has no meaning.
    auto it = std::find(dirtContacts.begin(), dirtContacts.end(), contact);
    if (it != dirtContacts.end()) {
        *it = dirtContacts.back();
        dirtContacts.pop_back();
    }
}

// Acts on the flags once the step is over and joints may be destroyed. failed is set first, so the
// failure is posted once; if the bike fell in one step and hits the ground in a later one, the
// rider stays attached. alive is already false when listeners hear of it.
void BikeBase::OnAfterStep() {
    if (failed || raceFinished || !(crashed || fell)) return;
    failed = true;
    if (crashed) decoupleRiderFromBike();
    alive = false;
    eng::NotificationCenter::getInstance()->postNotification(kHeroFailedNotification, this);
}

// ---- rider release -----------------------------------------------------------------

void BikeBase::forgetJoint(b2Joint* joint) {
    if (!joint) return;
    if (rearDriveJoint == joint) rearDriveJoint = nullptr;
    if (frontDriveJoint == joint) frontDriveJoint = nullptr;
    if (crankJoint == joint) crankJoint = nullptr;
    for (b2Joint*& j : riderJoints)
        if (j == joint) j = nullptr;
    joints.erase(std::remove(joints.begin(), joints.end(), joint), joints.end());
}

// Takes the pointer by reference and leaves it null. The local copy is needed because forgetJoint
// may clear that same field before DestroyJoint runs. In a locked world nothing changes and the
// joint stays valid.
void BikeBase::destroyJoint(b2Joint*& joint) {
    b2Joint* j = joint;
    if (!j) return;
    b2World* world = j->GetBodyA()->GetWorld();
    if (world->IsLocked()) {
        eng::log("bike %s: joint not destroyed inside a world step", filename.c_str());
        return;
    }
    // Every field naming it goes first: the joint is freed below.
    forgetJoint(j);
    joint = nullptr;
    world->DestroyJoint(j);
}

void BikeBase::destroyCrashSensor() {
    b2Fixture* sensor = crashSensor;
    if (!sensor) return;
    b2Body* owner = sensor->GetBody();
    if (owner->GetWorld()->IsLocked()) return;
    // Cleared before the destruction, since DestroyFixture can call EndContact for contacts that
    // are still touching.
    crashSensor = nullptr;
    owner->DestroyFixture(sensor);
}

void BikeBase::decoupleRiderFromBike() {
    for (b2Joint*& joint : riderJoints) destroyJoint(joint);
    destroyCrashSensor();
}

// ---- dirt ----------------------------------------------------------------------

void BikeBase::checkParticleContacts(int particleType) {
    brakingOnDirt = false;
    // Pedalling throws dirt at almost any slip; braking or coasting needs a real skid.
    const float threshold = isPedaling() ? 0.01f : 2.0f;
    // Spawning never starts or ends contacts, so the list holds still.
    for (std::size_t i = 0; i < dirtContacts.size();) {
        b2Contact* contact = dirtContacts[i];
        if (!isLiveTyreContact(contact)) {
            // Gone without an end reaching us: forget it rather than read it.
            dirtContacts[i] = dirtContacts.back();
            dirtContacts.pop_back();
            continue;
        }
        ++i;
        // Without manifold points the world manifold would hold no usable position.
        if (contact->GetManifold()->pointCount < 1) continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const b2Vec2 p = manifold.points[0];
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        const b2Vec2 va = velocityAt(fa->GetBody(), p);
        const b2Vec2 vb = velocityAt(fb->GetBody(), p);
        // Slip speed weighted by both frictions. A slip of 3 m/s with frictions 1.0 and 0.8 gives
        // 2.4, enough for a clod even when braking, while pure rolling gives about 0.
        const float s = (va - vb).Length() * fa->GetFriction() * fb->GetFriction();
        if (s > threshold) spawnParticle(p, va, vb, s, particleType);
    }
}

// Compares addresses only and does not read through the stored pointer, which may be stale.
// Box2D's own list for the rear wheel decides what still exists.
bool BikeBase::isLiveTyreContact(const b2Contact* contact) const {
    if (!rearWheel) return false;
    for (const b2ContactEdge* e = rearWheel->GetContactList(); e; e = e->next)
        if (e->contact == contact) return true;
    return false;
}

// Creates particles one by one until the pool is full, then goes round the slots and hands out
// existing ones, even if they are still visible. Returns null when there is no world, when it is
// locked, or when the particle cannot be made.
SimpleParticle* BikeBase::nextPooledParticle() {
    if (static_cast<int>(particlePool.size()) >= kParticlePoolSize) {
        SimpleParticle* reused = particlePool[static_cast<std::size_t>(nextParticle % kParticlePoolSize)].get();
        nextParticle = (nextParticle + 1) % kParticlePoolSize;
        return reused;
    }
    b2World* world = rearWheel ? rearWheel->GetWorld() : (body ? body->GetWorld() : nullptr);
    if (!world || world->IsLocked()) return nullptr;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.fixedRotation = true;
    def.allowSleep = true;
    def.awake = true;
    b2Body* particleBody = world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kParticleRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    fixture.friction = 0.2f;
    fixture.restitution = 0.0f;
    // Box2D lets two fixtures collide only if each mask accepts the other's category. Clods are
    // 0x0002 and accept only 0x0001, so they do not hit one another.
    fixture.filter.categoryBits = 0x0002;
    fixture.filter.maskBits = 0x0001;
    particleBody->CreateFixture(&fixture);

    SimpleParticle* particle = SimpleParticle::create(kDirtPicture, particleBody);
    if (!particle) {
        // No particle has taken the new body, so it would stay in the world unused.
        world->DestroyBody(particleBody);
        return nullptr;
    }
    particle->setAlpha(1.0f);
    if (particle->getTexture()) {
        // The picture's own size, also when it is packed in an atlas.
        const eng::Size shown = particle->getTextureRect().size;
        const float side = std::max(shown.width, shown.height);
        // Scales by the longer side, so a picture of 50 by 20 is shown 0.2 m by 0.08 m. An empty
        // rectangle keeps its scale, which avoids dividing by zero.
        if (side > 0.0f) particle->setScale(kParticleShownSize * world_units::kPointsPerMetre / side);
    }
    if (getParent()) getParent()->addChild(particle, getLocalZOrder() + kParticleZOffset);
    particlePool.emplace_back(particle);
    ++nextParticle;
    return particle;
}

// Puts a new or reused clod just above the ground at the contact and throws it. Every property
// that matters is set again here, because a reused body still has those of its last flight.
void BikeBase::spawnParticle(const b2Vec2& p, const b2Vec2& vA, const b2Vec2& vB, float s,
                             int particleType) {
    SimpleParticle* particle = nextPooledParticle();
    if (!particle || !particle->getBody()) return;
    b2Body* b = particle->getBody();
    // A strength of 2 gives alpha 0.6; from about 3.4 upwards the clod starts fully opaque.
    particle->setAlpha(std::clamp(s * 0.3f, 0.0f, 1.0f));

    FirstHitGroundRayCastCallback ground;
    // The height comes from a ray straight down through the contact's x, not from p.y. The clod's
    // centre is set 0.1 m above the hit, which clears its 0.04 m radius on flat ground. With no
    // hit it lands near y = -1000, far below.
    b->GetWorld()->RayCast(&ground, b2Vec2(p.x, 1000.0f), b2Vec2(p.x, -1000.0f));
    const float g = ground.hasHit() ? ground.getPoint().y : -1000.0f;
    b->SetTransform(b2Vec2(p.x, g + 0.1f), 0.0f);

    // Dirt ground is static, so one of the two velocities is zero and this is 0.8 of the tyre's
    // speed at the contact.
    b2Vec2 v = 0.8f * (vA + vB);
    if (isBraking()) {
        brakingOnDirt = true;
        // Drawn in separate statements because C++ does not fix the order in which arguments are
        // evaluated; this way the first draw is always the horizontal one. A skid adds 0 to 10 m/s
        // forwards and 0 to 4 upwards.
        const float u = random15();
        const float u2 = random15();
        v += b2Vec2(u * 10.0f, u2 * 4.0f);
    } else if (isPedaling()) {
        const float u = random15();
        const float u2 = random15();
        // Adds -20 to 2 m/s across and -20 to 5 upwards, so a spinning wheel throws its dirt
        // mostly backwards.
        v += b2Vec2(u * 22.0f - 20.0f, u2 * 25.0f - 20.0f);
    }
    // A velocity other than zero also wakes a reused body that has gone to sleep; moving it with
    // SetTransform does not.
    b->SetLinearVelocity(v);
    b->SetGravityScale(1.0f);
    b->SetLinearDamping(4.0f);
    if (b2Fixture* f = b->GetFixtureList()) {
        f->SetRestitution(0.1f);
        f->SetFriction(2.0f);
    }
    // A reused particle is usually listed already; a second entry would make it fade twice as
    // fast.
    if (std::find(activeParticles.begin(), activeParticles.end(), particle) == activeParticles.end())
        activeParticles.push_back(particle);
}

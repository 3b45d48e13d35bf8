// Mud slows what wades through it, by the drag its sensor names.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/objects/GameObjectFactory.h"
#include "game/world/objects/MudPatch.h"
#include "tests/game/objects/ObjectWorld.h"

namespace {

// No gravity: two wheels roll right at 8 m/s, spinning, one through a patch
// of mud (x 0 .. 40, drag 3/s), one far from it; a sensor rides in the mud too.
constexpr const char* kMudScene = R"({
  "gravity": {"x": 0, "y": 0},
  "body": [
    {"name": "mud", "type": 0, "position": {"x": 20, "y": 0}, "fixture": [
      {"sensor": true, "friction": 3, "polygon": {"vertices": {"x": [-20, 20, 20, -20], "y": [-1, -1, 1, 1]}}}]},
    {"name": "inMud", "type": 2, "awake": true, "position": {"x": 2, "y": 0},
     "linearVelocity": {"x": 8, "y": 0}, "angularVelocity": -20, "fixture": [
      {"density": 1, "circle": {"radius": 0.4, "center": 0}}]},
    {"name": "dry", "type": 2, "awake": true, "position": {"x": 200, "y": 0},
     "linearVelocity": {"x": 8, "y": 0}, "angularVelocity": -20, "fixture": [
      {"density": 1, "circle": {"radius": 0.4, "center": 0}}]},
    {"name": "ghost", "type": 2, "awake": true, "position": {"x": 2, "y": 0.5},
     "linearVelocity": {"x": 8, "y": 0}, "fixture": [
      {"sensor": true, "density": 1, "circle": {"radius": 0.2, "center": 0}}]}
  ],
  "image": [
    {"name": "mud", "file": "images/obj/Mud/mud.png", "body": 0, "center": 0, "scale": 2}
  ]
})";

b2Body* bodyNamed(objectstest::ObjectWorld& w, const char* name) {
    return w.json().getBodyByName(name);
}

TEST(MudPatchTest, SlowsSolidBodiesInsideItByItsDrag) {
    objectstest::ObjectWorld w;
    w.writePng("images/obj/Mud/mud.png", 64, 16);
    w.load(kMudScene);
    auto* mud = dynamic_cast<MudPatch*>(w.object("mud"));
    ASSERT_NE(mud, nullptr);
    EXPECT_FLOAT_EQ(mud->getDrag(), 3.f);

    w.step(30);  // half a second
    b2Body* wet = bodyNamed(w, "inMud");
    b2Body* dry = bodyNamed(w, "dry");
    b2Body* ghost = bodyNamed(w, "ghost");
    EXPECT_FLOAT_EQ(dry->GetLinearVelocity().x, 8.f);
    // v = 8 e^(-3 t) after t = 0.5 s, give or take the first step.
    EXPECT_NEAR(wet->GetLinearVelocity().x, 8.f * std::exp(-1.5f), 0.25f);
    EXPECT_LT(std::fabs(wet->GetAngularVelocity()), 0.8f * std::fabs(dry->GetAngularVelocity()));
    EXPECT_FLOAT_EQ(ghost->GetLinearVelocity().x, 8.f) << "sensors pass through";

    // Out of the mud nothing more is taken.
    wet->SetTransform(b2Vec2(100.f, 0.f), 0.f);
    w.step(2);
    const float left = wet->GetLinearVelocity().x;
    w.step(20);
    EXPECT_FLOAT_EQ(wet->GetLinearVelocity().x, left);
}

TEST(MudPatchTest, FolderNamesTheKind) {
    b2dJsonImage image;
    image.file = "images/obj/Mud/mud_long.png";
    EXPECT_EQ(GameObjectFactory::kindForImage(image), GameObjectFactory::Kind::Mud);
    image.file = "images/obj/Surfaces/ice.png";
    EXPECT_EQ(GameObjectFactory::kindForImage(image), GameObjectFactory::Kind::Plain);
}

}  // namespace

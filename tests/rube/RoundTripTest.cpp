// Written and read back, bodies and whole scenes come out the same.
#include "RubeTestFiles.h"
#include "rube/b2dJson.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes a value out as JSON text and parses it again. A value passed on in memory would keep its
// exact numbers and types and so hide anything lost in the text form.
Json::Value throughText(const Json::Value& v) {
    Json::StreamWriterBuilder w;
    const std::string text = Json::writeString(w, v);
    Json::Value out;
    std::string errs;
    Json::CharReaderBuilder r;
    std::unique_ptr<Json::CharReader> reader(r.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &out, &errs)) << errs;
    return out;
}

// Box2D puts each new fixture at the head of the body's list, so the list runs newest first.
// Inserting at the front turns it round: fixtures made as A, B, C are listed C, B, A and come out
// as A, B, C. Index 0 is then the first one made.
std::vector<const b2Fixture*> fixturesInOrder(const b2Body* b) {
    std::vector<const b2Fixture*> out;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) out.insert(out.begin(), f);
    return out;
}

// Compares two shapes field by field with exact equality, since a round trip must not change a
// single bit. The type check is fatal because the casts below rely on both shapes being of the
// same class.
void expectSameShape(const b2Shape* a, const b2Shape* b) {
    ASSERT_EQ(a->GetType(), b->GetType());
    EXPECT_EQ(a->m_radius, b->m_radius);
    switch (a->GetType()) {
    case b2Shape::e_circle:
        EXPECT_EQ(static_cast<const b2CircleShape*>(a)->m_p, static_cast<const b2CircleShape*>(b)->m_p);
        break;
    case b2Shape::e_polygon: {
        const auto* pa = static_cast<const b2PolygonShape*>(a);
        const auto* pb = static_cast<const b2PolygonShape*>(b);
        // Fatal, so that the loop never reads vertices that the second shape does not have.
        ASSERT_EQ(pa->m_count, pb->m_count);
        for (int i = 0; i < pa->m_count; ++i) EXPECT_EQ(pa->m_vertices[i], pb->m_vertices[i]);
        break;
    }
    case b2Shape::e_edge: {
        const auto* ea = static_cast<const b2EdgeShape*>(a);
        const auto* eb = static_cast<const b2EdgeShape*>(b);
        EXPECT_EQ(ea->m_vertex1, eb->m_vertex1);
        EXPECT_EQ(ea->m_vertex2, eb->m_vertex2);
        EXPECT_EQ(ea->m_oneSided, eb->m_oneSided);
        // The neighbour vertices matter just for one-sided edges; a two-sided edge does not use
        // them.
        if (ea->m_oneSided) {
            EXPECT_EQ(ea->m_vertex0, eb->m_vertex0);
            EXPECT_EQ(ea->m_vertex3, eb->m_vertex3);
        }
        break;
    }
    case b2Shape::e_chain: {
        const auto* ca = static_cast<const b2ChainShape*>(a);
        const auto* cb = static_cast<const b2ChainShape*>(b);
        ASSERT_EQ(ca->m_count, cb->m_count);
        for (int i = 0; i < ca->m_count; ++i) EXPECT_EQ(ca->m_vertices[i], cb->m_vertices[i]);
        // The vertices before and after the chain are set for loops as well as for open chains, so
        // both kinds are compared in full.
        EXPECT_EQ(ca->m_prevVertex, cb->m_prevVertex);
        EXPECT_EQ(ca->m_nextVertex, cb->m_nextVertex);
        break;
    }
    default:
        ADD_FAILURE() << "unexpected shape";
    }
}

// A body with one fixture of every shape, odd filters and every kind of
// custom property, made in code as a content tool would.
b2Body* makeBody(b2World& world, b2dJson& json) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    // These coordinates are exact in binary, while 0.3 and 0.15 below are not, so rounding in the
    // written form would show.
    bd.position.Set(1.25f, -3.5f);
    bd.angle = 0.3f;
    bd.linearDamping = 0.15f;
    bd.angularDamping = 0.6f;
    bd.gravityScale = -2.0f;
    bd.fixedRotation = false;
    b2Body* body = world.CreateBody(&bd);

    // One definition serves all the fixtures: friction, restitution and filter carry over from one
    // to the next. CreateFixture copies the shape, so the shapes can be locals.
    b2FixtureDef fd;
    fd.friction = 0.35f;
    fd.restitution = 0.7f;
    fd.density = 2.5f;
    fd.filter.categoryBits = 0x0004;
    fd.filter.maskBits = 0x00F0;
    fd.filter.groupIndex = -3;
    b2CircleShape circle;
    circle.m_radius = 0.45f;
    circle.m_p.Set(0.1f, -0.2f);
    fd.shape = &circle;
    b2Fixture* first = body->CreateFixture(&fd);

    b2PolygonShape box;
    box.SetAsBox(0.7f, 0.3f, b2Vec2(0.2f, 0.1f), 0.4f);
    fd.shape = &box;
    // Set for the box alone and cleared right after, or the later fixtures would be sensors too.
    fd.isSensor = true;
    body->CreateFixture(&fd);
    fd.isSensor = false;

    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-1.0f, 0.0f), b2Vec2(1.0f, 0.1f));
    fd.shape = &edge;
    // Stays 0 for all the fixtures that follow. Edges and chains have no area, so the body's mass
    // comes from the circle and the box.
    fd.density = 0.0f;
    body->CreateFixture(&fd);
    b2EdgeShape oneSided;
    // The middle two points are the edge, from (-1, 0) to (1, 0); the outer two are its
    // neighbours.
    oneSided.SetOneSided(b2Vec2(-2, 0), b2Vec2(-1, 0), b2Vec2(1, 0), b2Vec2(2, 0.5f));
    fd.shape = &oneSided;
    body->CreateFixture(&fd);

    const b2Vec2 pts[4] = {{0, 0}, {1, 0.5f}, {2, 0}, {3, 0.25f}};
    b2ChainShape chain;
    // An open chain of 4 points; the last two arguments are the neighbours before its start and
    // after its end.
    chain.CreateChain(pts, 4, b2Vec2(-1, 0.1f), b2Vec2(4, 0));
    fd.shape = &chain;
    body->CreateFixture(&fd);
    b2ChainShape loop;
    // The same points closed into a loop. Box2D repeats the first point at the end, so 5 vertices
    // are stored.
    loop.CreateLoop(pts, 4);
    fd.shape = &loop;
    body->CreateFixture(&fd);

    // Names and custom properties are kept by the b2dJson object, not by the Box2D body, so the
    // body has to be written by this same object.
    json.setBodyName(body, "bonus");
    json.setFixtureName(first, "coin");
    json.setCustomInt(body, "points", 50);
    json.setCustomFloat(body, "spin", 0.1f);
    json.setCustomString(body, "sound", "ding");
    json.setCustomBool(body, "magnetic", true);
    json.setCustomVec2(body, "drift", b2Vec2(-15.0f, 0.5f));
    json.setCustomColor(body, "glow", b2dJsonColor4{1, 2, 3, 4});
    json.setCustomString(first, "onTouchEnd", "collect");
    return body;
}

// The parameter goes to b2dJson's constructor: true writes numbers as decimals, false as hex
// strings.
class BodyRoundTrip : public ::testing::TestWithParam<bool> {};

// Writes the body, passes it through text, rebuilds it in a second world and compares the two.
TEST_P(BodyRoundTrip, RebuiltBodyMatches) {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2dJson json(GetParam());
    b2Body* original = makeBody(world, json);

    const Json::Value value = throughText(json.b2j(original));
    b2World other(b2Vec2(0.0f, -10.0f));
    b2Body* copy = json.j2b2Body(&other, value);
    ASSERT_TRUE(copy);
    // Reports each skipped item by its message, since a missing fixture would otherwise show up
    // below as a bare difference in size.
    for (const std::string& s : json.getSkipped()) ADD_FAILURE() << "skipped: " << s;

    EXPECT_EQ(original->GetType(), copy->GetType());
    EXPECT_EQ(original->GetPosition(), copy->GetPosition());
    // Exact comparison on purpose: 0.3 has to come back as the same float in both encodings.
    EXPECT_EQ(original->GetAngle(), copy->GetAngle());
    EXPECT_EQ(original->GetLinearDamping(), copy->GetLinearDamping());
    EXPECT_EQ(original->GetAngularDamping(), copy->GetAngularDamping());
    EXPECT_EQ(original->GetGravityScale(), copy->GetGravityScale());
    // Mass and inertia are not in the written value, so they match because Box2D works them out
    // again from equal fixtures.
    EXPECT_EQ(original->GetMass(), copy->GetMass());
    EXPECT_EQ(original->GetInertia(), copy->GetInertia());
    EXPECT_FALSE(value.isMember("massData-mass")) << "mass comes from the fixtures";

    // Put in creation order on both sides, so that equal indexes mean the same fixture.
    const auto a = fixturesInOrder(original);
    const auto b = fixturesInOrder(copy);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Adds the fixture's index to failures, including those inside expectSameShape, which
        // would look alike for all the fixtures.
        SCOPED_TRACE(i);
        expectSameShape(a[i]->GetShape(), b[i]->GetShape());
        EXPECT_EQ(a[i]->GetFriction(), b[i]->GetFriction());
        EXPECT_EQ(a[i]->GetRestitution(), b[i]->GetRestitution());
        EXPECT_EQ(a[i]->GetDensity(), b[i]->GetDensity());
        EXPECT_EQ(a[i]->IsSensor(), b[i]->IsSensor());
        EXPECT_EQ(a[i]->GetFilterData().categoryBits, b[i]->GetFilterData().categoryBits);
        EXPECT_EQ(a[i]->GetFilterData().maskBits, b[i]->GetFilterData().maskBits);
        EXPECT_EQ(a[i]->GetFilterData().groupIndex, b[i]->GetFilterData().groupIndex);
    }

    // Asked of the copy, not the original, so the answers must have come from the written value.
    // Fixture 0 is the circle, the one makeBody named.
    EXPECT_EQ("bonus", json.getBodyName(copy));
    EXPECT_EQ("coin", json.getFixtureName(b[0]));
    EXPECT_EQ(50, json.getCustomInt(copy, "points"));
    EXPECT_EQ(0.1f, json.getCustomFloat(copy, "spin"));
    EXPECT_EQ("ding", json.getCustomString(copy, "sound"));
    EXPECT_TRUE(json.getCustomBool(copy, "magnetic"));
    EXPECT_EQ(b2Vec2(-15.0f, 0.5f), json.getCustomVec2(copy, "drift"));
    EXPECT_EQ((b2dJsonColor4{1, 2, 3, 4}), json.getCustomColor(copy, "glow"));
    EXPECT_EQ("collect", json.getCustomString(b[0], "onTouchEnd"));
}

INSTANTIATE_TEST_SUITE_P(Encodings, BodyRoundTrip, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             // Makes the test names end in the encoding instead of 0 and 1.
                             return p.param ? "decimal" : "hex";
                         });

// How a collected bonus floats away: the same body rebuilt as dynamic.
TEST(BonusBody, StaticBodyRebuiltAsDynamicGetsItsMassFromFixtures) {
    b2World world(b2Vec2(0.0f, -10.0f));
    // The type is left at Box2D's default, static, and a static body has no mass. The mass found
    // below must therefore be worked out during the rebuild.
    b2BodyDef bd;
    bd.position.Set(4.0f, 2.0f);
    b2Body* coin = world.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1.0f;
    // A sensor touches without colliding but still counts towards the mass.
    fd.isSensor = true;
    coin->CreateFixture(&fd);

    b2dJson json;
    Json::Value value = json.b2j(coin);
    // 2 is Box2D's number for a dynamic body. Changing this one member of the written value is all
    // the conversion takes.
    value["type"] = 2;
    b2Body* floating = json.j2b2Body(&world, value);
    ASSERT_TRUE(floating);
    EXPECT_EQ(b2_dynamicBody, floating->GetType());
    // Area times density: pi x 0.5 x 0.5 x 1, about 0.785.
    EXPECT_NEAR(b2_pi * 0.25f, floating->GetMass(), 1e-5f);
    EXPECT_TRUE(floating->GetFixtureList()->IsSensor());
    EXPECT_EQ(b2Vec2(4.0f, 2.0f), floating->GetPosition());
}

// Takes the same parameter as BodyRoundTrip, for the encoding to write in.
class SceneRoundTrip : public ::testing::TestWithParam<bool> {};

// Loads a decimal scene, writes it in the chosen encoding, loads that with a second loader and
// writes it once more. The two written texts must be identical.
TEST_P(SceneRoundTrip, WrittenSceneReadsBackAsTheSameScene) {
    b2dJson first(GetParam());
    std::string error;
    std::unique_ptr<b2World> a(
        first.readFromString(RubeTestFiles::read("scenes/full-decimal.json"), error));
    ASSERT_TRUE(a) << error;
    const std::string written = first.writeToString(a.get());

    // A separate loader, so its names and properties can come from the text alone and not from the
    // first load.
    b2dJson second(GetParam());
    std::unique_ptr<b2World> b(second.readFromString(written, error));
    ASSERT_TRUE(b) << error;
    // The message is evaluated just when the check fails, and then the list has a first item.
    EXPECT_TRUE(second.getSkipped().empty()) << second.getSkipped().front();
    EXPECT_EQ(a->GetBodyCount(), b->GetBodyCount());
    EXPECT_EQ(a->GetJointCount(), b->GetJointCount());
    // Comparing text covers whatever the writer puts out, without a check for each member. What
    // the writer leaves out would be missing from both texts, so this does not notice it.
    EXPECT_EQ(written, second.writeToString(b.get()));
}

INSTANTIATE_TEST_SUITE_P(Encodings, SceneRoundTrip, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "decimal" : "hex";
                         });

// Tries the static readers on good and bad values. What cannot be read gives the caller's default,
// with no error.
TEST(NumberEncoding, ReadersAcceptEveryFormAndRefuseTheRest) {
    Json::Value v;
    std::string errs;
    Json::CharReaderBuilder r;
    std::unique_ptr<Json::CharReader> reader(r.newCharReader());
    // A string of 8 hex digits holds the bits of a float, in either letter case: 3F800000 is 1,
    // bf000000 is -0.5 and 40000000 is 2.
    const std::string text = R"({
        "one": "3F800000", "half": 0.5, "negHalf": "bf000000", "int": 1, "nan": "7FC00000",
        "inf": "7F800000", "huge": 1e300, "word": "fast", "short": "3F80", "flag": true,
        "zero": 0, "vec": {"x": "3F800000", "y": -2}, "badVec": {"x": 1}, "list": [0.25, "40000000"],
        "verts": {"x": [1, "40400000"], "y": [0, 5]}, "ragged": {"x": [1, 2], "y": [0]}
    })";
    ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, &errs)) << errs;

    // An index of -1 reads the member itself; 0 or more reads that element of a list.
    struct FloatCase {
        const char* key;
        int index;
        float expected;
    };
    // The default, -7, appears nowhere in the text, so getting it back proves a refusal. Refused
    // are NaN and infinity, 1e300 as too large for a float, the 4-digit string, the boolean, and
    // list index 2, which is past the end.
    const FloatCase floats[] = {
        {"one", -1, 1.0f},    {"half", -1, 0.5f},  {"negHalf", -1, -0.5f}, {"int", -1, 1.0f},
        {"nan", -1, -7.0f},   {"inf", -1, -7.0f},  {"huge", -1, -7.0f},    {"word", -1, -7.0f},
        {"short", -1, -7.0f}, {"flag", -1, -7.0f}, {"missing", -1, -7.0f}, {"list", 0, 0.25f},
        {"list", 1, 2.0f},    {"list", 2, -7.0f},  {"vec", -1, -7.0f},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(c.expected, b2dJson::jsonToFloat(c.key, v, c.index, -7.0f)) << c.key << c.index;

    struct VecCase {
        const char* key;
        int index;
        b2Vec2 expected;
    };
    const b2Vec2 def(9.0f, 9.0f);
    // A plain 0 stands for the zero vector. Vertex lists keep x and y in two parallel arrays:
    // index 1 of verts takes 40400000, which is 3, and 5. In ragged, index 1 has an x but no y, so
    // the whole default comes back and not half a vector.
    const VecCase vecs[] = {
        {"vec", -1, b2Vec2(1.0f, -2.0f)}, {"zero", -1, b2Vec2(0.0f, 0.0f)}, {"badVec", -1, def},
        {"one", -1, def},                 {"verts", 1, b2Vec2(3.0f, 5.0f)}, {"verts", 2, def},
        {"ragged", 1, def},               {"missing", -1, def},
    };
    for (const VecCase& c : vecs)
        EXPECT_EQ(c.expected, b2dJson::jsonToVec(c.key, v, c.index, def)) << c.key << c.index;
}

// Writes one body in both encodings and looks at the JSON types as well as the values.
TEST(NumberEncoding, WriterUsesHexStringsOrDecimals) {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef bd;
    // 0.5 needs a real encoding and has the bits 3F000000. The 0 beside it and the angle of 1 take
    // the short integer form.
    bd.position.Set(0.5f, 0.0f);
    bd.angle = 1.0f;
    const b2Body* body = world.CreateBody(&bd);

    const Json::Value hex = b2dJson(false).b2j(body);
    EXPECT_EQ("3F000000", hex["position"]["x"].asString());
    EXPECT_TRUE(hex["position"]["y"].isInt()) << "0 and 1 stay plain integers";
    EXPECT_TRUE(hex["angle"].isInt());
    EXPECT_TRUE(hex["linearVelocity"].isInt()) << "the zero vector is written as 0";

    const Json::Value dec = b2dJson(true).b2j(body);
    // Fatal, because the value is read as a double next. 0.5 is exact in binary, so it can be
    // compared without a tolerance.
    ASSERT_TRUE(dec["position"]["x"].isDouble());
    EXPECT_EQ(0.5, dec["position"]["x"].asDouble());
}

}  // namespace

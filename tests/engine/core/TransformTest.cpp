/*
 * Checks how a parent's transform carries down to its children, how world values are turned back
 * into local ones, and two small helpers: angle differences and the random generator. Each
 * transform test builds a little tree of objects, changes local or world values and compares what
 * it reads back with numbers worked out by hand. Some reads sit between two changes on purpose,
 * because a read affects how far the next change has to be passed down. The math and random tests
 * need no engine, so they run without the fixture.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Compares each axis separately with an absolute tolerance, so one failing axis does not hide the
// others. Rotations leave tiny errors around zero, which a purely relative comparison would
// reject.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    // Built anew for each test, so objects left behind by one test do not show up in the next.
    // Objects are created without naming an engine and land in this one's active scene.
    Engine engine;
};

TEST_F(TransformTest, ChildWorldPositionFollowsParentRotationAndScale) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    parent->transform().SetLocalPosition({1, 2, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    // Scale applies first, then rotation, then translation: (1,0) grows to (2,0), turns to (0,2)
    // and moves by (1,2) to (1,4).
    child->transform().SetLocalPosition({1, 0, 0});
    ExpectNear(child->transform().position(), {1, 4, 0});
    EXPECT_FLOAT_EQ(child->transform().rotation(), 90);
    ExpectNear(child->transform().lossyScale(), {2, 2, 1});

    // Setting a world position undoes those steps in reverse: (0,0) minus (1,2) is (-1,-2), turned
    // by -90 it is (-2,1), and halved it is (-1,0.5).
    child->transform().SetPosition({0, 0, 0});
    ExpectNear(child->transform().localPosition(), {-1, 0.5f, 0});
    ExpectNear(child->transform().position(), {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementWhenAsked) {
    GameObject* parent = GameObject::Create("p");
    parent->transform().SetLocalPosition({5, 0, 0});
    parent->transform().SetLocalRotation(30);
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* obj = GameObject::Create("o");
    obj->transform().SetLocalPosition({1, 1, 0});
    // Passing true recomputes the local values to cancel the parent: local rotation has to become
    // -30 and local scale 0.5 for the world values to stay put.
    obj->transform().SetParent(&parent->transform(), true);
    ExpectNear(obj->transform().position(), {1, 1, 0});
    EXPECT_NEAR(obj->transform().rotation(), 0, 1e-4);
    ExpectNear(obj->transform().lossyScale(), {1, 1, 1});

    GameObject* other = GameObject::Create("x");
    other->transform().SetLocalPosition({1, 1, 0});
    // Passing false keeps the local numbers instead, so the object's world placement changes with
    // its new parent.
    other->transform().SetParent(&parent->transform(), false);
    ExpectNear(other->transform().localPosition(), {1, 1, 0});
}

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
    GameObject* o = GameObject::Create("o");
    o->transform().SetPosition({2, 0, 0});
    // The offset from the pivot is (1,0); a quarter turn makes it (0,1), which lands on (1,1). The
    // object's own rotation grows by the same 90 degrees.
    o->transform().RotateAround({1, 0, 0}, {0, 0, 1}, 90);
    ExpectNear(o->transform().position(), {1, 1, 0});
    EXPECT_FLOAT_EQ(o->transform().rotation(), 90);
    // The flipped axis turns the other way, so the same angle undoes the first call.
    o->transform().RotateAround({1, 0, 0}, {0, 0, -1}, 90);
    ExpectNear(o->transform().position(), {2, 0, 0});
    EXPECT_NEAR(o->transform().rotation(), 0, 1e-4);
}

TEST_F(TransformTest, MirroredParentFlipsChildPositions) {
    GameObject* fish = GameObject::Create("fish");
    fish->transform().SetLocalScale({-1, 1, 1});
    GameObject* fin = GameObject::Create("fin", &fish->transform());
    fin->transform().SetLocalPosition({1, 0, 0});
    ExpectNear(fin->transform().position(), {-1, 0, 0});
    // The inverse has to undo the mirroring as well, so the world point (-1,0) comes back as the
    // local (1,0).
    ExpectNear(fish->transform().InverseTransformPoint(fin->transform().position()), {1, 0, 0});
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivates) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* o = GameObject::Create("o");
    o->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(o->activeInHierarchy());
    // The object's own active flag was not touched while it sat under the hidden parent, so
    // detaching it is enough to make it active again. It then joins the end of the scene's root
    // list.
    o->transform().SetParent(nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
    EXPECT_EQ(engine.activeScene().rootObjects().back(), o);
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* b = GameObject::Create("b", &root->transform());
    GameObject::Create("leaf", &b->transform());
    EXPECT_EQ(root->transform().Find("b/leaf")->gameObject().name(), "leaf");
    EXPECT_EQ(root->transform().Find("a/leaf"), nullptr);
    // Moving b to the front pushes a from index 0 to index 1.
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, VersionChangesWhenAnAncestorMoves) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    ExpectNear(child->transform().position(), {0, 0, 0});  // users read the matrix with the version
    // A version is compared for inequality alone; by how much it changes is not part of the
    // contract.
    unsigned before = child->transform().version();
    parent->transform().SetLocalPosition({1, 0, 0});
    EXPECT_NE(child->transform().version(), before);
}

// A change stops walking at a child already marked; every read after any mix of changes and
// partial reads must still see fresh values and a new version.
TEST_F(TransformTest, ReadsStayFreshWhateverWasReadBetweenChanges) {
    struct Case {
        const char* name;
        bool readMiddle;  // read the middle transform between the two changes
        bool readLeaf;    // read the leaf between the two changes
    };
    for (Case c : {Case{"nothing read between", false, false}, Case{"middle read between", true, false},
                   Case{"leaf read between", false, true}}) {
        SCOPED_TRACE(c.name);
        GameObject* top = GameObject::Create("top");
        GameObject* middle = GameObject::Create("middle", &top->transform());
        GameObject* leaf = GameObject::Create("leaf", &middle->transform());
        middle->transform().SetLocalPosition({1, 0, 0});
        leaf->transform().SetLocalPosition({1, 0, 0});
        ExpectNear(leaf->transform().position(), {2, 0, 0});
        const unsigned seen = leaf->transform().version();

        // Both local positions are (1,0), so the world positions become 11 and 12 along x.
        top->transform().SetLocalPosition({10, 0, 0});
        if (c.readMiddle) ExpectNear(middle->transform().position(), {11, 0, 0});
        if (c.readLeaf) ExpectNear(leaf->transform().position(), {12, 0, 0});
        const unsigned between = leaf->transform().version();
        // The second change swings the chain around the top object at (10,0): middle's offset
        // (1,0) turns to (0,1), and leaf sits one unit further at (10,2).
        top->transform().SetLocalRotation(90);

        ExpectNear(middle->transform().position(), {10, 1, 0});
        ExpectNear(leaf->transform().position(), {10, 2, 0});
        EXPECT_FLOAT_EQ(leaf->transform().rotation(), 90);
        EXPECT_NE(leaf->transform().version(), seen);
        // Without a read in between, the leaf is still marked from the first change, so a second
        // new version is demanded only where its matrix was read.
        if (c.readLeaf) {
            EXPECT_NE(leaf->transform().version(), between) << "a read leaf is marked again";
        }
    }
}

TEST_F(TransformTest, PositionAndRotationInOneCallMatchTwoCalls) {
    GameObject* parent = GameObject::Create("p");
    parent->transform().SetLocalPosition({1, 2, 0.5f});
    parent->transform().SetLocalRotation(30);
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* one = GameObject::Create("one", &parent->transform());
    GameObject* two = GameObject::Create("two", &parent->transform());
    // The target is in world space, so the parent's turn, doubled scale and depth of 0.5 must all
    // be cancelled out. Turning an object about its own origin does not move it, so the two
    // separate calls must give the same result.
    one->transform().SetPositionAndRotation({4, -3, 2}, 75);
    two->transform().SetPosition({4, -3, 2});
    two->transform().SetRotation(75);
    ExpectNear(one->transform().position(), two->transform().position());
    ExpectNear(one->transform().position(), {4, -3, 2});
    EXPECT_FLOAT_EQ(one->transform().rotation(), two->transform().rotation());
    EXPECT_FLOAT_EQ(one->transform().rotation(), 75);
}

TEST(MathTest, DeltaAngleWraps) {
    struct Case { float a, b, expected; };
    // The result lies above -180 and up to 180 inclusive: 350 to 10 is -340, plus 360 gives 20,
    // while a half turn answers 180 from either side.
    for (Case c : {Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180}, Case{0, -180, 180}, Case{720, 90, 90}})
        EXPECT_FLOAT_EQ(math::DeltaAngle(c.a, c.b), c.expected) << c.a << " -> " << c.b;
}

TEST(RandomTest, RangesHonourTheirBoundsAndSeedsRepeat) {
    // The second generator stays untouched until the end, so its sequence can be compared with
    // that of a fresh one.
    Random r(42), again(42);
    bool sawMin = false;
    for (int i = 0; i < 10000; ++i) {
        // Integer ranges leave out the upper bound, so 3, 4 and 5 are possible here. Float ranges
        // may return theirs, hence the looser check below.
        int v = r.Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawMin = sawMin || v == 3;
        float f = r.Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(7, 2), 7) << "an empty range answers its lower bound";
    // A new generator is needed because r has already advanced through its sequence.
    Random x(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(x.Next(), again.Next());
}

}  // namespace

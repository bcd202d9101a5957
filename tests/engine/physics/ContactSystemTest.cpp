/*
 * Checks when the contact system reports that two colliders began to overlap, in which order, and
 * how much work that costs. A test places colliders, calls Step to run a frame and then Take,
 * which returns the reports collected so far and clears them. A report reads receiver<-other, and
 * each new overlap produces one for either side. Overlaps that last stay quiet, and overlaps that
 * end are seen only through the pair count or IsOverlapping. Later tests change the world from
 * inside callbacks, compare a long random run with overlaps computed directly, and read the work
 * counters.
 */
#include "engine/physics/PhysicsTestSupport.h"

#include "engine/app/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/WorldShapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace physics_test;

namespace {

// Adds nothing to the shared fixture; it names the suite for the tests without parameters.
class ContactSystemTest : public ContactFixture {};

TEST_F(ContactSystemTest, EnterReachesBothSidesOnceAndNotAgainWhileOverlapping) {
    auto& a = Circle("a", {0, 0});
    auto& b = Circle("b", {0.8f, 0});
    Circle("far", {5, 0});
    Step();
    // The side with the lower id, here the one created first, hears of the contact first.
    EXPECT_EQ(Take(), (HitList{"a<-b", "b<-a"}));
    EXPECT_TRUE(contacts.IsOverlapping(a, b));

    // Still overlapping, moving or not: quiet.
    Step(3);
    b.transform().SetPosition({0.5f, 0.2f});
    Step();
    EXPECT_EQ(Take(), HitList{});
    // A pair counts once, although it is reported to two sides.
    EXPECT_EQ(contacts.overlappingPairCount(), 1);
}

// One way to end an overlap and the matching way to restore it. Both functions get the second
// collider.
struct SeparationCase {
    const char* name;
    std::function<void(CircleCollider2D&)> separate;
    std::function<void(CircleCollider2D&)> rejoin;
};

// Runs each way of separating in a fresh fixture.
class SeparationTest : public ContactFixture, public ::testing::WithParamInterface<SeparationCase> {};

TEST_P(SeparationTest, StoppingToOverlapThenOverlappingAgainReportsAgain) {
    Circle("a", {0, 0});
    auto& b = Circle("b", {0.8f, 0});
    Step();
    // Taking the hits here also empties the list, so later checks see new reports alone.
    ASSERT_EQ(Take().size(), 2u);

    GetParam().separate(b);
    Step();
    // The end of an overlap sends no report; it shows in the pair count below.
    EXPECT_EQ(Take(), HitList{});
    EXPECT_EQ(contacts.overlappingPairCount(), 0);

    GetParam().rejoin(b);
    Step();
    EXPECT_EQ(Take(), (HitList{"a<-b", "b<-a"}));
}

// Each row changes something different: the position, the radius, the offset, the scale or a
// parent. Offset moves the shape while the transform stays where it is, and ScaleToZero leaves no
// shape at all. A system that watched positions alone would miss several of these.
INSTANTIATE_TEST_SUITE_P(
    Ways, SeparationTest,
    ::testing::Values(
        SeparationCase{"Move", [](CircleCollider2D& c) { c.transform().SetPosition({3, 0}); },
                       [](CircleCollider2D& c) { c.transform().SetPosition({0.8f, 0}); }},
        SeparationCase{"Shrink", [](CircleCollider2D& c) { c.SetRadius(0.1f); },
                       [](CircleCollider2D& c) { c.SetRadius(0.5f); }},
        SeparationCase{"Offset", [](CircleCollider2D& c) { c.SetOffset({2, 0}); },
                       [](CircleCollider2D& c) { c.SetOffset({0, 0}); }},
        SeparationCase{"ScaleToZero", [](CircleCollider2D& c) { c.transform().SetLocalScale({0, 0, 1}); },
                       [](CircleCollider2D& c) { c.transform().SetLocalScale({1, 1, 1}); }},
        SeparationCase{"MoveParent",
                       [](CircleCollider2D& c) {
                           // The holder starts at the origin, so attaching the collider to it does
                           // not move it. The move on the next line reaches the collider through
                           // its parent only.
                           GameObject* holder = GameObject::Create("holder");
                           c.transform().SetParent(&holder->transform());
                           holder->transform().SetPosition({4, 4});
                       },
                       [](CircleCollider2D& c) { c.transform().parent()->SetPosition({0, 0}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Ways a collider leaves the contact system and comes back.
struct LeaveCase {
    const char* name;
    // Takes the collider out of the system without destroying it, and the next function brings it
    // back.
    std::function<void(Collider2D&)> leave;
    std::function<void(Collider2D&)> rejoin;
};

// Runs each way of leaving in a fresh fixture.
class LeaveTest : public ContactFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, AbsentColliderNeverReportsAndReportsAnewOnReturnWhileOverlapping) {
    // Needed by the row that deactivates the parent; the other rows leave the holder alone.
    GameObject* holder = GameObject::Create("holder");
    Circle("a", {0, 0});
    auto& b = Circle("b", {0.8f, 0}, 0.5f, &holder->transform());
    Step();
    ASSERT_EQ(Take().size(), 2u);

    GetParam().leave(b);
    Step();
    // Moving around while absent, across a third collider, reports nothing.
    Circle("c", {3, 0});
    // This spot overlaps the third collider, so an absent collider that was still tracked would
    // report here. It returns to its old place before it rejoins.
    b.transform().SetPosition({3, 0.1f});
    Step();
    b.transform().SetPosition({0.8f, 0});
    Step();
    // Covers the three steps since the last Take, including the one in which it left.
    EXPECT_EQ(Take(), HitList{});
    EXPECT_EQ(contacts.overlappingPairCount(), 0);

    GetParam().rejoin(b);
    Step();
    // The pair is reported as new although neither collider lies anywhere else than before:
    // leaving wiped its history.
    EXPECT_EQ(Take(), (HitList{"a<-b", "b<-a"}));
}

// The collider can drop out through its own switch, its object's or that of an ancestor, and each
// must count the same.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(LeaveCase{"DisableCollider", [](Collider2D& c) { c.SetEnabled(false); },
                                [](Collider2D& c) { c.SetEnabled(true); }},
                      LeaveCase{"DeactivateObject", [](Collider2D& c) { c.gameObject().SetActive(false); },
                                [](Collider2D& c) { c.gameObject().SetActive(true); }},
                      LeaveCase{"DeactivateParent",
                                [](Collider2D& c) { c.transform().parent()->gameObject().SetActive(false); },
                                [](Collider2D& c) { c.transform().parent()->gameObject().SetActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactSystemTest, ColliderDisabledBeforeItsFirstStepNeverReports) {
    Circle("a", {0, 0});
    auto& b = Circle("b", {0.2f, 0});
    // Switched off before any step has seen it, so it must not slip in through the list of newly
    // added colliders. The count of 1 is "a" alone.
    b.SetEnabled(false);
    Step(3);
    EXPECT_EQ(Take(), HitList{});
    EXPECT_EQ(contacts.colliderCount(), 1);
}

TEST_F(ContactSystemTest, DestroyedObjectLeavesItsPairsInTheFrameItIsDestroyed) {
    Circle("a", {0, 0});
    auto& b = Circle("b", {3, 0});
    Step();
    // Destroyed during Update-time code, then moved into "a" before the contact phase: no report.
    GameObject::Destroy(&b.gameObject());
    // The object can still be reached until the frame ends, so this move takes place, yet the
    // collider must already be out of the contacts.
    b.transform().SetPosition({0.5f, 0});
    Step();
    EXPECT_EQ(Take(), HitList{});
    EXPECT_EQ(contacts.colliderCount(), 1);
}

TEST_F(ContactSystemTest, DestroyedColliderAloneLeavesItsPairsInTheFrameItIsDestroyed) {
    Circle("a", {0, 0});
    auto& b = Circle("b", {3, 0});
    // Kept before the collider is destroyed, since the collider can no longer be asked for its
    // object once it is gone.
    GameObject& object = b.gameObject();
    Step();
    // The object stays; only its collider goes, then the object moves into "a": no report.
    GameObject::Destroy(&b);
    object.transform().SetPosition({0.5f, 0});
    Step();
    EXPECT_EQ(Take(), HitList{});
    EXPECT_EQ(contacts.colliderCount(), 1);
    // A new collider on the same object takes part as usual.
    object.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    Step();
    EXPECT_EQ(Take(), (HitList{"a<-b", "b<-a"}));
    // Counts "a" and the replacement; the destroyed collider is not included.
    EXPECT_EQ(contacts.colliderCount(), 2);
}

TEST_F(ContactSystemTest, CollidersOfOneObjectNeverPairWithEachOther) {
    GameObject* go = Make("two", {0, 0});
    go->AddComponent<CircleCollider2D>();
    go->AddComponent<BoxCollider2D>();
    Step();
    // The circle and the box share a centre, so they would overlap if colliders of the same object
    // were tested against each other.
    EXPECT_EQ(Take(), HitList{});
    Circle("other", {0.2f, 0});
    Step();
    // One enter per collider pair: the object hears "other" twice, "other" hears it twice.
    EXPECT_EQ(Take(), (HitList{"two<-other", "other<-two", "two<-other", "other<-two"}));
}

// ---- layers and masks ------------------------------------------------------------------------

struct MaskCase {
    const char* name;
    int layerA;
    // Bit n set means this side wants contacts with layer n.
    uint32_t maskA;
    int layerB;
    uint32_t maskB;
    bool reported;
};

// Runs each mask combination in a fresh fixture.
class MaskTest : public ContactFixture, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, PairIsTestedOnlyWhenEachMaskHoldsTheOtherLayer) {
    const MaskCase& p = GetParam();
    auto& a = Circle("a", {0, 0});
    auto& b = Circle("b", {0.3f, 0});
    // Layers and masks are set before the first step, so no contact can be reported under the
    // default settings.
    a.SetLayer(p.layerA);
    a.SetMask(p.maskA);
    b.SetLayer(p.layerB);
    b.SetMask(p.maskB);
    // Clears the counters so that they describe the next step alone.
    contacts.ResetStats();
    Step();
    EXPECT_EQ(Take().size(), p.reported ? 2u : 0u);
    if (!p.reported) {
        // Unwanted pairs must be dropped before they become candidates. Filtering them later would
        // give the same reports but cost more.
        EXPECT_EQ(contacts.Stats().candidatePairs, 0u);
        EXPECT_EQ(contacts.Stats().narrowTests, 0u);
    }
}

// Shifts an unsigned one, so layer 31 works too. Layers run from 0 to 31.
constexpr uint32_t Bit(int layer) { return 1u << layer; }

// OnlyOneSideWants shows that both masks have to agree: the first looks for layer 2 and gets it,
// but the second looks for layer 5 and the first is on 1. HighestLayer covers the top bit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskTest,
    ::testing::Values(MaskCase{"Defaults", 0, Collider2D::kAllLayers, 0, Collider2D::kAllLayers, true},
                      MaskCase{"EachWantsTheOther", 1, Bit(2), 2, Bit(1), true},
                      MaskCase{"SameLayerExcluded", 3, ~Bit(3), 3, ~Bit(3), false},
                      MaskCase{"OnlyOneSideWants", 1, Bit(2), 2, Bit(5), false},
                      MaskCase{"NeitherWants", 1, 0, 2, 0, false},
                      MaskCase{"HighestLayer", 31, Bit(0), 0, Bit(31), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactSystemTest, FishNeverTestEachOtherOnlyAgainstTheBullet) {
    constexpr int kFish = 3, kBullet = 4;
    std::vector<CircleCollider2D*> school;
    for (int i = 0; i < 20; ++i) {
        // Twenty fish spread over 0.19 units lie on top of each other, which would make 190 pairs
        // if their masks allowed it.
        auto& fish = Circle("fish" + std::to_string(i), {0.01f * static_cast<float>(i), 0});
        fish.SetLayer(kFish);
        // Clears the bit of their own layer alone, so the fish still meet everything else, the
        // bullet included.
        fish.SetMask(~Bit(kFish));
        school.push_back(&fish);
    }
    Step();
    EXPECT_EQ(Take(), HitList{});
    // Checked as well as the empty report list, since pairs could be tested without being
    // reported.
    EXPECT_EQ(contacts.Stats().narrowTests, 0u);

    contacts.ResetStats();
    auto& bullet = Circle("bullet", {0, 0}, 0.1f);
    bullet.SetLayer(kBullet);
    // Every fish moves this frame too: still only the bullet's pairs are looked at.
    for (CircleCollider2D* fish : school) fish->transform().Translate({0, 0.01f, 0});
    Step();
    // Twenty fish give one pair each with the bullet, so 40 reports but only 20 shape tests.
    EXPECT_EQ(Take().size(), 40u);
    EXPECT_EQ(contacts.Stats().narrowTests, 20u);
}

// Fish that nothing looks for are left where they were while they swim; whatever starts
// looking (a query, a new bullet) must find them where they are now.
TEST_F(ContactSystemTest, UnwatchedCollidersMoveLazilyButAreSeenWhereTheyAre) {
    constexpr int kFish = 3, kBullet = 4;
    // Each looker takes its own route to the colliders, so each has to bring the postponed moves
    // up to date by itself.
    enum class Looker { Query, PointQuery, NewBullet };
    for (Looker looker : {Looker::Query, Looker::PointQuery, Looker::NewBullet}) {
        SCOPED_TRACE(static_cast<int>(looker));
        auto& fish = Circle("fish", {0, 0});
        fish.SetLayer(kFish);
        fish.SetMask(~Bit(kFish));
        Step();
        // The first step has placed the fish, so the counters below cover its move alone.
        contacts.ResetStats();
        // No other collider exists, and the mask excludes the fish's own layer, so nothing needs
        // to know where it went.
        fish.transform().SetPosition({6, 0});
        Step();
        EXPECT_EQ(contacts.Stats().shapeUpdates, 0u) << "nothing looks for fish yet";
        EXPECT_EQ(contacts.Stats().shapeUpdatesSkipped, 1u);
        switch (looker) {
            case Looker::Query:
                EXPECT_EQ(contacts.OverlapCircle({6, 0}, 0.1f, Bit(kFish)), &fish);
                // The old place must be empty too, or the fish would be found in two spots.
                EXPECT_EQ(contacts.OverlapCircle({0, 0}, 0.1f, Bit(kFish)), nullptr);
                break;
            case Looker::PointQuery:
                EXPECT_EQ(contacts.OverlapPoint({6, 0}, Bit(kFish)), &fish);
                EXPECT_EQ(contacts.OverlapPoint({0, 0}, Bit(kFish)), nullptr);
                break;
            case Looker::NewBullet: {
                // A bullet waiting at the old place must stay silent, while the one at (6,0) hits.
                // Finding the fish by its outdated bounds would miss the hit.
                auto& stale = Circle("bullet_old_place", {0, 0}, 0.1f);
                stale.SetLayer(kBullet);
                auto& bullet = Circle("bullet", {6, 0}, 0.1f);
                bullet.SetLayer(kBullet);
                Step();
                EXPECT_EQ(Take(), (HitList{"fish<-bullet", "bullet<-fish"}));
                // Both bullets go before the next round, where they would otherwise be looking for
                // the new fish.
                GameObject::Destroy(&stale.gameObject());
                GameObject::Destroy(&bullet.gameObject());
                break;
            }
        }
        GameObject::Destroy(&fish.gameObject());
        // This step completes the removals, and Take throws away anything reported, so the next
        // round starts clean.
        Step();
        Take();
    }
}

TEST_F(ContactSystemTest, ChangingMaskOrLayerAtRunTimeUpdatesThePair) {
    auto& a = Circle("a", {0, 0});
    auto& b = Circle("b", {0.3f, 0});
    // One empty mask is enough to block the pair, although b accepts every layer.
    a.SetMask(0);
    Step();
    EXPECT_EQ(Take(), HitList{});

    // Nothing moves here; the mask change alone has to make the system look at the pair again.
    a.SetMask(Collider2D::kAllLayers);
    Step();
    EXPECT_EQ(Take(), (HitList{"a<-b", "b<-a"}));

    // Moving b to a layer a ignores ends the pair; back again is a new enter.
    a.SetMask(~Bit(7));
    b.SetLayer(7);
    Step();
    // With b on the ignored layer the pair is forgotten, which is why the return below counts as
    // new.
    EXPECT_FALSE(contacts.IsOverlapping(a, b));
    b.SetLayer(0);
    Step();
    EXPECT_EQ(Take(), (HitList{"a<-b", "b<-a"}));
}

TEST_F(ContactSystemTest, ColliderFollowsItsObjectLayerUnlessSetItself) {
    auto& c = Circle("c", {0, 0});
    c.gameObject().SetLayer(5);
    EXPECT_EQ(c.layer(), 5);
    // Setting a layer on the collider pins it, so the object's later change to 6 no longer reaches
    // it. The new collider below is not pinned.
    c.SetLayer(2);
    c.gameObject().SetLayer(6);
    EXPECT_EQ(c.layer(), 2);

    // An object layer change alone moves an unpinned collider between layers.
    auto& d = Circle("d", {0.3f, 0});
    c.SetMask(Bit(8));
    // The second collider is not on layer 8 yet, so the first one's mask rejects it.
    Step();
    EXPECT_EQ(Take(), HitList{});
    // Changing the object alone has to refresh the pair, although no setter was called on the
    // collider.
    d.gameObject().SetLayer(8);
    Step();
    EXPECT_EQ(Take(), (HitList{"c<-d", "d<-c"}));
}

// ---- changes made from inside callbacks ------------------------------------------------------

TEST_F(ContactSystemTest, DestroyingTheOtherSideInACallbackDropsItsRemainingReports) {
    Circle("bullet", {0, 0}, 0.3f);
    auto& fish1 = Circle("fish1", {0.2f, 0});
    Circle("fish2", {-0.2f, 0});
    // Runs when fish1 hears of the bullet, the second report of the step. The pair of bullet and
    // fish2 is still waiting and must be dropped, while the two fish still meet.
    fish1.GetComponent<Recorder>()->onEnter = [](Collider2D& other) {
        if (other.name() == "bullet") GameObject::Destroy(&other.gameObject());
    };
    Step();
    // bullet<-fish1 and fish1<-bullet are delivered; the bullet is then gone for fish2.
    EXPECT_EQ(Take(), (HitList{"bullet<-fish1", "fish1<-bullet", "fish1<-fish2", "fish2<-fish1"}));
    // The destruction is finished by the end of the step, so the name is no longer found.
    EXPECT_EQ(GameObject::Find("bullet"), nullptr);
    Step(2);
    EXPECT_EQ(Take(), HitList{});
}

TEST_F(ContactSystemTest, ObjectDeactivatedInACallbackReceivesNothingMoreThatStep) {
    // ids: net 1, a 2, b 3, c 4. Pairs (1,2) (1,3) (1,4) (3,4) [a is apart from b and c].
    auto& net = Circle("net", {0, 0}, 1.0f);
    auto& a = Circle("a", {-0.9f, 0}, 0.2f);
    auto& b = Circle("b", {0.8f, 0.1f}, 0.2f);
    Circle("c", {0.8f, -0.1f}, 0.2f);
    // Called while the pair (1,2) is being delivered, before both pairs that include b, so neither
    // of those may be reported.
    a.GetComponent<Recorder>()->onEnter = [&b](Collider2D&) { b.gameObject().SetActive(false); };
    Step();
    EXPECT_EQ(Take(), (HitList{"net<-a", "a<-net", "net<-c", "c<-net"}));
    // The dropped pair must not be remembered as overlapping, or b's return below would stay
    // quiet.
    EXPECT_FALSE(contacts.IsOverlapping(net, b));

    // b returns while still overlapping net and c: two new enters.
    b.gameObject().SetActive(true);
    Step();
    // The pair of net and c held throughout, so it is not repeated.
    EXPECT_EQ(Take(), (HitList{"net<-b", "b<-net", "b<-c", "c<-b"}));
}

TEST_F(ContactSystemTest, CallbackDisablingItsOwnColliderStopsItsLaterPairs) {
    auto& hook = Circle("hook", {0, 0});
    Circle("x", {0.3f, 0});
    Circle("y", {-0.3f, 0.2f});
    // The hook has the lowest id and hears first, so the collider goes away between the two halves
    // of its own report.
    hook.GetComponent<Recorder>()->onEnter = [&hook](Collider2D&) { hook.SetEnabled(false); };
    Step();
    // hook<-x turns hook off; x does not hear of it, and (hook, y) is dropped. x and y still meet.
    EXPECT_EQ(Take(), (HitList{"hook<-x", "x<-y", "y<-x"}));
    // Leaving takes effect during the step, so only x and y are counted.
    EXPECT_EQ(contacts.colliderCount(), 2);
}

TEST_F(ContactSystemTest, ColliderToggledOffAndOnInACallbackReportsAnewNextStep) {
    auto& a = Circle("a", {0, 0});
    Circle("b", {0.3f, 0});
    auto& c = Circle("c", {-0.3f, 0});
    // "a" gets another report in the second step. Toggling c again there would drop c's reports
    // once more.
    bool once = true;
    a.GetComponent<Recorder>()->onEnter = [&c, &once](Collider2D&) {
        if (!once) return;
        once = false;
        // Being enabled again is not enough to keep waiting pairs: they belong to the time before
        // c left. Treating it as unchanged would deliver them in this step.
        c.SetEnabled(false);
        c.SetEnabled(true);
    };
    Step();
    // c's pairs from before it left are gone, even though it is back before their turn.
    EXPECT_EQ(Take(), (HitList{"a<-b", "b<-a"}));
    Step();
    // The pair of a and b never stopped overlapping, so only c's contacts are new.
    EXPECT_EQ(Take(), (HitList{"a<-c", "c<-a", "b<-c", "c<-b"}));
}

TEST_F(ContactSystemTest, CollidersCreatedInACallbackJoinAtTheNextStep) {
    auto& a = Circle("a", {0, 0});
    Circle("b", {0.3f, 0});
    int made = 0;
    // Enough new colliders to make the system's storage grow during delivery.
    a.GetComponent<Recorder>()->onEnter = [this, &made](Collider2D&) {
        // Placed from x 10 onwards and 3 apart, these touch neither each other nor the first two,
        // so they add no reports.
        for (int i = 0; i < 64; ++i) Circle("new" + std::to_string(made++), {10.f + static_cast<float>(i) * 3.f, 0});
        // Overlaps both a and b at once, yet must wait for the next step to be reported.
        Circle("late", {0, 0.2f}, 0.1f);
    };
    Step();
    EXPECT_EQ(Take(), (HitList{"a<-b", "b<-a"}));
    // Removed because the new contact would call it again and create another batch.
    a.GetComponent<Recorder>()->onEnter = nullptr;
    Step();
    EXPECT_EQ(Take(), (HitList{"a<-late", "late<-a", "b<-late", "late<-b"}));
}

TEST_F(ContactSystemTest, QueryFromACallbackSeesTheWorldAsItIsNow) {
    auto& bomb = Circle("bomb", {0, 0}, 0.2f);
    Circle("trigger", {0.3f, 0}, 0.2f);
    Circle("fishNear", {2, 0}, 0.3f);
    auto& swimmer = Circle("fishSwimmingIn", {6, 0}, 0.3f);
    Circle("fishFar", {6, 1}, 0.3f);
    // Filled by the callback and checked afterwards, so the comparison runs outside delivery.
    std::vector<std::string> blast;
    bomb.GetComponent<Recorder>()->onEnter = [&blast, &swimmer](Collider2D&) {
        // The move happens after this step's shapes were placed, so the query must look at the
        // transform as it is now to find the swimmer at 1.5.
        swimmer.transform().SetPosition({1.5f, 0});
        for (Collider2D* c : ContactSystem::Current().OverlapCircleAll({0, 0}, 2.0f)) blast.push_back(c->name());
    };
    Step();
    // The answer is in id order. The near fish reaches in to 1.7, while the far one stays about 6
    // units out.
    EXPECT_EQ(blast, (std::vector<std::string>{"bomb", "trigger", "fishNear", "fishSwimmingIn"}));
}

// ---- order, cost, installation ---------------------------------------------------------------

TEST_F(ContactSystemTest, DeliveryIsSortedByColliderIdLowerSideFirst) {
    // Created in name order, placed so the tree would meet them in another order.
    const float xs[] = {0.4f, -0.3f, 0.1f, 0.0f, -0.1f};
    // Neighbours in x differ from neighbours in id, so an order taken from position would not
    // match.
    for (int i = 0; i < 5; ++i) Circle(std::string(1, static_cast<char>('a' + i)), {xs[i], 0.05f * static_cast<float>(i)});
    Step();
    HitList expected;
    // Builds the ten pairs in ascending order with the lower side first, 20 reports in total.
    for (char x = 'a'; x <= 'e'; ++x)
        for (char y = static_cast<char>(x + 1); y <= 'e'; ++y) {
            expected.push_back(std::string(1, x) + "<-" + y);
            expected.push_back(std::string(1, y) + "<-" + x);
        }
    EXPECT_EQ(Take(), expected);
}

// Outlines that swim, turn, jump, grow, mirror and flatten: every frame the reports are exactly
// the pairs whose shapes, built afresh where the transforms are, started to overlap. Moves inside
// a proxy's box, shapes placed only when tested and the wide bounds of moved outlines must not
// lose or invent a report.
TEST_F(ContactSystemTest, MovingShapesReportExactlyThePairsThatStartToOverlap) {
    // The seed is fixed, so a failing frame can be reached again by running the test once more.
    Random random(7);
    const std::vector<Vector2> octagon = {{0.5f, 0},  {0.35f, 0.2f},  {0, 0.25f},  {-0.35f, 0.2f},
                                          {-0.5f, 0}, {-0.35f, -0.2f}, {0, -0.25f}, {0.35f, -0.2f}};
    // This outline is concave and is therefore split into pieces, unlike the octagon or the box.
    const std::vector<Vector2> ell = {{0, 0}, {1, 0}, {1, 0.25f}, {0.25f, 0.25f}, {0.25f, 1}, {0, 1}};
    std::vector<Collider2D*> colliders;
    std::vector<Vector2> velocity;
    std::vector<float> spin;
    for (int i = 0; i < 16; ++i) {
        const std::string name = "o" + std::to_string(i);
        // Braces evaluate their values from left to right, so x is drawn before y with any
        // compiler. Inside call parentheses the order would be open.
        const Vector2 at{random.Range(-4.0f, 4.0f), random.Range(-3.0f, 3.0f)};
        switch (i % 4) {
            case 0: colliders.push_back(&Polygon(name, at, octagon)); break;
            case 1: colliders.push_back(&Polygon(name, at, ell)); break;
            case 2: colliders.push_back(&Box(name, at, {0.6f, 0.3f})); break;
            default: colliders.push_back(&Circle(name, at, 0.3f)); break;
        }
        // Most on a layer of their own (their moves are told by the transform alone), some
        // following their object's.
        if (i % 3 != 0) colliders.back()->SetLayer(0);
        velocity.push_back({random.Range(-0.08f, 0.08f), random.Range(-0.08f, 0.08f)});
        spin.push_back(random.Range(-6.0f, 6.0f));
    }
    const size_t n = colliders.size();
    // A flat n by n table. Only entries with i below j are used, stored at i * n + j.
    std::vector<bool> wasOverlapping(n * n, false);
    // Negative factors mirror a shape and 0 flattens it until it has no area, so shapes also
    // vanish and come back.
    const float scales[] = {1, 1.6f, -1, 0, 0.5f, -0.7f};
    for (int frame = 0; frame < 400; ++frame) {
        for (size_t i = 0; i < n; ++i) {
            Transform& t = colliders[i]->transform();
            Vector3 p = t.position();
            p.x += velocity[i].x;
            p.y += velocity[i].y;
            // Turns the direction for the next frame, so an object overshoots the border by at
            // most one step before it comes back.
            if (p.x < -4 || p.x > 4) velocity[i].x = -velocity[i].x;
            if (p.y < -3 || p.y > 3) velocity[i].y = -velocity[i].y;
            // A rare jump covers moves far larger than a normal step.
            if (random.Chance(0.02f)) p = {random.Range(-4.0f, 4.0f), random.Range(-3.0f, 3.0f), 0};
            t.SetPositionAndRotation(p, t.localRotation() + spin[i]);
            if (random.Chance(0.04f)) {
                // The upper bound is left out, so the index runs from 0 to 5 and fits the six
                // scales.
                const float sx = scales[random.Range(0, 6)];
                // Half of the changes scale both axes alike, the others x alone.
                t.SetLocalScale({sx, random.Chance(0.5f) ? sx : 1.0f, 1});
            }
        }
        Step();

        std::vector<WorldShapes> fresh(n);
        // Builds the shapes straight from the current matrices, without any state of the contact
        // system, so its shortcuts cannot affect the expected result.
        for (size_t i = 0; i < n; ++i) colliders[i]->BuildWorldShapes(colliders[i]->transform().localToWorld(), fresh[i]);
        HitList expected;  // by collider id, the lower side first, as delivered
        // Overlap needs a counter to add to; its value is not checked here.
        uint64_t tests = 0;
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = i + 1; j < n; ++j) {
                // Flattened shapes are empty and count as not overlapping, so a shape that grows
                // back on top of another starts a new contact.
                const bool overlapping = !fresh[i].empty() && !fresh[j].empty() &&
                                         WorldShapes::Overlap(fresh[i], fresh[j], tests);
                if (overlapping && !wasOverlapping[i * n + j]) {
                    expected.push_back(colliders[i]->name() + "<-" + colliders[j]->name());
                    expected.push_back(colliders[j]->name() + "<-" + colliders[i]->name());
                }
                // Written for separated pairs too, so meeting again is expected as a new report.
                wasOverlapping[i * n + j] = overlapping;
            }
        }
        // Stops at the first wrong frame, since one lost or invented contact can cause further
        // differences in the frames after it.
        ASSERT_EQ(Take(), expected) << "frame " << frame;
    }
}

TEST_F(ContactSystemTest, RestingCollidersCostNoShapeWorkAndSmallMovesStayInTheirFatBox) {
    Circle("a", {0, 0});
    auto& b = Circle("b", {3, 0});
    Step();
    // The first step has to place the shapes, so the counters start after it.
    contacts.ResetStats();
    Step(10);
    EXPECT_EQ(contacts.Stats().shapeUpdates, 0u);
    EXPECT_EQ(contacts.Stats().candidatePairs, 0u);

    // The shape has to be placed anew, but it still fits the wider box the tree keeps for it, so
    // the tree entry stays as it is.
    b.transform().Translate({0.01f, 0, 0});
    Step();
    EXPECT_EQ(contacts.Stats().shapeUpdates, 1u);
    EXPECT_EQ(contacts.Stats().treeReinserts, 0u);
}

// Uses no fixture because it needs an engine that has no contact system yet. Colliders made early
// must be picked up by Install, and the current system must be gone once the engine is.
TEST(ContactSystemInstall, CollidersMadeBeforeInstallJoinAndCurrentFollowsTheEngine) {
    // The hit list outlives the engine, so it is cleared before and after to keep other tests
    // apart.
    Hits().clear();
    {
        Engine engine;
        EXPECT_EQ(ContactSystem::TryCurrent(), nullptr);
        GameObject* a = GameObject::Create("a");
        a->AddComponent<Recorder>();
        a->AddComponent<CircleCollider2D>();
        GameObject* b = GameObject::Create("b");
        b->AddComponent<Recorder>();
        b->AddComponent<CircleCollider2D>().SetEnabled(false);
        // Picks up the enabled collider and leaves out the disabled one, hence the count of 1. The
        // second joins when it is enabled below.
        ContactSystem& contacts = ContactSystem::Install(engine);
        EXPECT_EQ(&ContactSystem::Current(), &contacts);
        EXPECT_EQ(contacts.colliderCount(), 1);
        b->GetComponent<CircleCollider2D>()->SetEnabled(true);
        // Both objects were left where they were created, at the same spot, so the first step
        // reports them.
        engine.Step(1.0 / 60);
        EXPECT_EQ(Hits(), (HitList{"a<-b", "b<-a"}));
    }
    EXPECT_EQ(ContactSystem::TryCurrent(), nullptr);
    Hits().clear();
}

TEST_F(ContactSystemTest, ExceptionInACallbackIsLoggedAndDeliveryGoesOn) {
    LogCapture log;
    auto& a = Circle("a", {0, 0});
    Circle("b", {0.3f, 0});
    // The report is recorded before this callback runs, so the hit shows even though the call
    // throws. The other side must still get its own report.
    a.GetComponent<Recorder>()->onEnter = [](Collider2D&) { throw std::runtime_error("bad fish"); };
    Step();
    EXPECT_EQ(Take(), (HitList{"a<-b", "b<-a"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad fish"));
}

}  // namespace

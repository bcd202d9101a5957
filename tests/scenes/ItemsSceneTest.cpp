// The item buttons in the running game scene, dragged with the pointer as a player drags them:
// how far a drag must go, where a drop counts, and what each item does to the fish around it.

#include "GameSceneFixture.h"

#include "cannon/Item.h"
#include "cannon/ItemController.h"
#include "cannon/ItemManager.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "fish/FishController.h"
#include "fish/FishPool.h"
#include "scenes/ItemsSceneSetup.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

using engine::Vector3;
using reef::FishController;
using reef::Item;
using reef::ItemController;
using reef::ItemManager;
using reef::ServiceManager;

// Plays the item buttons in a headless, muted game scene: the pointer is pressed, moved and
// released through the event system, and the fish, counts and ledger are read afterwards. A test
// calls Start first, which waits for the controller and stocks the items, then picks a target with
// FishInField and drops a button on it with Drag or DragTo. Frames advance only through Run and
// Drag, so each wait is a fixed number of steps. Fish pointers gathered before a wait are read
// again after it to see what the item did to those same fish.
class ItemsSceneTest : public GameSceneFixture {
protected:
    void Start() {
        engine::HostOptions o = Options();
        o.mute = true;
        m_host = std::make_unique<engine::Host>(o);
        m_host->Start(scenes::kMainGameScene);
        // Services are filled while the scene initialises, so nothing may be fetched before this
        // loop ends. It gives up after 600 frames, ten seconds at sixty to the second.
        for (int i = 0; i < 600 && !Controller(); ++i) m_host->StepFrame();
        ASSERT_NE(Controller(), nullptr);
        GameData().SetIsDoneTutorial(true);
        // UpdateCount takes a change, not a total: this adds three of each item, and the bomb test
        // later passes a negative number to empty the stock.
        for (int index : {0, 1, 2}) Items().UpdateCount(index, 3);
        Run(4);  // fish swim in
    }
    void Run(double seconds) {
        // Rounds to whole frames before looping, so a product that lands a hair under an integer
        // loses no step: 0.1 seconds is 6 frames, 0.5 seconds is 30.
        for (long long i = 0, n = std::llround(seconds * 60); i < n; ++i) m_host->StepFrame();
    }
    static reef::GameData& GameData() { return *ServiceManager::GetService<reef::GameData>(); }
    static ItemManager& Items() { return *ServiceManager::GetService<ItemManager>(); }
    static ItemController& Button(Item item) {
        // Looks the button up by its item rather than by its place in the list. Throwing ends the
        // test at once, as there is no button to return a reference to.
        for (const auto& b : Items()._ItemControllers)
            if (b.Get() && b->item == item) return *b.Get();
        throw std::runtime_error("no button");
    }
    // Pointer events take screen positions while the tests think in world units, so every position
    // passes through the main camera here.
    static engine::Vector2 Screen(Vector3 world) { return engine::Camera::main()->WorldToScreen(world); }

    /// Presses on `button`, moves the pointer by `by` (world units) in a few frames and lets go.
    void Drag(ItemController& button, Vector3 by) {
        engine::EventSystem& events = *engine::EventSystem::Current();
        // The start is read once, before the press. The button moves during the drag, so measuring
        // from its current position would add the offset again at each step.
        const Vector3 from = button.transform().position();
        events.PointerDown(Screen(from));
        m_host->StepFrame();
        // Six equal moves with a frame after each, so the scene sees a travelling pointer and not
        // a jump: a drag of -0.6 advances 0.1 per frame. With the press and the release a whole
        // drag takes 8 frames, which the timed tests have to allow for.
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            events.PointerMove(Screen(from + by * (static_cast<float>(i) / kSteps)));
            m_host->StepFrame();
        }
        events.PointerUp(Screen(from + by));
        m_host->StepFrame();
    }
    void DragTo(ItemController& button, Vector3 to) { Drag(button, to - button.transform().position()); }

    /// The live fish in open water, nearest the field's centre first.
    static std::vector<FishController*> FishInField(std::function<bool(const FishController&)> wanted = nullptr,
                                                    bool withCaught = false) {
        std::vector<FishController*> out;
        for (const auto& ref : ServiceManager::GetService<reef::FishPool>()->fishControllers) {
            FishController* f = ref.Get();
            // Pool entries may be empty, inactive or already caught. Caught fish are skipped
            // unless withCaught is set, which the bomb test needs because its victims may be dead
            // by the time it looks.
            if (!f || (f->isDead && !withCaught) || !f->gameObject().activeInHierarchy()) continue;
            const Vector3 p = f->transform().position();
            // The bounds keep targets at least a little inside the open water, so that a drop on
            // one is not refused as a drop on the interface or off the screen.
            if (std::fabs(p.x) < 6 && std::fabs(p.y) < 3.2f && (!wanted || wanted(*f))) out.push_back(f);
        }
        // Sorted by distance from the world origin, so front() is the most central fish and the
        // best target for an item with a radius.
        std::sort(out.begin(), out.end(), [](const FishController* a, const FishController* b) {
            const Vector3 pa = a->transform().position(), pb = b->transform().position();
            return std::hypot(pa.x, pa.y) < std::hypot(pb.x, pb.y);
        });
        return out;
    }
    // Measured in the plane only; z plays no part in whether a fish is inside a circle.
    static float Distance(const FishController& f, Vector3 p) {
        const Vector3 q = f.transform().position();
        return std::hypot(q.x - p.x, q.y - p.y);
    }
};

TEST_F(ItemsSceneTest, AnItemIsUsedOnlyWhenTakenFarEnoughOntoOpenWater) {
    Start();
    struct Case {
        const char* name;
        std::function<Vector3(const ItemController&)> drop;  // where the pointer goes, world
        bool used;
        bool staysWhereReleased;
    };
    // The first two rows bracket the needed distance: 0.6 units is too short and 0.75 is enough.
    // The next three go well beyond it, so only the place of the drop decides. A short drag leaves
    // the button where it was let go, while a refused far drop sends it home.
    const Case cases[] = {
        {"just short of the distance", [](const ItemController& b) { return b.originalPosition + Vector3{-0.6f, 0, 0}; },
         false, true},
        {"just past the distance, onto the water",
         [](const ItemController& b) { return b.originalPosition + Vector3{-0.75f, 0, 0}; }, true, false},
        {"onto the water", [](const ItemController&) { return Vector3{-1.5f, 0.5f, 0}; }, true, false},
        {"onto the bait's slot (interface)",
         [](const ItemController&) { return Items().BaitObject->transform().position(); }, false, false},
        {"onto the pause button (interface)",
         [](const ItemController&) { return engine::GameObject::Find("MenuButton")->transform().position(); }, false,
         false},
        {"off the edge of the screen", [](const ItemController& b) { return b.originalPosition + Vector3{3, 0, 0}; },
         false, false},
    };
    ItemController& bomb = Button(Item::Bomb);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Half a second also has to bring the button back after a used bomb, since a button that
        // is not ready would make the next row fail for the wrong reason.
        Run(0.5);  // any earlier blast is over
        ASSERT_TRUE(bomb.isReady);
        const int before = Items().GetBombCount();
        const Vector3 target = c.drop(bomb);
        // The pointer took the button by its centre, so the button lands under the pointer.
        DragTo(bomb, target);
        // Checked right after the release frame: the stock falls on the drop itself, not when the
        // blast ends, and the saved record follows it at once.
        EXPECT_EQ(Items().GetBombCount(), before - (c.used ? 1 : 0));
        EXPECT_EQ(GameData().current_bomb, Items().GetBombCount());
        EXPECT_EQ(bomb.EffectRunning(), c.used);
        if (!c.used) {
            const Vector3 at = bomb.transform().position();
            const Vector3 expected = c.staysWhereReleased ? target : bomb.originalPosition;
            EXPECT_NEAR(at.x, expected.x, 0.02f);
            EXPECT_NEAR(at.y, expected.y, 0.02f);
            EXPECT_EQ(bomb.Alpha(), 0.0f) << "the ghost shows only beyond the distance";
            EXPECT_TRUE(bomb.isReady);
        }
        // A button left short of home is picked up from where it lies next time.
        if (c.staysWhereReleased) DragTo(bomb, bomb.transform().position() + Vector3{0.3f, 0, 0});
        // Puts the button home by hand so that the next row measures its drag from the slot, not
        // from where this row left it.
        bomb.transform().SetPosition(bomb.originalPosition);
    }
    // Two of the six rows use a bomb. The extra short drag after the first row must not have
    // counted either, or this would be 3.
    EXPECT_EQ(reef::PlayReport::Run().items().at("bomb"), 2);

    // With none left the button does not even leave its slot.
    Run(0.5);
    Items().UpdateCount(reef::ItemIndex::kBomb, -Items().GetBombCount());
    DragTo(bomb, {-1.5f, 0.5f, 0});
    EXPECT_EQ(Items().GetBombCount(), 0);
    EXPECT_EQ(GameData().current_bomb, 0);
    EXPECT_FALSE(bomb.EffectRunning());
    // A tighter tolerance than in the table: the button must not have moved at all, rather than
    // have moved and come back roughly.
    EXPECT_NEAR(bomb.transform().position().x, bomb.originalPosition.x, 0.001f);
    EXPECT_EQ(bomb.Alpha(), 0.0f);
    Quit();
}

TEST_F(ItemsSceneTest, TheBombCatchesTheFishInItsCircleAndTheirGoldPassesTheLedger) {
    Start();
    // Not every kind can be caught by a bomb, so the target is chosen among those with isBomb set;
    // otherwise the blast might have nothing to catch.
    std::vector<FishController*> fish = FishInField([](const FishController& f) { return f.isBomb; });
    ASSERT_FALSE(fish.empty());
    const long long goldBefore = GameData().current_gold;
    const long long catchBefore = reef::GoldLedger::Run().Credited(reef::GoldAccount::kCatch);
    ItemController& bomb = Button(Item::Bomb);
    DragTo(bomb, fish.front()->transform().position());
    // The centre is taken from where the button lies after the drop, not from the fish, which has
    // swum on during the 8 frames of the drag.
    const Vector3 blast = bomb.transform().position();
    // Who was where when the blast went off (the caught stay where they were caught for now).
    std::vector<FishController*> inside, outside;
    for (FishController* f : FishInField(nullptr, true)) {
        const float d = Distance(*f, blast);
        // Fish near the rim are left out of both lists, because they move between this measurement
        // and the check. Only those 0.3 inside the radius or 1.6 outside it have a certain
        // outcome.
        if (d < reef::kBombRadius - 0.3f && f->isBomb) inside.push_back(f);
        if (d > reef::kBombRadius + 1.6f) outside.push_back(f);
    }
    Run(0.1);
    ASSERT_FALSE(inside.empty());
    for (FishController* f : inside) EXPECT_TRUE(f->isDead) << "kind " << f->id;
    for (FishController* f : outside) EXPECT_FALSE(f->isDead) << "kind " << f->id << " far from the blast";
    Run(4);  // the catches fly to the counter and pay
    EXPECT_TRUE(bomb.isReady) << "the button is back after the blast";
    const reef::GoldLedger& ledger = reef::GoldLedger::Run();
    EXPECT_GT(ledger.Credited(reef::GoldAccount::kCatch), catchBefore) << "bomb catches pay as catches";
    // Both sides start from zero, as the folder is fresh and the ledger was cleared, so any gold
    // added without passing the ledger would make them differ.
    EXPECT_EQ(ledger.net(), GameData().current_gold) << "every gold change passed the ledger";
    EXPECT_GT(GameData().current_gold, goldBefore);
    Quit();
}

TEST_F(ItemsSceneTest, TheBaitGathersTheFishAroundItForItsTimeThenLetsThemGo) {
    Start();
    std::vector<FishController*> fish = FishInField([](const FishController& f) { return f.canBeBaited; });
    ASSERT_FALSE(fish.empty());
    ItemController& bait = Button(Item::Bait);
    DragTo(bait, fish.front()->transform().position());
    // The bait's own position is read because the button and the effect are separate objects; the
    // lured fish are compared with this point.
    const Vector3 at = bait.BaitEffectItem->transform().position();
    Run(0.2);
    std::vector<FishController*> lured;
    for (FishController* f : FishInField())
        if (f->isBaitAppear) lured.push_back(f);
    ASSERT_FALSE(lured.empty());
    for (FishController* f : lured) {
        EXPECT_NEAR(f->baitPosition.x, at.x, 0.01f);
        EXPECT_NEAR(f->baitPosition.y, at.y, 0.01f);
    }

    // While the bait is out its button is busy; the others are not.
    const int baits = Items().GetBaitCount();
    // Two units is far more than the bomb's table needed, so the refusal comes from the running
    // effect and not from a short drag.
    Drag(bait, {-2, 0, 0});
    EXPECT_EQ(Items().GetBaitCount(), baits) << "a second drag during the effect uses nothing";
    Run(3);
    int near = 0;
    // One fish near the bait is enough: some may have been caught, and those that circle are not
    // at the centre. Hence the wide limit of 2 units.
    for (FishController* f : lured)
        if (!f->isDead && Distance(*f, at) < 2.0f) ++near;
    EXPECT_GT(near, 0) << "lured fish swim to the bait and circle it";
    ItemController& shock = Button(Item::ShockGun);
    const int shocks = Items().GetShockGunCount();
    DragTo(shock, {4, -1, 0});
    EXPECT_EQ(Items().GetShockGunCount(), shocks - 1);

    // The bait has already been out for 0.2 seconds, two drags of 8 frames and 3 seconds. This
    // wait therefore ends 28 frames, nearly half a second, after its time is up.
    Run(ItemController::kBaitSeconds - 3);
    EXPECT_TRUE(bait.isReady);
    for (FishController* f : FishInField()) EXPECT_FALSE(f->isBaitAppear) << "the bait's end releases every fish";
    Quit();
}

TEST_F(ItemsSceneTest, TheShockStunsTheFishInItsCircleForTheirStunTime) {
    Start();
    std::vector<FishController*> fish = FishInField();
    ASSERT_FALSE(fish.empty());
    ItemController& shock = Button(Item::ShockGun);
    DragTo(shock, fish.front()->transform().position());
    const Vector3 at = shock.transform().position();
    std::vector<FishController*> inside;
    for (FishController* f : FishInField())
        if (Distance(*f, at) < reef::kShockRadius - 0.4f) inside.push_back(f);
    ASSERT_FALSE(inside.empty());
    Run(ItemController::kShockPunchSeconds + 0.15);  // the wind-up, then the discharge
    std::vector<Vector3> held;
    // Each position is recorded once the stun has begun, as the reference for the check that the
    // fish holds still.
    for (FishController* f : inside) {
        EXPECT_TRUE(f->isStun) << "kind " << f->id;
        held.push_back(f->transform().position());
    }
    Run(1.5);
    for (size_t i = 0; i < inside.size(); ++i) {
        EXPECT_TRUE(inside[i]->isStun);
        EXPECT_NEAR(inside[i]->transform().position().x, held[i].x, 0.001f) << "a stunned fish holds still";
    }
    // Added to the 1.5 seconds already waited, this passes the end of the stun by more than a
    // second.
    Run(FishController::kStunSeconds);
    for (FishController* f : inside) EXPECT_FALSE(f->isStun) << "the stun wears off";
    EXPECT_TRUE(shock.isReady);
    Quit();
}

}  // namespace

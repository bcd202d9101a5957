// The fish guide against the game: its chance is what a bullet's net really catches, measured on
// fish hit by seeded shots, and its yield is gold × chance ÷ shot cost.

#include "fish/FishGuide.h"
#include "fish/FishTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace reef::test {
namespace {

class FishGuideTest : public FishFieldTest {};

struct GuideCase {
    int kind;
    int hitPoints;
    int gold;
    float damage;
};

TEST_F(FishGuideTest, TheChanceShownIsTheChanceABulletCatches) {
    // Cheap and dear kinds against a weak and a strong cannon (the shipped range of damage).
    const GuideCase cases[] = {{6, 10, 2, 6.3f}, {0, 80, 10, 10.5f}, {4, 800, 120, 52.5f}, {11, 440, 60, 6.3f}};
    Fishes& table = m_config->configFish;
    for (const GuideCase& c : cases) {
        table.healthPoint[static_cast<size_t>(c.kind)] = c.hitPoints;
        table.goldEachFish[static_cast<size_t>(c.kind)] = c.gold;
    }
    engine::GameObject& bullet = Effect(ContactTags::kBullet, {});
    auto& net = *bullet.GetComponent<engine::CircleCollider2D>();

    for (const GuideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", damage " << c.damage);
        const std::vector<FishGuideRow> rows = FishGuideRows(table, {1, 1, c.damage, 1});
        ASSERT_GT(rows.size(), static_cast<size_t>(c.kind));
        const FishGuideRow& row = rows[static_cast<size_t>(c.kind)];
        EXPECT_EQ(row.hitPoints, c.hitPoints);
        EXPECT_EQ(row.gold, c.gold);

        // Each shot hits a fresh fish of the kind, set up from the table as the pool does.
        gunDamage = c.damage;
        engine::Random::Shared().Seed(4000 + static_cast<uint64_t>(c.kind));
        FishController& fish = MakeFish(c.kind);
        constexpr int kShots = 20000;
        int caught = 0;
        for (int shot = 0; shot < kShots; ++shot) {
            fish.SetUpFish(table.healthPoint[static_cast<size_t>(c.kind)], table.goldEachFish[static_cast<size_t>(c.kind)],
                           true, c.kind, 0.1f, false, false, false, false, {});
            fish.OnTriggerEnter2D(net);
            caught += fish.isDead ? 1 : 0;
        }
        const double p = row.catchPercent / 100.0;
        EXPECT_NEAR(p, static_cast<double>(c.damage) / (c.hitPoints + c.damage), 1e-6);
        const double sigma = std::sqrt(kShots * p * (1 - p));
        EXPECT_NEAR(caught, kShots * p, 4 * sigma);
    }
}

TEST_F(FishGuideTest, YieldIsGoldTimesChanceOverTheShotCost) {
    Fishes table;
    table.goldEachFish = {10, 120, 0};
    table.healthPoint = {90, 300, 2000};
    struct YieldCase {
        float damage;
        int cost;
    };
    for (YieldCase c : {YieldCase{10, 1}, {30, 3}, {50, 8}, {10, 0}}) {
        SCOPED_TRACE(testing::Message() << "damage " << c.damage << ", cost " << c.cost);
        const std::vector<FishGuideRow> rows = FishGuideRows(table, {1, 1, c.damage, c.cost});
        ASSERT_EQ(rows.size(), 3u);
        const float cost = static_cast<float>(std::max(c.cost, 1));  // a free shot still counts as one spent
        for (const FishGuideRow& row : rows) {
            EXPECT_FLOAT_EQ(row.catchPercent, FishController::CatchChance(static_cast<float>(row.hitPoints), c.damage));
            EXPECT_FLOAT_EQ(row.goldPerGoldSpent, row.gold * row.catchPercent / 100.0f / cost);
        }
        EXPECT_EQ(rows[2].goldPerGoldSpent, 0.0f);
    }
}

TEST_F(FishGuideTest, ATableWithUnevenListsGivesOnlyTheKindsItFullyDescribes) {
    Fishes table;
    table.goldEachFish = {10, 20, 30};
    table.healthPoint = {50, 60};
    EXPECT_EQ(FishGuideRows(table, {1, 1, 10, 1}).size(), 2u);
    EXPECT_TRUE(FishGuideRows(Fishes{}, {1, 1, 10, 1}).empty());
}

}  // namespace
}  // namespace reef::test

#pragma once
// The treasure pick, the mermaid's bonus round: four chests are shown open with their prizes
// (one marked as the best), close, are shuffled by kSwapCount pairwise swaps and can then be
// picked. The best chest pays kBestGold, any other kOtherGold. A second pick, among the three
// chests left, follows a rewarded advertisement.
//
// Timeline from the screen's start, all on real time (the game stays paused; the screen pauses
// it again every frame it exists): the chests close at kCloseDelay; the prices fade out from
// kPriceFadeDelay; the first swap at kFirstSwap, then one every kSwapPeriod; the chests can be
// pressed only once the last swap has been made. The chests keep fixed slots, so swaps that
// follow one another never drift off the grid.
//
// Every paying choice (each pick, the advertisement for the second) goes through one reward
// guard. The screen closes once: a second close (the exit during a pending advertisement, then
// its failure) does nothing, and the controller ignores a close from a screen it no longer
// shows. Its tweens and timers belong to its objects and end with them. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Sequence.h"
#include "rewards/RewardGuard.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class BonusMermaidManager : public engine::Component {
public:
    static constexpr int kChestCount = 4;
    static constexpr int kPicks = 2;
    static constexpr int kSwapCount = 14;
    static constexpr int kBestGold = 300;
    static constexpr int kOtherGold = 100;
    static constexpr float kCloseDelay = 2.5f;
    static constexpr float kPriceFadeDelay = 2.0f;
    static constexpr float kPriceFadeDuration = 0.5f;
    static constexpr float kPriceDrop = 1.0f;
    static constexpr float kFirstSwap = 3.2f;
    static constexpr float kSwapPeriod = 0.2f;
    /// How far above (and below) the straight line the two swapping chests travel, world units.
    static constexpr float kSwapLift = 0.45f;
    static constexpr float kChestScale = 0.8f;
    static constexpr float kPickDuration = 0.75f;
    static constexpr float kOthersFade = 0.5f;
    static constexpr float kRewardDuration = 1.0f;
    static constexpr float kRewardScale = 0.8f;
    static constexpr float kRewardRestScale = 0.1f;
    static constexpr float kRewardPause = 1.0f;

    // ---- scene fields -----------------------------------------------------------------------
    /// The four chest buttons (each named by its index) and the price images under them.
    std::array<engine::Ref<engine::Button>, kChestCount> Chests;
    std::array<engine::Ref<engine::Image>, kChestCount> Prices;
    const engine::Sprite* ChestOpenSprite = nullptr;
    const engine::Sprite* ChestBestSprite = nullptr;
    const engine::Sprite* ChestClosedSprite = nullptr;
    /// The reward image and its two sprites: small prize, big prize.
    engine::Ref<engine::Image> RewardImage;
    std::array<const engine::Sprite*, 2> RewardSprites{};
    /// The line over the chests (optional): it asks for a pick once the chests can be pressed.
    engine::Ref<engine::Text> HintText;
    /// The amount on the reward image ("+300"; optional).
    engine::Ref<engine::Text> RewardText;
    /// The glow behind the opened chest.
    engine::Ref<engine::Image> EffectImage;
    engine::Ref<engine::Button> ExitButton, PlayMoreButton;
    engine::Ref<engine::GameObject> MiddlePosition, GoldPosition;

    // ---- state ------------------------------------------------------------------------------
    int bestTreasureIndex = 0;
    int rewardLeft = kPicks;
    int alreadyPickedIndex = -1;
    /// Swaps still to make.
    int count = kSwapCount;
    /// Where the picked chest stood before it flew to the middle.
    engine::Vector3 pickedPosition;

    /// The random source of the best chest and the swaps (the shared one unless set).
    engine::Random* random = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Best chest drawn, chests open and not interactable, prices shown; the timeline starts.
    void Init();
    /// A chest button was pressed (its index is its name).
    void OnChosenTreasure(engine::Button& button);
    /// The pick of chest `index`: the reward flies, then is credited.
    void OnWinTreasure(int index);
    /// One swap of two chests; the last one makes the chests pressable.
    void OnSwapTreasure();
    /// The play-more button: the second pick, after a rewarded advertisement.
    void OnContinuePlaying();
    /// The advertisement was watched: the other three chests can be picked.
    void OnPlayAnotherRound();
    /// The exit button, a failed advertisement and the last credit: the round ends (once).
    void OnCloseBonus();

    /// Swaps made so far.
    int swapsMade() const { return kSwapCount - count + (m_swapsDone ? 1 : 0); }
    /// The slot (0..3, left to right) chest `index` stands in.
    int SlotOf(int index) const { return m_slotOf[static_cast<size_t>(index)]; }
    bool IsClosed() const { return m_closed; }
    /// The gold a pick of chest `index` pays.
    int GoldOf(int index) const { return index == bestTreasureIndex ? kBestGold : kOtherGold; }

private:
    engine::Random& Rng();
    engine::Image* ChestImage(int index) const;
    void SetChestsInteractable(bool value, int except = -1);
    void OnChestArrived(int index, int amount);
    void OnRewardShown(int amount);
    /// Kills every timer and tween of this screen's objects.
    void KillAll();

    std::array<int, kChestCount> m_slotOf{0, 1, 2, 3};
    std::array<engine::Vector3, kChestCount> m_slots{};
    engine::Vector3 m_rewardHome;
    engine::Sequence m_swapTimer;
    RewardGuard m_guard{true};
    bool m_swapsDone = false;
    bool m_closed = false;
    bool m_picking = false;
    /// The prize of a chest picked but not yet credited (its reveal is still playing); paid at
    /// the end of the reveal, or at once when the round closes or is destroyed before that.
    int m_pendingGold = 0;
    void CreditPending();
};

}  // namespace reef

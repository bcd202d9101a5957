/*
 * Runs the chest round as a set of states moved on by real-time tweens. Init draws the best chest
 * and starts the timeline; the swaps then trade slots between chests, while a chest's index, and
 * so its prize, stays the same. A pick passes through OnChosenTreasure, OnWinTreasure,
 * OnChestArrived and OnRewardShown, which credits the gold and either offers another pick or
 * closes the round. m_swapsDone, m_picking and m_closed decide which input counts at a given
 * moment.
 */
#include "progression/BonusMermaidManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "progression/GameAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"

#include <utility>
#include <string>

namespace reef {
namespace {

constexpr const char* kScene = "dialog_treasure";

void SetAlpha(engine::Image& image, float a) {
    engine::Color c = image.color();
    c.a = a;
    image.SetColor(c);
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

}  // namespace

// The best chest is drawn in Init, which Start calls, so `random` has to be set before Start to
// govern the whole round.
engine::Random& BonusMermaidManager::Rng() { return random ? *random : engine::Random::Shared(); }

// The index is not checked here, so callers must keep it within 0 to 3. Null means that the button
// is gone or carries no image.
engine::Image* BonusMermaidManager::ChestImage(int index) const {
    engine::Button* chest = Chests[static_cast<size_t>(index)].Get();
    return chest ? chest->GetComponent<engine::Image>() : nullptr;
}

void BonusMermaidManager::Start() {
    if (auto a = GameAnalytics()) a->TrackEventOpen(kScene);
    Init();
}

void BonusMermaidManager::Update() {
    // A closed screen stops pausing, otherwise one that still exists after its close would pause
    // the game again.
    if (m_closed) return;
    if (MainManager* main = FindService<MainManager>()) main->PauseGame();
}

void BonusMermaidManager::OnDestroy() {
    // Destroyed without a close, the screen still pays a chest whose reveal was playing. After a
    // close nothing is pending, as OnCloseBonus has credited it.
    if (!m_closed) CreditPending();
    m_closed = true;
    m_guard.Close();
    KillAll();
}

// The tweens hang on different targets: delayed calls on this game object, moves and scales on
// transforms, fades on images. Each target therefore needs its own Kill.
void BonusMermaidManager::KillAll() {
    m_swapTimer.Kill();
    engine::Tweens::Kill(&gameObject());
    for (int i = 0; i < kChestCount; ++i) {
        if (engine::Button* chest = Chests[static_cast<size_t>(i)].Get()) engine::Tweens::Kill(chest->transform());
        if (engine::Image* image = ChestImage(i)) engine::Tweens::Kill(image);
        if (engine::Image* price = Prices[static_cast<size_t>(i)].Get()) {
            engine::Tweens::Kill(price);
            engine::Tweens::Kill(price->transform());
        }
    }
    if (engine::Image* reward = RewardImage.Get()) {
        engine::Tweens::Kill(reward);
        engine::Tweens::Kill(reward->transform());
    }
}

void BonusMermaidManager::Init() {
    rewardLeft = kPicks;
    count = kSwapCount;
    m_swapsDone = false;
    bestTreasureIndex = Rng().Range(0, kChestCount);  // 0 to 3
    for (int i = 0; i < kChestCount; ++i) {
        const size_t s = static_cast<size_t>(i);
        m_slotOf[s] = i;
        if (engine::Button* chest = Chests[s].Get()) {
            // The slots are read from the scene's layout once, before a swap has moved anything.
            // Swaps aim at these saved positions and not at wherever a chest happens to be.
            m_slots[s] = chest->transform().position();
            chest->SetInteractable(false);
        }
        if (engine::Image* image = ChestImage(i)) image->SetSprite(i == bestTreasureIndex ? ChestBestSprite : ChestOpenSprite);
        if (engine::Image* price = Prices[s].Get()) {
            price->SetSprite(RewardSprites[i == bestTreasureIndex ? 1 : 0]);
            price->gameObject().SetActive(true);
        }
    }
    if (engine::Image* reward = RewardImage.Get()) {
        // Saved before the first flight, since each reveal starts from here and the image is put
        // back here afterwards.
        m_rewardHome = reward->transform().position();
        reward->gameObject().SetActive(false);
    }
    if (engine::Image* effect = EffectImage.Get()) effect->gameObject().SetActive(false);
    // The exit stays hidden until OnRewardShown, so the button cannot end the round before the
    // first reward.
    SetShown(ExitButton, false);
    SetShown(PlayMoreButton, false);

    engine::Ref<BonusMermaidManager> self(this);
    engine::Tweens::DelayedCall(kCloseDelay, [self] {
        BonusMermaidManager* m = self.Get();
        if (!m) return;
        for (int i = 0; i < kChestCount; ++i)
            if (engine::Image* image = m->ChestImage(i)) image->SetSprite(m->ChestClosedSprite);
    })
        .SetUpdate(true)
        .SetTarget(&gameObject());
    // The fade starts at 2.0 s and lasts 0.5 s, so the prices are gone at 2.5 s, just as the
    // chests close.
    engine::Tweens::DelayedCall(kPriceFadeDelay, [self] {
        BonusMermaidManager* m = self.Get();
        if (!m) return;
        for (const engine::Ref<engine::Image>& ref : m->Prices) {
            engine::Image* price = ref.Get();
            if (!price) continue;
            engine::Tweens::Fade(*price, 0, kPriceFadeDuration).SetUpdate(true);
            engine::Transform& t = price->transform();
            engine::Vector3 p = t.position();
            engine::Tweens::Move(t, {p.x, p.y - kPriceDrop, p.z}, kPriceFadeDuration).SetUpdate(true);
        }
    })
        .SetUpdate(true)
        .SetTarget(&gameObject());
    // One timeline for every swap: each falls on its own mark, so none drifts behind the last.
    m_swapTimer = engine::Tweens::NewSequence();
    // Swap i falls at 3.2 + 0.2 * i seconds: the first at 3.2 s, the last (i = 13) at 5.8 s.
    for (int i = 0; i < kSwapCount; ++i)
        m_swapTimer.InsertCallback(kFirstSwap + kSwapPeriod * static_cast<float>(i), [self] {
            if (BonusMermaidManager* m = self.Get()) m->OnSwapTreasure();
        });
    m_swapTimer.SetUpdate(true).SetTarget(&gameObject());
}

void BonusMermaidManager::OnSwapTreasure() {
    if (m_swapsDone || m_closed) return;
    // Entry 0 takes a (0..3); b (1..3) then names one of the three other chests.
    std::array<int, kChestCount> list{0, 1, 2, 3};
    const int a = Rng().Range(0, kChestCount);
    // With a = 2 the list becomes {2, 1, 0, 3}; b = 2 then gives chest 0 and b = 3 gives chest 3.
    // Entry 0 is out of b's reach, so a chest is never swapped with itself.
    std::swap(list[0], list[static_cast<size_t>(a)]);
    const int b = Rng().Range(1, kChestCount);
    const int other = list[static_cast<size_t>(b)];
    // The slots are exchanged before the loop, so a chest's old slot is now its partner's. If
    // chest 2 stood in slot 0 and chest 0 in slot 1, chest 2 finds its start through m_slotOf[0] =
    // 0 and its goal through m_slotOf[2] = 1.
    std::swap(m_slotOf[static_cast<size_t>(a)], m_slotOf[static_cast<size_t>(other)]);
    float lift = kSwapLift;
    for (int chest : {a, other}) {
        engine::Button* button = Chests[static_cast<size_t>(chest)].Get();
        if (!button) continue;
        engine::Transform& t = button->transform();
        // A path lasts as long as the swap period, so the previous one may not have finished; left
        // running, it would pull the chest against the new path.
        engine::Tweens::Kill(t);
        // From its own slot (a chest still in flight from the last swap starts there) over an
        // arc, one chest above the other's path, so the eye can follow both.
        const engine::Vector3 from = m_slots[static_cast<size_t>(m_slotOf[static_cast<size_t>(chest == a ? other : a)])];
        const engine::Vector3 to = m_slots[static_cast<size_t>(m_slotOf[static_cast<size_t>(chest)])];
        t.SetPosition(from);
        // The arc's top is the midpoint moved by the lift, whose sign flips for the second chest.
        // Between slots at (0, 0) and (2, 0) one passes through (1, 0.45) and the other through
        // (1, -0.45).
        const engine::Vector3 over{(from.x + to.x) / 2, (from.y + to.y) / 2 + lift, from.z};
        engine::Tweens::Path(t, {over, to}, kSwapPeriod, engine::PathType::CatmullRom).SetUpdate(true);
        lift = -lift;
    }
    // Thirteen calls take count from 14 down to 1. The fourteenth leaves it at 1 and sets
    // m_swapsDone instead, which swapsMade() adds back: 14 - 1 + 1 = 14.
    if (count > 1) {
        --count;
        return;
    }
    m_swapsDone = true;
    m_swapTimer.Kill();
    m_swapTimer.Reset();
    for (int i = 0; i < kChestCount; ++i) {
        if (engine::Image* image = ChestImage(i)) {
            image->SetSprite(ChestClosedSprite);
            image->SetGrey(false);
        }
    }
    SetChestsInteractable(true);
    if (engine::Text* hint = HintText.Get()) hint->SetText(GameVariables::Pick("Pick a chest!", "Chọn một rương!"));
}

// The default `except` of -1 matches no chest. When `value` is false the exception has no effect
// and the four are switched off alike.
void BonusMermaidManager::SetChestsInteractable(bool value, int except) {
    for (int i = 0; i < kChestCount; ++i)
        if (engine::Button* chest = Chests[static_cast<size_t>(i)].Get()) chest->SetInteractable(value && i != except);
}

void BonusMermaidManager::OnChosenTreasure(engine::Button& button) {
    // Presses are ignored during the shuffle, while a reveal plays and once the picks are used up.
    if (m_closed || !m_swapsDone || m_picking || rewardLeft <= 0) return;
    int index = -1;
    try {
        // A name that does not start with a number, or one too large for an int, throws, and the
        // press is dropped. Parsing stops at the first character that is not a digit, so "2b"
        // would count as chest 2.
        index = std::stoi(button.gameObject().name());
    } catch (const std::exception&) {
        return;
    }
    // The index is used on the arrays unchecked later on, so it is bounded here. The second test
    // keeps the second pick from opening the first chest again.
    if (index < 0 || index >= kChestCount || index == alreadyPickedIndex) return;
    m_guard.Claim([this, index] { OnWinTreasure(index); });
}

void BonusMermaidManager::OnWinTreasure(int index) {
    if (index < 0 || index >= kChestCount) return;
    m_picking = true;
    alreadyPickedIndex = index;
    rewardLeft -= 1;
    const int amount = GoldOf(index);
    // Noted before the animation starts: from here on, a close or a destroy pays this amount
    // through CreditPending.
    m_pendingGold = amount;
    if (auto a = GameAnalytics()) {
        a->TrackEventReward(kScene, "reward_claim", "reward_coin", amount);
        a->TrackEventSoftCurrency(kScene, "reward_claim", "", "source_coin", amount);
    }
    SetChestsInteractable(false);
    // OnPlayAnotherRound undoes this fade if a second pick follows.
    for (int i = 0; i < kChestCount; ++i)
        if (i != index)
            if (engine::Image* image = ChestImage(i)) engine::Tweens::Fade(*image, 0, kOthersFade).SetUpdate(true);

    engine::Button* chest = Chests[static_cast<size_t>(index)].Get();
    // Without a button there is nothing to fly, but the reveal must still run, or m_picking would
    // stay set and the round would stall.
    if (!chest) return OnChestArrived(index, amount);
    engine::Transform& t = chest->transform();
    // OnPlayAnotherRound puts the chest back here, so the position is taken before the flight
    // changes it.
    pickedPosition = t.position();
    chest->transform().SetAsLastSibling();  // it flies over the others
    const engine::GameObject* middle = MiddlePosition.Get();
    // With no middle marker the chest grows where it stands.
    const engine::Vector3 to = middle ? middle->transform().position() : pickedPosition;
    engine::Ref<BonusMermaidManager> self(this);
    // The last swap makes the chests pressable as its own paths begin, so a quick press can find
    // this one still moving.
    engine::Tweens::Kill(t);
    engine::Tweens::Move(t, to, kPickDuration).SetUpdate(true);
    engine::Tweens::Scale(t, 1.0f, kPickDuration).SetUpdate(true).OnComplete([self, index, amount] {
        if (BonusMermaidManager* m = self.Get()) m->OnChestArrived(index, amount);
    });
}

void BonusMermaidManager::OnChestArrived(int index, int amount) {
    if (m_closed) return;
    const bool best = index == bestTreasureIndex;
    if (engine::Image* effect = EffectImage.Get()) {
        effect->gameObject().SetActive(true);
        if (const engine::GameObject* middle = MiddlePosition.Get())
            effect->transform().SetPosition(middle->transform().position());
        engine::Tweens::Kill(effect->transform());
        // The turn is reset so that a second reveal starts like the first. At an even -180 degrees
        // in 3 s, the glow has turned about -120 degrees when OnRewardShown hides it 2 s later.
        effect->transform().SetLocalRotation(0);
        engine::Tweens::LocalRotate(effect->transform(), -180, 3.0f, engine::RotateMode::Full)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(true);
    }
    if (engine::Image* image = ChestImage(index)) {
        image->SetGrey(false);
        image->SetSprite(best ? ChestBestSprite : ChestOpenSprite);
    }
    engine::Image* reward = RewardImage.Get();
    engine::Ref<BonusMermaidManager> self(this);
    // Without a reward image there is no flight to wait for, and the gold is credited at once.
    if (!reward) return OnRewardShown(amount);
    reward->SetSprite(RewardSprites[best ? 1 : 0]);
    if (engine::Text* label = RewardText.Get()) label->SetText("+" + std::to_string(amount));
    reward->transform().SetPosition(m_rewardHome);
    reward->transform().SetLocalScale({kRewardRestScale, kRewardRestScale, 1});
    // Made transparent before it is activated, so it does not flash at full strength ahead of its
    // fade.
    SetAlpha(*reward, 0);
    reward->gameObject().SetActive(true);
    reward->transform().SetAsLastSibling();
    const engine::GameObject* gold = GoldPosition.Get();
    const engine::Vector3 to = gold ? gold->transform().position() : m_rewardHome;
    engine::Tweens::Fade(*reward, 1, kRewardDuration).SetUpdate(true);
    engine::Tweens::Scale(reward->transform(), kRewardScale, kRewardDuration).SetUpdate(true);
    engine::Tweens::Move(reward->transform(), to, kRewardDuration).SetUpdate(true).OnComplete([self, amount] {
        BonusMermaidManager* m = self.Get();
        if (!m) return;
        // From the pick to the credit takes 0.75 s of chest flight, 1.0 s of reward flight and
        // this 1.0 s pause, 2.75 s in all. The call is tied to the game object, so KillAll ends it
        // as well.
        engine::Tweens::DelayedCall(kRewardPause, [self, amount] {
            if (BonusMermaidManager* mm = self.Get()) mm->OnRewardShown(amount);
        })
            .SetUpdate(true)
            .SetTarget(&m->gameObject());
    });
}

void BonusMermaidManager::OnRewardShown(int amount) {
    if (m_closed) return;
    // Until this is cleared, OnContinuePlaying refuses to ask for the second pick.
    m_picking = false;
    if (engine::Image* reward = RewardImage.Get()) {
        reward->gameObject().SetActive(false);
        reward->transform().SetLocalScale({kRewardRestScale, kRewardRestScale, 1});
        reward->transform().SetPosition(m_rewardHome);
    }
    (void)amount;  // the picked chest's prize, kept in m_pendingGold since the pick
    // Credited before the possible OnCloseBonus below, whose own CreditPending then finds 0 and
    // pays nothing more.
    CreditPending();
    SetShown(ExitButton, true);
    if (engine::Image* effect = EffectImage.Get()) effect->gameObject().SetActive(false);
    // The first pick leaves rewardLeft at 1 and the play-more button is offered; the second brings
    // it to 0 and the round closes by itself.
    if (rewardLeft <= 0) {
        OnCloseBonus();
        return;
    }
    SetShown(PlayMoreButton, true);
    if (engine::Button* more = PlayMoreButton.Get()) more->SetInteractable(true);
}

// Asks for the advertisement and leaves rewardLeft alone, as only a pick lowers it. Success
// reopens the board; failure closes the round, so the button disabled here is not needed again.
void BonusMermaidManager::OnContinuePlaying() {
    if (m_closed || m_picking || rewardLeft <= 0) return;
    // Pressed once: a second press while the advertisement is on its way does nothing.
    if (engine::Button* more = PlayMoreButton.Get()) more->SetInteractable(false);
    engine::Ref<BonusMermaidManager> self(this);
    m_guard.ClaimWithAd(
        RewardGuard::AdPolicyShow(kScene, "reward_coin"),
        [self] {
            if (BonusMermaidManager* m = self.Get()) m->OnPlayAnotherRound();
        },
        [self] {
            if (BonusMermaidManager* m = self.Get()) m->OnCloseBonus();
        });
}

// Puts the board back as it was before the pick: the opened chest returns from the middle, chests
// shrink from the pick's scale of 1.0 to 0.8, and the faded ones become opaque.
void BonusMermaidManager::OnPlayAnotherRound() {
    if (m_closed) return;
    SetShown(PlayMoreButton, false);
    if (alreadyPickedIndex >= 0)
        if (engine::Button* picked = Chests[static_cast<size_t>(alreadyPickedIndex)].Get())
            picked->transform().SetPosition(pickedPosition);
    for (int i = 0; i < kChestCount; ++i) {
        if (engine::Button* chest = Chests[static_cast<size_t>(i)].Get())
            chest->transform().SetLocalScale({kChestScale, kChestScale, 1});
        if (engine::Image* image = ChestImage(i)) {
            // A fade still running would go on lowering the alpha set on the next line.
            engine::Tweens::Kill(image);
            SetAlpha(*image, 1);
        }
    }
    // The opened chest stays out of play, grey and showing what it was. As only one chest is the
    // best, two picks pay 100 + 100 = 200 or 300 + 100 = 400.
    SetChestsInteractable(true, alreadyPickedIndex);
    if (engine::Image* picked = alreadyPickedIndex >= 0 ? ChestImage(alreadyPickedIndex) : nullptr) {
        picked->SetGrey(true);
        picked->SetSprite(alreadyPickedIndex == bestTreasureIndex ? ChestBestSprite : ChestOpenSprite);
    }
}

void BonusMermaidManager::CreditPending() {
    // The amount is taken and cleared in one step before the gold is paid out, so a repeated or
    // nested call finds 0 and returns.
    const int amount = std::exchange(m_pendingGold, 0);
    if (amount <= 0) return;
    if (MainManager* main = FindService<MainManager>()) main->UpdateGoldText(amount, GoldAccount::kTreasure);
    if (auto a = GameAnalytics()) a->TrackEventSoftCurrency(kScene, "iap_buy_done", "", "source_coin", amount);
}

// The order matters: the pending chest is paid first, then m_closed is set so that late callbacks
// and OnDestroy do not pay or close again, and the timers are stopped before the controller is
// told.
void BonusMermaidManager::OnCloseBonus() {
    if (m_closed) return;
    // An exit during a reveal still pays the chest already won.
    CreditPending();
    m_closed = true;
    m_guard.Close();
    KillAll();
    // Comes last because the controller receives this very object; nothing after it relies on the
    // screen still existing.
    if (MainManager* main = FindService<MainManager>()) main->OnCloseBonusMermaidUI(&gameObject());
}

}  // namespace reef

/*
 * Runs the stage clock and plays the crest sequence that leads into a stage. Awake saves the
 * laid-out positions before anything moves, and later steps return to them, so it has to run
 * first. DoAnimation queues its steps as separate delayed calls; the last leads to OnDone and then
 * BeginStage, where clock, fish pool, buttons and cannon are let go together. The queued steps
 * hold a Ref to the component and check it when they fire, because the scene may be gone by then.
 * SetUIReady and OnCheckHunterUI stand outside that chain and only set the look of the HUD.
 */
#include "progression/HunterCrestAnimation.h"

#include "cannon/CoinRegenController.h"
#include "cannon/GunController.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/Fishes.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "fish/FishLinks.h"
#include "fish/FishPool.h"
#include "progression/TutorialGate.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace reef {
namespace {

// The fish table the tutorial gate reads; before the configuration is registered, its record's
// initial values (tutorial switched off), as the fish and the cannon read it.
const Fishes& FishTable() {
    // Static because the function returns a reference: the fallback record has to outlive the
    // call.
    static const Fishes none;
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    return config ? config->configFish : none;
}

// Whole seconds of a stage length; a length that is negative or not a number gives 0.
int WholeSeconds(float seconds) {
    // Written as a negated comparison so that NaN, which fails every ordering test, also lands
    // here.
    if (!(seconds > 0)) return 0;
    // Casting a float beyond the int range is undefined, so large values are capped before the
    // cast. Below the cap the fraction is dropped: 179.9 gives 179.
    if (seconds >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(seconds);
}

}  // namespace

std::string HunterCrestAnimation::FormatClock(int seconds) {
    if (seconds < 0) seconds = 0;
    // 185 seconds gives "03:05". Minutes wrap at the hour, so 3600 gives "00:00".
    return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

void HunterCrestAnimation::FillLinks() {
    // The hooks capture no pointer, so they stay harmless after the component is destroyed: the
    // lookup then finds nothing and the call does nothing.
    reef::Links().startCountDown = [] {
        if (HunterCrestAnimation* crest = FindService<HunterCrestAnimation>()) crest->StartCountDown();
    };
    reef::Links().stopCountDown = [] {
        if (HunterCrestAnimation* crest = FindService<HunterCrestAnimation>()) crest->StopCountDown();
    };
}

// ---- lifecycle ---------------------------------------------------------------------------------

void HunterCrestAnimation::Awake() {
    FillLinks();
    ServiceManager::AddService<HunterCrestAnimation>(this);
    m_gameData = FindService<GameData>();
    m_mainManager = FindService<MainManager>();
    // Expedition index 2 is the Mystic Lure, index 0 the Hunter Crest (see HunterLevel). Without a
    // record at wake this stays 0, and the sequence then skips the Mystic Lure panel even if the
    // record turns up later.
    mystic_level = m_gameData ? m_gameData->GetExpeditionLevel(2) : 0;
    if (engine::Image* background = CrestBackground.Get()) {
        const engine::Vector3 at = background->transform().localPosition();
        backgroundPosition = {at.x, at.y};
    }
    if (engine::Image* crest = CrestImage.Get()) {
        engine::Transform& t = crest->transform();
        // Must be read before the image is lifted below; otherwise the hidden height would be
        // taken for the crest's resting place.
        crestImagePosition = {t.localPosition().x, t.localPosition().y};
        // Out of sight until the sequence flies it in.
        t.SetLocalPosition({crestImagePosition.x, crestImagePosition.y + kCrestHiddenRise, t.localPosition().z});
    }
    if (engine::GameObject* mystic = MysticPanel.Get()) mysticPanelPosition = mystic->transform().localPosition();
    if (engine::GameObject* panel = CrestPanel.Get()) m_panelHome = panel->transform().localPosition();
    if (engine::GameObject* clock = CountDownBackground.Get()) m_clockY = clock->transform().localPosition().y;
    BuildPaths();
}

// Rebuilds both paths from scratch in marker order. Markers that no longer exist are skipped, so a
// path can come out shorter than its marker list or empty, and the sequence has a fallback for the
// empty case.
void HunterCrestAnimation::BuildPaths() {
    HunterPath.clear();
    MysticPath.clear();
    for (const auto& marker : HunterPathMarkers)
        if (engine::GameObject* m = marker.Get()) HunterPath.push_back(m->transform().position());
    for (const auto& marker : MysticPathMarkers)
        if (engine::GameObject* m = marker.Get()) MysticPath.push_back(m->transform().position());
}

void HunterCrestAnimation::OnDestroy() { ServiceManager::RemoveService<HunterCrestAnimation>(this); }

MainManager* HunterCrestAnimation::Main() {
    // An empty Ref triggers a new lookup on each call, so callers must still be ready for null.
    if (!m_mainManager.Get()) m_mainManager = FindService<MainManager>();
    return m_mainManager.Get();
}

// ---- the stage clock ---------------------------------------------------------------------------

void HunterCrestAnimation::StartCountDown() {
    if (!m_gameData) m_gameData = FindService<GameData>();
    // Without a record there is no tutorial to wait for; the clock runs a normal stage.
    const int step = m_gameData ? EffectiveTutorialStep(*m_gameData, FishTable()) : kTutorialDoneStep;
    // Returning here leaves a tick that is already scheduled running. Step 7 stops here, step 8
    // gets the tutorial length, step 9 and later the normal one.
    if (step <= kLastStepWithoutClock) return;
    timer = WholeSeconds(step == kTutorialWaveStep ? GameVariables::STAGE_TUTORIAL_DURATION
                                                   : GameVariables::STAGE_DURATION);
    // Every caller (scene start, wave change, tutorial) means "the stage begins now": one tick.
    CancelInvoke(kTickKey);
    // The text is not written here but by the first tick, which already takes a second off: a
    // 180-second stage first reads "02:59".
    InvokeRepeating(kTickKey, [this] { Timer(); }, kFirstTickDelay, kTickPeriod);
}

void HunterCrestAnimation::Timer() {
    // The repeating call stays scheduled after 00:00, so this guard keeps the clock from going
    // negative and onTimeUp from firing again. IsCounting therefore still returns true at 00:00,
    // until StopCountDown.
    if (timer <= 0) return;
    --timer;
    ShowTime();
    // Comes last, after the text shows 00:00, so a handler that restarts or stops the clock is not
    // overwritten by the rest of the tick.
    if (timer == 0 && onTimeUp) onTimeUp();
}

void HunterCrestAnimation::StopCountDown() {
    CancelInvoke(kTickKey);
    // Uses the normal stage length even during the tutorial wave; the next StartCountDown picks
    // the proper one.
    timer = WholeSeconds(GameVariables::STAGE_DURATION);
    ShowTime();
}

bool HunterCrestAnimation::IsCounting() const { return IsInvoking(kTickKey); }

void HunterCrestAnimation::ShowTime() {
    if (engine::Text* text = CountDownText.Get()) text->SetText(FormatClock(timer));
}

void HunterCrestAnimation::MoveCountDownBackground() { LowerClock(kClockDropDuration); }

void HunterCrestAnimation::LowerClock(float duration) {
    engine::GameObject* background = CountDownBackground.Get();
    if (!background) return;
    // The clock makes room for the resting crest once; a later upgrade or sequence keeps it there
    // instead of pushing it further down every time.
    m_clockLowered = true;
    // The target is counted from the y saved at wake, not from the current one: a home of 100
    // gives 75 on the first call and on each later one.
    engine::Tweens::LocalMoveY(background->transform(), m_clockY - kClockDrop, duration).SetEase(engine::Ease::Linear);
}

// ---- the crest sequence and the hunter theme ---------------------------------------------------

const engine::Sprite* HunterCrestAnimation::ByLevel(const std::vector<const engine::Sprite*>& sprites, int level,
                                                    int offset) {
    if (sprites.empty()) return nullptr;
    // Level 0 is treated as 1 and level 5 as 3. Only the level is clamped before the offset is
    // added; the sum is then clamped to the list, so a list of two sprites gives its second one
    // for level 3.
    const int index = (std::clamp(level, 1, 3) - 1) + offset;
    return sprites[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(sprites.size()) - 1))];
}

// Does no lookup of its own, so callers fetch m_gameData first; without it the level reads as 0,
// the same as not owning the relic.
int HunterCrestAnimation::HunterLevel() const { return m_gameData ? m_gameData->GetExpeditionLevel(0) : 0; }

namespace {

// An unscaled delayed call that dies with `owner`.
void After(engine::GameObject& owner, float seconds, std::function<void()> fn) {
    engine::Tweens::DelayedCall(seconds, std::move(fn)).SetUpdate(true).SetTarget(&owner);
}

void AddBonusFish() {
    if (FishPool* pool = FindService<FishPool>()) pool->AddHunterCrestFish();
}

}  // namespace

// Without the Mystic Lure the stage begins about 2.0 s after this call: the shrink starts at 1.3 s
// and the travel takes 0.7 s. With it, the panel flies in from 1.0 s to 1.5 s, and its fade adds
// 0.1 s and 2.0 s, so the stage begins at about 4.1 s.
void HunterCrestAnimation::DoAnimation() {
    if (m_playing) return;
    if (!m_gameData) m_gameData = FindService<GameData>();
    m_playing = true;
    // The markers are where the HUD is laid out now (a window may have been resized since wake).
    if (!HunterPathMarkers.empty() || !MysticPathMarkers.empty()) BuildPaths();
    MainManager* main = Main();
    // Remembered now because BeginStage resumes only a game that was already paused when the
    // sequence started.
    m_resumeAtEnd = main && main->isPausedGame;
    engine::Ref<HunterCrestAnimation> self(this);
    engine::GameObject& owner = gameObject();
    const int level = HunterLevel();

    // t = 0: the medallion of the crest's level, small, still hidden.
    if (engine::Image* background = CrestBackground.Get()) {
        background->SetSprite(ByLevel(LevelBackgroundSprites, level));
        background->transform().SetLocalScale({0.1f, 0.1f, 1});
        background->gameObject().SetActive(false);
    }
    // An earlier run or SetUIReady leaves the panel shrunk at its resting place, so scale and
    // position are both put back before it is shown.
    if (engine::GameObject* panel = CrestPanel.Get()) {
        panel->SetActive(true);
        panel->transform().SetLocalScale({1, 1, 1});
        panel->transform().SetLocalPosition(m_panelHome);
    }
    if (engine::Image* crest = CrestImage.Get()) {
        crest->gameObject().SetActive(false);
        engine::Transform& t = crest->transform();
        t.SetLocalPosition({crestImagePosition.x, crestImagePosition.y + kCrestHiddenRise, t.localPosition().z});
    }

    // t = 0.2 s: the medallion grows, the crest flies in.
    After(owner, kShowAt, [self] {
        HunterCrestAnimation* c = self.Get();
        if (!c) return;
        if (engine::GameObject* rays = c->CrestRays.Get()) rays->SetActive(true);
        if (engine::Image* background = c->CrestBackground.Get()) {
            background->gameObject().SetActive(true);
            engine::Tweens::Scale(background->transform(), 1.0f, kFlyInDuration).SetEase(engine::Ease::Linear).SetUpdate(true);
        }
        if (engine::Image* crest = c->CrestImage.Get()) {
            crest->gameObject().SetActive(true);
            engine::Transform& t = crest->transform();
            engine::Tweens::LocalMove(t, {c->crestImagePosition.x, c->crestImagePosition.y, t.localPosition().z},
                                      kFlyInDuration)
                .SetEase(engine::Ease::Linear)
                .SetUpdate(true);
        }
    });

    // t = 0.6 s: the pulse, and the bonus fish (at once, or after the Mystic Lure's panel).
    After(owner, kShowAt + kFlyInDuration, [self] {
        HunterCrestAnimation* c = self.Get();
        if (!c) return;
        if (engine::GameObject* panel = c->CrestPanel.Get()) {
            // The pulse takes 0.2 s and is over at 0.8 s, before the shrink at 1.3 s starts
            // driving the same panel's scale.
            engine::Transform& t = panel->transform();
            engine::Tweens::NewSequence()
                .Append(engine::Tweens::Scale(t, engine::Vector3{kPulseScale, kPulseScale, 1}, kPulseHalf).SetEase(engine::Ease::Linear))
                .Append(engine::Tweens::Scale(t, engine::Vector3{1, 1, 1}, kPulseHalf).SetEase(engine::Ease::Linear))
                .SetUpdate(true)
                .SetTarget(panel);
        }
        if (c->mystic_level <= 0) {
            AddBonusFish();
            return;
        }
        if (engine::Image* background = c->MysticBackground.Get())
            background->SetSprite(ByLevel(c->LevelBackgroundSprites, c->mystic_level));
        After(c->gameObject(), kMysticShowDelay, [self] {
            HunterCrestAnimation* c2 = self.Get();
            engine::GameObject* mystic = c2 ? c2->MysticPanel.Get() : nullptr;
            // With no panel to fly in, the bonus fish are still added, so a missing scene object
            // does not cost the player the bonus.
            if (!mystic) {
                AddBonusFish();
                return;
            }
            mystic->SetActive(true);
            // The fade in OnDone leaves the group at alpha 0, so a repeated showing would be
            // invisible without this.
            if (engine::CanvasGroup* group = c2->MysticGroup.Get()) group->SetAlpha(1);
            engine::Transform& t = mystic->transform();
            engine::Tweens::Scale(t, kMysticScale, kMysticTravel).SetEase(engine::Ease::Linear).SetUpdate(true);
            if (c2->MysticPath.empty()) {
                // With no markers the fish still wait out the 0.5 s the flight would have taken,
                // which keeps them ahead of the stage start.
                After(c2->gameObject(), kMysticTravel, AddBonusFish);
                return;
            }
            engine::Tweens::Path(t, c2->MysticPath, kMysticTravel)
                .SetEase(engine::Ease::Linear)
                .SetUpdate(true)
                .OnComplete(AddBonusFish);
        });
    });

    // t = 1.3 s: the clock makes room (game time), the crest shrinks into its place.
    After(owner, kShrinkAt, [self] {
        HunterCrestAnimation* c = self.Get();
        if (!c) return;
        c->LowerClock(kSequenceClockDropDuration);
        if (engine::GameObject* rays = c->CrestRays.Get()) rays->SetActive(false);
        engine::GameObject* panel = c->CrestPanel.Get();
        // OnDone has to be reached even without a panel: it is what clears m_playing and starts
        // the stage.
        if (!panel) {
            After(c->gameObject(), kHunterTravel, [self] {
                if (HunterCrestAnimation* c2 = self.Get()) c2->OnDone();
            });
            return;
        }
        engine::Transform& t = panel->transform();
        engine::Tweens::Scale(t, kShrinkScale, kShrinkDuration).SetEase(engine::Ease::Linear).SetUpdate(true);
        std::vector<engine::Vector3> path = c->HunterPath;
        // With no markers the crest flies straight to its resting place; with no resting place
        // either, a plain delay stands in for the flight below.
        if (path.empty())
            if (engine::GameObject* end = c->EndPosition.Get()) path.push_back(end->transform().position());
        auto done = [self] {
            if (HunterCrestAnimation* c2 = self.Get()) c2->OnDone();
        };
        if (path.empty()) {
            After(c->gameObject(), kHunterTravel, done);
            return;
        }
        // Completion hangs on the travel rather than the scale, since the 0.7 s path outlasts the
        // 0.6 s shrink.
        engine::Tweens::Path(t, path, kHunterTravel).SetEase(engine::Ease::Linear).SetUpdate(true).OnComplete(done);
    });
}

void HunterCrestAnimation::OnDone() {
    engine::GameObject* mystic = MysticPanel.Get();
    if (mystic_level > 0 && mystic) {
        engine::Ref<HunterCrestAnimation> self(this);
        After(gameObject(), kMysticFadeDelay, [self] {
            HunterCrestAnimation* c = self.Get();
            if (!c) return;
            // Shared by the fade and by the plain delay used when there is no group, so the stage
            // begins either way.
            auto settle = [self] {
                HunterCrestAnimation* c2 = self.Get();
                if (!c2) return;
                // Back in its place, still transparent, for the next showing.
                if (engine::GameObject* panel = c2->MysticPanel.Get()) {
                    panel->transform().SetLocalPosition(c2->mysticPanelPosition);
                    panel->transform().SetLocalScale({1, 1, 1});
                    panel->SetActive(false);
                }
                c2->BeginStage();
            };
            if (engine::CanvasGroup* group = c->MysticGroup.Get())
                engine::Tweens::Fade(*group, 0.0f, kMysticFade).SetEase(engine::Ease::Linear).SetUpdate(true).OnComplete(settle);
            else
                After(c->gameObject(), kMysticFade, settle);
        });
        return;
    }
    BeginStage();
}

void HunterCrestAnimation::BeginStage() {
    // Cleared first, so whatever the calls below reach already sees IsPlaying as false and may
    // start a new sequence.
    m_playing = false;
    StartCountDown();
    if (FishPool* pool = FindService<FishPool>()) {
        // The pool is unpaused before the bonus fish are released into it.
        pool->SetPause(false);
        pool->ReleaseTheFish();
    }
    MainManager* main = Main();
    if (main) main->DisableAllButton(false);
    if (GunController* gun = FindService<GunController>()) gun->isDisable = false;
    if (m_resumeAtEnd && main) main->ResumeGame();
    m_resumeAtEnd = false;
    // After the resume: the notice of the coins paid for the time away pauses again until closed.
    if (CoinRegenController* regen = FindService<CoinRegenController>()) regen->CheckOfflineCoin();
}

// Reaches the look the sequence ends with, but starts no clock, releases no fish and does not
// lower the clock background.
void HunterCrestAnimation::SetUIReady() {
    if (!m_gameData) m_gameData = FindService<GameData>();
    const int level = HunterLevel();
    if (level <= 0) return;
    if (engine::Image* background = CrestBackground.Get()) {
        background->SetSprite(ByLevel(LevelBackgroundSprites, level));
        background->gameObject().SetActive(true);
        engine::Tweens::Scale(background->transform(), 1.0f, kSettleDuration).SetUpdate(true);
    }
    if (engine::Image* crest = CrestImage.Get()) {
        crest->gameObject().SetActive(true);
        engine::Transform& t = crest->transform();
        t.SetLocalPosition({crestImagePosition.x, crestImagePosition.y, t.localPosition().z});
    }
    if (engine::GameObject* panel = CrestPanel.Get()) {
        panel->SetActive(true);
        engine::Tweens::Scale(panel->transform(), kShrinkScale, kSettleDuration).SetUpdate(true);
        // Set as a world position, because the end marker may have a different parent than the
        // panel.
        if (engine::GameObject* end = EndPosition.Get()) panel->transform().SetPosition(end->transform().position());
    }
}

void HunterCrestAnimation::OnCheckHunterUI() {
    if (!m_gameData) m_gameData = FindService<GameData>();
    const int level = HunterLevel();
    const bool hunter = level > 0;
    auto show = [](const engine::Ref<engine::GameObject>& object, bool shown) {
        if (engine::GameObject* go = object.Get()) go->SetActive(shown);
    };
    // Normal and hunter objects are switched as opposites, so a call after the level changes in
    // either direction leaves one set showing.
    show(NormalPanel, !hunter);
    show(NormalClockBackground, !hunter);
    show(HunterPanel, hunter);
    show(HunterClockBackground, hunter);
    for (const auto& image : NormalBottomImages) show(image, !hunter);
    for (const auto& image : HunterImages)
        if (engine::Image* i = image.Get()) i->gameObject().SetActive(hunter);
    if (!hunter) return;
    // ByLevel adds level - 1 itself, so the offset steps by 5 per level instead of 6, and the
    // index comes to (level - 1) * 6 + i. Level 2, image 3: 1 + 5 + 3 = 9. Level 3, image 5: 2 +
    // 10 + 5 = 17, the last of 18.
    for (size_t i = 0; i < HunterImages.size(); ++i)
        if (engine::Image* image = HunterImages[i].Get())
            image->SetSprite(ByLevel(HunterSprites, level, (std::clamp(level, 1, 3) - 1) * (kHunterImagesPerLevel - 1) +
                                                               static_cast<int>(i)));
    for (const auto& image : ExpeditionButtonImages)
        if (engine::Image* i = image.Get()) i->SetSprite(ByLevel(HunterButtonSprites, level));
}

}  // namespace reef

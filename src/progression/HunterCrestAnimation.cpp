#include "progression/HunterCrestAnimation.h"

#include "cannon/CoinRegenController.h"
#include "cannon/GunController.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/Fishes.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "fish/FishLinks.h"
#include "fish/FishPool.h"
#include "progression/TutorialGate.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace reef {
namespace {

template <class T>
T* Registered() {
    return ServiceManager::ServiceAvailable<T>() ? ServiceManager::GetService<T>() : nullptr;
}

// The fish table the tutorial gate reads; before the configuration is registered, its record's
// initial values (tutorial switched off), as the fish and the cannon read it.
const Fishes& FishTable() {
    static const Fishes none;
    const FirebaseRemoteConfigManager* config = Registered<FirebaseRemoteConfigManager>();
    return config ? config->configFish : none;
}

// Whole seconds of a stage length; a length that is negative or not a number gives 0.
int WholeSeconds(float seconds) {
    if (!(seconds > 0)) return 0;
    if (seconds >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(seconds);
}

}  // namespace

std::string HunterCrestAnimation::FormatClock(int seconds) {
    if (seconds < 0) seconds = 0;
    return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

void HunterCrestAnimation::FillLinks() {
    MainManager::Links().onCheckHunterUI = [](HunterCrestAnimation& crest) { crest.OnCheckHunterUI(); };
    reef::Links().startCountDown = [] {
        if (HunterCrestAnimation* crest = Registered<HunterCrestAnimation>()) crest->StartCountDown();
    };
    reef::Links().stopCountDown = [] {
        if (HunterCrestAnimation* crest = Registered<HunterCrestAnimation>()) crest->StopCountDown();
    };
}

// ---- lifecycle ---------------------------------------------------------------------------------

void HunterCrestAnimation::Awake() {
    FillLinks();
    ServiceManager::AddService<HunterCrestAnimation>(this);
    m_gameData = Registered<GameData>();
    m_mainManager = Registered<MainManager>();
    mystic_level = m_gameData ? m_gameData->GetExpeditionLevel(2) : 0;
}

void HunterCrestAnimation::OnDestroy() { ServiceManager::RemoveService<HunterCrestAnimation>(this); }

MainManager* HunterCrestAnimation::Main() {
    if (!m_mainManager.Get()) m_mainManager = Registered<MainManager>();
    return m_mainManager.Get();
}

// ---- the stage clock ---------------------------------------------------------------------------

void HunterCrestAnimation::StartCountDown() {
    if (!m_gameData) m_gameData = Registered<GameData>();
    // Without a record there is no tutorial to wait for; the clock runs a normal stage.
    const int step = m_gameData ? EffectiveTutorialStep(*m_gameData, FishTable()) : kTutorialDoneStep;
    if (step <= kLastStepWithoutClock) return;
    timer = WholeSeconds(step == kTutorialWaveStep ? GameVariables::STAGE_TUTORIAL_DURATION
                                                   : GameVariables::STAGE_DURATION);
    // Every caller (scene start, wave change, tutorial) means "the stage begins now": one tick.
    CancelInvoke(kTickKey);
    InvokeRepeating(kTickKey, [this] { Timer(); }, kFirstTickDelay, kTickPeriod);
}

void HunterCrestAnimation::Timer() {
    if (timer <= 0) return;
    --timer;
    ShowTime();
    if (timer == 0 && onTimeUp) onTimeUp();
}

void HunterCrestAnimation::StopCountDown() {
    CancelInvoke(kTickKey);
    timer = WholeSeconds(GameVariables::STAGE_DURATION);
    ShowTime();
}

bool HunterCrestAnimation::IsCounting() const { return IsInvoking(kTickKey); }

void HunterCrestAnimation::ShowTime() {
    if (engine::Text* text = CountDownText.Get()) text->SetText(FormatClock(timer));
}

void HunterCrestAnimation::MoveCountDownBackground() {
    engine::GameObject* background = CountDownBackground.Get();
    if (!background) return;
    engine::Transform& t = background->transform();
    engine::Tweens::LocalMoveY(t, t.localPosition().y - kClockDrop, kClockDropDuration).SetEase(engine::Ease::Linear);
}

// ---- the crest sequence and the hunter theme ---------------------------------------------------

void HunterCrestAnimation::DoAnimation() {
    MainManager* main = Main();
    m_resumeAtEnd = main && main->isPausedGame;
    OnDone();
}

void HunterCrestAnimation::OnDone() {
    StartCountDown();
    if (FishPool* pool = Registered<FishPool>()) {
        pool->SetPause(false);
        pool->ReleaseTheFish();
    }
    MainManager* main = Main();
    if (main) main->DisableAllButton(false);
    if (GunController* gun = Registered<GunController>()) gun->isDisable = false;
    if (m_resumeAtEnd && main) main->ResumeGame();
    m_resumeAtEnd = false;
    // After the resume: the notice of the coins paid for the time away pauses again until closed.
    if (CoinRegenController* regen = Registered<CoinRegenController>()) regen->CheckOfflineCoin();
}

void HunterCrestAnimation::SetUIReady() {}

void HunterCrestAnimation::OnCheckHunterUI() {}

}  // namespace reef

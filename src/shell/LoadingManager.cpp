#include "shell/LoadingManager.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"
#include "shell/ServiceManager.h"

#include <exception>

namespace reef {

std::function<engine::Task<void>()>& LoadingManager::Startup() {
    static std::function<engine::Task<void>()> startup;
    return startup;
}

void LoadingManager::Awake() {
    // The sequence runs on by itself; the bar does not wait for it, only the way out does.
    m_startup = RunStartup();
}

engine::Task<void> LoadingManager::RunStartup() {
    engine::Ref<LoadingManager> self(this);
    try {
        if (Startup()) co_await Startup()();
        else co_await ServiceManager::Initialize();
    } catch (const std::exception& e) {
        // Nothing of the game can run without its start-up: the run ends with this one line.
        engine::Application::ReportFatalError(std::string("the game could not start: ") + e.what());
        co_return;
    }
    LoadingManager* me = self.Get();
    if (!me || !me->IsAlive()) co_return;
    me->m_startupDone = true;
    // The record has set the language by now.
    me->ShowTip();
    me->TryLeave();
}

void LoadingManager::Start() {
    ShowProgress(0);
    ShowTip();
    if (!Tips.empty()) InvokeRepeating("tips", [this] {
        ++m_tip;
        ShowTip();
    }, kTipPeriod, kTipPeriod);
    engine::Ref<LoadingManager> self(this);
    engine::Tweens::Float(0, 1, Duration, [self](float v) {
        if (LoadingManager* me = self.Get()) me->ShowProgress(v);
    })
        .SetTarget(&gameObject())
        .OnComplete([self] {
            LoadingManager* me = self.Get();
            if (!me) return;
            me->ShowProgress(1);
            me->m_barFull = true;
            me->TryLeave();
        });
}

void LoadingManager::ShowProgress(float value) {
    m_progress = value;
    if (engine::Image* bar = LoadingPercent.Get()) bar->SetFillAmount(value);
}

void LoadingManager::ShowTip() {
    // No controller here tells the scene's labels of a language change: they follow it here.
    for (Localize* label : engine::Engine::Current().FindObjectsOfType<Localize>()) label->OnChangeLanguage();
    engine::Text* text = TipText.Get();
    if (!text || Tips.empty()) return;
    const auto& tip = Tips[m_tip % Tips.size()];
    text->SetText(GameVariables::Pick(tip.first.c_str(), tip.second.c_str()));
}

void LoadingManager::TryLeave() {
    if (m_leaving || !m_barFull || !m_startupDone) return;
    m_leaving = true;
    engine::Image* cover = Shadow.Get();
    if (!cover) {
        LoadMenu();
        return;
    }
    cover->gameObject().SetActive(true);
    engine::Ref<LoadingManager> self(this);
    engine::Tweens::Fade(*cover, 1.0f, kCoverFade).SetTarget(&gameObject()).OnComplete([self] {
        if (LoadingManager* me = self.Get()) me->LoadMenu();
    });
}

void LoadingManager::LoadMenu() {
    engine::Log::Info("Loading {}", kMenuScene);
    engine::Engine::Current().LoadSceneAsync(kMenuScene);
}

}  // namespace reef

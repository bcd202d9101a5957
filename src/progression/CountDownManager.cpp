/*
 * Shows a count on two digit texts, driven by one integer tween that runs down to 0. CountDown and
 * MoreCountDown both go through StartCount, which kills the running tween first, so two counts do
 * not write to the display at once. At the end the display hides, the cannon's bonus flag is
 * cleared and MainManager is asked to close the golden time.
 */
#include "progression/CountDownManager.h"

#include "cannon/GunController.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <utility>

namespace reef {

// Splits a number for the two texts: 7 gives "0" and "7", 42 gives "4" and "2". From 100 up the
// whole number goes into the first text and the second stays empty; negative values show as 00.
std::pair<std::string, std::string> CountDownManager::Digits(int second) {
    if (second < 0) second = 0;
    if (second < 10) return {"0", std::to_string(second)};
    if (second < 100) return {std::to_string(second / 10), std::to_string(second % 10)};
    return {std::to_string(second), ""};
}

void CountDownManager::Awake() { ServiceManager::AddService<CountDownManager>(this); }

void CountDownManager::OnDestroy() {
    m_count.Kill();
    ServiceManager::RemoveService<CountDownManager>(this);
}

void CountDownManager::Show(int second) {
    auto [first, last] = Digits(second);
    firstChar = first;
    secondChar = last;
    if (engine::Text* t = FirstDigit.Get()) t->SetText(firstChar);
    if (engine::Text* t = SecondDigit.Get()) t->SetText(secondChar);
}

void CountDownManager::CountDown(int second) {
    currentSecond = second;
    Show(second);
    StartCount(second);
}

void CountDownManager::StartCount(int second) {
    m_count.Kill();
    // Cleared again so that a restarted count can reach its own end; OnCountEnd acts once per
    // count.
    m_ended = false;
    engine::Ref<CountDownManager> self(this);
    // The length is kCountDuration whatever the starting number, so a lower start ticks more
    // slowly. The linear ease keeps the ticks even.
    m_count = engine::Tweens::Int(second, 0, kCountDuration,
                                  [self](int value) {
                                      if (CountDownManager* c = self.Get()) {
                                          c->currentSecond = value;
                                          c->Show(value);
                                      }
                                  })
                  .SetEase(engine::Ease::Linear)
                  .SetTarget(this)
                  .OnComplete([self] {
                      if (CountDownManager* c = self.Get()) c->OnCountEnd();
                  });
}

// Starts afresh from kGoldenSeconds; the seconds still left are dropped, not added.
void CountDownManager::MoreCountDown() {
    currentSecond = kGoldenSeconds;
    Show(currentSecond);
    StartCount(kGoldenSeconds);
}

bool CountDownManager::IsCounting() const { return m_count.IsPlaying(); }

void CountDownManager::OnCountEnd() {
    if (m_ended) return;
    m_ended = true;
    m_count.Reset();
    gameObject().SetActive(false);
    if (GunController* gun = FindService<GunController>()) gun->SetBonus(false);
    if (MainManager* main = FindService<MainManager>()) main->OnCloseBonusMarlinUI(GoldenTimeObject.Get());
}

}  // namespace reef

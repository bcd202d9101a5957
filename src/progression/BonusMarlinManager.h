#pragma once
// The golden time's object, made by the scene controller under its count-down panel when a
// marlin is caught (MainManager::OnBonusMarlinUI). It plays the golden-time banner, then brings
// the count-down panel up and flies it into the heads-up display; on arrival the count-down
// starts and the cannon's bonus flag is set, which doubles the gold of every catch.
//
// Timeline from Start: the banner (its sprite by language) scales to kBannerScale over 1 s, then
// punches; when the punch ends, it fades out after a further 1.5 s of real time, while the
// count-down panel turns opaque and grows to 1 over 1 s and, 0.5 s (real time) later, shrinks to
// kPanelHudScale and moves to the HUD's count-down position over 1.5 s. The banner runs on real
// time, the panel's own animations on game time. Every tween and delay belongs to an object of
// this screen, so destroying it ends them all. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace reef {

class CountDownManager;

class BonusMarlinManager : public engine::Component {
public:
    static constexpr float kBannerScale = 0.4f;
    static constexpr float kBannerScaleDuration = 1.0f;
    static constexpr float kPunch = 0.4f;
    static constexpr float kPunchDuration = 0.5f;
    static constexpr int kPunchVibrato = 3;
    static constexpr float kPunchElasticity = 0.6f;
    static constexpr float kBannerHold = 1.5f;
    static constexpr float kBannerFade = 1.0f;
    static constexpr float kPanelGrowDuration = 1.0f;
    static constexpr float kPanelWait = 0.5f;
    static constexpr float kPanelHudScale = 0.7f;
    static constexpr float kPanelFlyDuration = 1.5f;

    // ---- scene fields -----------------------------------------------------------------------
    engine::Ref<engine::Image> Banner;
    /// The count-down panel with its transparency group and its display.
    engine::Ref<engine::GameObject> CountDownPanel;
    engine::Ref<engine::CanvasGroup> CountDownGroup;
    engine::Ref<CountDownManager> CountDown;
    /// Banner sprites: English, other languages (empty: the controller's GoldenTimeSprites).
    std::vector<const engine::Sprite*> BannerSprites;

    /// Where the panel flies (the controller's GetCountDownPosition(), read at start).
    engine::Vector3 targetPosition;

    void Start() override;

    /// The arrival: the count-down from kGoldenSeconds and the cannon's bonus flag.
    void StartCountDown();
    /// The panel has arrived and the count runs.
    bool HasArrived() const { return m_arrived; }

private:
    void OnPunchEnd();

    bool m_arrived = false;
};

}  // namespace reef

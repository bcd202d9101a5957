#pragma once
// The hunter crest component of the game scene. It owns three things:
//   - the stage clock: the "mm:ss" count-down of the current stage in the HUD. StartCountDown
//     sets it to the stage's length and ticks it down once a second on game time (it stops while
//     the game is paused); StopCountDown cancels the tick and shows a full stage again. At 00:00
//     the clock only stays there: ending the stage is the fish pool's business, which counts its
//     own stage time.
//   - the scene-start crest sequence (DoAnimation): the crest flies in on its level's medallion,
//     pulses, releases the hunter-crest bonus fish (after the Mystic Lure's panel has flown in,
//     when that relic is owned), shrinks into its resting place in the HUD, and then the stage
//     begins (OnDone). Every step runs on unscaled time, so the sequence plays while the game is
//     paused (the expedition reveal pauses it); only the clock background's drop runs on game time.
//   - the hunter theme of the HUD (OnCheckHunterUI) and the crest's resting place (SetUIReady).
// Sprite choices by relic level clamp the level to 1..3, so a damaged level never indexes past
// a sprite list.
//
// The component enters the ServiceManager when it wakes and leaves when destroyed. At wake it
// also fills the hooks by which the fish pool reaches it (the fish pool's
// Links().startCountDown / .stopCountDown); each looks the registered clock up per call.
// Scene fields are set by the scene builder (BuildStageClock) and never assigned by code.
// Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class GameData;
class MainManager;

class HunterCrestAnimation : public engine::Component {
public:
    /// The first tick comes this long after StartCountDown, seconds of game time.
    static constexpr float kFirstTickDelay = 0.01f;
    /// Seconds of game time between ticks.
    static constexpr float kTickPeriod = 1.0f;
    /// Up to this tutorial step StartCountDown leaves the clock alone (no stage runs yet).
    static constexpr int kLastStepWithoutClock = 7;
    /// At this tutorial step the stage is the short tutorial wave (STAGE_TUTORIAL_DURATION).
    static constexpr int kTutorialWaveStep = 8;
    /// How far the clock background is lowered under the resting crest, canvas units, and over
    /// how long (after an upgrade, and during the sequence). It is lowered once: a second drop
    /// keeps it where the first put it.
    static constexpr float kClockDrop = 25.0f;
    static constexpr float kClockDropDuration = 0.1f;
    static constexpr float kSequenceClockDropDuration = 0.3f;
    /// The crest sequence, unscaled seconds from DoAnimation.
    static constexpr float kShowAt = 0.2f;
    static constexpr float kFlyInDuration = 0.4f;
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseHalf = 0.1f;
    static constexpr float kMysticShowDelay = 0.4f;  ///< after the pulse: t = 1.0 s
    static constexpr float kMysticTravel = 0.5f;
    static constexpr float kMysticScale = 0.8f;
    static constexpr float kShrinkAt = 1.3f;
    static constexpr float kShrinkScale = 0.15f;
    static constexpr float kShrinkDuration = 0.6f;
    static constexpr float kHunterTravel = 0.7f;
    static constexpr float kMysticFadeDelay = 0.1f;
    static constexpr float kMysticFade = 2.0f;
    /// How far above its place the crest image waits out of sight.
    static constexpr float kCrestHiddenRise = 1000.0f;
    /// SetUIReady's settle time.
    static constexpr float kSettleDuration = 0.01f;
    /// The hunter images of one level, and their count over the three levels.
    static constexpr int kHunterImagesPerLevel = 6;
    /// The key of the repeating tick among this component's timed calls.
    static constexpr const char* kTickKey = "Timer";

    /// "mm:ss" for `seconds` (minutes modulo 60, both two digits); negative reads as 0.
    static std::string FormatClock(int seconds);
    /// Fills the fish pool's hooks into the registered component
    /// (done at every wake; safe to call more than once).
    static void FillLinks();

    // ---- scene fields: the stage clock ------------------------------------------------------
    /// The clock's text.
    engine::Ref<engine::Text> CountDownText;
    /// The clock's background (the text sits on it); MoveCountDownBackground lowers it.
    engine::Ref<engine::GameObject> CountDownBackground;

    // ---- scene fields: the crest sequence and the hunter theme (drawn with the crest art) ----
    engine::Ref<engine::GameObject> CrestPanel;
    engine::Ref<engine::Image> CrestBackground;
    engine::Ref<engine::Image> CrestImage;
    /// Where the shrunken crest rests in the HUD.
    engine::Ref<engine::GameObject> EndPosition;
    engine::Ref<engine::GameObject> MysticPanel;
    engine::Ref<engine::CanvasGroup> MysticGroup;
    engine::Ref<engine::Image> MysticBackground;
    /// The burst behind the crest while it shows (optional).
    engine::Ref<engine::GameObject> CrestRays;
    /// Background of the crest and of the Mystic Lure panel, by relic level - 1.
    std::vector<const engine::Sprite*> LevelBackgroundSprites;
    engine::Ref<engine::GameObject> NormalPanel, HunterPanel;
    engine::Ref<engine::GameObject> NormalClockBackground, HunterClockBackground;
    std::vector<engine::Ref<engine::GameObject>> NormalBottomImages;
    /// Six images that take six of the 18 HunterSprites by Hunter Crest level.
    std::vector<engine::Ref<engine::Image>> HunterImages;
    std::vector<const engine::Sprite*> HunterSprites;
    /// The expedition button's images and their three themed sprites.
    std::vector<engine::Ref<engine::Image>> ExpeditionButtonImages;
    std::vector<const engine::Sprite*> HunterButtonSprites;
    /// Ordered markers the crest and the Mystic Lure panel travel through.
    std::vector<engine::Ref<engine::GameObject>> HunterPathMarkers, MysticPathMarkers;

    // ---- state --------------------------------------------------------------------------------
    /// Seconds left on the stage clock.
    int timer = 0;
    /// The Mystic Lure level read at wake; the sequence uses it for the whole scene.
    int mystic_level = 0;
    /// World positions of the path markers (built with the crest sequence).
    std::vector<engine::Vector3> HunterPath, MysticPath;
    /// Laid-out local positions of the crest background, the crest image and the Mystic Lure panel.
    engine::Vector2 backgroundPosition, crestImagePosition;
    engine::Vector3 mysticPanelPosition;

    /// Called once on the tick that brings the clock to 00:00 (empty: nothing). Nothing in the
    /// game needs it: the fish pool ends the stage by its own stage time.
    std::function<void()> onTimeUp;

    // ---- lifecycle ----------------------------------------------------------------------------
    /// Fills the hooks, registers, takes the player record and reads mystic_level.
    void Awake() override;
    /// Leaves the registry.
    void OnDestroy() override;

    // ---- the stage clock ----------------------------------------------------------------------
    /// Starts the stage clock: nothing while the tutorial is at step 7 or below; otherwise
    /// `timer` = the stage's whole seconds (STAGE_TUTORIAL_DURATION at step 8, STAGE_DURATION
    /// after) and Timer() runs after kFirstTickDelay and then every kTickPeriod of game time.
    /// A clock already running is restarted, never doubled.
    void StartCountDown();
    /// One tick: while `timer` is above 0, takes a second off and shows it. At 0 nothing.
    void Timer();
    /// Cancels the tick, `timer` = STAGE_DURATION's whole seconds, and shows it ("03:00").
    void StopCountDown();
    /// Lowers the clock background by kClockDrop over kClockDropDuration of game time (after a
    /// Hunter Crest upgrade).
    void MoveCountDownBackground();
    /// Whether the tick is scheduled.
    bool IsCounting() const;

    // ---- the crest sequence and the hunter theme -----------------------------------------------
    /// The scene-start crest sequence (see the top of this file). A call while it runs is ignored.
    void DoAnimation();
    /// The end of the sequence: with the Mystic Lure owned its panel first fades out (2 s after
    /// 0.1 s); then the clock starts, the fish pool is let go (isPause cleared, the bonus fish
    /// released), the HUD buttons and the cannon are enabled, the coins earned while away are
    /// paid, and the game resumes when DoAnimation found it paused (the expedition reveal pauses).
    void OnDone();
    /// True from DoAnimation until the stage has begun.
    bool IsPlaying() const { return m_playing; }
    /// Puts the crest in its resting place without the sequence (nothing at Hunter Crest 0).
    void SetUIReady();
    /// Applies the hunter theme of the HUD by the Hunter Crest level of the player record.
    void OnCheckHunterUI();
    /// The sprite of `sprites` at (relic level `level` clamped to 1..3) - 1 + `offset`, itself
    /// clamped to the list (null for an empty list).
    static const engine::Sprite* ByLevel(const std::vector<const engine::Sprite*>& sprites, int level, int offset = 0);

private:
    /// Writes `timer` into the clock text.
    void ShowTime();
    /// The registered scene controller (looked up until found: it registers after its
    /// awaited start-up, which may be after this wakes).
    MainManager* Main();

    GameData* m_gameData = nullptr;
    engine::Ref<MainManager> m_mainManager;
    /// HunterPath and MysticPath from the markers' world positions.
    void BuildPaths();
    /// The stage begins: clock, fish pool, buttons, cannon, offline coins, resume.
    void BeginStage();
    /// The Hunter Crest level of the player record (0 without one).
    int HunterLevel() const;
    void LowerClock(float duration);

    /// DoAnimation found the game paused, so its end resumes it.
    bool m_resumeAtEnd = false;
    bool m_playing = false;
    /// The crest panel's laid-out local position (where the sequence shows it).
    engine::Vector3 m_panelHome;
    /// The clock background's laid-out local y, and whether it has been lowered.
    float m_clockY = 0;
    bool m_clockLowered = false;
};

}  // namespace reef

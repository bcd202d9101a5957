#pragma once
// The game's sound effects: one component for the whole run that plays the game's ten clips by
// name through one audio source, muted or not as a whole.
//
//   name              clip                 file (<assets>/sounds/)
//   "popup"           PopupSound           popup_sound.wav
//   "cannon"          CannonFireSound      cannon_fire_sound.wav
//   "victory"         VictorySound         victory_sound.wav
//   "background"      BackgroundSound      background_sound.wav
//   "click"           ButtonClickSound     button_click_sound.wav
//   "laser"           LaserFireSound       laser_fire_sound.wav
//   "shock"           ShockSound           shock_sound.wav
//   "finishTutorial"  FinishTutorialSound  finish_tutorial_sound.wav
//   "bomb"            BombSound            bomb_sound.wav
//   "coin"            CoinCollectSound     coin_collect_sound.wav
//
// Names match exactly, letter case included; any other name plays nothing. The menu's theme
// (main_theme.wav) is loaded beside them as MainTheme for the scene that plays music.
//
// Single instance: when a SoundManager wakes while another is registered, the new one destroys
// its object without registering; otherwise it keeps its object across scene loads and
// registers. Destroying it removes it from the registry only when it is the registered one.
// Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace engine

namespace reef {

class SoundManager : public engine::Component {
public:
    // ---- the clips (set by Create, or by a scene builder) ---------------------------------------
    std::shared_ptr<engine::AudioClip> BackgroundSound, BombSound, ButtonClickSound, CannonFireSound,
        CoinCollectSound, LaserFireSound, ShockSound, VictorySound, PopupSound, FinishTutorialSound;
    /// The menu's music.
    std::shared_ptr<engine::AudioClip> MainTheme;
    /// The source every effect plays on.
    engine::Ref<engine::AudioSource> audioSrc;

    /// A root object "SoundManager" with an audio source and this component, the clips loaded
    /// from the shipped sounds (a missing file is logged and leaves its clip empty). When another
    /// SoundManager is registered already, the new one removes itself as it wakes.
    static SoundManager& Create();
    /// Loads every clip from <assets>/sounds/.
    void LoadClips();

    /// The single-instance rule (see the top of this file); also fills the scene controller's
    /// sound hooks.
    void Awake() override;
    /// Leaves the registry when it is the registered instance.
    void OnDestroy() override;

    /// Plays the clip named `clip` once on audioSrc, over whatever it plays; unknown names and
    /// clips that did not load play nothing.
    void PlaySound(std::string_view clip);
    /// Mutes (true) or unmutes audioSrc as a whole.
    void DisableSound(bool isDisable);

    /// The clip for `name`, or null when the name is not in the table.
    const std::shared_ptr<engine::AudioClip>* ClipFor(std::string_view name) const;
    /// True for the instance that registered (not a duplicate that removed itself).
    bool IsRegistered() const { return m_registered; }

private:
    bool m_registered = false;
};

}  // namespace reef

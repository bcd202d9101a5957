/*
 * Plays sound effects by name from one table that ties each name to a clip field and a file.
 * LoadClips fills the fields from that table, and PlaySound finds its clip through it. The
 * instance that registers on waking also installs the hooks through which the scene controller and
 * the fish code play sounds.
 */
#include "shell/SoundManager.h"

#include "engine/app/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "fish/FishLinks.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <array>
#include <utility>

namespace reef {
namespace {

/// One row of the name table: the name, the clip field and its file under sounds/.
struct ClipRow {
    std::string_view name;
    // A pointer to member, so one constant table serves every instance: `this->*row.clip` picks
    // the field of the object at hand.
    std::shared_ptr<engine::AudioClip> SoundManager::*clip;
    const char* file;
};

constexpr std::array<ClipRow, 10> kClips{{
    {"popup", &SoundManager::PopupSound, "popup_sound"},
    {"cannon", &SoundManager::CannonFireSound, "cannon_fire_sound"},
    {"victory", &SoundManager::VictorySound, "victory_sound"},
    {"background", &SoundManager::BackgroundSound, "background_sound"},
    {"click", &SoundManager::ButtonClickSound, "button_click_sound"},
    {"laser", &SoundManager::LaserFireSound, "laser_fire_sound"},
    {"shock", &SoundManager::ShockSound, "shock_sound"},
    {"finishTutorial", &SoundManager::FinishTutorialSound, "finish_tutorial_sound"},
    {"bomb", &SoundManager::BombSound, "bomb_sound"},
    {"coin", &SoundManager::CoinCollectSound, "coin_collect_sound"},
}};

// Asks before fetching, because GetService throws when the type has no entry.
SoundManager* RegisteredSound() {
    return ServiceManager::ServiceAvailable<SoundManager>() ? ServiceManager::GetService<SoundManager>() : nullptr;
}

}  // namespace

SoundManager& SoundManager::Create() {
    engine::GameObject* go = engine::GameObject::Create("SoundManager");
    go->AddComponent<engine::AudioSource>();
    // Clips first, so a surviving instance is complete the moment it registers.
    engine::WakeBatch batch;
    SoundManager& sound = go->AddComponent<SoundManager>();
    sound.audioSrc = go->GetComponent<engine::AudioSource>();
    sound.LoadClips();
    return sound;
}

void SoundManager::LoadClips() {
    for (const ClipRow& row : kClips) this->*row.clip = engine::AudioClip::Load(row.file);
    // Only the menu plays it, through the cache; the game scene holds it undecoded.
    MainTheme = engine::AudioClip::LoadDeferred("main_theme");
}

void SoundManager::Awake() {
    SoundManager* registered = RegisteredSound();
    // A duplicate returns before it touches the registry or the hooks, so its m_registered stays
    // false and the first instance goes on serving.
    if (registered && registered != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    // Filled only when unset, so a source assigned by Create or a scene builder is kept.
    if (!audioSrc) audioSrc = GetComponent<engine::AudioSource>();
    if (gameObject().transform().parent())
        engine::Log::Warning("SoundManager on a child object cannot survive scene loads; put it on a root object");
    else
        engine::GameObject::DontDestroyOnLoad(&gameObject());
    GameVariables::IS_KEEP_OBJECT = true;
    ServiceManager::AddService<SoundManager>(this);
    m_registered = true;

    MainManager::Links().playSound = [](SoundManager& sound, const std::string& name) { sound.PlaySound(name); };
    MainManager::Links().disableSound = [](SoundManager& sound, bool isDisable) { sound.DisableSound(isDisable); };
    // Captures no instance: the registry is asked at each call, so the hook does nothing once the
    // sound manager has left.
    reef::Links().playSound = [](const std::string& name) {
        if (SoundManager* sound = RegisteredSound()) sound->PlaySound(name);
    };
}

void SoundManager::OnDestroy() {
    ServiceManager::RemoveService<SoundManager>(this);
    m_registered = false;
}

// Returns the address of the field, which separates two cases: an unknown name gives null, while a
// known name whose clip did not load gives a pointer to an empty clip. PlaySound tests for both.
const std::shared_ptr<engine::AudioClip>* SoundManager::ClipFor(std::string_view name) const {
    for (const ClipRow& row : kClips)
        if (row.name == name) return &(this->*row.clip);
    return nullptr;
}

void SoundManager::PlaySound(std::string_view clip) {
    const std::shared_ptr<engine::AudioClip>* found = ClipFor(clip);
    if (!found || !*found) return;
    if (engine::AudioSource* source = audioSrc.Get()) source->PlayOneShot(*found);
}

void SoundManager::DisableSound(bool isDisable) {
    if (engine::AudioSource* source = audioSrc.Get()) source->SetMute(isDisable);
}

}  // namespace reef

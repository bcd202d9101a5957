#pragma once
// The working audio service: a looping music player and a one-shot sound player built from the
// AudioPlayer template, both kept across scene loads; the four settings are stored through a
// data manager under one key. Main-thread only.
//
// Before Initialize has created the players, PlayMusic, StopMusic and PlaySound do nothing; the
// setters are for use after Initialize (they store through the data manager).

#include "sdk/IAudioInfo.h"
#include "sdk/IAudioManager.h"
#include "sdk/IDataManager.h"
#include "sdk/InterfaceList.h"

#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class AudioClip;
}

namespace Ambrix {

class AudioPlayer;

class AudioManager : public IAudioManager {
public:
    using Interfaces = InterfaceList<IAudioManager>;
    using IAudioManager::PlayMusic;
    using IAudioManager::PlaySound;

    /// The stored settings, one JSON object with these member names.
    struct Data {
        bool IsMusicEnabled = true;
        bool IsSoundEnabled = true;
        float MusicVolume = 1.0f;
        float SoundVolume = 1.0f;
    };

    /// `dataManager` stores the settings under `dataKey`; `infos` is the audio table.
    AudioManager(std::shared_ptr<IDataManager> dataManager, std::string dataKey,
                 std::map<AudioId, std::shared_ptr<IAudioInfo>> infos);

    /// Memoised: initialises the data manager, builds the two players, reads the settings (a
    /// stored member that is damaged keeps its default, with a warning) and applies them, then
    /// loads every clip; completes when all loads have (fails with the first
    /// "Could not load <path>").
    engine::Task<void> Initialize() override;

    bool IsMusicEnabled() const override;
    void SetMusicEnabled(bool enabled) override;
    bool IsSoundEnabled() const override;
    void SetSoundEnabled(bool enabled) override;
    float MusicVolume() const override;
    /// Clamped to 0..1; a NaN or an infinity is refused with a warning and changes nothing.
    void SetMusicVolume(float volume) override;
    float SoundVolume() const override;
    /// Clamped to 0..1; a NaN or an infinity is refused with a warning and changes nothing.
    void SetSoundVolume(float volume) override;
    /// Throws std::out_of_range for an id that is not in the table or not loaded yet.
    void PlayMusic(std::optional<AudioId> id = std::nullopt, float volume = 1.0f) override;
    void StopMusic() override;
    /// Throws std::out_of_range for an id that is not in the table or not loaded yet.
    void PlaySound(AudioId id, float volume = 1.0f) override;

    /// The players once created (null before Initialize or after they were destroyed).
    AudioPlayer* MusicPlayer() const;
    AudioPlayer* SoundPlayer() const;

private:
    // Shared with the initialisation coroutine, which may outlive the manager.
    struct Core {
        std::shared_ptr<IDataManager> _dataManager;
        std::string _dataKey;
        std::map<AudioId, std::shared_ptr<IAudioInfo>> _infos;
        std::map<AudioId, std::shared_ptr<engine::AudioClip>> _clips;
        engine::Ref<AudioPlayer> _musicPlayer;
        engine::Ref<AudioPlayer> _soundPlayer;
        Data _data;
        std::optional<AudioId> _music;
    };

    static engine::Task<void> Run(std::shared_ptr<Core> core);
    static engine::Task<void> LoadClip(std::shared_ptr<Core> core, AudioId id, std::shared_ptr<IAudioInfo> info);
    static void UpdateMusic(Core& core);
    static void UpdateSound(Core& core);
    void Save();
    const std::shared_ptr<engine::AudioClip>& ClipOf(AudioId id) const;
    const IAudioInfo& InfoOf(AudioId id) const;

    std::shared_ptr<Core> m_core;
    engine::Task<void> _initializer;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AudioManager::Data, IsMusicEnabled, IsSoundEnabled, MusicVolume,
                                                SoundVolume)

}  // namespace Ambrix

/*
 * Plays music and sounds by id through two lasting players and keeps the user's switches and
 * volumes in a data store. Initialize readies the store, creates the players, applies the stored
 * settings and then loads the clips; await it before playing, since an id without a loaded clip
 * throws. The setters save a change first and then pass it to the player. The state sits in a
 * shared Core, so a start still in progress can outlive the manager.
 */
#include "sdk/AudioManager.h"

#include "sdk/AudioPlayer.h"

#include "engine/app/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Ambrix {

namespace {

// The template must be registered before this runs. The object is kept across scene changes, so
// music does not end with the scene.
AudioPlayer* CreatePlayer(const char* name) {
    engine::GameObject* object = engine::Engine::Current().Instantiate(AudioPlayer::TemplatePath);
    object->SetName(name);
    engine::GameObject::DontDestroyOnLoad(object);
    AudioPlayer* player = object->GetComponent<AudioPlayer>();
    if (!player) throw std::runtime_error(std::string("Could not load ") + AudioPlayer::TemplatePath);
    return player;
}

// A volume as the players take it: 0 to 1; nullopt for a NaN or an infinity.
std::optional<float> ValidVolume(double volume) {
    // Checked before the clamp because a NaN would pass through it unchanged. Finite values are
    // clamped: 1.7 becomes 1 and -0.2 becomes 0.
    if (!std::isfinite(volume)) return std::nullopt;
    return static_cast<float>(std::clamp(volume, 0.0, 1.0));
}

// The stored settings member by member: a member that is missing, of the wrong type or not a
// finite number keeps its default (with a warning), so one bad value never stops the start.
AudioManager::Data ReadSettings(IDataManager& store, const std::string& key) {
    AudioManager::Data data;
    std::optional<nlohmann::json> stored;
    try {
        stored = store.GetValue(key);
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Warning("[Ambrix] Audio settings \"{}\" cannot be read ({}); using the defaults", key, e.what());
        return data;
    }
    // Nothing stored yet, as on a first start, is normal and gives the defaults without a warning.
    if (!stored) return data;
    if (!stored->is_object()) {
        engine::Log::Warning("[Ambrix] Audio settings \"{}\" are not an object; using the defaults", key);
        return data;
    }
    // Accepts a JSON true or false; a stored 0 or 1 counts as the wrong type and keeps the
    // default.
    auto flag = [&](const char* name, bool& out) {
        auto it = stored->find(name);
        if (it == stored->end()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else engine::Log::Warning("[Ambrix] Audio setting {} of \"{}\" is not true or false; using {}", name, key, out);
    };
    auto volume = [&](const char* name, float& out) {
        auto it = stored->find(name);
        if (it == stored->end()) return;
        // An out-of-range number is still a number: it is clamped without a warning.
        std::optional<float> v = it->is_number() ? ValidVolume(it->get<double>()) : std::nullopt;
        if (v) out = *v;
        else engine::Log::Warning("[Ambrix] Audio setting {} of \"{}\" is not a number; using {}", name, key, out);
    };
    flag("IsMusicEnabled", data.IsMusicEnabled);
    flag("IsSoundEnabled", data.IsSoundEnabled);
    volume("MusicVolume", data.MusicVolume);
    volume("SoundVolume", data.SoundVolume);
    return data;
}

}  // namespace

AudioManager::AudioManager(std::shared_ptr<IDataManager> dataManager, std::string dataKey,
                           std::map<AudioId, std::shared_ptr<IAudioInfo>> infos)
    : m_core(std::make_shared<Core>()) {
    if (!dataManager) throw std::invalid_argument("AudioManager needs a data manager");
    m_core->_dataManager = std::move(dataManager);
    m_core->_dataKey = std::move(dataKey);
    m_core->_infos = std::move(infos);
}

engine::Task<void> AudioManager::Initialize() {
    // Later calls share the first run's task, so the players are created once. A failed run is
    // kept as well and not tried again.
    if (!_initializer.IsValid()) _initializer = Run(m_core);
    return _initializer;
}

// Static, with the core taken by value: the coroutine holds its own share of the state across each
// await and does not depend on the manager's `this`.
engine::Task<void> AudioManager::Run(std::shared_ptr<Core> core) {
    co_await core->_dataManager->Initialize();
    AudioPlayer::RegisterTemplate();
    core->_musicPlayer = CreatePlayer("MusicPlayer");
    core->_musicPlayer->SetLoop(true);
    core->_soundPlayer = CreatePlayer("SoundPlayer");
    core->_data = ReadSettings(*core->_dataManager, core->_dataKey);
    // Switches and volumes are applied before the first clip is loaded, so nothing plays with the
    // wrong settings.
    UpdateMusic(*core);
    UpdateSound(*core);
    std::vector<engine::Task<void>> loads;
    loads.reserve(core->_infos.size());
    // The loads are all started before the wait, so a slow one need not hold back the start of the
    // rest.
    for (const auto& [id, info] : core->_infos) loads.push_back(LoadClip(core, id, info));
    if (!loads.empty()) co_await engine::WhenAll(loads);
}

engine::Task<void> AudioManager::LoadClip(std::shared_ptr<Core> core, AudioId id, std::shared_ptr<IAudioInfo> info) {
    std::shared_ptr<engine::AudioClip> clip = co_await info->Load();
    // Reached on success only. If Load fails, the await throws, the id stays without a clip and
    // ClipOf throws for it.
    core->_clips[id] = std::move(clip);
}

void AudioManager::UpdateMusic(Core& core) {
    AudioPlayer* player = core._musicPlayer.Get();
    // There is no player before Initialize has made one; a setting changed earlier is saved
    // without being applied here.
    if (!player) return;
    // Disabled music is muted rather than stopped, so this method needs no restart when it is
    // enabled again.
    player->SetMuted(!core._data.IsMusicEnabled);
    player->SetVolume(core._data.MusicVolume);
}

void AudioManager::UpdateSound(Core& core) {
    AudioPlayer* player = core._soundPlayer.Get();
    if (!player) return;
    player->SetMuted(!core._data.IsSoundEnabled);
    player->SetVolume(core._data.SoundVolume);
    // Unlike music, running sounds are also stopped, so the rest of one does not become audible
    // when sound is switched back on.
    if (!core._data.IsSoundEnabled) player->Stop();
}

void AudioManager::Save() {
    // Writes the four settings together under one key.
    m_core->_dataManager->Set(m_core->_dataKey, m_core->_data);
}

bool AudioManager::IsMusicEnabled() const { return m_core->_data.IsMusicEnabled; }

void AudioManager::SetMusicEnabled(bool enabled) {
    if (enabled == m_core->_data.IsMusicEnabled) return;
    m_core->_data.IsMusicEnabled = enabled;
    Save();
    UpdateMusic(*m_core);
}

bool AudioManager::IsSoundEnabled() const { return m_core->_data.IsSoundEnabled; }

void AudioManager::SetSoundEnabled(bool enabled) {
    if (enabled == m_core->_data.IsSoundEnabled) return;
    m_core->_data.IsSoundEnabled = enabled;
    Save();
    UpdateSound(*m_core);
}

float AudioManager::MusicVolume() const { return m_core->_data.MusicVolume; }

void AudioManager::SetMusicVolume(float volume) {
    std::optional<float> valid = ValidVolume(volume);
    if (!valid) {
        engine::Log::Warning("[Ambrix] Music volume {} refused: not a number", volume);
        return;
    }
    // Compared after clamping, so 1.5 at full volume changes nothing and causes no write to the
    // store.
    if (AudioPlayer::Approximately(*valid, m_core->_data.MusicVolume)) return;
    m_core->_data.MusicVolume = *valid;
    Save();
    UpdateMusic(*m_core);
}

float AudioManager::SoundVolume() const { return m_core->_data.SoundVolume; }

void AudioManager::SetSoundVolume(float volume) {
    std::optional<float> valid = ValidVolume(volume);
    if (!valid) {
        engine::Log::Warning("[Ambrix] Sound volume {} refused: not a number", volume);
        return;
    }
    if (AudioPlayer::Approximately(*valid, m_core->_data.SoundVolume)) return;
    m_core->_data.SoundVolume = *valid;
    Save();
    UpdateSound(*m_core);
}

const std::shared_ptr<engine::AudioClip>& AudioManager::ClipOf(AudioId id) const {
    auto found = m_core->_clips.find(id);
    if (found == m_core->_clips.end()) {
        throw std::out_of_range("No loaded audio clip for id " + std::to_string(id));
    }
    return found->second;
}

const IAudioInfo& AudioManager::InfoOf(AudioId id) const {
    auto found = m_core->_infos.find(id);
    if (found == m_core->_infos.end() || !found->second) {
        throw std::out_of_range("No audio entry for id " + std::to_string(id));
    }
    return *found->second;
}

// Without an id the last chosen music plays again, or nothing if there was none. The entry's
// volume multiplies the caller's: 0.5 and 0.8 give 0.4. The user's music volume is set on the
// player separately.
void AudioManager::PlayMusic(std::optional<AudioId> id, float volume) {
    AudioPlayer* player = m_core->_musicPlayer.Get();
    if (!player) return;
    if (id) m_core->_music = id;
    if (!m_core->_music) return;
    AudioId music = *m_core->_music;
    player->PlayMusic(ClipOf(music), InfoOf(music).Volume() * volume);
}

void AudioManager::StopMusic() {
    // The chosen id is kept, so PlayMusic without an id can start the same music again.
    if (AudioPlayer* player = m_core->_musicPlayer.Get()) player->Stop();
}

void AudioManager::PlaySound(AudioId id, float volume) {
    AudioPlayer* player = m_core->_soundPlayer.Get();
    if (!player) return;
    player->PlaySound(ClipOf(id), InfoOf(id).Volume() * volume);
}

// Null until Initialize has created the player, so callers must check it.
AudioPlayer* AudioManager::MusicPlayer() const { return m_core->_musicPlayer.Get(); }

AudioPlayer* AudioManager::SoundPlayer() const { return m_core->_soundPlayer.Get(); }

}  // namespace Ambrix

#include "sdk/AudioManager.h"

#include "sdk/AudioPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace Ambrix {

namespace {

AudioPlayer* CreatePlayer(const char* name) {
    engine::GameObject* object = engine::Engine::Current().Instantiate(AudioPlayer::TemplatePath);
    object->SetName(name);
    engine::GameObject::DontDestroyOnLoad(object);
    AudioPlayer* player = object->GetComponent<AudioPlayer>();
    if (!player) throw std::runtime_error(std::string("Could not load ") + AudioPlayer::TemplatePath);
    return player;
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
    if (!_initializer.IsValid()) _initializer = Run(m_core);
    return _initializer;
}

engine::Task<void> AudioManager::Run(std::shared_ptr<Core> core) {
    co_await core->_dataManager->Initialize();
    AudioPlayer::RegisterTemplate();
    core->_musicPlayer = CreatePlayer("MusicPlayer");
    core->_musicPlayer->SetLoop(true);
    core->_soundPlayer = CreatePlayer("SoundPlayer");
    core->_data = core->_dataManager->Get(core->_dataKey, Data{});
    UpdateMusic(*core);
    UpdateSound(*core);
    std::vector<engine::Task<void>> loads;
    loads.reserve(core->_infos.size());
    for (const auto& [id, info] : core->_infos) loads.push_back(LoadClip(core, id, info));
    if (!loads.empty()) co_await engine::WhenAll(loads);
}

engine::Task<void> AudioManager::LoadClip(std::shared_ptr<Core> core, AudioId id, std::shared_ptr<IAudioInfo> info) {
    std::shared_ptr<engine::AudioClip> clip = co_await info->Load();
    core->_clips[id] = std::move(clip);
}

void AudioManager::UpdateMusic(Core& core) {
    AudioPlayer* player = core._musicPlayer.Get();
    if (!player) return;
    player->SetMuted(!core._data.IsMusicEnabled);
    player->SetVolume(core._data.MusicVolume);
}

void AudioManager::UpdateSound(Core& core) {
    AudioPlayer* player = core._soundPlayer.Get();
    if (!player) return;
    player->SetMuted(!core._data.IsSoundEnabled);
    player->SetVolume(core._data.SoundVolume);
    if (!core._data.IsSoundEnabled) player->Stop();
}

void AudioManager::Save() {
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
    if (AudioPlayer::Approximately(volume, m_core->_data.MusicVolume)) return;
    m_core->_data.MusicVolume = volume;
    Save();
    UpdateMusic(*m_core);
}

float AudioManager::SoundVolume() const { return m_core->_data.SoundVolume; }

void AudioManager::SetSoundVolume(float volume) {
    if (AudioPlayer::Approximately(volume, m_core->_data.SoundVolume)) return;
    m_core->_data.SoundVolume = volume;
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

void AudioManager::PlayMusic(std::optional<AudioId> id, float volume) {
    AudioPlayer* player = m_core->_musicPlayer.Get();
    if (!player) return;
    if (id) m_core->_music = id;
    if (!m_core->_music) return;
    AudioId music = *m_core->_music;
    player->PlayMusic(ClipOf(music), InfoOf(music).Volume() * volume);
}

void AudioManager::StopMusic() {
    if (AudioPlayer* player = m_core->_musicPlayer.Get()) player->Stop();
}

void AudioManager::PlaySound(AudioId id, float volume) {
    AudioPlayer* player = m_core->_soundPlayer.Get();
    if (!player) return;
    player->PlaySound(ClipOf(id), InfoOf(id).Volume() * volume);
}

AudioPlayer* AudioManager::MusicPlayer() const { return m_core->_musicPlayer.Get(); }

AudioPlayer* AudioManager::SoundPlayer() const { return m_core->_soundPlayer.Get(); }

}  // namespace Ambrix

#include "engine/audio/AudioClip.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavHeader.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <set>

namespace engine {
namespace {

struct ClipState {
    std::string root;  // empty: Application::assetsPath()
    std::map<std::string, std::shared_ptr<AudioClip>> cache;
    std::set<AudioClip*> live;  // every clip alive, so the device can free their samples on close
};

ClipState& State() {
    static ClipState* state = new ClipState();  // never destroyed: clips may die during static teardown
    return *state;
}

}  // namespace

namespace {

std::shared_ptr<AudioClip> LoadCached(const std::string& name, bool decodeNow) {
    ClipState& s = State();
    if (auto it = s.cache.find(name); it != s.cache.end()) {
        if (decodeNow && AudioDevice::isOpen() && !it->second->chunk()) return nullptr;
        return it->second;
    }
    const std::string path = (std::filesystem::path(AudioClip::assetsRoot()) / "sounds" / (name + ".wav")).string();
    auto clip = AudioClip::LoadFile(path, name, decodeNow);
    if (clip) s.cache.emplace(name, clip);
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) { return LoadCached(name, true); }

std::shared_ptr<AudioClip> AudioClip::LoadDeferred(const std::string& name) { return LoadCached(name, false); }

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string name, bool decodeNow) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("audio clip {}: the file is missing", path);
        return nullptr;
    }
    std::string reason;
    const auto header = WavHeader::Read(path, reason);
    if (!header) {
        Log::Error("audio clip {}: cannot decode: {}", path, reason);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = name.empty() ? std::filesystem::path(path).stem().string() : std::move(name);
    clip->m_path = path;
    clip->m_length = header->length();
    clip->m_frequency = header->sampleRate;
    clip->m_channels = header->channels;
    clip->m_samples = header->frames;
    State().live.insert(clip.get());
    if (decodeNow && AudioDevice::isOpen() && !clip->chunk()) return nullptr;  // decode now, so a bad file fails here
    return clip;
}

void AudioClip::SetAssetsRoot(std::string root) {
    State().root = std::move(root);
    ClearCache();
}

std::string AudioClip::assetsRoot() {
    const std::string& root = State().root;
    return root.empty() ? Application::assetsPath() : root;
}

void AudioClip::ClearCache() { State().cache.clear(); }

AudioClip::~AudioClip() {
    State().live.erase(this);
    // The device keeps a clip alive while a channel plays it, so no channel still reads the samples.
    if (m_chunk) Mix_FreeChunk(m_chunk);
}

Mix_Chunk* AudioClip::chunk() const {
    if (m_chunk || m_decodeFailed || !AudioDevice::isOpen()) return m_chunk;
    m_chunk = Mix_LoadWAV(m_path.c_str());
    if (!m_chunk) {
        m_decodeFailed = true;
        Log::Error("audio clip {}: cannot decode: {}", m_path, Mix_GetError());
        return nullptr;
    }
    // The samples stay in the buffer the format conversion ran in, which is sized for its
    // widest step (sixteen times the file's samples for a mono 22 kHz one); only the first
    // alen bytes are sound, and the rest goes back. The chunk frees the buffer with SDL_free.
    if (m_chunk->allocated && m_chunk->alen > 0)
        if (void* fitted = SDL_realloc(m_chunk->abuf, m_chunk->alen)) m_chunk->abuf = static_cast<Uint8*>(fitted);
    return m_chunk;
}

void AudioClip::ReleaseAllChunks() {
    for (AudioClip* clip : State().live) {
        if (clip->m_chunk) Mix_FreeChunk(clip->m_chunk);
        clip->m_chunk = nullptr;
        clip->m_decodeFailed = false;
    }
}

}  // namespace engine

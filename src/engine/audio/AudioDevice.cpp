/*
 * Plays clips on numbered channels, through SDL_mixer when the device is open and by the clock
 * alone when it is not. Play takes a channel from FreeChannel, stamps it with a fresh serial and
 * returns index and serial as the handle; calls that take a handle use Find, which rejects it once
 * the channel was reused. A finished clip stays held until FreeChannel comes across it, or Stop or
 * Close lets it go.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/app/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavHeader.h"
#include "engine/core/Engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

struct Channel {
    std::uint64_t serial = 0;          // 0: never used
    std::shared_ptr<AudioClip> clip;   // keeps the samples alive while the mixer may read them
    double endTime = 0.0;              // silent mode: unscaled time when the sound ends
};

// Mute and the serial counter outlive Close, so a handle from before a reopen does not match a
// later sound.
struct DeviceState {
    bool open = false;
    bool masterMute = false;
    std::uint64_t nextSerial = 1;
    std::vector<Channel> channels;
};

DeviceState& State() {
    static DeviceState* state = new DeviceState();  // never destroyed: sources may stop during static teardown
    return *state;
}

// Maps 0 to 1 onto the mixer's 0 to 128: 0.5 gives 64, and anything above 1 is capped at 128.
int MixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;  // also NaN
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

bool Sounding(int index) {
    DeviceState& s = State();
    const Channel& c = s.channels[static_cast<std::size_t>(index)];
    if (!c.clip) return false;
    return s.open ? Mix_Playing(index) != 0 : AudioDevice::Now() < c.endTime;
}

// Matches index and serial only; the sound may have ended already, so callers also check Sounding
// or the clip.
Channel* Find(AudioChannelHandle handle) {
    DeviceState& s = State();
    if (handle.channel < 0 || handle.channel >= static_cast<int>(s.channels.size())) return nullptr;
    Channel& c = s.channels[static_cast<std::size_t>(handle.channel)];
    return c.serial == handle.serial ? &c : nullptr;
}

int FreeChannel() {
    DeviceState& s = State();
    for (int i = 0; i < static_cast<int>(s.channels.size()); ++i) {
        if (!Sounding(i)) {
            s.channels[static_cast<std::size_t>(i)].clip.reset();
            return i;
        }
    }
    const int count = static_cast<int>(s.channels.size());
    if (count >= AudioDevice::kMaxChannels) return -1;
    // Doubles up to the cap: if that allows it, 8 busy channels become 16 and index 8, the first
    // new one, is returned. The resize can move the channels, so no Channel reference may be kept
    // across this call.
    const int grown = std::min(AudioDevice::kMaxChannels, count * 2);
    if (s.open) Mix_AllocateChannels(grown);
    s.channels.resize(static_cast<std::size_t>(grown));
    return count;
}

void ResetChannels() {
    DeviceState& s = State();
    s.channels.assign(AudioDevice::kInitialChannels, Channel{});
}

// True when every shipped sound is mono. Then the mixer runs in mono: it sounds the same (no
// sound is panned) and every decoded sample takes half the memory. Any stereo, unreadable or
// missing file keeps the mixer in stereo.
bool ShippedSoundsAreMono() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(AudioClip::assetsRoot()) / "sounds";
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".wav") continue;
        std::string error;
        const std::optional<WavHeader> header = WavHeader::Read(entry.path().string(), error);
        if (!header || header->channels != 1) return false;
        any = true;
    }
    // An empty folder, or one that cannot be opened, leaves `any` false and so means stereo.
    return any && !ec;
}

}  // namespace

// False means silent mode, whether asked for or fallen back to; Play then keeps time by the clock.
// The mono check reads the assets root as it stands now, so a root set later does not change the
// mixer's channel count.
bool AudioDevice::Open(bool silent) {
    Close();
    DeviceState& s = State();
    ResetChannels();
    if (silent) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("no sound: the audio system did not start ({})", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, ShippedSoundsAreMono() ? 1 : 2, 1024) != 0) {
        Log::Warning("no sound: the audio device did not open ({})", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kInitialChannels);
    Mix_MasterVolume(s.masterMute ? 0 : MIX_MAX_VOLUME);
    s.open = true;
    return true;
}

void AudioDevice::Close() {
    DeviceState& s = State();
    if (s.open) {
        // Order matters: the channels stop before their samples are freed, and the samples are
        // freed while the mixer is still open.
        Mix_HaltChannel(-1);
        s.channels.clear();  // drops the clips the channels held
        AudioClip::ReleaseAllChunks();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.open = false;
    }
    ResetChannels();
}

bool AudioDevice::isOpen() { return State().open; }

void AudioDevice::SetMasterMute(bool mute) {
    DeviceState& s = State();
    s.masterMute = mute;
    if (s.open) Mix_MasterVolume(mute ? 0 : MIX_MAX_VOLUME);
}

bool AudioDevice::masterMute() { return State().masterMute; }

AudioChannelHandle AudioDevice::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    DeviceState& s = State();
    if (!clip) return {};
    // FreeChannel grows by doubling, and zero doubled stays zero, so there must be channels to
    // start from.
    if (s.channels.empty()) ResetChannels();
    Mix_Chunk* chunk = nullptr;
    if (s.open) {
        chunk = clip->chunk();
        if (!chunk) return {};  // undecodable, already logged
    }
    const int index = FreeChannel();
    if (index < 0) {
        Log::Debug("audio: all {} channels busy, {} not played", kMaxChannels, clip->name());
        return {};
    }
    Channel& c = s.channels[static_cast<std::size_t>(index)];
    c.serial = s.nextSerial++;
    c.clip = clip;
    // In silent mode a 2.5 s clip started at 10 s ends at 12.5 s; a loop ends only by Stop or
    // Close.
    c.endTime = loop ? std::numeric_limits<double>::infinity() : Now() + clip->lengthAsDouble();
    if (s.open) {
        // Set on each play, since a mixer channel keeps the volume of the sound before it.
        Mix_Volume(index, MixVolume(volume));
        if (Mix_PlayChannel(index, chunk, loop ? -1 : 0) < 0) {
            Log::Warning("audio: cannot play {}: {}", clip->name(), Mix_GetError());
            c.clip.reset();
            return {};
        }
    }
    return {index, c.serial};
}

bool AudioDevice::IsPlaying(AudioChannelHandle handle) { return Find(handle) && Sounding(handle.channel); }

void AudioDevice::SetVolume(AudioChannelHandle handle, float volume) {
    if (State().open && IsPlaying(handle)) Mix_Volume(handle.channel, MixVolume(volume));
}

// Also lets go of a clip that has already finished; a stale handle cannot cut off the sound that
// took over its channel.
void AudioDevice::Stop(AudioChannelHandle handle) {
    Channel* c = Find(handle);
    if (!c || !c->clip) return;
    if (State().open && Mix_Playing(handle.channel)) Mix_HaltChannel(handle.channel);
    c->clip.reset();
}

int AudioDevice::PlayingCount() {
    int count = 0;
    for (int i = 0; i < static_cast<int>(State().channels.size()); ++i) count += Sounding(i) ? 1 : 0;
    return count;
}

double AudioDevice::Now() {
    Engine* engine = Engine::TryCurrent();
    // Without a current engine the clock stands at 0, so a silent clip longer than 0 s does not
    // run out.
    return engine ? engine->time().unscaledTime : 0.0;
}

}  // namespace engine

#pragma once
// The sound output and its mixer channels. Windowed runs open SDL_mixer; headless runs and tests
// stay silent: no device is opened, but channels still keep time (a channel "plays" until its
// clip's length has passed in unscaled time), so sources behave the same either way.
// Everything is static and main-thread only.

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

/// One start of a clip on a channel. It stays valid for that start only: once the channel has
/// been given to another sound, queries answer "not playing" and changes are ignored.
struct AudioChannelHandle {
    int channel = -1;
    std::uint64_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
};

class AudioDevice {
public:
    /// Channels opened at first; more are added while every one is busy, up to kMaxChannels.
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 128;

    /// Opens the output at 44.1 kHz stereo, or stays silent when `silent` is true. A device that
    /// cannot be opened gives a warning and silent mode. Returns true when a device is open.
    /// Opening again first closes.
    static bool Open(bool silent);
    /// Stops every channel, frees decoded samples and closes the device (silent mode afterwards).
    static void Close();
    /// True while a real device is open (false in silent mode).
    static bool isOpen();

    /// Silences all output without changing any source's own volume or mute (the --mute option).
    static void SetMasterMute(bool mute);
    static bool masterMute();

    /// Starts `clip` from its beginning on a free channel at `volume` (0..1), repeating until
    /// stopped when `loop`. Returns an empty handle when the clip is null or every channel is busy.
    static AudioChannelHandle Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume);
    /// True while that start is still sounding.
    static bool IsPlaying(AudioChannelHandle handle);
    /// Changes the volume (0..1) of a sounding start at once.
    static void SetVolume(AudioChannelHandle handle, float volume);
    /// Cuts a sounding start.
    static void Stop(AudioChannelHandle handle);
    /// Channels sounding now, for diagnostics and tests.
    static int PlayingCount();
    /// The time channels keep in silent mode: the current engine's unscaled time (0 without one).
    static double Now();
};

}  // namespace engine

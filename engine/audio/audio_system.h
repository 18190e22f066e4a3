// AudioSystem: the scene's sound output on SDL_mixer (44100 Hz, 16-bit, stereo or mono, a
// small buffer). Where no device opens (SDL_AUDIODRIVER=dummy, no sound card, or asked for
// none) sound is silence: one log line says so, and everything else behaves the same, since
// sources track their own playing state in unscaled time.
//
// Every play is recorded in order (clip name, source object path, loop flag) for the driver
// and for tests; TakeRecorded() hands over the plays since the last call.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/scene.h"

namespace eng {

struct PlayRecord {
    std::string clip;
    std::string source;  // object path of the playing source
    bool loop = false;
    bool operator==(const PlayRecord&) const = default;
};

// Which mixer channel a play went to, and the ticket that proves it still owns it.
struct VoiceHandle {
    int channel = -1;
    std::uint64_t ticket = 0;
    explicit operator bool() const { return channel >= 0; }
};

class AudioSystem : public SceneSystem {
public:
    // openDevice false: never touch the sound device (silent from the start, no log line).
    explicit AudioSystem(bool openDevice = true);
    ~AudioSystem() override;

    // True when a real mixer device is open (the dummy driver counts as silent).
    bool audible() const { return audible_; }
    // True when SDL_mixer is open, even on the dummy driver.
    bool mixerOpen() const { return mixerOpen_; }

    std::vector<PlayRecord> TakeRecorded();
    // At most this many plays are kept between two calls; older ones are dropped.
    static constexpr std::size_t maxRecorded = 4096;

    // Used by AudioSource.
    void Record(const std::string& clip, const std::string& source, bool loop);
    VoiceHandle Start(const AudioClipPtr& clip, bool loop, float volume);
    void Halt(VoiceHandle voice);
    void SetVolume(VoiceHandle voice, float volume);
    bool Owns(VoiceHandle voice) const;
    // Channels currently taken by this system's plays (for tests and benchmarks).
    int busyChannels() const;

    void PreFrame() override;

private:
    bool usesDevice_ = false;  // holds a reference on the process's mixer device
    bool mixerOpen_ = false;
    bool audible_ = false;
    std::deque<PlayRecord> recorded_;
};

}  // namespace eng

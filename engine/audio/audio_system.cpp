#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/log.h"

namespace eng {

namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 512;  // about 12 ms
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

// The process has one mixer device, shared by every AudioSystem alive (scenes come and go in
// tests); it opens with the first and closes with the last. Only the main thread touches it.
struct Device {
    int users = 0;
    bool open = false;
    bool dummy = false;
    int outputChannels = 0;
    std::uint64_t generation = 0;  // bumped at every open: clips rebuild their chunks
    std::uint64_t nextTicket = 0;
    bool warnedFull = false;
    struct Voice {
        std::uint64_t ticket = 0;
        AudioClipPtr clip;  // keeps the samples alive while the channel plays them
        const AudioSystem* owner = nullptr;
    };
    std::vector<Voice> voices;  // by mixer channel
};

Device& Dev() {
    static Device d;
    return d;
}

// ALSA reports every failed step of opening a missing card on standard error (sixteen lines
// for one missing device). Our own line says what matters, so its reports are silenced: the
// library SDL loads is the one loaded here, and it keeps the handler.
void DropAlsaReport(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = dlopen("libasound.so.2", RTLD_LAZY);
    if (!lib) return;  // no ALSA here: nothing to silence
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
        set(DropAlsaReport);
}

void OpenDevice(Device& d) {
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Line(std::string("Audio: no sound device (") + SDL_GetError() + "), sound is off");
        return;
    }
    // No format changes allowed: SDL converts for the hardware, so clips need one format.
    int channels = 2;
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        channels = 1;
        if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 1, kBufferFrames, nullptr, 0) != 0) {
            Log::Line(std::string("Audio: cannot open the mixer (") + Mix_GetError() +
                      "), sound is off");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
    }
    d.open = true;
    d.outputChannels = channels;
    ++d.generation;
    d.voices.assign(std::size_t(Mix_AllocateChannels(kFirstChannels)), {});
    const char* driver = SDL_GetCurrentAudioDriver();
    d.dummy = driver && std::strcmp(driver, "dummy") == 0;
    if (d.dummy) Log::Line("Audio: dummy driver, sound is silent");
}

void CloseDevice(Device& d) {
    if (!d.open) return;
    Mix_HaltChannel(-1);
    d.voices.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.open = false;
    d.dummy = false;
}

bool Grow(Device& d) {
    int now = static_cast<int>(d.voices.size());
    if (now >= kMaxChannels) return false;
    int got = Mix_AllocateChannels(std::min(kMaxChannels, std::max(1, now * 2)));
    if (got <= now) return false;
    d.voices.resize(std::size_t(got));
    return true;
}

int ToMixVolume(float v) {
    if (!std::isfinite(v)) v = 0;
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

AudioSystem::AudioSystem(bool openDevice) {
    if (!openDevice) return;
    Device& d = Dev();
    usesDevice_ = true;
    if (d.users++ == 0) OpenDevice(d);
    mixerOpen_ = d.open;
    audible_ = d.open && !d.dummy;
    if (d.users > 1 && !d.open) Log::Line("Audio: no sound device, sound is off");
}

AudioSystem::~AudioSystem() {
    if (!usesDevice_) return;
    Device& d = Dev();
    // The scene's sounds end with it, even while another scene keeps the device open.
    for (std::size_t i = 0; i < d.voices.size(); ++i)
        if (d.voices[i].owner == this) {
            Mix_HaltChannel(static_cast<int>(i));
            d.voices[i] = {};
        }
    if (--d.users == 0) CloseDevice(d);
}

std::vector<PlayRecord> AudioSystem::TakeRecorded() {
    std::vector<PlayRecord> out(std::make_move_iterator(recorded_.begin()),
                                std::make_move_iterator(recorded_.end()));
    recorded_.clear();
    return out;
}

void AudioSystem::Record(const std::string& clip, const std::string& source, bool loop) {
    recorded_.push_back({clip, source, loop});
    if (recorded_.size() > maxRecorded) recorded_.pop_front();
}

VoiceHandle AudioSystem::Start(const AudioClipPtr& clip, bool loop, float volume) {
    Device& d = Dev();
    if (!mixerOpen_ || !d.open || !clip) return {};
    Mix_Chunk* chunk = clip->Chunk(d.generation, d.outputChannels);
    if (!chunk) return {};
    int channel = -1;
    for (std::size_t i = 0; i < d.voices.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) {
            channel = static_cast<int>(i);
            break;
        }
    if (channel < 0) {
        int before = static_cast<int>(d.voices.size());
        if (!Grow(d)) {
            if (!d.warnedFull) Log::Line("Audio: every mixer channel is busy, a sound is dropped");
            d.warnedFull = true;
            return {};
        }
        channel = before;
    }
    Mix_Volume(channel, ToMixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return {};
    auto& v = d.voices[std::size_t(channel)];
    v.ticket = ++d.nextTicket;
    v.clip = clip;
    v.owner = this;
    return {channel, v.ticket};
}

bool AudioSystem::Owns(VoiceHandle voice) const {
    Device& d = Dev();
    return voice && d.open && std::size_t(voice.channel) < d.voices.size() &&
           d.voices[std::size_t(voice.channel)].ticket == voice.ticket;
}

void AudioSystem::Halt(VoiceHandle voice) {
    if (!Owns(voice)) return;
    Mix_HaltChannel(voice.channel);
    Dev().voices[std::size_t(voice.channel)] = {};
}

void AudioSystem::SetVolume(VoiceHandle voice, float volume) {
    if (Owns(voice)) Mix_Volume(voice.channel, ToMixVolume(volume));
}

int AudioSystem::busyChannels() const {
    int n = 0;
    for (auto& v : Dev().voices)
        if (v.clip && v.owner == this) ++n;
    return n;
}

void AudioSystem::PreFrame() {
    Device& d = Dev();
    if (!d.open) return;
    // Let go of the clips of channels that finished on their own.
    for (std::size_t i = 0; i < d.voices.size(); ++i)
        if (d.voices[i].clip && !Mix_Playing(static_cast<int>(i))) d.voices[i] = {};
}

}  // namespace eng

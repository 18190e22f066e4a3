// AudioClip: a named, immutable piece of sound synthesized in code (mono, 44100 Hz floats).
// Clips are shared: sources and the mixer hold them by shared_ptr, so a clip lives as long as
// anything may still play it.
//
//   auto beep = eng::AudioClip::Tone("beep", 880.f, 0.12f, {.attack = 0.004f, .decay = 0.05f});
//   auto hiss = eng::AudioClip::Synth("hiss", 0.3f, [](float t) { return std::sin(...); });
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace eng {

enum class Wave { Sine, Triangle, Square, Saw };

// Gain over the life of one note: a linear attack, an exponential fall towards `sustain` with
// time constant `decay` (0: straight to sustain), and a linear fade over the last `release`
// seconds, so every note starts and ends at silence.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.f;
    float sustain = 1.f;
    float release = 0.02f;
    float Gain(float t, float duration) const;
};

// One oscillator sample; `phase` is in cycles (1.0 = one period).
float Oscillator(Wave wave, double phase);

class AudioClip {
public:
    static constexpr int sampleRate = 44100;
    static constexpr float maxDuration = 60.f;
    // Called once per sample, in order of t (seconds from the start): it may keep state.
    // The result is clamped to [-1, 1]; a non-finite value becomes silence.
    using Generator = std::function<float(float t)>;

    // A clip of `duration` seconds from a generator. A negative, non-finite or overlong
    // duration is clamped to [0, maxDuration] and logged.
    static std::shared_ptr<AudioClip> Synth(std::string name, float duration,
                                            const Generator& generator);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples);

    // A steady note.
    static std::shared_ptr<AudioClip> Tone(std::string name, float hz, float duration,
                                           Envelope env = {}, Wave wave = Wave::Sine,
                                           float gain = 0.5f);
    // A glide from one pitch to another (exponential, as the ear hears pitch).
    static std::shared_ptr<AudioClip> Sweep(std::string name, float fromHz, float toHz,
                                            float duration, Envelope env = {},
                                            Wave wave = Wave::Sine, float gain = 0.5f);
    // A burst of noise; `brightness` 1 is white, towards 0 ever duller (one-pole low-pass).
    // The noise is seeded from the name, so the same call always gives the same clip.
    static std::shared_ptr<AudioClip> Noise(std::string name, float duration, Envelope env = {},
                                            float brightness = 1.f, float gain = 0.5f);
    // Several notes at once, each at gain / count.
    static std::shared_ptr<AudioClip> Chord(std::string name, const std::vector<float>& hz,
                                            float duration, Envelope env = {},
                                            Wave wave = Wave::Sine, float gain = 0.5f);
    // Notes one after another, `step` seconds apart; each rings for `noteDuration`
    // (which may exceed `step`, so notes overlap) with its own envelope.
    static std::shared_ptr<AudioClip> Arpeggio(std::string name, const std::vector<float>& hz,
                                               float step, float noteDuration, Envelope env = {},
                                               Wave wave = Wave::Sine, float gain = 0.5f);

    // Clips laid over each other at start offsets and gains; the result lasts until the last
    // part ends, or `duration` seconds when that is given (silence pads, overhang is cut).
    struct Part {
        std::shared_ptr<AudioClip> clip;
        float start = 0;
        float gain = 1;
    };
    static std::shared_ptr<AudioClip> Layer(std::string name, const std::vector<Part>& parts,
                                            float duration = -1.f);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float duration() const { return static_cast<float>(samples_.size()) / sampleRate; }
    const std::vector<float>& samples() const { return samples_; }
    // Largest absolute sample value.
    float Peak() const;

private:
    friend class AudioSystem;
    AudioClip(std::string name, std::vector<float> samples);
    // The mixer's chunk for the device opened as `generation` with `channels` output
    // channels (16-bit, 44100 Hz); rebuilt when the device changed. Null on failure.
    Mix_Chunk* Chunk(std::uint64_t generation, int channels);
    void FreeChunk();

    std::string name_;
    std::vector<float> samples_;
    std::vector<std::int16_t> pcm_;
    Mix_Chunk* chunk_ = nullptr;
    std::uint64_t chunkGeneration_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng

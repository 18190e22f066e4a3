/*
 * Synthesizes sounds as mono float samples and converts them to 16-bit chunks for SDL_mixer. The
 * note builders wrap an oscillator or noise formula and an envelope in a lambda and hand it to
 * Synth, which samples it at the clip rate. Synth and Layer both finish in FromSamples, where
 * length and sample range are enforced, so later code can rely on both. The chunk is made when
 * first asked for, kept while the device generation stays the same, and released with the clip.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/platform/log.h"

namespace eng {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// NaN, infinity and negative lengths become 0, and 75 s becomes 60 s. The builders call this
// before Synth does, so their envelopes use the final length; Synth's second check then passes
// without logging again.
float CleanDuration(const std::string& name, float duration) {
    if (std::isfinite(duration) && duration >= 0 && duration <= AudioClip::maxDuration)
        return duration;
    Log::Line("Audio: clip \"" + name + "\" has a bad length (" + std::to_string(duration) +
              " s), clamped");
    if (!std::isfinite(duration) || duration < 0) return 0;
    return AudioClip::maxDuration;
}

// Rounds to the nearest sample: 0.25 s gives 11025. It expects a finite, non-negative length,
// since the result is unsigned.
std::size_t SampleCount(float duration) {
    return static_cast<std::size_t>(std::lround(double(duration) * AudioClip::sampleRate));
}

}  // namespace

float Envelope::Gain(float t, float duration) const {
    // Written as a negated comparison so that a NaN time also gives silence.
    if (!(t >= 0) || t >= duration) return 0;
    float g;
    if (attack > 0 && t < attack) {
        g = t / attack;
    } else {
        // The fall is measured from the end of the attack. With attack 0.1, decay 0.2 and sustain
        // 0.5, at t = 0.3 the gain is 0.5 + 0.5 * exp(-1), about 0.68.
        float after = t - std::max(attack, 0.f);
        g = decay > 0 ? sustain + (1 - sustain) * std::exp(-after / decay) : sustain;
    }
    float left = duration - t;
    // The fade multiplies whatever gain was reached, so a note shorter than attack plus release
    // still ends at silence without a jump.
    if (release > 0 && left < release) g *= left / release;
    return g;
}

float Oscillator(Wave wave, double phase) {
    // Keeps the fractional part, also for negative phases: -0.25 becomes 0.75. The phase is a
    // double so that long notes keep their precision after many cycles.
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * p));
        case Wave::Triangle: {
            double q = p + 0.25;  // starts at 0 and rises, like the sine
            q -= std::floor(q);
            // At p = 0, q is 0.25 and the value 0; at p = 0.25 it peaks at 1; at p = 0.75, q wraps
            // to 0 and gives -1.
            return static_cast<float>(1.0 - 4.0 * std::abs(q - 0.5));
        }
        case Wave::Square:
            // Rounded edges: a saturated sine, warmer than a hard square and without clicks.
            return static_cast<float>(std::tanh(4.0 * std::sin(kTwoPi * p)) / std::tanh(4.0));
        case Wave::Saw: return static_cast<float>(2.0 * p - 1.0);
    }
    return 0;
}

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

AudioClip::~AudioClip() { FreeChunk(); }

std::shared_ptr<AudioClip> AudioClip::Synth(std::string name, float duration,
                                            const Generator& generator) {
    duration = CleanDuration(name, duration);
    std::vector<float> s(SampleCount(duration));
    if (generator) {
        // Time is computed from the index rather than summed, so rounding errors do not build up.
        // An empty generator leaves the clip silent at its full length.
        for (std::size_t i = 0; i < s.size(); ++i) {
            float v = generator(static_cast<float>(double(i) / sampleRate));
            s[i] = std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f;
        }
    }
    return FromSamples(std::move(name), std::move(s));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples) {
    std::size_t cap = SampleCount(maxDuration);
    if (samples.size() > cap) {
        Log::Line("Audio: clip \"" + name + "\" is longer than " +
                  std::to_string(int(maxDuration)) + " s, cut");
        samples.resize(cap);
    }
    // Chunk scales these values straight to 16 bits, so anything outside [-1, 1] has to be stopped
    // here.
    for (float& v : samples) v = std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hz, float duration,
                                           Envelope env, Wave wave, float gain) {
    duration = CleanDuration(name, duration);
    return Synth(std::move(name), duration, [=](float t) {
        return gain * env.Gain(t, duration) * Oscillator(wave, double(hz) * t);
    });
}

std::shared_ptr<AudioClip> AudioClip::Sweep(std::string name, float fromHz, float toHz,
                                            float duration, Envelope env, Wave wave,
                                            float gain) {
    duration = CleanDuration(name, duration);
    // The lower bound on T avoids a division by zero for an empty clip.
    double f0 = fromHz, f1 = toHz, T = std::max(duration, 1e-6f);
    // An exponential glide needs two positive frequencies. Nearly equal ones take the linear
    // formula, because k would be close to 0 and the phase divides by it.
    bool exponential = f0 > 0 && f1 > 0 && std::abs(f1 - f0) > 1e-6;
    double k = exponential ? std::log(f1 / f0) / T : 0;
    // Linear example: 100 to 300 Hz over 2 s gives 200 + 200 = 400 cycles at the end, the mean of
    // 200 Hz times 2 s.
    return Synth(std::move(name), duration, [=](float t) {
        // Phase is the integral of the frequency, so the glide has no jumps.
        double phase = exponential ? f0 * (std::exp(k * t) - 1.0) / k
                                   : f0 * t + (f1 - f0) * t * t / (2 * T);
        return gain * env.Gain(t, duration) * Oscillator(wave, phase);
    });
}

std::shared_ptr<AudioClip> AudioClip::Noise(std::string name, float duration, Envelope env,
                                            float brightness, float gain) {
    duration = CleanDuration(name, duration);
    std::uint32_t state = 2166136261u;  // FNV-1a of the name: the same clip every run
    // The seed must be taken before the name is moved into Synth below.
    for (unsigned char c : name) state = (state ^ c) * 16777619u;
    // Zero is the one state the xorshift steps below cannot leave; the noise would be constant.
    if (state == 0) state = 1;
    float a = std::clamp(brightness, 0.01f, 1.f);
    float low = 0;
    return Synth(std::move(name), duration, [=](float t) mutable {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to about -1 to 1. The filter then moves `low` by the fraction a
        // towards each new value, so a = 1 passes the noise unchanged.
        float white = static_cast<float>(state) / 2147483648.f - 1.f;
        low += a * (white - low);
        return gain * env.Gain(t, duration) * low;
    });
}

std::shared_ptr<AudioClip> AudioClip::Chord(std::string name, const std::vector<float>& hz,
                                            float duration, Envelope env, Wave wave,
                                            float gain) {
    duration = CleanDuration(name, duration);
    // Dividing the gain by the number of notes keeps the sum within the range a single note would
    // have.
    float each = hz.empty() ? 0.f : gain / static_cast<float>(hz.size());
    return Synth(std::move(name), duration, [=](float t) {
        float sum = 0;
        for (float f : hz) sum += Oscillator(wave, double(f) * t);
        return each * env.Gain(t, duration) * sum;
    });
}

std::shared_ptr<AudioClip> AudioClip::Arpeggio(std::string name, const std::vector<float>& hz,
                                               float step, float noteDuration, Envelope env,
                                               Wave wave, float gain) {
    step = std::max(0.f, std::isfinite(step) ? step : 0.f);
    noteDuration = CleanDuration(name, noteDuration);
    // The last note starts after size - 1 steps: three notes with step 0.1 and length 0.3 last 0.5
    // s.
    float total = hz.empty() ? 0.f : step * static_cast<float>(hz.size() - 1) + noteDuration;
    return Synth(std::move(name), std::min(total, maxDuration), [=](float t) {
        float sum = 0;
        for (std::size_t i = 0; i < hz.size(); ++i) {
            float local = t - step * static_cast<float>(i);
            // Step is not negative, so once one note has yet to start, the later ones have not
            // sounded either. A finished note is merely skipped, as later ones may still ring.
            if (local < 0) break;
            if (local >= noteDuration) continue;
            sum += env.Gain(local, noteDuration) * Oscillator(wave, double(hz[i]) * local);
        }
        return gain * sum;
    });
}

std::shared_ptr<AudioClip> AudioClip::Layer(std::string name, const std::vector<Part>& parts,
                                            float duration) {
    // The first pass finds where the last part ends, the second mixes. Null clips are skipped and
    // negative starts count as 0 in both, so the two agree on positions.
    std::size_t total = 0;
    for (auto& p : parts)
        if (p.clip) {
            std::size_t start = SampleCount(std::max(0.f, p.start));
            total = std::max(total, start + p.clip->samples().size());
        }
    // A length of 0 or more replaces the measured one, and 0 itself gives an empty clip.
    if (duration >= 0) total = SampleCount(CleanDuration(name, duration));
    std::vector<float> out(std::min(total, SampleCount(maxDuration)), 0.f);
    for (auto& p : parts) {
        if (!p.clip) continue;
        std::size_t start = SampleCount(std::max(0.f, p.start));
        const auto& src = p.clip->samples();
        for (std::size_t i = 0; i < src.size() && start + i < out.size(); ++i)
            out[start + i] += p.gain * src[i];
    }
    // Overlapping parts may add up beyond 1; FromSamples clips the sum.
    return FromSamples(std::move(name), std::move(out));
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float v : samples_) peak = std::max(peak, std::abs(v));
    return peak;
}

Mix_Chunk* AudioClip::Chunk(std::uint64_t generation, int channels) {
    // Channels is not compared, so a changed channel count must come with a new generation.
    if (chunk_ && chunkGeneration_ == generation) return chunk_;
    FreeChunk();
    if (samples_.empty() || channels < 1) return nullptr;
    pcm_.resize(samples_.size() * std::size_t(channels));
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        auto v = static_cast<std::int16_t>(std::lround(samples_[i] * 32767.f));
        // Copies the mono sample into every output channel, interleaved: in stereo, sample 3 fills
        // entries 6 and 7.
        for (int c = 0; c < channels; ++c) pcm_[i * std::size_t(channels) + std::size_t(c)] = v;
    }
    // The chunk points into pcm_, which lives as long as this clip.
    chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm_.data()),
                               static_cast<Uint32>(pcm_.size() * sizeof(std::int16_t)));
    chunkGeneration_ = generation;
    return chunk_;
}

void AudioClip::FreeChunk() {
    // Mix_FreeChunk first halts any channel still playing it, then the buffer may go.
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    pcm_.clear();
    pcm_.shrink_to_fit();
}

}  // namespace eng

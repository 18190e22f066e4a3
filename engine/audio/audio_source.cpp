/*
 * Plays one main clip and any number of overlapping one-shots for a scene object. Play and
 * PlayOneShot note an end time on the unscaled clock and, if the scene has an AudioSystem, start a
 * voice there. isPlaying reads just those times, so it also works without an audio system. Update
 * passes volume changes on to the running voices, and disabling or destroying the source stops
 * them.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace eng {

namespace {
// Unscaled time advances in frame steps that do not add up exactly.
constexpr double kSlack = 1e-6;
}  // namespace

AudioSystem* AudioSource::System() const {
    Scene* s = scene();
    return s ? s->GetSystem<AudioSystem>() : nullptr;
}

float AudioSource::EffectiveVolume(float scale) const {
    return mute ? 0.f : std::clamp(volume, 0.f, 1.f) * std::clamp(scale, 0.f, 1.f);
}

void AudioSource::Play() {
    AudioSystem* sys = System();
    // The old voice is halted before the checks below, so Play with no clip still ends the
    // previous sound. One-shots keep ringing.
    if (sys) sys->Halt(voice_);
    voice_ = {};
    playing_ = false;
    if (!clip || !isActiveAndEnabled()) return;
    playing_ = true;
    // Remembers the loop flag as it was at the start; changing `loop` later does not alter how
    // isPlaying judges this voice.
    playLoop_ = loop;
    playEnd_ = Time::unscaledTime() + clip->duration();
    if (sys) {
        sys->Record(clip->name(), transform()->Path(), loop);
        appliedVolume_ = EffectiveVolume();
        voice_ = sys->Start(clip, loop, appliedVolume_);
    }
}

void AudioSource::Stop() {
    playing_ = false;
    oneShotEnd_ = 0;
    AudioSystem* sys = System();
    if (sys) {
        sys->Halt(voice_);
        for (auto& s : oneShots_) sys->Halt(s.voice);
    }
    voice_ = {};
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    double now = Time::unscaledTime();
    double end = now + oneShot->duration();
    // Keeps the latest end: a 2 s sound begun at 9 outlasts a 0.5 s one begun at 10, so the value
    // stays 11.
    oneShotEnd_ = std::max(oneShotEnd_, end);
    AudioSystem* sys = System();
    if (!sys) return;
    sys->Record(oneShot->name(), transform()->Path(), false);
    // Drops finished entries, so the list does not grow with every shot.
    std::erase_if(oneShots_, [now](const OneShot& s) { return s.end <= now; });
    VoiceHandle v = sys->Start(oneShot, false, EffectiveVolume(volumeScale));
    if (v) oneShots_.push_back({v, volumeScale, end});
}

bool AudioSource::isPlaying() const {
    double now = Time::unscaledTime();
    bool main = playing_ && (playLoop_ || now < playEnd_ - kSlack);
    return main || now < oneShotEnd_ - kSlack;
}

void AudioSource::Update() {
    // Volume and mute apply to what is already playing.
    float v = EffectiveVolume();
    if (v == appliedVolume_) return;
    appliedVolume_ = v;
    AudioSystem* sys = System();
    if (!sys) return;
    sys->SetVolume(voice_, v);
    // Each one-shot is rescaled by its own stored factor.
    for (auto& s : oneShots_) sys->SetVolume(s.voice, EffectiveVolume(s.scale));
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace eng

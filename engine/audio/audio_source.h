// AudioSource: a component that plays clips through the scene's AudioSystem.
//
// isPlaying() follows unscaled time, so it reads the same with a real device, the dummy
// driver or no AudioSystem at all: a clip started by Play() is playing until its length has
// passed (for ever when looped) or until Stop(); a PlayOneShot keeps the source playing
// until the one-shot ends. Switching the object off or destroying it stops it, and an
// inactive source does not play.
#pragma once
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/component.h"

namespace eng {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;  // read when Play() starts the clip
    float volume = 1.f;  // 0 to 1, applied at once, also to what is playing
    bool mute = false;   // silent but still "playing"

    // Plays `clip` from the start, cutting what this source was playing with Play().
    // Without a clip it only stops.
    void Play();
    // Stops the clip and any one-shots.
    void Stop();
    // Plays `oneShot` once over whatever plays, leaving `clip` and `loop` alone.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.f);
    bool isPlaying() const;

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem* System() const;
    float EffectiveVolume(float scale = 1.f) const;

    bool playing_ = false;  // a Play() is running (or its clip has run out)
    bool playLoop_ = false;
    double playEnd_ = 0;      // unscaled time the clip ends, unless looping
    double oneShotEnd_ = 0;   // unscaled time the last one-shot ends
    VoiceHandle voice_;
    struct OneShot {
        VoiceHandle voice;
        float scale;
        double end;
    };
    std::vector<OneShot> oneShots_;
    float appliedVolume_ = -1.f;
};

}  // namespace eng

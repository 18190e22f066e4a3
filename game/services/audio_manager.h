// AudioManager: every game sound goes through here. A singleton component holding a handful
// of sound sources ("channels") and the clips set with the scene; any part plays a sound with
// one static call. The game has no music.
//
// One stored setting, SoundStage (the "Sound" key: 0 on, anything else off), silences every
// operation but StopLoop. The fixed-clip channels never restart or double a running sound.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/pool/template.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace game {

class AudioManager : public eng::Component {
public:
    static inline AudioManager* instance = nullptr;
    // Raised on every write of SoundStage (the menus repaint their sound buttons).
    static inline eng::Hook<> OnSoundStageChange;

    // Channels.
    eng::Ref<eng::AudioSource> audioSource;         // PlayOneShot, PlayLoop, button clicks
    eng::Ref<eng::AudioSource> hitClipSource;       // onhitBlockClip
    eng::Ref<eng::AudioSource> hitMetalSource;      // clip set with the scene
    eng::Ref<eng::AudioSource> hitLazeSource;       // laserSound
    eng::Ref<eng::AudioSource> bockExposionSource;  // bombClip
    eng::Ref<eng::AudioSource> boomSource;          // blockBoomClip
    eng::Ref<eng::AudioSource> lazeSource;          // clip set with the scene
    eng::Ref<eng::AudioSource> txtEffectSource;     // one of txtEffectClips
    // Recipe of the pooled sources of AddAudioToObject; must give an AudioSource.
    eng::Template sourceTemplate;

    // Clips.
    eng::AudioClipPtr onhitBlockClip, bombClip, startClip, touchSpikeClip, onhitItemBallClip,
        showStarClip, onClickButton, levelClear, laserSound, levelFaild, thunderClip,
        claimRewardSound, warningClip, blockProcessClip, blockBoomClip, clockClip;
    eng::AudioClipPtr shooterClip, blackHoleClip;  // board items that throw a ball on
    std::vector<eng::AudioClipPtr> txtEffectClips;  // by praise state

    // How long a pooled source of AddAudioToObject lives (unscaled seconds).
    static constexpr float pooledSourceLife = 1.f;

    // Builds the manager on a new object "AudioManager" under `parent`: one child object per
    // channel (named as the channel), the clips of the SoundBank, the pooled-source recipe.
    // Adds an AudioSystem to the scene when it has none.
    static AudioManager* Create(eng::GameObject* parent);

    // The sound setting.
    static int SoundStage();
    static void SetSoundStage(int value);

    // Fixed-clip channels: play only if the channel exists and is not already playing.
    static void HitBlockSound();
    static void HitMetalSound();
    static void HitLazeSound();
    static void BlockExposionSound();
    static void BlockBoom();
    static void LazeSound();

    // Puts the clip on audioSource and plays it from the start; the loop flag stays as it is.
    static void PlayOneShot(const eng::AudioClipPtr& clip);
    static void PlayLoop(const eng::AudioClipPtr& clip);
    // Switches audioSource's loop off and stops it, also when sound is off.
    static void StopLoop();
    static void OnButtonClickSound();
    static void PlayTextEffectSound(int clipIndex);
    // Plays the clip on a pooled source under the manager, returned to the pool one second
    // later (unscaled), cutting a longer clip. Several can sound at once.
    static void AddAudioToObject(const eng::AudioClipPtr& clip);
    void AddAudio(const eng::AudioClipPtr& clip);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static bool SoundOn() { return SoundStage() == 0; }
    static void PlayFixed(const eng::Ref<eng::AudioSource>& channel);
    eng::Routine ReturnToPool(eng::ObjectRef source);
    eng::HookId launchHandler_ = 0;
};

}  // namespace game

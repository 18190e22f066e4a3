/*
 * Builds the sound manager and plays clips through it in three ways. Fixed channels each keep one
 * clip and ignore a request while they are sounding; the shared audioSource takes whichever clip
 * comes next; pooled sources let several clips overlap and go back to the pool by coroutine.
 * Create fills the clips and channels before switching the object on, and Awake then publishes the
 * instance that the static calls go through. Without an instance those calls do nothing.
 */
#include "game/services/audio_manager.h"

#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "game/balls/ball_launcher.h"
#include "game/core/hash_const.h"
#include "game/services/sound_bank.h"

namespace game {

using eng::AudioClipPtr;
using eng::AudioSource;
using eng::Ref;

// Both are statics and so outlive any one manager; clearing them leaves no stale pointer and no
// old subscriber behind.
ENG_STATIC_RESET({
    AudioManager::instance = nullptr;
    AudioManager::OnSoundStageChange.Clear();
});

namespace {

// The clip may be left out, because some channels receive theirs in Awake and others just before
// each play.
Ref<AudioSource> MakeChannel(eng::GameObject* parent, const char* name, float volume,
                             AudioClipPtr clip = nullptr) {
    auto* go = parent->scene()->CreateObject(name, parent);
    auto* src = go->AddComponent<AudioSource>();
    src->volume = volume;
    src->clip = std::move(clip);
    return src;
}

}  // namespace

AudioManager* AudioManager::Create(eng::GameObject* parent) {
    // Without a parent the current scene is used; with no scene either, Create returns null and
    // builds nothing.
    eng::Scene* scene = parent ? parent->scene() : eng::Scene::Current();
    if (!scene) return nullptr;
    if (!scene->GetSystem<eng::AudioSystem>()) scene->AddSystem<eng::AudioSystem>();

    // Built switched off, so Awake sees the finished setup.
    auto* go = scene->CreateObject("AudioManager", parent);
    // Awake copies four clip fields into their channels. If it ran as soon as the component was
    // added, those fields would still be empty.
    go->SetActive(false);
    auto* m = go->AddComponent<AudioManager>();
    const SoundBank& bank = SoundBank::Get();

    m->audioSource = MakeChannel(go, "audioSource", 0.9f);
    m->hitClipSource = MakeChannel(go, "hitClipSource", 0.6f);
    m->hitMetalSource = MakeChannel(go, "hitMetalSource", 0.6f, bank.metalHitClip);
    m->hitLazeSource = MakeChannel(go, "hitLazeSource", 0.7f);
    m->bockExposionSource = MakeChannel(go, "bockExposionSource", 0.8f);
    m->boomSource = MakeChannel(go, "boomSource", 0.8f);
    m->lazeSource = MakeChannel(go, "lazeSource", 0.7f, bank.laserFireClip);
    m->txtEffectSource = MakeChannel(go, "txtEffectSource", 0.9f);
    // AddAudio looks for an AudioSource on whatever this recipe builds, so the component has to be
    // added here.
    m->sourceTemplate = {"PooledAudioSource", [](eng::GameObject* g) {
                             g->AddComponent<AudioSource>()->volume = 0.9f;
                         }};

    m->onhitBlockClip = bank.onhitBlockClip;
    m->bombClip = bank.bombClip;
    m->startClip = bank.startClip;
    m->touchSpikeClip = bank.touchSpikeClip;
    m->onhitItemBallClip = bank.onhitItemBallClip;
    m->showStarClip = bank.showStarClip;
    m->onClickButton = bank.onClickButton;
    m->levelClear = bank.levelClear;
    m->laserSound = bank.laserSound;
    m->levelFaild = bank.levelFaild;
    m->thunderClip = bank.thunderClip;
    m->shooterClip = bank.shooterClip;
    m->blackHoleClip = bank.blackHoleClip;
    m->claimRewardSound = bank.claimRewardSound;
    m->warningClip = bank.warningClip;
    m->blockProcessClip = bank.blockProcessClip;
    m->blockBoomClip = bank.blockBoomClip;
    m->clockClip = bank.clockClip;
    m->txtEffectClips = bank.txtEffectClips;

    go->SetActive(true);
    return m;
}

void AudioManager::Awake() {
    instance = this;
    if (hitClipSource) hitClipSource->clip = onhitBlockClip;
    if (hitLazeSource) hitLazeSource->clip = laserSound;
    if (bockExposionSource) bockExposionSource->clip = bombClip;
    if (boomSource) boomSource->clip = blockBoomClip;
}

void AudioManager::Start() {
    // A new launch cuts the hit sound that may still ring from the last turn.
    launchHandler_ = BallLauncher::OnLaunchBall.Subscribe([this] {
        if (hitClipSource) hitClipSource->Stop();
    });
}

void AudioManager::OnDestroy() {
    // An id of 0 means Start has not subscribed, so there is nothing to remove.
    if (launchHandler_) BallLauncher::OnLaunchBall.Unsubscribe(launchHandler_);
    launchHandler_ = 0;
    // Clears the pointer only if it is still this one, so destroying an older manager does not
    // unhook a newer one.
    if (instance == this) instance = nullptr;
}

int AudioManager::SoundStage() { return eng::Prefs::GetInt(HashConst::Sound); }

// The value is stored before the hook is raised, so a listener that reads SoundStage sees the new
// setting. Sounds already playing are not stopped.
void AudioManager::SetSoundStage(int value) {
    eng::Prefs::SetInt(HashConst::Sound, value);
    OnSoundStageChange.Invoke();
}

// Many hits can land while one clip sounds: ten calls during that time give a single play, not ten
// restarts.
void AudioManager::PlayFixed(const Ref<AudioSource>& channel) {
    if (!SoundOn() || !channel) return;
    if (channel->isPlaying()) return;
    channel->Play();
}

void AudioManager::HitBlockSound() {
    if (instance) PlayFixed(instance->hitClipSource);
}
void AudioManager::HitMetalSound() {
    if (instance) PlayFixed(instance->hitMetalSource);
}
void AudioManager::HitLazeSound() {
    if (instance) PlayFixed(instance->hitLazeSource);
}
void AudioManager::BlockExposionSound() {
    if (instance) PlayFixed(instance->bockExposionSource);
}
void AudioManager::BlockBoom() {
    if (instance) PlayFixed(instance->boomSource);
}
void AudioManager::LazeSound() {
    if (instance) PlayFixed(instance->lazeSource);
}

// Shares audioSource with PlayLoop, so it replaces whatever plays there. After PlayLoop, call
// StopLoop first or this clip will repeat as well.
void AudioManager::PlayOneShot(const AudioClipPtr& clip) {
    if (!SoundOn() || !instance || !instance->audioSource) return;
    instance->audioSource->clip = clip;
    instance->audioSource->Play();
}

void AudioManager::PlayLoop(const AudioClipPtr& clip) {
    if (!SoundOn() || !instance || !instance->audioSource) return;
    AudioSource* src = instance->audioSource.Get();
    src->clip = clip;
    src->loop = true;
    src->Play();
}

// The setting is not tested, so a loop started before the sound was switched off can still be
// ended.
void AudioManager::StopLoop() {
    if (!instance || !instance->audioSource) return;
    instance->audioSource->loop = false;
    instance->audioSource->Stop();
}

void AudioManager::OnButtonClickSound() {
    if (instance) PlayOneShot(instance->onClickButton);
}

void AudioManager::PlayTextEffectSound(int clipIndex) {
    if (!SoundOn() || !instance || !instance->txtEffectSource) return;
    auto& clips = instance->txtEffectClips;
    // With four clips, indexes 0 to 3 play; -1 and 4 are logged and ignored. The cast keeps the
    // comparison between signed numbers.
    if (clipIndex < 0 || clipIndex >= static_cast<int>(clips.size())) {
        eng::Log::Line("No praise sound for index " + std::to_string(clipIndex));
        return;
    }
    instance->txtEffectSource->clip = clips[static_cast<std::size_t>(clipIndex)];
    instance->txtEffectSource->Play();
}

void AudioManager::AddAudioToObject(const AudioClipPtr& clip) {
    if (instance) instance->AddAudio(clip);
}

void AudioManager::AddAudio(const AudioClipPtr& clip) {
    // The manager is both the parent of the spawned source and the host of the coroutine that
    // recycles it, so nothing is spawned while it is inactive.
    if (!SoundOn() || !isActiveAndEnabled()) return;
    eng::GameObject* go = eng::Pool::Spawn(sourceTemplate, transform()->position(), transform());
    if (!go) return;
    auto* src = go->GetComponent<AudioSource>();
    if (!src) {
        eng::Log::Line("The pooled sound source \"" + sourceTemplate.name +
                       "\" has no AudioSource");
        // Handed back at once, since the coroutine that would normally return it is never started
        // on this path.
        eng::Pool::Recycle(go);
        return;
    }
    src->clip = clip;
    src->Play();
    StartCoroutine(ReturnToPool(go));
}

// Holds a reference and not a raw pointer, because the object may be destroyed during the wait;
// Get then gives null and nothing is recycled.
eng::Routine AudioManager::ReturnToPool(eng::ObjectRef source) {
    co_await eng::WaitForSecondsRealtime(pooledSourceLife);
    // Switching it off cuts a clip longer than the wait.
    if (eng::GameObject* go = source.Get()) eng::Pool::Recycle(go);
}

}  // namespace game

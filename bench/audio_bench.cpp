// Sound costs: synthesizing clips (paid once per run for the whole bank), starting and
// stopping a sound on the mixer (the dummy driver), and the brick-hit call the board makes
// on every contact, which mostly finds its channel busy.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "game/services/audio_manager.h"

using namespace eng;

namespace {

void BM_SynthChord(benchmark::State& state) {
    for (auto _ : state) {
        auto clip = AudioClip::Chord("chord", {261.6f, 329.6f, 392.f, 523.3f}, 1.f,
                                     {.attack = 0.01f, .release = 0.3f}, Wave::Triangle);
        benchmark::DoNotOptimize(clip->samples().data());
    }
    state.SetItemsProcessed(state.iterations() * AudioClip::sampleRate);  // samples
}
BENCHMARK(BM_SynthChord)->Unit(benchmark::kMillisecond);

void BM_SourcePlayStop(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetEcho(false);
    Scene scene;
    scene.AddSystem<AudioSystem>();
    auto* src = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
    src->clip = AudioClip::Tone("beep", 880.f, 0.1f);
    for (auto _ : state) {
        src->Play();
        src->Stop();
    }
    scene.GetSystem<AudioSystem>()->TakeRecorded();
}
BENCHMARK(BM_SourcePlayStop);

void BM_HitBlockSoundWhileRinging(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetEcho(false);
    Scene scene;
    game::AudioManager::Create(scene.CreateObject("GameManager"));
    scene.Frame(1.f / 60.f);
    game::AudioManager::HitBlockSound();
    for (auto _ : state) game::AudioManager::HitBlockSound();
}
BENCHMARK(BM_HitBlockSoundWhileRinging);

}  // namespace

/*
 * Checks sound from the samples of a generated clip up to the mixer channels it plays on. The clip
 * tests build clips and read their samples, with no scene involved. The others use a scene with an
 * AudioSystem on SDL's dummy driver and move time on by stepping frames, so nothing waits for real
 * playback. Sources are judged by isPlaying, and the system by its play records, voice handles and
 * count of busy channels. The log is shared by the whole process, so it is emptied before a test
 * looks for a message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.f / 60.f;

class AudioTest : public ::testing::Test {
protected:
    // Has to run before the first AudioSystem is made, since SDL reads the variable when audio is
    // opened. The last argument overwrites a value already set, so a developer's own setting
    // cannot make the tests audible.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        Log::SetEcho(false);
        // Drops messages left by earlier tests. It comes before AddSystem, so whatever the system
        // logs while opening is still there for the test that looks for it.
        Log::Take();
        scene = std::make_unique<Scene>();
        audio = scene->AddSystem<AudioSystem>();
    }
    AudioSource* MakeSource(const std::string& name, GameObject* parent = nullptr) {
        return scene->CreateObject(name, parent)->AddComponent<AudioSource>();
    }
    void Run(float seconds) {
        // The small margin absorbs rounding in the sum of frames. Run(0.1f) makes six frames of
        // 1/60 s; without the margin a sum just under 0.1 would add a seventh.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) scene->Frame(kFrame);
    }
    std::unique_ptr<Scene> scene;
    // Points into scene, so a test that replaces the scene must fetch it again.
    AudioSystem* audio = nullptr;
};

AudioClipPtr Beep(const std::string& name, float seconds) {
    return AudioClip::Tone(name, 660.f, seconds);
}

}  // namespace

TEST(AudioClipTest, HelpersMakeBoundedAudibleClipsThatStartAndEndSilent) {
    Envelope pluck{.attack = 0.004f, .decay = 0.05f, .sustain = 0.f, .release = 0.02f};
    struct Case {
        AudioClipPtr clip;
        // The expected length in seconds. For the arpeggio the third note starts at 2 x 0.1 and
        // lasts 0.25, which makes 0.45.
        float seconds;
    } cases[] = {
        {AudioClip::Tone("tone", 440.f, 0.2f, pluck, Wave::Square, 0.9f), 0.2f},
        {AudioClip::Sweep("sweep", 200.f, 1200.f, 0.3f, {}, Wave::Triangle), 0.3f},
        {AudioClip::Sweep("down", 900.f, 0.f, 0.25f, {}, Wave::Saw), 0.25f},
        {AudioClip::Noise("noise", 0.15f, pluck, 0.3f), 0.15f},
        {AudioClip::Chord("chord", {261.6f, 329.6f, 392.f}, 0.4f), 0.4f},
        {AudioClip::Arpeggio("arp", {523.f, 659.f, 784.f}, 0.1f, 0.25f, pluck), 0.45f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.clip->name());
        // A clip holds whole samples, so its length may differ from the one asked for by up to one
        // sample.
        EXPECT_NEAR(c.clip->duration(), c.seconds, 1.f / AudioClip::sampleRate);
        EXPECT_GT(c.clip->Peak(), 0.05f);
        EXPECT_LE(c.clip->Peak(), 1.f);
        const auto& s = c.clip->samples();
        // No click at either end.
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
    }
}

TEST(AudioClipTest, NoiseIsTheSameForTheSameNameAndDiffersOtherwise) {
    auto a = AudioClip::Noise("hit", 0.05f);
    auto b = AudioClip::Noise("hit", 0.05f);
    auto c = AudioClip::Noise("hiss", 0.05f);
    // The samples are compared exactly: noise depends on the name, so a clip made again under the
    // same name and length is identical.
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(a->samples(), c->samples());
}

TEST(AudioClipTest, BadLengthsAndSamplesAreCleanedAndLogged) {
    Log::SetEcho(false);
    Log::Take();
    // A negative length gives an empty clip, even though the function would return 1 for any time.
    EXPECT_EQ(AudioClip::Synth("neg", -1.f, [](float) { return 1.f; })->duration(), 0.f);
    EXPECT_EQ(AudioClip::Synth("nan", NAN, nullptr)->samples().size(), 0u);
    // A length beyond the limit is cut to maxDuration rather than refused, and a null function is
    // accepted.
    EXPECT_FLOAT_EQ(AudioClip::Synth("huge", 1e9f, nullptr)->duration(), AudioClip::maxDuration);
    EXPECT_TRUE(Log::Contains("\"neg\""));
    EXPECT_TRUE(Log::Contains("\"huge\""));

    // The first half returns 7, which is clamped to 1, and the second half returns NaN, which
    // becomes 0.
    auto wild = AudioClip::Synth("wild", 0.01f, [](float t) {
        return t < 0.005f ? 7.f : std::numeric_limits<float>::quiet_NaN();
    });
    EXPECT_EQ(wild->samples().front(), 1.f);
    EXPECT_EQ(wild->samples().back(), 0.f);
}

TEST(AudioClipTest, LayerMixesAtOffsetsAndPadsToTheAskedLength) {
    auto one = AudioClip::FromSamples("one", std::vector<float>(882, 0.25f));
    auto mixed = AudioClip::Layer("mixed", {{one, 0.f, 1.f}, {one, 0.01f, 2.f}});
    // The second layer starts 0.01 s in, which is 441 samples, so the mix is 1323 long. Sample 100
    // has only the first layer, 0.25; sample 600 has both, 0.25 + 2 x 0.25 = 0.75; sample 1000 has
    // only the second, 0.5.
    ASSERT_EQ(mixed->samples().size(), 882u + 441u);
    EXPECT_FLOAT_EQ(mixed->samples()[100], 0.25f);
    EXPECT_FLOAT_EQ(mixed->samples()[600], 0.75f);
    EXPECT_FLOAT_EQ(mixed->samples()[1000], 0.5f);

    auto padded = AudioClip::Layer("padded", {{one}}, 0.5f);
    EXPECT_FLOAT_EQ(padded->duration(), 0.5f);
    EXPECT_EQ(padded->samples().back(), 0.f);
}

TEST_F(AudioTest, NonLoopingClipStopsPlayingAfterItsLengthInUnscaledTime) {
    auto src = MakeSource("Speaker");
    src->clip = Beep("beep", 0.25f);
    Time::SetTimeScale(0);  // sound is not paused with the game
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // The clip lasts 0.25 s: it is still playing at 0.2 and over at 0.3.
    Run(0.2f);
    EXPECT_TRUE(src->isPlaying());
    Run(0.1f);
    EXPECT_FALSE(src->isPlaying());

    src->loop = true;
    src->Play();
    Run(1.f);
    EXPECT_TRUE(src->isPlaying());
    src->loop = false;  // read at Play: the running loop goes on
    // Two full lengths of the clip, so a source that looked at loop while playing would have
    // stopped by now.
    Run(0.5f);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, PlayRestartsOneShotsOverlapAndNothingPlaysWithoutClipOrWhenOff) {
    auto src = MakeSource("Speaker");
    src->clip = Beep("beep", 0.2f);
    src->Play();
    Run(0.15f);
    src->Play();  // from the start again
    // 0.3 s after the first Play but only 0.15 after the second, so the 0.2 s clip is still
    // playing only if the second call began it anew.
    Run(0.15f);
    EXPECT_TRUE(src->isPlaying());

    src->Stop();
    src->PlayOneShot(Beep("shot", 0.5f));
    EXPECT_TRUE(src->isPlaying());
    // A one-shot plays beside the source's own clip and does not replace it.
    EXPECT_EQ(src->clip->name(), "beep");
    Run(0.6f);
    EXPECT_FALSE(src->isPlaying());

    src->clip = nullptr;
    src->Play();
    EXPECT_FALSE(src->isPlaying());

    src->clip = Beep("beep", 1.f);
    src->loop = true;
    src->Play();
    // Deactivating stops the loop at once, Play and PlayOneShot do nothing while inactive, and
    // reactivating does not resume the sound.
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    src->PlayOneShot(Beep("shot", 0.5f));
    EXPECT_FALSE(src->isPlaying());
    src->gameObject()->SetActive(true);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, EveryPlayIsRecordedInOrderWithItsSourcePath) {
    auto root = scene->CreateObject("Sound");
    auto a = MakeSource("a", root);
    auto b = MakeSource("b", root);
    a->clip = Beep("tick", 0.1f);
    a->loop = true;
    a->Play();
    b->clip = Beep("hit", 0.1f);
    b->Play();
    b->PlayOneShot(Beep("star", 0.1f));
    b->clip = nullptr;
    b->Play();  // nothing to play: not recorded
    std::vector<PlayRecord> want = {
        {"tick", "Sound/a", true}, {"hit", "Sound/b", false}, {"star", "Sound/b", false}};
    EXPECT_EQ(audio->TakeRecorded(), want);
    EXPECT_TRUE(audio->TakeRecorded().empty());

    // Ten plays more than the record holds: the list stops at its limit instead of growing for as
    // long as nobody takes it.
    for (std::size_t i = 0; i < AudioSystem::maxRecorded + 10; ++i) a->Play();
    auto kept = audio->TakeRecorded();
    EXPECT_EQ(kept.size(), AudioSystem::maxRecorded);
}

TEST_F(AudioTest, SourcesWorkTheSameWithoutAnAudioSystem) {
    Scene bare;
    auto src = bare.CreateObject("Speaker")->AddComponent<AudioSource>();
    src->clip = Beep("beep", 0.1f);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // Ten frames are about 0.17 s, past the clip's 0.1, so the end of a sound is noticed with no
    // mixer to report it.
    for (int i = 0; i < 10; ++i) bare.Frame(kFrame);
    EXPECT_FALSE(src->isPlaying());
}

// The dummy driver opens a real mixer that plays into nothing: the channel bookkeeping runs.
TEST_F(AudioTest, DummyDriverOpensTheMixerSilentlyAndSaysSoOnce) {
    ASSERT_TRUE(audio->mixerOpen());
    EXPECT_FALSE(audio->audible());
    EXPECT_TRUE(Log::Contains("dummy driver"));
}

TEST_F(AudioTest, ChannelsAreOwnedByTicketSoAStaleStopNeverCutsAnotherSound) {
    ASSERT_TRUE(audio->mixerOpen());
    auto clip = Beep("beep", 0.5f);
    VoiceHandle first = audio->Start(clip, false, 1.f);
    ASSERT_TRUE(first);
    audio->Halt(first);
    // Looping, so it cannot end by itself and a lost channel can only come from the stale Halt.
    // Both handles carry the same channel number, so the number alone cannot decide who owns it.
    VoiceHandle second = audio->Start(clip, true, 1.f);
    ASSERT_TRUE(second);
    EXPECT_EQ(second.channel, first.channel);  // the freed channel is reused
    audio->Halt(first);                        // stale: must not stop the loop
    EXPECT_TRUE(audio->Owns(second));
    audio->Halt(second);
    EXPECT_FALSE(audio->Owns(second));
    EXPECT_EQ(audio->busyChannels(), 0);
}

TEST_F(AudioTest, ManyLoopsAtOnceGrowTheChannelsAndAllStopWithTheirSources) {
    ASSERT_TRUE(audio->mixerOpen());
    auto clip = Beep("hum", 0.3f);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        auto s = MakeSource("s" + std::to_string(i));
        s->clip = clip;
        // Loops never run out, so all 40 must hold a channel at the same moment.
        s->loop = true;
        s->Play();
        sources.push_back(s);
    }
    EXPECT_EQ(audio->busyChannels(), 40);
    for (int i = 0; i < 20; ++i) scene->Destroy(sources[std::size_t(i)]->gameObject());
    // Destroyed objects are counted as gone only after a frame, whereas the deactivated ones below
    // free their channels immediately.
    scene->Frame(kFrame);
    EXPECT_EQ(audio->busyChannels(), 20);
    for (int i = 20; i < 40; ++i) sources[std::size_t(i)]->gameObject()->SetActive(false);
    EXPECT_EQ(audio->busyChannels(), 0);
}

TEST_F(AudioTest, ClipsOutliveScenesAndPlayAgainOnTheNextDevice) {
    auto clip = Beep("beep", 0.2f);
    ASSERT_TRUE(audio->Start(clip, true, 1.f));
    // The test still holds the clip, so it outlives the device it first played on. The old audio
    // pointer must not be used until it is set again below.
    scene.reset();  // closes the device while the loop plays
    scene = std::make_unique<Scene>();
    audio = scene->AddSystem<AudioSystem>();
    ASSERT_TRUE(audio->mixerOpen());
    VoiceHandle kept = audio->Start(clip, true, 0.5f);
    EXPECT_TRUE(kept);

    // A second scene shares the open device; its loops end with it, the first's go on.
    auto other = std::make_unique<Scene>();
    auto* otherAudio = other->AddSystem<AudioSystem>();
    VoiceHandle gone = otherAudio->Start(clip, true, 1.f);
    ASSERT_TRUE(gone);
    other.reset();
    // The first scene's system can answer for a voice the other one started, because both share
    // the device and its channels.
    EXPECT_FALSE(audio->Owns(gone));
    EXPECT_TRUE(audio->Owns(kept));
    EXPECT_EQ(audio->busyChannels(), 1);
}

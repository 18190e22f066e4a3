/*
 * Drives the audio manager's static calls in a small scene and compares the plays the audio system
 * recorded with the expected clip, source path and loop flag. Each test starts from a new scene
 * whose first frame has already run, so the manager's event hooks are in place. Simulated time
 * then moves only through whole frames, which decides when a clip ends or a pooled source goes
 * back. Reading the recorded plays also empties them, so every check covers just the calls since
 * the last one. A separate test inspects the clips of the sound bank without any scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/pool/pool.h"
#include "engine/scene/scene.h"
#include "engine/store/prefs.h"
#include "engine/time/time.h"
#include "game/balls/ball_launcher.h"
#include "game/core/hash_const.h"
#include "game/services/audio_manager.h"
#include "game/services/sound_bank.h"

using namespace game;
using eng::PlayRecord;

namespace {

constexpr float kFrame = 1.f / 60.f;
// Sources are recorded by their path in the object tree, so this prefix depends on the manager
// being created under an object named "GameManager".
const std::string kPath = "GameManager/AudioManager/";

class AudioManagerTest : public ::testing::Test {
protected:
    // Selects SDL's dummy driver before any scene of the suite is created, so the tests need no
    // sound device.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        eng::Log::SetEcho(false);
        scene = std::make_unique<eng::Scene>();
        // Start with no stale subscriber, whatever the launcher's own reset does.
        BallLauncher::OnLaunchBall.Clear();
        manager = AudioManager::Create(scene->CreateObject("GameManager"));
        audio = scene->GetSystem<eng::AudioSystem>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(audio, nullptr);
        scene->Frame(kFrame);  // first run: hooks subscribed
        eng::Log::Take();
    }
    void Run(float seconds) {
        // The small tolerance keeps rounding in the summed frame times from adding a frame:
        // Run(0.1f) steps 6 frames, not 7.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) scene->Frame(kFrame);
    }
    std::vector<PlayRecord> Plays() { return audio->TakeRecorded(); }

    std::unique_ptr<eng::Scene> scene;
    // Both raw pointers refer to objects of the scene and are valid only while it lives.
    AudioManager* manager = nullptr;
    eng::AudioSystem* audio = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, FixedClipChannelsNeverRestartOrDoubleARunningSound) {
    struct Case {
        void (*play)();
        const char* channel;
        eng::AudioClipPtr clip;
    };
    const SoundBank& bank = SoundBank::Get();
    Case cases[] = {
        {AudioManager::HitBlockSound, "hitClipSource", bank.onhitBlockClip},
        {AudioManager::HitMetalSound, "hitMetalSource", bank.metalHitClip},
        {AudioManager::HitLazeSound, "hitLazeSource", bank.laserSound},
        {AudioManager::BlockExposionSound, "bockExposionSource", bank.bombClip},
        {AudioManager::BlockBoom, "boomSource", bank.blockBoomClip},
        {AudioManager::LazeSound, "lazeSource", bank.laserFireClip},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // The final false is the loop flag: these channels play their clip once.
        PlayRecord once{c.clip->name(), kPath + c.channel, false};
        c.play();
        // Stops halfway through the clip, so the second call meets a sound that is still running
        // and leaves a single record.
        Run(c.clip->duration() * 0.5f);
        c.play();  // still sounding: ignored
        EXPECT_EQ(Plays(), std::vector<PlayRecord>{once});
        // The other half of the clip plus two spare frames, so the source has surely finished when
        // the third call comes.
        Run(c.clip->duration() * 0.5f + 2 * kFrame);
        c.play();  // finished: plays again
        EXPECT_EQ(Plays(), std::vector<PlayRecord>{once});
    }
}

TEST_F(AudioManagerTest, AMissingChannelIsSilentlySkipped) {
    // A channel can be missing in two ways, a destroyed object or an empty reference, and the
    // calls must cope with both.
    scene->Destroy(manager->hitClipSource->gameObject());
    manager->lazeSource = {};
    scene->Frame(kFrame);
    AudioManager::HitBlockSound();
    AudioManager::LazeSound();
    EXPECT_TRUE(Plays().empty());
}

TEST_F(AudioManagerTest, OneShotOnARunningLoopTakesOverTheLoopUntilStopLoop) {
    auto* src = manager->audioSource.Get();
    AudioManager::PlayLoop(manager->clockClip);
    Run(0.3f);
    // The one-shot reuses the looping source without clearing its loop flag, so its record carries
    // true as well and the start clip goes on repeating.
    AudioManager::PlayOneShot(manager->startClip);
    EXPECT_EQ(Plays(), (std::vector<PlayRecord>{{"clockClip", kPath + "audioSource", true},
                                                {"startClip", kPath + "audioSource", true}}));
    Run(3.f);  // far past the start clip's length
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clip, manager->startClip);

    AudioManager::StopLoop();
    EXPECT_FALSE(src->isPlaying());
    // StopLoop has to clear the flag besides stopping the source; otherwise the button click below
    // would repeat too.
    EXPECT_FALSE(src->loop);
    AudioManager::OnButtonClickSound();  // once, now that the loop is off
    EXPECT_EQ(Plays(), (std::vector<PlayRecord>{{"onClickButton", kPath + "audioSource", false}}));
    Run(0.1f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioManagerTest, SoundOffSilencesEverythingButStopLoop) {
    EXPECT_EQ(AudioManager::SoundStage(), 0);  // a fresh install has sound on
    int repaints = 0;
    AudioManager::OnSoundStageChange += [&] { ++repaints; };

    // Started while sound is still on, to show that switching it off does not stop a loop already
    // running.
    AudioManager::PlayLoop(manager->claimRewardSound);
    // Discards the loop's own record, so that the emptiness check below counts only calls made
    // with sound off.
    Plays();
    // Stage 1 means off and 0 means on. The change is stored in the preferences and raises the
    // event once; switching back raises it again, hence 2 repaints at the end.
    AudioManager::SetSoundStage(1);
    EXPECT_EQ(eng::Prefs::GetInt(HashConst::Sound), 1);
    EXPECT_EQ(repaints, 1);

    AudioManager::HitBlockSound();
    AudioManager::HitMetalSound();
    AudioManager::HitLazeSound();
    AudioManager::BlockExposionSound();
    AudioManager::BlockBoom();
    AudioManager::LazeSound();
    AudioManager::PlayOneShot(manager->startClip);
    AudioManager::PlayLoop(manager->clockClip);
    AudioManager::OnButtonClickSound();
    AudioManager::PlayTextEffectSound(1);
    AudioManager::AddAudioToObject(manager->thunderClip);
    EXPECT_TRUE(Plays().empty());
    // A refused PlayLoop must not swap the clip either, or the running source would be left
    // holding the clock.
    EXPECT_EQ(manager->audioSource->clip, manager->claimRewardSound);  // untouched

    EXPECT_TRUE(manager->audioSource->isPlaying());  // the loop started before
    AudioManager::StopLoop();
    EXPECT_FALSE(manager->audioSource->isPlaying());

    AudioManager::SetSoundStage(0);
    EXPECT_EQ(repaints, 2);
    AudioManager::HitBlockSound();
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(AudioManagerTest, PooledSourcesOverlapAndGoBackAfterOneUnscaledSecond) {
    // With scaled time stopped, a return timed in scaled time would never come and the free count
    // below would stay at 0.
    eng::Time::SetTimeScale(0);  // the return runs in unscaled time
    AudioManager::AddAudioToObject(manager->thunderClip);
    AudioManager::AddAudioToObject(manager->onhitItemBallClip);
    auto plays = Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].source, kPath + manager->sourceTemplate.name);
    EXPECT_EQ(plays[1].clip, "onhitItemBallClip");

    std::vector<eng::AudioSource*> pooled;
    manager->gameObject()->GetComponentsInChildren(pooled, false);
    // The eight are the six fixed-clip channels plus audioSource and txtEffectSource.
    EXPECT_EQ(pooled.size(), 8u + 2u);  // the channels and two pooled sources
    Run(0.9f);
    EXPECT_EQ(eng::Pool::FreeCount(manager->sourceTemplate.name), 0);
    // At 1.1 s in total both sources have passed their one second and are free; at 0.9 s neither
    // was.
    Run(0.2f);
    EXPECT_EQ(eng::Pool::FreeCount(manager->sourceTemplate.name), 2);

    AudioManager::AddAudioToObject(manager->levelClear);  // a recycled source is reused
    // Two were free and one was taken again, which leaves one; a newly made source would have left
    // two.
    EXPECT_EQ(eng::Pool::FreeCount(manager->sourceTemplate.name), 1);
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(AudioManagerTest, ALaunchCutsTheHitSound) {
    AudioManager::HitBlockSound();
    ASSERT_TRUE(manager->hitClipSource->isPlaying());
    BallLauncher::OnLaunchBall.Invoke();
    // Checked without running a frame in between: the hook stops the sound during Invoke itself.
    EXPECT_FALSE(manager->hitClipSource->isPlaying());
}

TEST_F(AudioManagerTest, PraiseSoundsFollowThePraiseIndexAndIgnoreBadIndexes) {
    AudioManager::PlayTextEffectSound(3);
    // Both praises are recorded because each did start, and on the same source, so the later one
    // replaces the earlier.
    AudioManager::PlayTextEffectSound(6);  // another praise cuts the first
    AudioManager::PlayTextEffectSound(0);  // no praise: no sound
    // Valid praises are 1 to 6. Index 0 stands for none, while 7 and -1 lie outside the clip list
    // and each leave a log line.
    AudioManager::PlayTextEffectSound(7);
    AudioManager::PlayTextEffectSound(-1);
    EXPECT_EQ(Plays(), (std::vector<PlayRecord>{{"praiseAmazing", kPath + "txtEffectSource", false},
                                                {"praiseYouWin", kPath + "txtEffectSource", false}}));
    EXPECT_TRUE(eng::Log::Contains("No praise sound for index 7"));
    EXPECT_TRUE(eng::Log::Contains("No praise sound for index -1"));
}

TEST(SoundBankTest, EveryClipIsPresentDistinctAndFitsItsUse) {
    const SoundBank& b = SoundBank::Get();
    std::vector<eng::AudioClipPtr> all = {
        b.onhitBlockClip, b.bombClip,         b.startClip,        b.touchSpikeClip,
        b.onhitItemBallClip, b.showStarClip,  b.onClickButton,    b.levelClear,
        b.laserSound,     b.levelFaild,       b.thunderClip,      b.claimRewardSound,
        b.warningClip,    b.blockProcessClip, b.blockBoomClip,    b.clockClip,
        b.metalHitClip,   b.laserFireClip};
    ASSERT_EQ(b.txtEffectClips.size(), 7u);
    // Slot 0 is kept empty so that a praise index can be used directly; it is left out of the
    // clips gathered below.
    EXPECT_EQ(b.txtEffectClips[0], nullptr);
    all.insert(all.end(), b.txtEffectClips.begin() + 1, b.txtEffectClips.end());
    std::set<std::string> names;
    for (auto& c : all) {
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(c->name());
        names.insert(c->name());
        EXPECT_GT(c->Peak(), 0.1f);
        // The lower bound catches a silent or nearly silent clip.
        EXPECT_LT(c->Peak(), 0.99f);  // headroom: nothing is clipped
    }
    // The set merges equal names, so a shared name among the 18 single clips and 6 praises would
    // make it smaller than 24.
    EXPECT_EQ(names.size(), all.size());
    // Played on pooled sources that go back after a second: they must not be cut.
    for (auto& c : {b.onhitItemBallClip, b.thunderClip, b.levelClear, b.levelFaild})
        EXPECT_LE(c->duration(), AudioManager::pooledSourceLife) << c->name();
    // Loops meet themselves in silence, so they repeat without a click.
    for (auto& c : {b.clockClip, b.claimRewardSound}) {
        EXPECT_LT(std::abs(c->samples().front()), 1e-3f) << c->name();
        EXPECT_LT(std::abs(c->samples().back()), 1e-3f) << c->name();
    }
}

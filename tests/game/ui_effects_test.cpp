// Interface animations and effects: panel slides, slides and zooms, button presses and pulses,
// the continue countdown, the praise text, the start banner, and the cosmetic effects; the top
// bar and the praise as the game scene builds them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/platform/open_url.h"
#include "engine/platform/random.h"
#include "engine/platform/settings.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/prefs.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/scene/game_scene.h"
#include "game/services/audio_manager.h"
#include "game/services/sound_bank.h"
#include "game/ui/best_point_ctrl.h"
#include "game/ui/button_base.h"
#include "game/ui/click_able_txt.h"
#include "game/ui/count_down.h"
#include "game/ui/destroy_effect.h"
#include "game/ui/light_sweep.h"
#include "game/ui/particle_follow.h"
#include "game/ui/start_effect.h"
#include "game/ui/text_effect_manager.h"
#include "game/ui/top_bar.h"
#include "game/ui/ui_animation_base.h"
#include "game/ui/ui_animation_fly_in.h"
#include "game/ui/ui_manager.h"
#include "game/ui/un_scale_time_particle.h"

using namespace game;
using eng::GameObject;
using eng::Vec3;

namespace {

constexpr float kFrame = 1.f / 60.f;
// 2.5 frames are about 0.042 s. Waits run in whole frames, so an event can be seen a frame or two
// away from its nominal time.
constexpr float kSlack = 2.5f * kFrame;  // frame rounding around an expected moment

// A scene with the state machine, the statistics and the sound manager over a store in memory.
class UiEffectsTest : public ::testing::Test {
protected:
    // SDL reads this variable when it picks an audio driver, so it is set once before the first
    // scene exists. The dummy driver needs no sound hardware.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // The order matters: the store is current before the managers are created, and the managers
    // get one frame before a test touches them. Sounds and log lines from that start-up are then
    // drained, so a test sees just what it caused.
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Screen::Reset();
        store = eng::Store::OpenMemory();
        eng::Store::SetCurrent(store.get());
        scene = std::make_unique<eng::Scene>();
        eng::InstallEngineSystems(*scene, {.openAudioDevice = false});
        scene->CreateObject("Main Camera")->AddComponent<eng::Camera>();
        managers = scene->CreateObject("GameManager");
        managers->AddComponent<GameCoreManager>();
        managers->AddComponent<GameStatistic>();
        AudioManager::Create(managers);
        audio = scene->GetSystem<eng::AudioSystem>();
        scene->Frame(kFrame);  // first run of the managers
        audio->TakeRecorded();
        eng::Log::Take();
    }
    // The scene goes first, while the store is still current, so components being destroyed can
    // still reach it. The store itself is freed later, with the fixture.
    void TearDown() override {
        scene.reset();
        eng::Store::SetCurrent(nullptr);
    }

    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return scene->CreateObject(name, parent);
    }
    // Counts frames, not seconds. Tests use it where a component needs its first run before it is
    // driven.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(kFrame);
    }
    // Runs frames until this much unscaled time has passed.
    void Advance(float seconds) {
        // The small tolerance absorbs rounding in the summed time. Without it, a wait of 0.5 s
        // could take 31 frames instead of 30. A wait that is no whole number of frames is rounded
        // up.
        const double end = eng::Time::unscaledTime() + seconds - 1e-4;
        while (eng::Time::unscaledTime() < end) scene->Frame(kFrame);
    }
    // Runs frames until pred holds (at most `limit` seconds); returns the unscaled seconds taken.
    template <class Pred>
    float TimeUntil(Pred pred, float limit = 10) {
        // The predicate is tested before a frame runs, so a condition that already holds returns
        // 0. If it never holds, the result is about the limit, and the caller's time check fails
        // instead of the test hanging.
        const double start = eng::Time::unscaledTime();
        while (!pred() && eng::Time::unscaledTime() - start < limit) scene->Frame(kFrame);
        return static_cast<float>(eng::Time::unscaledTime() - start);
    }
    // Taking the recording empties it, so a call returns the clips played since the previous take.
    // Call it once and keep the result if it is needed twice.
    std::vector<std::string> PlayedClips() {
        std::vector<std::string> out;
        for (const auto& r : audio->TakeRecorded()) out.push_back(r.clip);
        return out;
    }

    // Declared before the scene so that it is destroyed after it, even when TearDown has not
    // already reset the scene.
    std::unique_ptr<eng::Store> store;
    std::unique_ptr<eng::Scene> scene;
    // Owned by the scene, like the audio system below; both pointers are dead once the scene is
    // reset.
    GameObject* managers = nullptr;
    eng::AudioSystem* audio = nullptr;
};

// A panel whose content slides: the fly-in on the panel, mainChild under it.
struct Panel {
    // The scene owns these three; the struct is just a bundle of borrowed pointers and may be
    // copied freely.
    GameObject* root;
    eng::Transform* content;
    UIAnimationFlyIn* fly;
};

Panel MakePanel(eng::Scene& scene) {
    GameObject* root = scene.CreateObject("Panel");
    GameObject* content = scene.CreateObject("Content", root);
    auto* fly = root->AddComponent<UIAnimationFlyIn>();
    // The slide moves mainChild and leaves the root where it is, so the tests read positions from
    // the content and the active flag from the root.
    fly->mainChild = content->transform();
    return {root, content->transform(), fly};
}

}  // namespace

// --- Panel slides -------------------------------------------------------------------------

TEST_F(UiEffectsTest, APanelArrivesThreeQuartersOfASecondAfterShowAndLeavesHalfASecondAfterHide) {
    Panel p = MakePanel(*scene);
    int shown = 0, hidden = 0;
    p.fly->DoShow([&] { ++shown; });
    EXPECT_FLOAT_EQ(p.content->localPosition().x, -10.f);  // off screen at once

    // Rounded up to 13 frames, about 0.217 s, which is still short of the 0.25 s wait.
    Advance(0.25f - kSlack);
    EXPECT_FLOAT_EQ(p.content->localPosition().x, -10.f);  // still waiting
    // The time already waited is added to the time still needed. 0.25 s of waiting and 0.5 s of
    // sliding make 0.75 s; the rounding of the first wait falls within the slack.
    const float arrived = 0.25f - kSlack + TimeUntil([&] { return shown > 0; });
    EXPECT_NEAR(arrived, 0.75f, kSlack);
    EXPECT_FLOAT_EQ(p.content->localPosition().x, 0.f);

    p.fly->DoHide([&] { ++hidden; });
    // Hiding has no initial wait, so the slide's 0.5 s is the whole time.
    EXPECT_NEAR(TimeUntil([&] { return hidden > 0; }), 0.5f, kSlack);
    EXPECT_FLOAT_EQ(p.content->localPosition().x, -10.f);
    EXPECT_TRUE(p.root->activeSelf());  // the caller switches it off
    // A further second shows that neither callback is run again later.
    Advance(1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(UiEffectsTest, APanelWaitsOnUnscaledTimeAndSlidesOnScaledTime) {
    Panel p = MakePanel(*scene);
    bool shown = false;
    eng::Time::SetTimeScale(0.5f);
    p.fly->DoShow([&] { shown = true; });
    // 0.25 s of waiting, then 0.5 s of sliding at half speed.
    EXPECT_NEAR(TimeUntil([&] { return shown; }), 0.25f + 1.0f, kSlack);

    // Paused: the wait passes, the slide does not move.
    eng::Time::SetTimeScale(0);
    shown = false;
    p.fly->DoShow([&] { shown = true; });
    // Two seconds are far beyond the 0.25 s wait, so the panel is now held back by the stopped
    // slide alone.
    Advance(2);
    EXPECT_FALSE(shown);
    EXPECT_FLOAT_EQ(p.content->localPosition().x, -10.f);
    eng::Time::SetTimeScale(1);
    // The wait was used up during the pause. Only the 0.5 s slide is left, not the full 0.75 s.
    EXPECT_NEAR(TimeUntil([&] { return shown; }), 0.5f, kSlack);
}

TEST_F(UiEffectsTest, AShowDuringAHideKeepsThePanelOpen) {
    Panel p = MakePanel(*scene);
    int hideDone = 0, showDone = 0;
    p.fly->DoHide([&] {
        ++hideDone;
        p.root->SetActive(false);
    });
    // The hide would finish at 0.5 s, so at 0.2 s it is caught in the middle of its slide.
    Advance(0.2f);
    p.fly->DoShow([&] { ++showDone; });
    // Long enough for the 0.75 s show to finish and for the old hide's end to have come, had it
    // still been pending.
    Advance(1.5f);
    EXPECT_EQ(hideDone, 0);  // superseded: its switch-off never comes
    EXPECT_EQ(showDone, 1);
    EXPECT_TRUE(p.root->activeSelf());
    EXPECT_FLOAT_EQ(p.content->localPosition().x, 0.f);
}

TEST_F(UiEffectsTest, SlidesAndZoomsTakeTheirDurationsAndSwitchTheObject) {
    struct Case {
        const char* name;
        void (*run)(GameObject*, Vec3, Vec3, float, UIAnimationBase::Action);
        // SlideIn ends with its duration; the other three report completion 0.2 s later, so 0.4 s
        // becomes 0.6 s.
        float expectedSeconds;  // for a duration of 0.4 s
        bool activeAfter;
        bool moves;  // position (else scale)
        // The alpha expected on the "Fade" child at the end; -1 means that it is not checked. The
        // slides use -1, while ZoomIn ends with a clear overlay and ZoomOut with an opaque one.
        float fadeAlphaAfter;
    };
    const Case cases[] = {
        {"SlideIn", UIAnimationBase::SlideIn, 0.4f, true, true, -1},
        {"SlideOut", UIAnimationBase::SlideOut, 0.6f, false, true, -1},
        {"ZoomIn", UIAnimationBase::ZoomIn, 0.6f, true, false, 0},
        {"ZoomOut", UIAnimationBase::ZoomOut, 0.6f, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* obj = Make(std::string("Window ") + c.name);
        GameObject* fade = Make("Fade", obj);
        auto* overlay = fade->AddComponent<eng::Image>();
        // Start in the state opposite to the final one, so that both switches show: the "in"
        // animations must turn the object on, the "out" ones must turn it off.
        obj->SetActive(!c.activeAfter);  // the animation switches it
        const Vec3 from{1, 2, 0}, to{3, 4, 0};
        bool done = false;
        bool activeAtDone = false;
        // The active flag is sampled inside the callback because the "out" animations switch the
        // object off afterwards. Reading it later could not tell the two orders apart.
        c.run(obj, from, to, 0.4f, [&] {
            done = true;
            activeAtDone = obj->activeSelf();
        });
        EXPECT_TRUE(obj->activeSelf());  // on while it animates
        // The start value is applied within the call itself, before a frame runs, so the object
        // does not flash at its old place or size.
        EXPECT_EQ(c.moves ? obj->transform()->position() : obj->transform()->localScale(), from);
        const float took = TimeUntil([&] { return done; });
        EXPECT_NEAR(took, c.expectedSeconds, kSlack);
        EXPECT_TRUE(activeAtDone);  // the completion runs before any switch-off
        EXPECT_EQ(obj->activeSelf(), c.activeAfter);
        EXPECT_EQ(c.moves ? obj->transform()->position() : obj->transform()->localScale(), to);
        if (c.fadeAlphaAfter >= 0) {
            EXPECT_FLOAT_EQ(overlay->color.a, c.fadeAlphaAfter);
        }
    }
}

TEST_F(UiEffectsTest, FadesStartWhiteAndEndAtTheOtherOpacity) {
    // A tinted, half-clear colour, so the checks prove that a fade replaces the image's colour
    // instead of starting from it.
    auto* img = Make("Overlay")->AddComponent<eng::Image>(eng::Color(0.2f, 0.3f, 0.4f, 0.5f));
    // FadeIn goes from opaque white to clear, uncovering what lies under the overlay. FadeOut
    // below runs the other way and covers it again.
    UIAnimationBase::FadeIn(img, 0.3f);
    EXPECT_EQ(img->color, eng::Color(1, 1, 1, 1));
    Advance(0.15f);
    EXPECT_GT(img->color.a, 0.f);
    EXPECT_LT(img->color.a, 1.f);
    // 0.15 s and 0.2 s make 0.35 s, just past the 0.3 s fade, so the final value is exact.
    Advance(0.2f);
    EXPECT_EQ(img->color, eng::Color(1, 1, 1, 0));
    UIAnimationBase::FadeOut(img, 0.3f);
    EXPECT_EQ(img->color, eng::Color(1, 1, 1, 0));
    Advance(0.35f);
    EXPECT_EQ(img->color, eng::Color(1, 1, 1, 1));
    // A zoom of an object without a "Fade" child just scales.
    GameObject* bare = Make("Bare");
    bool done = false;
    UIAnimationBase::ZoomIn(bare, {0, 0, 0}, {1, 1, 1}, 0.2f, [&] { done = true; });
    Advance(0.4f);
    EXPECT_TRUE(done);
}

// --- Buttons ------------------------------------------------------------------------------

TEST_F(UiEffectsTest, AButtonPressTakesThePointerAndClicksUnlessSilenced) {
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "ignoreSound" : "with sound");
        GameObject* go = Make("Button");
        go->AddComponent<eng::Image>();
        auto* button = go->AddComponent<eng::Button>();
        auto* base = go->AddComponent<ButtonBase>();
        base->ignoreSound = silent;
        int clicks = 0;
        // ButtonBase has its own onClick, apart from the engine button's. The test subscribes here
        // and fires the engine button's events below.
        base->onClick += [&] { ++clicks; };
        Frames(1);  // first run binds the button
        // The flag is static and outlives the object, so the previous round of the loop would
        // leave it set.
        UIManager::isBtnClicking = false;

        // Pressing marks the pointer as taken and plays the sound; the click action waits for the
        // button's onClick. With ignoreSound the flag is still set and just the sound is left out.
        button->onPress.Invoke();
        EXPECT_TRUE(UIManager::isBtnClicking);
        EXPECT_EQ(clicks, 0);
        const auto played = PlayedClips();
        const std::vector<std::string> click{SoundBank::Get().onClickButton->name()};
        EXPECT_EQ(played, silent ? std::vector<std::string>{} : click);
        button->onRelease.Invoke();
        button->onClick.Invoke();
        EXPECT_EQ(clicks, 1);
    }
}

// Counts the entries into an animator state fired by a trigger.
struct TriggerCounter {
    int fired = 0;
    // The state callback keeps a pointer to this counter, so the counter must stay where it is
    // while the scene runs frames.
    void Attach(eng::Animator* a, const std::string& trigger) {
        a->AddState("Idle", {1, [](float) {}, true});
        // Time 0 marks the entry into the state; later samples of the same run are not counted.
        // The state lasts 0.05 s, far less than the gap between two pulses.
        a->AddState(trigger, {0.05f, [this](float t) {
                                  if (t == 0) ++fired;
                              },
                              false});
        a->AddTransition("", trigger, trigger);
        // Going back to Idle by itself lets the next trigger enter the state again and be counted
        // again.
        a->AddExitTransition(trigger, "Idle");
        a->SetDefaultState("Idle");
    }
};

TEST_F(UiEffectsTest, AHighlightedButtonPulsesAfterASecondThenAtItsOwnRate) {
    // The pulse rate is picked at random between 2 and 4 s; a fixed seed makes the run repeatable.
    // The test reads the chosen rate instead of assuming one.
    eng::Random::Seed(11);
    GameObject* go = Make("Level Button");
    auto* anim = go->AddComponent<eng::Animator>();
    TriggerCounter pulses;
    pulses.Attach(anim, "Highlighted");
    go->AddComponent<eng::Button>();
    auto* base = go->AddComponent<ButtonBase>();
    base->hightLigt = true;
    Frames(1);
    const float r = base->pulseRate();
    EXPECT_GE(r, 2.f);
    EXPECT_LE(r, 4.f);
    // The frame already run for the first update is subtracted, so this stops one slack short of
    // the first second.
    Advance(1 - kSlack - kFrame);
    EXPECT_EQ(pulses.fired, 0);
    // Crosses the one-second mark and ends a little after it. The waits of r below then end just
    // as far behind the second and third pulses.
    Advance(3 * kSlack);
    EXPECT_EQ(pulses.fired, 1);
    Advance(r);
    EXPECT_EQ(pulses.fired, 2);
    Advance(r);
    EXPECT_EQ(pulses.fired, 3);

    // DoHighLight on a plain button starts the same pulse; doing it again does not double it.
    GameObject* plain = Make("Plain");
    TriggerCounter other;
    other.Attach(plain->AddComponent<eng::Animator>(), "Highlighted");
    auto* plainBase = plain->AddComponent<ButtonBase>();
    Frames(1);
    EXPECT_FALSE(plainBase->isPulsing());
    plainBase->DoHighLight();
    plainBase->DoHighLight();
    // Covers the pulses at 1 s and at 1 s plus the rate, which makes two. Two pulse loops running
    // side by side would give four.
    Advance(1 + plainBase->pulseRate() + kSlack);
    EXPECT_EQ(other.fired, 2);
}

// --- Countdown ----------------------------------------------------------------------------

class CountDownTest : public UiEffectsTest {
protected:
    void SetUp() override {
        UiEffectsTest::SetUp();
        GameObject* go = Make("CountDown");
        outline = Make("Outline", go)->AddComponent<eng::Image>();
        countDown = go->AddComponent<CountDown>();
        // Tests read the time left from this image: fillAmount is the remaining share of five
        // seconds, from 1 down to 0.
        countDown->outLineImg = outline;
    }
    // The source has to be playing, looping and holding the clock clip. Checking isPlaying alone
    // would also accept some other sound.
    bool ClockLooping() {
        eng::AudioSource* src = AudioManager::instance->audioSource.Get();
        return src->isPlaying() && src->loop && src->clip == AudioManager::instance->clockClip;
    }
    eng::Image* outline = nullptr;
    CountDown* countDown = nullptr;
    int started = 0, done = 0;
};

TEST_F(CountDownTest, TheFillShowsTheTimeLeftAndTheDoneActionRunsOnce) {
    countDown->StartCountDown([&] { ++started; }, [&] { ++done; });
    // The start action runs inside StartCountDown, before a frame has passed.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(countDown->startCountDown);
    EXPECT_TRUE(ClockLooping());
    Frames(1);
    EXPECT_NEAR(outline->fillAmount, 1.f, 0.01f);
    // With the frame above this makes 2.5 s of the 5 s, hence a fill of 0.5.
    Advance(2.5f - kFrame);
    EXPECT_NEAR(outline->fillAmount, 0.5f, 0.01f);
    EXPECT_EQ(done, 0);

    EXPECT_NEAR(2.5f + TimeUntil([&] { return done > 0; }), 5.f, kSlack);
    EXPECT_FLOAT_EQ(outline->fillAmount, 0.f);
    EXPECT_FALSE(countDown->startCountDown);
    EXPECT_FALSE(ClockLooping());
    // More time after the end shows that the done action does not repeat.
    Advance(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(started, 1);
}

TEST_F(CountDownTest, ClearingTheFlagFreezesTheCountdown) {
    countDown->StartCountDown([&] { ++started; }, [&] { ++done; });
    Advance(2);
    // Clearing the public flag is the way to stop a countdown from outside. After 2 s, 3 of 5 s
    // are left, so the fill freezes at 0.6.
    countDown->startCountDown = false;
    const float frozen = outline->fillAmount;
    EXPECT_NEAR(frozen, 0.6f, 0.02f);
    // Longer than a whole countdown, so a clock still running in secret would have called the done
    // action.
    Advance(6);
    EXPECT_FLOAT_EQ(outline->fillAmount, frozen);
    EXPECT_EQ(done, 0);

    // A new start counts from five seconds again.
    countDown->StartCountDown([&] { ++started; }, [&] { ++done; });
    EXPECT_EQ(started, 2);
    EXPECT_FLOAT_EQ(countDown->timeCountDown, 5.f);
    EXPECT_NEAR(TimeUntil([&] { return done > 0; }), 5.f, kSlack);
}

TEST_F(CountDownTest, ASecondStartWhileRunningKeepsTheTimeButAdoptsTheNewActions) {
    int secondStarted = 0, secondDone = 0;
    countDown->StartCountDown([&] { ++started; }, [&] { ++done; });
    Advance(2);
    // Drops the sound of the first start, so the clip found below belongs to the second one.
    audio->TakeRecorded();
    const float left = countDown->timeCountDown;
    countDown->StartCountDown([&] { ++secondStarted; }, [&] { ++secondDone; });
    EXPECT_FLOAT_EQ(countDown->timeCountDown, left);
    EXPECT_EQ(secondStarted, 0);  // already running: the start action is only stored
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{SoundBank::Get().clockClip->name()});
    // The second start does not reset the clock: 5 s less the 2 s gone leaves 3 s. At the end the
    // new done action runs in place of the first, whose counter stays at 0.
    EXPECT_NEAR(TimeUntil([&] { return secondDone > 0; }), 3.f, kSlack);
    Advance(1);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(secondDone, 1);
}

// --- Praise -------------------------------------------------------------------------------

class PraiseTest : public UiEffectsTest {
protected:
    void SetUp() override {
        UiEffectsTest::SetUp();
        GameObject* root = Make("TextEffect");
        label = Make("Praise", root)->AddComponent<eng::Label>();
        effects = root->AddComponent<TextEffectManager>();
        effects->textImage = label;
        // The order of the entries matters, because the praise state selects one by position.
        // AMAZING takes entry 3, "amazing", and its sound is likewise txtEffectClips[3].
        effects->textEff = {{""}, {"good"}, {"great"}, {"amazing"}, {"awesome"}, {"well"}, {"win"}};
        GameCoreManager::SetPLAYSTATE(UserState::GREAT);  // replaced by NONE when first run
        Frames(1);
        audio->TakeRecorded();
    }
    bool Shown() const { return label->gameObject()->activeSelf(); }
    eng::Label* label = nullptr;
    TextEffectManager* effects = nullptr;
};

TEST_F(PraiseTest, APraisePopsInHoldsAndHides) {
    EXPECT_EQ(GameCoreManager::PLAYSTATE(), UserState::NONE);
    EXPECT_FALSE(Shown());
    // Setting the state shows the praise within the call; the text, the double size and the sound
    // are checked before a frame runs.
    GameCoreManager::SetPLAYSTATE(UserState::AMAZING);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(label->text, "amazing");
    EXPECT_FLOAT_EQ(label->transform()->localScale().x, 2.f);
    EXPECT_EQ(PlayedClips(),
              std::vector<std::string>{SoundBank::Get().txtEffectClips[3]->name()});
    // The pop shrinks the text from scale 2 to 1 in 0.15 s.
    Advance(0.15f + kSlack);
    EXPECT_FLOAT_EQ(label->transform()->localScale().x, 1.f);
    EXPECT_TRUE(Shown());
    // Counted from the start of the praise: 0.15 s of pop and 0.5 s of hold make 0.65 s.
    EXPECT_NEAR(0.15f + kSlack + TimeUntil([&] { return !Shown(); }), 0.65f, kSlack);
    EXPECT_FALSE(effects->isPlaying);
}

TEST_F(PraiseTest, TwoPraisesWithinTheShowingTimeShowOnlyTheFirst) {
    GameCoreManager::SetPLAYSTATE(UserState::GOOD);
    Advance(0.4f);
    // Comes at 0.4 s, inside the 0.65 s showing time, so it is dropped and not queued.
    GameCoreManager::SetPLAYSTATE(UserState::GREAT);
    EXPECT_EQ(label->text, "good");
    // Now at 0.7 s. Had the second praise restarted the timer, the text would still show until
    // about 1.05 s.
    Advance(0.3f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(PlayedClips().size(), 1u);
    // Once hidden, the next praise shows.
    GameCoreManager::SetPLAYSTATE(UserState::AWESOME);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(label->text, "awesome");
}

TEST_F(PraiseTest, NoneAndGameOverHideThePraise) {
    GameCoreManager::SetPLAYSTATE(UserState::GOOD);
    GameCoreManager::SetPLAYSTATE(UserState::NONE);
    EXPECT_FALSE(Shown());

    // Game over kills the pop and the hold; the praise hides and the next game's praise shows.
    Advance(1);
    GameCoreManager::SetGAMESTATE(GameState::PLAY);
    GameCoreManager::SetPLAYSTATE(UserState::GREAT);
    Frames(2);
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    Frames(1);
    EXPECT_FALSE(Shown());
    // Game over is enforced frame by frame and not just on the change of state, so a label
    // switched on later is hidden again.
    label->gameObject()->SetActive(true);  // anyone showing it during game over
    Frames(1);
    EXPECT_FALSE(Shown());
    GameCoreManager::SetGAMESTATE(GameState::PLAY);
    // The praise shows at once, which proves that game over also ended the playing state.
    // Otherwise this praise would be dropped like one that comes too early.
    GameCoreManager::SetPLAYSTATE(UserState::WELDONE);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(label->text, "well");
}

TEST_F(PraiseTest, WithoutAPictureThePraiseStaysSilentForGood) {
    // With no label to animate, isPlaying stays set well past the usual 0.65 s. Giving the label
    // back does not clear it, so the next praise is still ignored.
    effects->textImage = {};
    GameCoreManager::SetPLAYSTATE(UserState::GOOD);
    Advance(2);
    EXPECT_TRUE(effects->isPlaying);
    effects->textImage = label;
    GameCoreManager::SetPLAYSTATE(UserState::GREAT);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(PlayedClips().empty());
}

// --- Start banner and cosmetic effects ----------------------------------------------------

TEST_F(UiEffectsTest, TheStartBannerShrinksThenParts) {
    GameObject* banner = Make("Start Banner");
    GameObject* a = Make("Start1", banner);
    GameObject* b = Make("Start2", banner);
    // Moved off centre beforehand, so the check below shows that DoShow puts it back to the
    // origin.
    a->transform()->SetLocalPosition({3, 3, 0});
    auto* fx = banner->AddComponent<StartEffect>();
    fx->start1 = a;
    fx->start2 = b;
    fx->DoShow();
    EXPECT_EQ(a->transform()->localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(b->transform()->localScale(), Vec3(10, 10, 10));
    auto scale = [](GameObject* g) { return g->transform()->localScale().x; };
    // Comparing floats with == works here because the tween lands exactly on its target value. The
    // first part gets there in 1 s, while the second is still larger.
    EXPECT_NEAR(TimeUntil([&] { return scale(a) == 1.f; }), 1.f, kSlack);
    EXPECT_GT(scale(b), 1.f);
    // The first second is added back: the second part reaches scale 1 at 1.5 s, and that moment
    // starts the parting.
    EXPECT_NEAR(1.f + TimeUntil([&] { return scale(b) == 1.f; }), 1.5f, kSlack);
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 0.f);  // parting starts now
    // The two halves move 5 units apart from the centre, to -5 and 5, in 1.25 s.
    Advance(1.25f + kSlack);
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, -5.f);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 5.f);
}

TEST_F(UiEffectsTest, ALightSweepFiresWhileOnAndStopsWhenOff) {
    GameObject* go = Make("Shine");
    TriggerCounter sweeps;
    sweeps.Attach(go->AddComponent<eng::Animator>(), "LightSweep");
    go->AddComponent<LightSweep>();
    Advance(1 - kSlack);
    EXPECT_EQ(sweeps.fired, 0);
    // Ends just after the 5 s mark: 1 s less the slack, then 4 s and twice the slack.
    Advance(2 * 2 + 2 * kSlack);
    EXPECT_EQ(sweeps.fired, 3);  // at 1, 3 and 5 s
    // Switching off drops the running schedule. After switching on, the first sweep again comes
    // after a full second, and the 5 s spent off are not caught up.
    go->SetActive(false);
    Advance(5);
    go->SetActive(true);
    Advance(1 - kSlack);
    EXPECT_EQ(sweeps.fired, 3);
    Advance(2 * kSlack);
    EXPECT_EQ(sweeps.fired, 4);
}

TEST_F(UiEffectsTest, TheBestPointLabelShowsTheStoredBest) {
    auto* label = Make("Best")->AddComponent<eng::Label>("?");
    label->gameObject()->AddComponent<BestPointCtrl>();
    // Stored after the component is added but before its first frame, which shows that the label
    // reads the value at its first run.
    eng::Prefs::SetInt(HashConst::BestScore, 321);
    Frames(1);
    EXPECT_EQ(label->text, "321");
}

TEST_F(UiEffectsTest, AFollowerCirclesItsPathOneSegmentPerTimeMove) {
    // Makes a path point: an object at the given place, of which the follower keeps the transform.
    auto point = [&](const char* name, Vec3 at) {
        GameObject* p = Make(name);
        p->transform()->SetPosition(at);
        return p->transform();
    };
    const Vec3 p0{0, 0, 0}, p1{2, 0, 0};
    // Two points: back and forth, starting towards the second.
    GameObject* two = Make("Two");
    auto* f2 = two->AddComponent<ParticleFollow>();
    f2->point = {point("A", p0), point("B", p1)};
    // One point: it stays there.
    GameObject* one = Make("One");
    one->transform()->SetPosition(p0);
    auto* f1 = one->AddComponent<ParticleFollow>();
    f1->point = {point("C", p0)};

    Frames(1);
    Advance(1);
    // A segment takes 2 s, so 1 s covers half of the 2 units. The tolerance of 0.03 is nearly two
    // frames of movement at 1 unit per second.
    EXPECT_NEAR(two->transform()->position().x, 1.f, 0.03f);  // linear: halfway at 1 s
    Advance(1);
    // The time is now about 2 s, the end of the first segment. A turn of the loop checks an end
    // point and then travels for one more segment, so the list is the order of arrivals.
    for (const Vec3& at : {p1, p0, p1, p0}) {
        EXPECT_NEAR(two->transform()->position().x, at.x, 0.03f);
        EXPECT_EQ(one->transform()->position(), p0);
        Advance(2);
    }
    // With a single point the index wraps back to 0 instead of running off the end of the list.
    EXPECT_EQ(f1->currentPoint, 0);
}

TEST_F(UiEffectsTest, AFloatingEffectRisesAUnitAndGoesUnlessManual) {
    GameObject* floating = Make("Float");
    floating->transform()->SetPosition({0, 1, 0});
    floating->AddComponent<DestroyEffect>();
    // The reference turns false once the object is destroyed. The raw pointer cannot tell and must
    // not be used after that.
    eng::ObjectRef floatingRef(floating);
    GameObject* manual = Make("Manual");
    manual->transform()->SetPosition({0, 1, 0});
    auto* m = manual->AddComponent<DestroyEffect>();
    m->destroyManual = true;
    eng::ObjectRef manualRef(manual);

    Advance(0.5f);
    // The effect rises 1 unit in its 1 s of life: from 1 to 1.5 at the halfway point.
    EXPECT_NEAR(floating->transform()->position().y, 1.5f, 0.02f);
    Advance(0.5f + kSlack);
    EXPECT_FALSE(floatingRef);
    // By now well over the automatic second has passed; the manual effect has neither moved nor
    // gone.
    Advance(2);
    ASSERT_TRUE(manualRef);
    EXPECT_EQ(manual->transform()->position(), Vec3(0, 1, 0));

    // The manual removal waits 3 s of unscaled time, paused or not.
    eng::Time::SetTimeScale(0);
    m->DestroyEffectGame();
    // Stops just short of 3 s; the next wait crosses it. Time scale is 0 throughout, so a removal
    // counted on scaled time would not come at all.
    Advance(3 - kSlack);
    EXPECT_TRUE(manualRef);
    Advance(2 * kSlack);
    EXPECT_FALSE(manualRef);
}

TEST_F(UiEffectsTest, AnUnscaledParticleKeepsPlayingWhilePaused) {
    auto burst = [&](const char* name, GameObject* parent) {
        auto* ps = Make(name, parent)->AddComponent<eng::ParticleSystem>();
        ps->burstCount = 8;
        ps->lifetime = 0.5f;
        ps->duration = 0.5f;
        ps->loop = false;
        // Equal limits give the particles one fixed speed, so nothing about the burst is left to
        // chance.
        ps->startSpeedMin = ps->startSpeedMax = 1;
        return ps;
    };
    eng::ParticleSystem* kept = burst("Kept", nullptr);
    eng::ParticleSystem* child = burst("Kept Child", kept->gameObject());
    kept->gameObject()->AddComponent<UnScaleTimeParticle>();
    eng::ParticleSystem* plain = burst("Plain", nullptr);
    // All bursts must be out before the pause, because the plain system gets no time to emit
    // during it.
    Frames(2);  // the bursts fire
    ASSERT_EQ(kept->particleCount(), 8);
    ASSERT_EQ(plain->particleCount(), 8);

    eng::Time::SetTimeScale(0);
    // 0.6 s is past the 0.5 s lifetime, so particles that age on unscaled time are gone.
    Advance(0.6f);
    EXPECT_EQ(kept->particleCount(), 0);   // lived its half second out
    EXPECT_EQ(child->particleCount(), 0);  // children too
    EXPECT_EQ(plain->particleCount(), 8);  // frozen

    // Running normally, the helper adds nothing: the next burst lives its normal life.
    eng::Time::SetTimeScale(1);
    kept->Play();
    Frames(1);
    // Age is now about 0.42 s, under the 0.5 s lifetime. If the helper also advanced them at
    // normal speed, they would age twice as fast, reach 0.83 s and be gone.
    Advance(0.4f);
    EXPECT_EQ(kept->particleCount(), 8);
}

TEST_F(UiEffectsTest, APolicyTextOpensThePolicyPageFromTheSetting) {
    std::vector<std::string> opened;
    // The handler is global and holds a reference to the local list, so it has to be taken out
    // again before the test ends.
    eng::SetOpenURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto* txt = Make("Policy Text")->AddComponent<ClickAbleTxt>();
    // No setting exists yet, so this click opens the default address. The second click reads the
    // setting afresh and opens the new one.
    txt->OnPointerClick({});
    eng::Settings::Set(ClickAbleTxt::kPolicyUrlSetting, "https://example.com/privacy");
    txt->OnPointerClick({});
    eng::SetOpenURLHandler({});
    // Settings are global too; clearing them keeps this address out of other tests.
    eng::Settings::Clear();
    EXPECT_EQ(opened, (std::vector<std::string>{ClickAbleTxt::kDefaultPolicyUrl,
                                                "https://example.com/privacy"}));
}

// --- The game scene's interface -----------------------------------------------------------

class GameInterfaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Screen::Reset();
        store = eng::Store::OpenMemory();
        eng::Store::SetCurrent(store.get());
        // The stored values go in before the scene is built, so the managers and labels start from
        // them as they would from a saved game.
        eng::Prefs::SetInt(HashConst::Coin, 250);
        eng::Prefs::SetInt(HashConst::BestScore, 40);
        eng::Prefs::SetInt(HashConst::CurrentScore, 7);
        scene = std::make_unique<eng::Scene>();
        eng::InstallEngineSystems(*scene, {.openAudioDevice = false});
        BuildGameScene(*scene, {});
        scene->Frame(kFrame);
    }
    void TearDown() override {
        scene.reset();
        eng::Store::SetCurrent(nullptr);
    }
    // A missing object or label gives a text naming the path. The comparison then fails with a
    // useful message instead of the test crashing on a null pointer.
    std::string Text(const char* path) {
        GameObject* go = scene->Find(path);
        auto* l = go ? go->GetComponent<eng::Label>() : nullptr;
        return l ? l->text : "<missing " + std::string(path) + ">";
    }
    std::unique_ptr<eng::Store> store;
    std::unique_ptr<eng::Scene> scene;
};

TEST_F(GameInterfaceTest, TheClassicTopBarFollowsScoreBestAndCoins) {
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);  // the game screen shows
    scene->Frame(kFrame);
    EXPECT_EQ(Text("Canvas/MainGame/TopUiClassic/Score"), "7");
    EXPECT_EQ(Text("Canvas/MainGame/TopUiClassic/Score Caption"), "SCORE");
    EXPECT_EQ(Text("Canvas/MainGame/TopUiClassic/Best"), "40");
    EXPECT_EQ(Text("Canvas/MainGame/TopUiClassic/Coin"), "250");

    // SetClassicScore adds to the score while SetCoin replaces the amount: 7 and 30 make 37, but
    // 250 coins become 90. The labels follow within the call, with no frame in between.
    GameStatistic::SetClassicScore(30);
    GameStatistic::SetCoin(90);
    EXPECT_EQ(Text("Canvas/MainGame/TopUiClassic/Score"), "37");
    EXPECT_EQ(Text("Canvas/MainGame/TopUiClassic/Coin"), "90");
    EXPECT_EQ(Text("Canvas/MainGame/TopUiClassic/Best"), "40");
    // 37 and 8 make 45, which passes the stored best of 40.
    GameStatistic::SetClassicScore(8);  // past the best: the best follows at once
    EXPECT_EQ(Text("Canvas/MainGame/TopUiClassic/Score"), "45");
    EXPECT_EQ(Text("Canvas/MainGame/TopUiClassic/Best"), "45");

    // The bar sits above the field's top wall, inside the screen.
    GameObject* bar = scene->Find("Canvas/MainGame/TopUiClassic");
    ASSERT_NE(bar, nullptr);
    const eng::WorldRect view = eng::Camera::main()->worldRect();
    const float y = bar->transform()->position().y;
    EXPECT_GT(y, 3.8f);
    EXPECT_LT(y, view.yMax);

    // At seven digits each number keeps to its own box (the text shrinks to fit it), and the
    // boxes meet neither each other, the coin nor the screen's edges.
    GameStatistic::SetClassicScore(9999999 - GameStatistic::CurrentClassicScore());
    GameStatistic::SetCoin(8888888);
    scene->Frame(kFrame);
    std::vector<std::pair<std::string, eng::WorldRect>> boxes;
    for (const char* name : {"Best", "Best Caption", "Score", "Score Caption", "Coin Icon", "Coin"}) {
        GameObject* go = bar->Find(name);
        ASSERT_NE(go, nullptr) << name;
        auto* rect = go->GetComponent<eng::UIRect>();
        ASSERT_NE(rect, nullptr) << name;
        // The icon may have no label; where there is one, it must be allowed to shrink.
        if (auto* l = go->GetComponent<eng::Label>()) EXPECT_TRUE(l->shrinkToFit) << name;
        const eng::WorldRect r = rect->worldRect();
        // The sides keep a margin of 0.05 units to the screen's edge; the top may touch it.
        EXPECT_GE(r.xMin, view.xMin + 0.05f) << name;
        EXPECT_LE(r.xMax, view.xMax - 0.05f) << name;
        EXPECT_LE(r.yMax, view.yMax) << name;
        boxes.emplace_back(name, r);
    }
    // Compares a box with those after it in the list, so six boxes give 15 pairs and none is
    // tested twice or against itself.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const eng::WorldRect &a = boxes[i].second, &b = boxes[j].second;
            // Two boxes are apart when one ends before the other begins on at least one axis.
            // Touching edges count as apart.
            bool apart = a.xMax <= b.xMin || b.xMax <= a.xMin || a.yMax <= b.yMin || b.yMax <= a.yMin;
            EXPECT_TRUE(apart) << boxes[i].first << " and " << boxes[j].first << " overlap";
        }
}

TEST_F(GameInterfaceTest, ThePraiseOfPlayShowsOnTheCanvas) {
    // Looked up before the game screen is shown: the object exists from the time the scene is
    // built and is merely switched off.
    GameObject* praise = scene->Find("Canvas/MainGame/TextEffect/Praise");
    ASSERT_NE(praise, nullptr);
    EXPECT_FALSE(praise->activeSelf());
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    scene->Frame(kFrame);
    GameCoreManager::SetPLAYSTATE(UserState::GREAT);
    EXPECT_TRUE(praise->activeSelf());
    EXPECT_EQ(Text("Canvas/MainGame/TextEffect/Praise"), "GREAT!");
}

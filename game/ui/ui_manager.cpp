/*
 * Decides which screens and panels are on. Screens are registered by name and reached through
 * Show, Hide, FlyIn and FlyOut, while the game's own changes arrive as GameCoreManager hooks that
 * Start ties to Idle, PrePlay, Init, Play and GameOver. Init picks the top bar for the mode;
 * GameOver picks a result panel and may first offer to continue by a countdown. Star and reward
 * bars are redrawn from LevelStarBar and GameStatistic, which hold the numbers. The last two
 * methods fill the online score tables.
 */
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/audio/audio_source.h"
#include "engine/render/animator.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/ads/ads_manager.h"
#include "game/ads/video_ads_initialize.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/ball_return.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/core/server_progress.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_star_bar.h"
#include "game/services/audio_manager.h"
#include "game/online/backend_manager.h"
#include "game/ui/count_down.h"
#include "game/ui/game_over_manager.h"
#include "game/ui/leaderboard_content.h"
#include "game/ui/sl_leader_board.h"
#include "game/ui/reward_notice.h"
#include "game/ui/ui_animation_fly_in.h"

namespace game {

ENG_STATIC_RESET({
    UIManager::instance = nullptr;
    UIManager::isBtnClicking = false;
});

void UIManager::Awake() { instance = this; }

void UIManager::OnDestroy() {
    Unsubscribe();
    if (instance == this) instance = nullptr;
}

void UIManager::Unsubscribe() {
    for (auto& [hook, id] : subs_) hook->Unsubscribe(id);
    subs_.clear();
    // The star hook passes an int, so it cannot sit in subs_ with the parameterless hooks and has
    // its own id, where 0 means not subscribed.
    if (starSub_) LevelStarBar::OnStarProcess.Unsubscribe(starSub_);
    starSub_ = 0;
}

// ---- the registry ----

void UIManager::RegisterScreen(const std::string& name, eng::GameObject* root, ScreenKind kind) {
    if (!root) {
        eng::Log::Line("UIManager: no object to register as " + name);
        return;
    }
    bool replaced = false;
    // A name registered again keeps its place in the list and gets the new object, so
    // VisibleScreens reports it once.
    for (Entry& e : screens_)
        if (e.name == name) {
            e.root = root;
            e.kind = kind;
            replaced = true;
        }
    if (!replaced) screens_.push_back({name, root, kind});
    if (name == kMainMenu) mainMenu = root;
    else if (name == kMainGame) mainGame = root;
    else if (name == kPauseMenu) pauseMenu = root;
    else if (name == kGameOverPanel) gameOverPanel = root;
    else if (name == kShopMenu) shopMenu = root;
    else if (name == kWelcome) welcomeImage = root;
}

const UIManager::Entry* UIManager::Find(const std::string& name) const {
    for (const Entry& e : screens_)
        if (e.name == name) return &e;
    return nullptr;
}

eng::GameObject* UIManager::Screen(const std::string& name) const {
    const Entry* e = Find(name);
    return e ? e->root.Get() : nullptr;
}

bool UIManager::IsShown(const std::string& name) const {
    eng::GameObject* go = Screen(name);
    return go && go->activeInHierarchy();
}

void UIManager::SetActive(const eng::ObjectRef& obj, bool on) {
    if (eng::GameObject* go = obj.Get()) go->SetActive(on);
}

void UIManager::Show(const std::string& name) {
    if (eng::GameObject* go = Screen(name)) go->SetActive(true);
}

void UIManager::Hide(const std::string& name) {
    if (eng::GameObject* go = Screen(name)) go->SetActive(false);
}

// done runs at once when the screen is missing or has no UIAnimationFlyIn. Otherwise DoShow owns
// it, and a later DoShow or DoHide on the same panel drops it, so nothing essential should hang on
// it alone.
void UIManager::FlyIn(const std::string& name, std::function<void()> done) {
    eng::GameObject* go = Screen(name);
    if (!go) {
        if (done) done();
        return;
    }
    go->SetActive(true);
    if (auto* anim = go->GetComponent<UIAnimationFlyIn>()) anim->DoShow(std::move(done));
    else if (done) done();
}

void UIManager::FlyOut(const std::string& name, std::function<void()> done) {
    eng::GameObject* go = Screen(name);
    if (!go) {
        if (done) done();
        return;
    }
    eng::ObjectRef ref(go);
    // Switches off before calling done, so done finds the panel already hidden. The reference
    // covers a panel destroyed during its slide.
    auto off = [ref, done = std::move(done)] {
        SetActive(ref, false);
        if (done) done();
    };
    if (auto* anim = go->GetComponent<UIAnimationFlyIn>(); anim && go->activeInHierarchy())
        anim->DoHide(std::move(off));
    else
        off();
}

std::vector<UIManager::Shown> UIManager::VisibleScreens() const {
    std::vector<Shown> out;
    for (const Entry& e : screens_)
        if (eng::GameObject* go = e.root.Get(); go && go->activeInHierarchy())
            out.push_back({e.name, e.kind});
    return out;
}

// ---- start-up ----

void UIManager::Start() {
    // skipStartUp leaves out the welcome picture and, with it, AfterWelcome, so neither the policy
    // step nor the start menu follows from here.
    if (!skipStartUp) {
        SetActive(welcomeImage, true);
        SetActive(ballParticle, false);
        eng::ObjectRef self(gameObject());
        eng::Tweens::DelayedCall(
            welcomeTime, [this, self] {
                if (self.Get()) AfterWelcome();
            },
            /*unscaled=*/true);
    } else {
        SetActive(welcomeImage, false);
    }
    SetActive(mainMenu, true);
    // The panels close at the end of this first frame, once every panel component has had
    // its first run (the bonus notice wires its buttons then).
    hidePanels_ = true;
    SetLevelReward();
    Set100BallReward();

    auto sub = [this](eng::Hook<>& hook, std::function<void()> fn) {
        subs_.push_back({&hook, hook.Subscribe(std::move(fn))});
    };
    sub(GameCoreManager::ActionOnIdle, [this] { Idle(); });
    sub(GameCoreManager::ActionOnPrePlay, [this] { PrePlay(); });
    sub(GameCoreManager::ActionOnInitClassicMode, [this] { Init(GameCoreManager::playeMode); });
    sub(GameCoreManager::ActionOnInitLevelMode, [this] {
        Init(GameCoreManager::playeMode);
        Restart();
    });
    sub(GameCoreManager::ActionOnInit100BallMode, [this] {
        Init(GameCoreManager::playeMode);
        Restart();
    });
    // PREPLAY has two handlers, PrePlay for the bars and Play for the panels. They switch
    // different objects, so the order in which they run does not matter.
    sub(GameCoreManager::ActionOnPrePlay, [this] { Play(); });
    sub(GameCoreManager::ActionOnPlay, [this] { Play(); });
    sub(GameCoreManager::ActionOnGameOver, [this] { GameOver(GameCoreManager::playeMode); });
    sub(LevelStarBar::OnBarChange, [this] { ShowStarBar(); });
    starSub_ = LevelStarBar::OnStarProcess.Subscribe([this](int t) {
        if (t >= 0 && t < static_cast<int>(starsAnim.size()))
            if (eng::Animator* a = starsAnim[t].Get()) a->Play("starProcess");
    });
}

void UIManager::LateUpdate() {
    if (!hidePanels_) return;
    hidePanels_ = false;
    // A game may have reached PAUSE or GAMEOVER during that first frame; its panel is then wanted
    // and stays as it is.
    if (GameCoreManager::GAMESTATE() != GameState::PAUSE) SetActive(pauseMenu, false);
    if (GameCoreManager::GAMESTATE() != GameState::GAMEOVER) SetActive(gameOverPanel, false);
    SetActive(shopMenu, false);
}

void UIManager::AfterWelcome() {
    SetActive(welcomeImage, false);
    // A game started meanwhile (a driver run, a quick player): the start-up screens stay away.
    if (GameCoreManager::GAMESTATE() != GameState::IDLE) return;
    if (policyInit) policyInit();
    // Read after policyInit, so a 1 stored during that call already opens the start menu. Any
    // other value leaves it closed.
    if (eng::Prefs::GetInt("Policy") == 1) FlyIn(kStartMenu);
}

// ---- game states ----

void UIManager::Idle() {
    SetActive(gameOverPanel, false);
    SetActive(mainGame, false);
    SetActive(shopMenu, false);
    SetActive(pauseMenu, false);
    SetActive(mainMenu, true);
}

void UIManager::PrePlay() {
    SetActive(topUiClassic, false);
    SetActive(topUi100Balls, false);
    SetActive(topUiLevel, true);
    SetActive(buttonMain, true);
}

// m is 0 for classic, 1 for levels and 2 for 100 balls; any other value leaves all three top bars
// off.
void UIManager::Init(int m) {
    SetActive(topUiClassic, m == 0);
    SetActive(topUiLevel, m == 1);
    SetActive(topUi100Balls, m == 2);
    SetActive(buttonMain, true);
    SetActive(mainGame, true);
    SetActive(mainMenu, false);
    SetActive(shopMenu, false);
    SetActive(pauseMenu, false);
}

void UIManager::Play() {
    SetActive(gameOverPanel, false);
    SetActive(mainMenu, false);
    SetActive(shopMenu, false);
    SetActive(pauseMenu, false);
    SetActive(highScorePartcle, false);
    SetActive(mainGame, true);
    // The button that led back into play (a continue, resume, restart) was released on the
    // panel: its press must not swallow the player's next shot.
    isBtnClicking = false;
    for (const eng::ObjectRef& star : starsResultAnim) SetActive(star, false);
}

void UIManager::MainMenuCallBack() {
    SetLevelReward();
    Set100BallReward();
    GameCoreManager::SetGAMESTATE(GameState::IDLE);
    if (mainMenu) return;
    // No main menu in this build of the scene: the way back to it is a fresh classic game,
    // one frame later (the caller may still be tidying the game that ended).
    eng::Log::Line("no main menu: starting a fresh classic game");
    eng::ObjectRef self(gameObject());
    eng::Tweens::DelayedCall(
        0, [self] {
            // Checked again when the call fires: if something started a game in the meantime, the
            // state is no longer IDLE and that game is left alone.
            if (!self.Get() || GameCoreManager::GAMESTATE() != GameState::IDLE) return;
            GameCoreManager::playeMode = 0;
            if (GameCoreManager::instance) GameCoreManager::instance->RestartEvent();
        },
        /*unscaled=*/true);
}

void UIManager::Shop(bool goToShop) {
    if (goToShop) FlyIn(kShopMenu);
    else FlyOut(kShopMenu);
}

// ---- set-up of a level or 100-balls game ----

void UIManager::ResetStars() {
    for (auto& star : starsAnim)
        if (eng::Animator* a = star.Get()) a->Play("starNomal");
}

void UIManager::ShowStarBar() {
    eng::Slider* bar = sliderStar.Get();
    if (bar) {
        // A maximum below 1 is raised to 1, so a maxValue of 0 gives the slider a range that ends
        // at 1 and not an empty one.
        bar->SetMaxValue(static_cast<float>(std::max(LevelStarBar::maxValue, 1)));
        bar->SetValueWithoutNotify(static_cast<float>(LevelStarBar::value));
    }
    if (LevelStarBar::starsLit == 0) ResetStars();
}

// Resets by mode: a level game clears its star bar, returned-ball count and cleared flag and may
// launch again, a 100-balls game goes through Restart100Ball, and a classic game only has its
// reward bars redrawn.
void UIManager::Restart() {
    if (GameCoreManager::playeMode == 1) {
        if (eng::Slider* bar = sliderStar.Get()) bar->SetValueWithoutNotify(0);
        ResetStars();
        BallReturn::totalBallReturn = 0;
        LevelManager::SetlevelClear(false);
        if (BallLauncher::instance) BallLauncher::instance->ableToLaunch = true;
    } else if (GameCoreManager::playeMode == 2) {
        Restart100Ball();
    }
    SetLevelReward();
    Set100BallReward();
}

void UIManager::Restart100Ball() {
    BallReturn::totalBallReturn = 0;
    GameCoreManager::SetGAMESTATE(GameState::INIT_100BALLS);
    if (BallLauncher::instance) BallLauncher::instance->ableToLaunch = true;
    Set100BallReward();
}

// Tidies up much as Restart does for a level, but leaves the cleared flag as it is and then hands
// over to the catalogue. A false result or a missing LevelManager is only logged, and by then the
// bar and counters are already reset.
void UIManager::NextLevel() {
    if (eng::Slider* bar = sliderStar.Get()) bar->SetValueWithoutNotify(0);
    ResetStars();
    BallReturn::totalBallReturn = 0;
    if (BallLauncher::instance) BallLauncher::instance->ableToLaunch = true;
    SetLevelReward();
    // The catalogue picks the entry (the next one after a clear) and starts it.
    if (LevelManager::instance && LevelManager::instance->NextLevel()) return;
    eng::Log::Line("next level: the catalogue could not start a level");
}

// ---- the star bar ----

void UIManager::SetSliderMaxValue(int maxValue) { LevelStarBar::SetSliderMaxValue(maxValue); }
void UIManager::SetSliderValue(int value) { LevelStarBar::SetSliderValue(value); }
void UIManager::SetLevelStarProcess(int trigger, bool saveScore) {
    LevelStarBar::SetLevelStarProcess(trigger, saveScore);
}

// ---- reward bars ----

void UIManager::SetLevelReward() {
    // The bar spans ten steps, so a count of 5 stands in the middle, where the smaller bonus falls
    // due, and 10 fills it. The value is set without notifying, as this is a redraw and not input.
    if (eng::Slider* s = levelRewardSlide.Get()) {
        s->SetMinValue(0);
        s->SetMaxValue(10);
        s->SetValueWithoutNotify(static_cast<float>(GameStatistic::CurrentReward()));
    }
}

void UIManager::Set100BallReward() {
    if (eng::Slider* s = _100BallRewardSlider.Get()) {
        s->SetMinValue(0);
        s->SetMaxValue(10);
        s->SetValueWithoutNotify(static_cast<float>(GameStatistic::Current100Reward()));
    }
}

// ---- the game-over panel ----

void UIManager::Test() {
    int m = GameCoreManager::playeMode;
    SetActive(gameOverPanelClassic, m == 0);
    SetActive(gameOverPanelLevel, m == 1);
    SetActive(gameOverPanel100ball, m == 2);
}

// A lost level or classic game gets one offer to continue. The mode's timeContinuePlay flag is 0
// on the first loss, is set to 1 and a countdown starts; if the player plays on and loses again,
// the 1 leads straight to the failed result, which puts it back to 0. Cleared levels and 100-balls
// games bypass all this.
void UIManager::GameOver(int m) {
    Test();
    SetActive(gameOverPanel, true);
    if (m == 2) {
        Do100RewardProcess();
        return;
    }
    if (m == 1 && LevelManager::levelClear()) {
        LevelCleared();
        return;
    }
    if (m == 1) {
        if (GameStatistic::timeContinuePlayLevelMode != 0) {
            DoLevelFaild();
            return;
        }
        GameStatistic::timeContinuePlayLevelMode = 1;
        CountDown* cd = countDownLevel.Get();
        if (!cd) {
            DoLevelFaild();
            return;
        }
        cd->gameObject()->SetActive(true);
        eng::ObjectRef self(gameObject());
        // The first callback puts up the offer and hides the result; the second swaps them back,
        // resets the flag and fills in the failure. Both test self first because the countdown may
        // outlast this object.
        cd->StartCountDown(
            [this, self] {
                if (!self.Get()) return;
                SetActive(countDownScreen, true);
                SetActive(removeLineLevel, true);
                SetActive(resultScreen, false);
            },
            [this, self] {
                if (!self.Get()) return;
                GameStatistic::timeContinuePlayLevelMode = 0;
                SetActive(countDownScreen, false);
                SetActive(resultScreen, true);
                SetLevelGameOVerResult();
                if (AudioManager::instance) AudioManager::PlayOneShot(AudioManager::instance->levelFaild);
                if (CountDown* c = countDownLevel.Get()) c->gameObject()->SetActive(false);
            });
        return;
    }
    // Classic.
    if (GameStatistic::timeContinuePlayClassicMode != 0) {
        DoClassicModeFaild();
        return;
    }
    GameStatistic::timeContinuePlayClassicMode = 1;
    CountDown* cd = countDownClassic.Get();
    if (!cd) {
        DoClassicModeFaild();
        return;
    }
    cd->gameObject()->SetActive(true);
    eng::ObjectRef self(gameObject());
    cd->StartCountDown(
        [this, self] {
            if (!self.Get()) return;
            SetActive(scoreGroup, false);
            SetActive(gameOvergroup, false);
            SetActive(removeLine, true);
            SetActive(continoueGroup, true);
        },
        [this, self] {
            if (!self.Get()) return;
            GameStatistic::timeContinuePlayClassicMode = 0;
            SetActive(scoreGroup, true);
            SetActive(gameOvergroup, true);
            SetActive(removeLine, false);
            SetActive(continoueGroup, false);
            SetClassicScore();
            if (CountDown* c = countDownClassic.Get()) {
                if (auto* src = c->gameObject()->GetComponent<eng::AudioSource>()) src->Stop();
                c->gameObject()->SetActive(false);
            }
        });
}

void UIManager::LevelCleared() {
    if (AudioManager::instance) AudioManager::PlayOneShot(AudioManager::instance->levelClear);
    SetActive(countDownScreen, false);
    SetActive(resultScreen, true);
    const int reward = GameStatistic::CurrentReward();
    if (eng::Slider* s = levelRewardSlide.Get()) s->SetValueWithoutNotify(static_cast<float>(reward));
    // Only a multiple of 5 can bring a bonus. A count of 7 goes straight to the result; 5 passes
    // this test and has 5 % 10 = 5, so the amount is 10; with 10 both remainders are 0 and the
    // amount is 25.
    if (reward % 5 != 0) {
        SetLevelGameOVerResult();
        return;
    }
    int amount;
    if (reward % 10 != 0) {
        if (eng::Prefs::GetInt("reward10") != 0) {
            SetLevelGameOVerResult();
            return;
        }
        // The two preferences lock each other in turn: the bonus at 5 marks reward10 and frees
        // reward20, and the one at 10 does the reverse. Clearing another level while the count
        // still stands at the same milestone therefore gives the plain result and no second bonus.
        eng::Prefs::SetInt("reward10", 1);
        eng::Prefs::SetInt("reward20", 0);
        AdsManager::SetReward(RewardType::Bonus10Star);
        amount = 10;
    } else {
        if (eng::Prefs::GetInt("reward20") != 0) {
            SetLevelGameOVerResult();
            return;
        }
        eng::Prefs::SetInt("reward20", 1);
        eng::Prefs::SetInt("reward10", 0);
        AdsManager::SetReward(RewardType::Bonus25Star);
        amount = 25;
        GameStatistic::SetReward(true);
    }
    RewardNotice* notice = rewardNotice.Get();
    if (!notice) {
        SetLevelGameOVerResult();
        return;
    }
    notice->SetReward(amount);
    notice->gameObject()->SetActive(true);
    if (auto* anim = notice->GetComponent<UIAnimationFlyIn>()) anim->DoShow();
}

void UIManager::DoClassicModeFaild() {
    GameStatistic::timeContinuePlayClassicMode = 0;
    SetActive(scoreGroup, true);
    SetActive(gameOvergroup, true);
    SetActive(removeLine, false);
    SetActive(continoueGroup, false);
    SetClassicScore();
    if (CountDown* c = countDownClassic.Get()) c->gameObject()->SetActive(false);
    if (VideoAdsInitialize::instance) VideoAdsInitialize::instance->ShowInterstitialAd();
}

void UIManager::DoLevelFaild() {
    GameStatistic::timeContinuePlayLevelMode = 0;
    SetLevelGameOVerResult();
    SetActive(countDownScreen, false);
    SetActive(resultScreen, true);
    if (AudioManager::instance) AudioManager::PlayOneShot(AudioManager::instance->levelFaild);
}

void UIManager::SetClassicScore() {
    const int score = eng::Prefs::GetInt(HashConst::CurrentScore);
    // Equality is enough, so a score that ties the stored best also turns the particles on. A new
    // best must have been stored before this runs, or the two values differ.
    SetActive(highScorePartcle, score == eng::Prefs::GetInt(HashConst::BestScore));
    eng::AudioSource* src = countScoreSource.Get();
    if (src && eng::Prefs::GetInt(HashConst::Sound) == 0) src->Play();
    eng::Ref<eng::TextRenderer> label = gameScoreTxt;
    eng::Ref<eng::AudioSource> srcRef = countScoreSource;
    if (eng::TextRenderer* t = label.Get()) t->text = "0";
    // Counts from 0 up to the score over timeAnimation. The cast drops fractions, so 41.9 shows as
    // 41 and the full score appears only at the end.
    eng::Tweens::Float(gameObject(), 0, static_cast<float>(score), timeAnimation,
                       [label](float v) {
                           if (eng::TextRenderer* t = label.Get())
                               t->text = std::to_string(static_cast<int>(v));
                       })
        .OnComplete([srcRef] {
            if (eng::AudioSource* a = srcRef.Get()) a->Stop();
        });
}

void UIManager::LightResultStar(int i) {
    if (i < 0 || i >= static_cast<int>(starsResultAnim.size())) return;
    SetActive(starsResultAnim[i], true);
    if (AudioManager::instance) AudioManager::PlayOneShot(AudioManager::instance->showStarClip);
}

void UIManager::SetLevelGameOVerResult() {
    const bool cleared = LevelManager::levelClear();
    // The same name as the top bar gives it: the normal level's own number, or Bonus.
    if (eng::TextRenderer* t = currLvelTxt.Get()) {
        // CurrentLevel is an index into the catalogue, while levelID is the normal level's number
        // counted from 0: index 12 with levelID 11 reads "Level - 12". An index outside the
        // catalogue falls back on index + 1.
        const int i = GameStatistic::CurrentLevel();
        const auto& all = LevelManager::allLevels;
        const bool known = i >= 0 && i < static_cast<int>(all.size());
        if (known && all[i].isSpecialLevel) t->text = "Bonus";
        else t->text = "Level - " + std::to_string(known ? all[i].levelID + 1 : i + 1);
    }
    for (auto& img : starsResult)
        if (eng::Image* i = img.Get()) i->color = eng::Color(0.5f, 0.5f, 0.5f, 1);
    SetActive(highScorePartcle, cleared);
    if (eng::TextRenderer* t = resultText.Get()) t->text = cleared ? "CLEAR!!!" : "FAIL";
    if (eng::Image* img = nextOrRetryImg.Get()) {
        img->sprite = cleared ? nextSprite : retrySprite;
        img->color = cleared ? nextColor : retryColor;
    }
    if (eng::TextRenderer* t = nextOrRestryTxt.Get()) t->text = cleared ? "Next" : "Retry";

    int stars;
    if (LevelManager::LoggedIn()) {
        ServerProgress* sp = GameStatistic::serverProgress;
        int n = sp->unlockedLevelCount();
        // The stored stars are asked for only on the newest unlocked level; other levels count as
        // 3. With n = 8, level index 7 reads its own stars and index 3 gives 3. The test n > 0
        // keeps -1 from being used as an index.
        stars = GameStatistic::CurrentLevel() == n - 1 && n > 0 ? sp->unlockedLevelStar(n - 1) : 3;
    } else {
        stars = eng::Prefs::GetInt(HashConst::Key(HashConst::LevelStar, GameStatistic::CurrentLevel()));
    }
    // LightResultStar only switches on, so stars from the previous result must go off first.
    for (const eng::ObjectRef& star : starsResultAnim) SetActive(star, false);
    eng::ObjectRef self(gameObject());
    auto later = [this, self](float delay, int i) {
        eng::Tweens::DelayedCall(
            delay, [this, self, i] {
                if (self.Get()) LightResultStar(i);
            },
            /*unscaled=*/true);
    };
    // A clear lights all three whatever was stored, at 0, 0.15 and 0.25 seconds; two stars come at
    // 0 and 0.25. Unscaled time keeps the sequence going if the game clock is stopped.
    if (cleared || stars == 3) {
        LightResultStar(0);
        later(0.15f, 1);
        later(0.25f, 2);
    } else if (stars == 2) {
        LightResultStar(0);
        later(0.25f, 1);
    } else if (stars == 1) {
        LightResultStar(0);
    }
    if (VideoAdsInitialize::instance) VideoAdsInitialize::instance->ShowInterstitialAd();
}

// Follows the 5 and 10 rule of LevelCleared but without the preference locks: each game over that
// finds the count on a multiple of 5 brings the notice up. At 5 the amount is 10; at 10 it is 25
// and SetReward100 is called as well.
void UIManager::Do100RewardProcess() {
    const int reward = GameStatistic::Current100Reward();
    if (eng::Slider* s = _100BallRewardSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(reward));
    if (reward % 5 != 0) return;
    int amount = 10;
    if (reward % 10 != 0) {
        AdsManager::SetReward(RewardType::Bonus10Star);
    } else {
        AdsManager::SetReward(RewardType::Bonus25Star);
        amount = 25;
        GameStatistic::SetReward100(true);
    }
    if (RewardNotice* notice = rewardNotice.Get()) {
        notice->SetReward(amount);
        notice->gameObject()->SetActive(true);
    }
}

void UIManager::GetLeaderBoard(bool reload) {
    BackendManager* bm = BackendManager::instance;
    SL_LeaderBoard* board = SL_LeaderBoard::instance;
    // With reload false the window is opened and its rows are set up before being filled; with
    // true only the existing rows are refilled, which suits new data arriving while it is open.
    if (!reload) {
        eng::GameObject* overlay = simpleLogin.Get();
        eng::GameObject* window = overlay ? overlay->Find("LeaderBoard_HAS") : nullptr;
        if (overlay) overlay->SetActive(true);
        if (window) {
            window->SetActive(true);
            if (auto* fly = window->GetComponent<UIAnimationFlyIn>()) fly->DoShow();
        }
        // Read again because switching the window on may be what sets the board's instance.
        board = SL_LeaderBoard::instance;
        if (!board) return;
        board->ClearUI();
        board->SpawnUI(100);
        // The icon depends on the row's position alone: indices 0 to 2, 3 and 4, and 5 onward each
        // show a different one.
        for (size_t i = 0; i < board->leaderboardUI.size(); ++i) {
            LeaderboardContent* row = board->leaderboardUI[i].Get();
            if (!row) continue;
            if (eng::GameObject* g = row->paypalIcon.Get()) g->SetActive(i <= 2);
            if (eng::GameObject* g = row->dollarIcon.Get()) g->SetActive(i == 3 || i == 4);
            if (eng::GameObject* g = row->levelUpIcon.Get()) g->SetActive(i >= 5);
        }
    }
    if (!board) return;
    const std::vector<Score> none;
    const std::vector<Score>& scores = bm ? bm->boardRoot.data.scores : none;
    for (size_t i = 0; i < board->leaderboardUI.size(); ++i) {
        LeaderboardContent* row = board->leaderboardUI[i].Get();
        if (!row) continue;
        if (i < scores.size()) {
            if (eng::Image* bg = row->bgImage.Get()) bg->color = i % 2 == 0 ? row->color1 : row->color2;
            row->SetValue(std::to_string(i + 1), scores[i].user.username, std::to_string(scores[i].score));
        } else {
            row->SetValue("--", "--", "--");
        }
    }
}

void UIManager::GetTop3() {
    BackendManager* bm = BackendManager::instance;
    const std::vector<Score> none;
    const std::vector<Score>& scores = bm ? bm->boardRoot.data.scores : none;
    auto set = [](std::vector<eng::TextRenderer*>& labels, size_t i, const std::string& text) {
        if (i < labels.size() && labels[i]) labels[i]->text = text;
    };
    for (size_t i = 0; i < 3; ++i) {
        if (i < scores.size()) {
            std::string user = scores[i].user.username;
            // toupper is undefined for negative values other than EOF, and plain char may be
            // signed, hence the detour through unsigned char. The change is made byte by byte.
            for (char& c : user) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            std::string level = "--";  // a level the catalogue does not have
            const auto& all = LevelManager::allLevels;
            // The level sent with a score is an index into the catalogue and may lie outside the
            // one loaded here. The range is tested before the cast to size_t, which would turn a
            // negative number into a huge index.
            if (scores[i].level >= 0 && scores[i].level < static_cast<std::int64_t>(all.size())) {
                const LevelData& d = all[static_cast<size_t>(scores[i].level)];
                level = d.isSpecialLevel ? "Special: " + std::to_string(d.specialID)
                                         : "Level: " + std::to_string(d.levelID + 1);
            }
            set(top3Rank, i, std::to_string(i + 1));
            set(top3Score, i, std::to_string(scores[i].score));
            set(top3User, i, user);
            set(top3Level, i, level);
        } else {
            for (auto* l : {&top3Rank, &top3Score, &top3User, &top3Level}) set(*l, i, "--");
        }
    }
    // Fired even when there were no scores, so listeners find the labels written, with dashes if
    // need be.
    GameOverManager::OnLoadTop3Done.Invoke();
}

}  // namespace game

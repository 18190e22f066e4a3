/*
 * Runs the game-over panels: wires their buttons, keeps the score and coin labels current and
 * picks the message for the mode played. Start subscribes to buttons and to static hooks and
 * stores an undo function for each subscription. A game over arrives through OnGameStateChange,
 * which also switches the top-3 area to loading until `OnLoadTop3Done`. The continue handlers take
 * coins or ask for a video, then freeze the running countdown.
 */
#include "game/ui/game_over_manager.h"

#include <cctype>

#include "engine/platform/log.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/ui/button.h"
#include "game/ads/ads_manager.h"
#include "game/ads/video_ads_initialize.h"
#include "game/board/block_spawner.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_state.h"
#include "game/core/game_statistic.h"
#include "game/levels/level_manager.h"
#include "game/online/backend_manager.h"
#include "game/services/audio_manager.h"
#include "game/ui/count_down.h"
#include "game/ui/ui_manager.h"

namespace game {

ENG_STATIC_RESET({
    GameOverManager::instance = nullptr;
    GameOverManager::OnStartLoadTop3.Clear();
    GameOverManager::OnLoadTop3Done.Clear();
});

namespace {

void Write(const eng::Ref<eng::TextRenderer>& label, const std::string& text) {
    if (eng::TextRenderer* t = label.Get()) t->text = text;
}

void Show(const eng::ObjectRef& obj, bool on) {
    if (eng::GameObject* go = obj.Get()) go->SetActive(on);
}

std::string Upper(std::string s) {
    // The cast matters: std::toupper is undefined for negative values, which a plain char can
    // hold. It works byte by byte, so "Ana" becomes "ANA".
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Freezes the countdown without running its done action. The clock loop goes on, so callers stop
// it themselves.
void Stop(const eng::Ref<CountDown>& cd) {
    if (CountDown* c = cd.Get()) c->startCountDown = false;
}

}  // namespace

void GameOverManager::Awake() { instance = this; }

void GameOverManager::Start() {
    // Subscribes a member function to a button's click and skips a button that is not set.
    auto wire = [this](const eng::Ref<eng::Button>& ref, void (GameOverManager::*fn)()) {
        eng::Button* b = ref.Get();
        if (!b) return;
        eng::HookId id = b->onClick.Subscribe([this, fn] { (this->*fn)(); });
        // The undo holds a reference it can test, since the button may be destroyed before this
        // manager.
        buttonSubs_.push_back([ref, id] {
            if (eng::Button* alive = ref.Get()) alive->onClick.Unsubscribe(id);
        });
    };
    wire(closePanelClassic, &GameOverManager::OnClosePanelClassic);
    wire(closePanelLevel, &GameOverManager::OnClosePanel);
    wire(closePanel100Ball, &GameOverManager::OnClosePanel);
    wire(continuePlayClassicWithCoint, &GameOverManager::OnContinueClassicWithCoins);
    wire(continuePlayClassicWithAds, &GameOverManager::OnContinueClassicWithAds);
    wire(restarClassic, &GameOverManager::OnRestartClassic);
    wire(continuePlayLevel, &GameOverManager::OnContinueLevel);
    wire(continuePlayLevelAds, &GameOverManager::OnContinueLevelAds);
    wire(restartNextLevel, &GameOverManager::OnNextLevel);
    wire(_100BallRestartButton, &GameOverManager::On100BallRestart);
    wire(adsForFreeCoins, &GameOverManager::OnFreeCoins);
    wire(adsForFreeCoinsLevel, &GameOverManager::OnFreeCoins);
    // Wired by hand because its action is a lambda, while `wire` takes member functions.
    if (eng::Button* ok = noticeOk.Get()) {
        eng::Ref<eng::Button> ref(ok);
        eng::HookId id = ok->onClick.Subscribe([this] { Show(notice, false); });
        buttonSubs_.push_back([ref, id] {
            if (eng::Button* alive = ref.Get()) alive->onClick.Unsubscribe(id);
        });
    }
    Show(notice, false);

    auto sub = [this](eng::Hook<>& hook, std::function<void()> fn) {
        eng::HookId id = hook.Subscribe(std::move(fn));
        // Keeping a reference to the hook is fine here because the hooks passed in are static and
        // outlive the manager.
        staticSubs_.push_back([&hook, id] { hook.Unsubscribe(id); });
    };
    sub(GameStatistic::On100BallScoreChange,
        [this] { Write(_100ballScoreResult, std::to_string(GameStatistic::Mode100Score())); });
    sub(GameStatistic::OnCoinChange, [this] { ShowCoins(); });
    // Writes back the present sum. It stands after the subscription so that a change notice it
    // causes reaches ShowCoins.
    GameStatistic::SetCoin(GameStatistic::CurrentCoin());
    sub(GameStatistic::OnLevelScoreChange,
        [this] { Write(levelScore, "Score: " + std::to_string(GameStatistic::scoreLevel)); });
    // This hook passes a GameState, so it cannot go through `sub`, which takes hooks without
    // arguments.
    eng::HookId sid = GameCoreManager::OnGameStateChange.Subscribe([this](GameState s) { OnGameStateChange(s); });
    staticSubs_.push_back([sid] { GameCoreManager::OnGameStateChange.Unsubscribe(sid); });
    sub(OnStartLoadTop3, [this] {
        Show(top3Panel, false);
        Show(top3Loading, true);
    });
    sub(OnLoadTop3Done, [this] {
        Show(top3Panel, true);
        Show(top3Loading, false);
    });
}

void GameOverManager::Unsubscribe() {
    for (auto& off : staticSubs_) off();
    // Emptying the list makes a second call harmless; OnDestroy and the destructor both come here.
    staticSubs_.clear();
}

void GameOverManager::OnDestroy() {
    for (auto& off : buttonSubs_) off();
    buttonSubs_.clear();
    Unsubscribe();
    if (instance == this) instance = nullptr;
}

GameOverManager::~GameOverManager() {
    // The static hooks hold `this`, so they must let go even if OnDestroy never ran.
    Unsubscribe();
    if (instance == this) instance = nullptr;
}

void GameOverManager::ShowCoins() {
    for (auto& label : coinTxtGameOver) Write(label, std::to_string(GameStatistic::CurrentCoin()));
}

void GameOverManager::ShowNotice(const std::string& text) {
    Write(noticeText, text);
    Show(notice, true);
}

void GameOverManager::OnGameStateChange(GameState state) {
    // Other states leave the panels as they are.
    if (state != GameState::GAMEOVER) return;
    OnStartLoadTop3.Invoke();
    const bool in = BackendManager::isLogedIn;
    const std::string& name = BackendManager::userName;
    // Mode 2 is the 100-ball game, 1 the levels, and any other value counts as classic.
    switch (GameCoreManager::playeMode) {
        case 2:
            Write(_100ballPushUpText, in ? "Don't give up, " + Upper(name) + "!!!" : "Don't give up, Guest!!!");
            break;
        case 1: {
            // The level message is written to both labels or to neither.
            if (!levelPushUp1 || !levelPushUp2) break;
            std::string text = LevelManager::levelClear()
                                   ? (in ? "Awesome, " + Upper(name) + "!!!" : "Awesome, Guest!!!")
                                   : (in ? "Don't give up, " + Upper(name) + "!!!" : "Don't give up, Guest!!!");
            Write(levelPushUp1, text);
            Write(levelPushUp2, text);
            break;
        }
        default:
            // Unlike the other two modes, classic shows the name as it is, not in capitals.
            Write(classicPushUpText, in ? "Don't give up, " + name + "!!!" : "Don't give up, Guest!!!");
            break;
    }
}

void GameOverManager::OnClosePanelClassic() {
    if (UIManager::instance) UIManager::instance->MainMenuCallBack();
    if (GameCoreManager::instance) GameCoreManager::instance->ResetData();
}

// Shared by the level and 100-ball panels. Unlike the classic one, it does not call ResetData.
void GameOverManager::OnClosePanel() {
    if (UIManager::instance) UIManager::instance->MainMenuCallBack();
}

void GameOverManager::OnContinueClassicWithCoins() {
    // Having exactly the price is enough and leaves 0. With less, nothing but a log line happens,
    // and the countdown runs on.
    if (GameStatistic::CurrentCoin() < kContinuePrice) {
        eng::Log::Line("Not Enough Star");
        return;
    }
    GameStatistic::SetCoin(GameStatistic::CurrentCoin() - kContinuePrice);
    Stop(classicCountDown);
    // Needed because the countdown stops the clock sound itself only when it runs out, and it has
    // just been frozen.
    AudioManager::StopLoop();
    if (BlockSpawner::instance) BlockSpawner::instance->Remove3Line();
}

void GameOverManager::OnContinueClassicWithAds() {
    AdsManager::SetReward(RewardType::ContinuePlayClassic);
    if (!VideoAdsInitialize::instance || !VideoAdsInitialize::instance->ShowRewardedVideo()) {
        // Nothing to watch: say so, and leave the offer running.
        ShowNotice(AdsManager::kNoAds);
        return;
    }
    // Reached once a video has been shown. No lines are removed here, unlike in the coin handler:
    // the reward type set above says what the video is for.
    Stop(classicCountDown);
    AudioManager::StopLoop();
}

void GameOverManager::OnRestartClassic() {
    if (GameCoreManager::instance) GameCoreManager::instance->RestartEvent();
}

void GameOverManager::OnContinueLevel() {
    if (GameStatistic::CurrentCoin() < kContinuePrice) {
        eng::Log::Line("Not Enough Star");
        return;
    }
    GameStatistic::SetCoin(GameStatistic::CurrentCoin() - kContinuePrice);
    Stop(levelCountDown);
    if (BlockSpawner::instance) BlockSpawner::instance->Remove3Line();
    AudioManager::StopLoop();
}

void GameOverManager::OnContinueLevelAds() {
    // Asks for a loaded ad first, so the reward type is left alone when there is none; the
    // countdown then keeps running behind the notice.
    if (!AdsManager::instance || !AdsManager::instance->IsRewardAdsLoaded()) {
        ShowNotice(AdsManager::kNoAds);
        return;
    }
    AdsManager::SetReward(RewardType::ContinuePlayLevel);
    if (!VideoAdsInitialize::instance || !VideoAdsInitialize::instance->ShowRewardedVideo()) return;
    Stop(levelCountDown);
    AudioManager::StopLoop();
}

void GameOverManager::OnNextLevel() {
    if (UIManager::instance) UIManager::instance->NextLevel();
    // Raised after NextLevel, and also when there is no UIManager.
    GameStatistic::OnLevelChange.Invoke();
}

void GameOverManager::On100BallRestart() {
    GameStatistic::Set100BallScore(-GameStatistic::Mode100Score());
    if (UIManager::instance) UIManager::instance->Restart100Ball();
}

void GameOverManager::OnFreeCoins() {
    // Serves both free-coin buttons. It touches no countdown, so a continue offer goes on running
    // meanwhile.
    AdsManager::SetReward(RewardType::Bonus30Star);
    if (!VideoAdsInitialize::instance || !VideoAdsInitialize::instance->ShowRewardedVideo())
        ShowNotice(AdsManager::kNoAds);
}

}  // namespace game

// UIManager: the screen switchboard of the game scene. One component (on "Canvas/UIManager"),
// reached through `UIManager::instance`.
//
// Screens. Every screen or panel is a scene object under the canvas that its own builder
// (game/ui/*_screen.cpp, *_panel.cpp) makes and then registers here by name:
//
//     UIManager::instance->RegisterScreen(UIManager::kMainMenu, root);           // a screen
//     UIManager::instance->RegisterScreen("LevelGrid", root);                    // any name
//     UIManager::instance->RegisterScreen("PausePanel", root, ScreenKind::Panel);
//
// The five top-level screens the game states switch between have fixed names (kMainMenu,
// kMainGame, kPauseMenu, kGameOverPanel, kShopMenu); registering one of them also fills the
// matching field (`mainMenu`...). Any other name is a screen its owner shows and hides itself
// with the calls below. A screen's object may carry a UIAnimationFlyIn: FlyIn and FlyOut use it.
//
//     Show(name) / Hide(name)     switch the object on / off (an unknown name does nothing)
//     FlyIn(name, done)           switch on, slide in (done runs once it has arrived)
//     FlyOut(name, done)          slide out, then switch off and run done
//     IsShown(name), Screen(name) active in the hierarchy? / the registered object
//     VisibleScreens()            names of the shown screens and panels, in registration order
//
// Registration order is the drawing order of the driver's report: the last shown screen is the
// one in front ("screen" in the driver's state), the last shown panel the front panel.
//
// Game states. The switchboard follows GameCoreManager's hooks: IDLE shows the main menu,
// INIT_* and PLAY the in-game screen with the mode's top bar, GAMEOVER the game-over panel with
// the mode's half. Until a main menu is registered, going back to the menu starts a fresh
// classic game instead (with a log line).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/math.h"
#include "engine/scene/scene.h"

namespace eng {
class Slider;
class Animator;
class TextRenderer;
class Image;
class AudioSource;
}  // namespace eng

namespace game {

class CountDown;
class RewardNotice;
class UIAnimationFlyIn;

enum class ScreenKind { Screen, Panel };

class UIManager : public eng::Component {
public:
    static inline UIManager* instance = nullptr;

    // Names of the top-level screens.
    static constexpr const char* kMainMenu = "MainMenu";
    static constexpr const char* kMainGame = "MainGame";
    static constexpr const char* kPauseMenu = "PauseMenu";
    static constexpr const char* kGameOverPanel = "GameOverPanel";
    static constexpr const char* kShopMenu = "ShopMenu";
    // Names of the start-up screens (registered by their builders when they exist).
    static constexpr const char* kWelcome = "Welcome";
    static constexpr const char* kStartMenu = "StartMenu";

    // True from the moment an interface button is pressed until the launcher consumes it, so
    // a button press is never taken for an aiming drag.
    static inline bool isBtnClicking = false;

    // The top-level screens (filled by RegisterScreen with their names).
    eng::ObjectRef mainMenu, mainGame, pauseMenu, gameOverPanel, shopMenu;
    // The mode halves of the game-over panel: exactly one is on while the panel shows.
    eng::ObjectRef gameOverPanelClassic, gameOverPanelLevel, gameOverPanel100ball;
    // The mode top bars of the in-game screen, and its button bar.
    eng::ObjectRef topUiClassic, topUiLevel, topUi100Balls, buttonMain;

    // The star bar of a level game and its three stars ("starNomal", "starProcess"); they
    // follow LevelStarBar, which keeps the bar's value and records the stars.
    eng::Ref<eng::Slider> sliderStar;
    std::vector<eng::Ref<eng::Animator>> starsAnim;

    // The classic half of the game-over panel: the continue offer (removeLine, continoueGroup,
    // countDownClassic) and the final score (scoreGroup, gameOvergroup, gameScoreTxt).
    eng::ObjectRef scoreGroup, gameOvergroup, removeLine, continoueGroup, highScorePartcle;
    eng::Ref<CountDown> countDownClassic;
    eng::Ref<eng::TextRenderer> gameScoreTxt;
    eng::Ref<eng::AudioSource> countScoreSource;
    float timeAnimation = 1.f;  // seconds the final classic score counts up
    // The level half: the continue offer (countDownScreen, removeLineLevel, countDownLevel)
    // and the result (resultScreen with its texts, stars and the next-or-retry button).
    eng::ObjectRef countDownScreen, removeLineLevel, resultScreen;
    eng::Ref<CountDown> countDownLevel;
    eng::Ref<eng::TextRenderer> currLvelTxt, resultText, nextOrRestryTxt;
    eng::Ref<eng::Image> nextOrRetryImg;
    eng::Sprite nextSprite, retrySprite;
    eng::Color nextColor = eng::Color::Hex(0x2fc46b), retryColor = eng::Color::Hex(0xff8a2b);
    std::vector<eng::Ref<eng::Image>> starsResult;  // the grey star backs
    std::vector<eng::ObjectRef> starsResultAnim;    // the lit stars, each switched on
    // The reward bars (0 to 10) and the bonus notice over the panel.
    eng::Ref<eng::Slider> levelRewardSlide, _100BallRewardSlider;
    eng::Ref<RewardNotice> rewardNotice;

    // Start-up: the welcome picture is shown for welcomeTime unscaled seconds, then the policy
    // screen's init runs (when set), then, once the policy was accepted ("Policy" is 1), the
    // start menu flies in. skipStartUp (the --start option) leaves the start-up screens alone.
    eng::ObjectRef welcomeImage, ballParticle;
    std::function<void()> policyInit;  // the privacy-policy screen's Init
    float welcomeTime = 3.f;
    bool skipStartUp = false;

    // Registers a screen or panel under its name (a second registration replaces the first).
    void RegisterScreen(const std::string& name, eng::GameObject* root,
                        ScreenKind kind = ScreenKind::Screen);
    eng::GameObject* Screen(const std::string& name) const;
    bool IsShown(const std::string& name) const;
    void Show(const std::string& name);
    void Hide(const std::string& name);
    void FlyIn(const std::string& name, std::function<void()> done = {});
    void FlyOut(const std::string& name, std::function<void()> done = {});

    struct Shown {
        std::string name;
        ScreenKind kind;
    };
    // The shown screens and panels, in registration order.
    std::vector<Shown> VisibleScreens() const;

    // Game-state handlers.
    void Idle();
    void PrePlay();
    void Init(int modePlay);
    void Play();
    // Back to the menus: reward bars refreshed, then IDLE.
    void MainMenuCallBack();
    // Opens (true) or closes (false) the shop screen.
    void Shop(bool goToShop);
    // Level and 100-balls set-up: star bar, flags and both reward bars afresh.
    void Restart();
    void Restart100Ball();
    // After a level result: the next level when it was cleared, else the same one again.
    void NextLevel();

    // The game-over panel for play mode m: the continue offer (once per classic or level
    // game), else the final panel; the level result; the 100-balls reward bar.
    void GameOver(int playMode);
    void DoClassicModeFaild();
    void DoLevelFaild();
    void SetLevelGameOVerResult();
    // Switches the three halves of the game-over panel for the play mode, and nothing else.
    void Test();
    // Counts the final classic score up.
    void SetClassicScore();
    void Do100RewardProcess();
    void SetLevelReward();
    void Set100BallReward();

    // The star bar (kept by LevelStarBar; these are the board's and the bricks' calls).
    static void SetSliderMaxValue(int maxValue);
    static void SetSliderValue(int value);
    static void SetLevelStarProcess(int trigger, bool saveScore);

    // The leaderboard window (under the account overlay `simpleLogin`, named "LeaderBoard_HAS")
    // and the level result's top three, filled from BackendManager's last leaderboard answer.
    eng::ObjectRef simpleLogin;
    std::vector<eng::TextRenderer*> top3Rank, top3Score, top3User, top3Level;  // three each
    void GetLeaderBoard(bool reload);
    void GetTop3();

    // Every interface button reports its press here (with true).
    static void OnBtnClick(bool value) { isBtnClicking = value; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    ~UIManager() override { UIManager::OnDestroy(); }

private:
    struct Entry {
        std::string name;
        eng::ObjectRef root;
        ScreenKind kind;
    };
    const Entry* Find(const std::string& name) const;
    static void SetActive(const eng::ObjectRef& obj, bool on);
    void Unsubscribe();
    void AfterWelcome();
    void ShowStarBar();
    void ResetStars();
    void LightResultStar(int i);
    void LevelCleared();

    std::vector<Entry> screens_;
    std::vector<std::pair<eng::Hook<>*, eng::HookId>> subs_;
    eng::HookId starSub_ = 0;
    bool hidePanels_ = false;
};

}  // namespace game

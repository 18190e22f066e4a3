// GameOverManager: the buttons and texts of the game-over panel (UIManager decides which part
// shows). The continue for 100 coins or a rewarded video while the countdown runs, free coins
// for a video, restart, next level or the same again, 100-balls again, back to the menu; the
// greeting with the player's name, the coin total, the level and 100-balls scores, and the
// top-three block's loading sign. Without a loaded video the level video button says so in
// the panel's own notice; so does the classic one (the classic button asked for a video
// unchecked, which without a video left the offer running silently).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
class TextRenderer;
}  // namespace eng

namespace game {

class CountDown;
enum class GameState;

class GameOverManager : public eng::Component {
public:
    static inline GameOverManager* instance = nullptr;

    eng::Ref<CountDown> classicCountDown, levelCountDown;
    eng::Ref<eng::Button> closePanelClassic, closePanelLevel, closePanel100Ball,
        continuePlayClassicWithCoint, continuePlayClassicWithAds, restarClassic, continuePlayLevel,
        continuePlayLevelAds, restartNextLevel, _100BallRestartButton, adsForFreeCoins,
        adsForFreeCoinsLevel;
    eng::Ref<eng::TextRenderer> _100ballScoreResult, levelScore, classicPushUpText,
        _100ballPushUpText, levelPushUp1, levelPushUp2;
    std::vector<eng::Ref<eng::TextRenderer>> coinTxtGameOver;
    eng::ObjectRef top3Panel, top3Loading;
    // The panel's own notice: a box with a text and an OK button.
    eng::ObjectRef notice;
    eng::Ref<eng::TextRenderer> noticeText;
    eng::Ref<eng::Button> noticeOk;

    static constexpr int kContinuePrice = 100;

    static inline eng::Hook<> OnStartLoadTop3;
    static inline eng::Hook<> OnLoadTop3Done;

    void ShowNotice(const std::string& text);

    // Button handlers.
    void OnClosePanelClassic();
    void OnClosePanel();
    void OnContinueClassicWithCoins();
    void OnContinueClassicWithAds();
    void OnRestartClassic();
    void OnContinueLevel();
    void OnContinueLevelAds();
    void OnNextLevel();
    void On100BallRestart();
    void OnFreeCoins();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    ~GameOverManager() override;

private:
    void OnGameStateChange(GameState state);
    void ShowCoins();
    void Unsubscribe();
    std::vector<std::function<void()>> staticSubs_, buttonSubs_;
};

}  // namespace game

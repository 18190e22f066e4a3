// MainGameManager: the controls of the game screen. The pause and skip buttons, the five
// booster buttons with their stock badges (TNT, laser, thunder, +100 balls, bottom bar), the
// sliding floor bar, the level, level-score and thunder labels, and the first-run gift of ten
// of each booster. A booster is paid from the stock first and, once the stock is empty, with
// coins at GameStatistic's prices. (The coin, score and best labels follow their statistics
// through TopBar.)
//
// Desktop keys: Escape, or the window losing the focus, pauses a game in play; Space skips the
// turn while the skip button shows.
#pragma once
#include <functional>

#include "engine/pool/template.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"
#include "game/core/items.h"

namespace eng {
class Animator;
class Button;
class TextRenderer;
}  // namespace eng

namespace game {

class UIAnimationFlyIn;
enum class GameState;

class MainGameManager : public eng::Component {
public:
    static inline MainGameManager* instance = nullptr;

    // Set in the scene.
    eng::Ref<UIAnimationFlyIn> pauseAnim, shopAnim;
    eng::ObjectRef tipsPanel;             // the tips panel shown before some levels
    std::function<void()> tipsDoShow;     // its DoShow
    eng::Ref<eng::Animator> thunderLight;  // the lightning flash ("Thunder" trigger)
    eng::ObjectRef bottomBar;              // the floor bar of the bar booster
    eng::Template tntBomb;                 // the TNT bomb thrown by the TNT booster
    eng::Template laze;                    // a laser item
    std::vector<eng::Sprite> lazeType;     // a laser's ray pictures, by ray type
    eng::ObjectRef bottomItem;             // group shown between turns
    eng::ObjectRef bottomReturn;           // group shown while balls are in flight
    eng::Ref<eng::Animator> speedUpAnim;   // plays "SpeedUp"
    eng::Ref<eng::Button> pauseButton, tntButton, lazeGroupBtn, thunderButton, add100ballBtn,
        bottomBarBtn, skipTurnBtn;
    eng::Ref<eng::TextRenderer> thunderCountTxt, levelScoreTxt, currentLevelTxt;
    eng::Ref<eng::TextRenderer> curentFreeTNT, currentFreeLaze, currentFreeThunder,
        currentFree100, currentFreeBottomBar;

    int bottomBarDir = 1;  // side the bar slides in from: -1 left, +1 right
    bool isBottomBarActive = false;
    static inline bool isUsingTNT = false, isUsingLaze = false, isUsingThunder = false,
                       isUsingBar = false;

    // The stock of a booster: the server copy while logged in, else the store key.
    static int Stock(Items item);
    static void SetStock(Items item, int value);

    // First-run gift, then the stock badges of every booster.
    void CheckItemAmount();

    // Button handlers.
    void OnPause();
    void OnSkip();
    void OnThunder();
    void On100Balls();
    void OnBottomBar();
    void OnTNT();
    void OnLaze();

    // The floor bar slides in over the half of the floor away from the launcher, or out.
    void BarIn();
    void BarOut();

    // Labels.
    void ShowLevel();
    void ShowLevelScore();
    void ShowThunderCount();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    ~MainGameManager() override;

private:
    void OnGameStateChange(GameState state);
    void EndOfTurn();
    void ShowTurnGroup(bool betweenTurns);
    eng::Button* ButtonOf(Items item) const;
    eng::TextRenderer* StockLabelOf(Items item) const;
    void ShowStock(Items item);
    // Takes one from the stock and repaints the badge.
    void UseOne(Items item);
    void ThunderAction();
    void ThrowBomb();
    void DropLasers();
    eng::Vec3 WorldUnder(eng::Button* b) const;
    void Unsubscribe();

    std::vector<std::function<void()>> unsubscribe_;  // from the static hooks
    std::vector<std::function<void()>> buttonSubs_;   // from the buttons' hooks
};

}  // namespace game

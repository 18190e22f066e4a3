/*
 * Shows a score panel with a restart button a short while after a game ends. Create builds the
 * objects, Start subscribes to the game-over, state-change and click hooks, and Show starts the
 * delayed coroutine that fills in the score and switches the panel on. Only the inner panel is
 * switched on and off; the root object with this component stays on, so it can keep running
 * coroutines.
 */
#include "game/scene/play_again_panel.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_factory.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"

namespace game {

namespace {

eng::Routine ShowAfter(PlayAgainPanel* self, float delay) {
    co_await eng::WaitForSecondsRealtime(delay);
    // The state is tested again after the wait because another game may have started during the
    // delay, and the panel must not cover it.
    if (GameCoreManager::GAMESTATE() != GameState::GAMEOVER || !self->panel) co_return;
    if (self->scoreTxt)
        self->scoreTxt->text = "Score: " + std::to_string(GameStatistic::CurrentClassicScore()) +
                               "   Best: " + std::to_string(GameStatistic::CurrentBestClassicScore());
    self->panel->SetActive(true);
}

}  // namespace

PlayAgainPanel* PlayAgainPanel::Create(eng::GameObject* canvas) {
    eng::GameObject* root = canvas->scene()->CreateObject("GameOver", canvas);
    auto* self = root->AddComponent<PlayAgainPanel>();
    eng::Image* dim = eng::UIFactory::MakePanel(root, "Panel", {9.f, 10.f}, eng::Color(0.02f, 0.03f, 0.08f, 0.78f));
    self->panel = dim->gameObject();
    auto* title = eng::UIFactory::MakeLabel(self->panel, "Title", "Game Over", {6.f, 1.f}, 0.55f, {0, 1.4f});
    title->bold = true;
    self->scoreTxt = eng::UIFactory::MakeLabel(self->panel, "Score", "", {6.f, 0.8f}, 0.32f, {0, 0.5f});
    self->playAgainBtn = eng::UIFactory::MakeButton(self->panel, "PlayAgainButton", "Play again", {3.2f, 0.9f}, {0, -0.8f});
    self->panel->SetActive(false);
    return self;
}

void PlayAgainPanel::Start() {
    overSub_ = GameCoreManager::ActionOnGameOver.Subscribe([this] { Show(); });
    // Whatever starts the next game takes the panel away.
    stateSub_ = GameCoreManager::OnGameStateChange.Subscribe([this](GameState st) {
        if (st != GameState::GAMEOVER && panel) panel->SetActive(false);
    });
    if (playAgainBtn)
        clickSub_ = playAgainBtn->onClick.Subscribe([this] {
            // The panel is hidden before the restart, so it goes away even if there is no game
            // manager to ask.
            if (panel) panel->SetActive(false);
            if (GameCoreManager::instance) GameCoreManager::instance->RestartEvent();
        });
}

// The game manager's hooks are static and hold callbacks that capture this object, so they must be
// removed before it goes away.
void PlayAgainPanel::OnDestroy() {
    GameCoreManager::ActionOnGameOver.Unsubscribe(overSub_);
    GameCoreManager::OnGameStateChange.Unsubscribe(stateSub_);
    if (playAgainBtn) playAgainBtn->onClick.Unsubscribe(clickSub_);
}

void PlayAgainPanel::Show() { StartCoroutine(ShowAfter(this, showDelay)); }

}  // namespace game

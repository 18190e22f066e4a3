/*
 * Copies the coin, score and best-score statistics into text labels, with one Show method per
 * statistic. Start ties each method to its GameStatistic hook and then has a first value written,
 * so the labels hold a number before anything changes. The stored ids let Unsubscribe undo exactly
 * those ties.
 */
#include "game/ui/top_bar.h"

#include <string>

#include "engine/render/text_renderer.h"
#include "game/core/game_statistic.h"

namespace game {

namespace {
// An unset or destroyed label is skipped, so a scene may leave out some of the bars.
void Write(const eng::Ref<eng::TextRenderer>& label, const std::string& text) {
    if (eng::TextRenderer* t = label.Get()) t->text = text;
}
}  // namespace

void TopBar::Start() {
    coinId_ = GameStatistic::OnCoinChange.Subscribe([this] { ShowCoin(); });
    // Assigns the coins their own value: the count stays the same, and the setter gives the
    // freshly hooked labels their first text. The two scores below are really reset to 0.
    GameStatistic::SetCoin(GameStatistic::CurrentCoin());
    scoreId_ = GameStatistic::OnClassicScoreChange.Subscribe([this] { ShowClassicScore(); });
    GameStatistic::SetClassicScore(0);
    bestId_ = GameStatistic::OnNewBestClassic.Subscribe([this] { ShowBestClassic(); });
    ShowBestClassic();
    score100Id_ = GameStatistic::On100BallScoreChange.Subscribe([this] { Show100BallScore(); });
    GameStatistic::Set100BallScore(0);
}

void TopBar::OnDestroy() { Unsubscribe(); }

void TopBar::Unsubscribe() {
    if (coinId_) GameStatistic::OnCoinChange.Unsubscribe(coinId_);
    if (scoreId_) GameStatistic::OnClassicScoreChange.Unsubscribe(scoreId_);
    if (bestId_) GameStatistic::OnNewBestClassic.Unsubscribe(bestId_);
    if (score100Id_) GameStatistic::On100BallScoreChange.Unsubscribe(score100Id_);
    // Zero means not subscribed, so a second call, from the destructor after OnDestroy, does
    // nothing.
    coinId_ = scoreId_ = bestId_ = score100Id_ = 0;
}

void TopBar::ShowCoin() {
    const std::string coins = std::to_string(GameStatistic::CurrentCoin());
    Write(coinTextTopClassic, coins);
    Write(coinTextTopLevel, coins);
    Write(coinTextTop100, coins);
}

void TopBar::ShowClassicScore() {
    Write(currentClassicScoreTxt, std::to_string(GameStatistic::CurrentClassicScore()));
}

void TopBar::ShowBestClassic() {
    Write(currentBestClassicTxt, std::to_string(GameStatistic::CurrentBestClassicScore()));
}

void TopBar::Show100BallScore() {
    Write(_100ballScoreTxt, std::to_string(GameStatistic::Mode100Score()));
}

}  // namespace game

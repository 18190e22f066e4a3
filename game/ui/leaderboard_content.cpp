/*
 * Writes the three texts of a leaderboard row; a label whose reference gives no object is skipped.
 */
#include "game/ui/leaderboard_content.h"

#include "engine/ui/label.h"

namespace game {

void LeaderboardContent::SetValue(const std::string& rank, const std::string& userName, const std::string& score) {
    if (eng::Label* l = rankTxt.Get()) l->text = rank;
    if (eng::Label* l = usernameTxt.Get()) l->text = userName;
    if (eng::Label* l = scoreTxt.Get()) l->text = score;
}

}  // namespace game

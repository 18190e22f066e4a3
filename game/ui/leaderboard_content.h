// LeaderboardContent: one row of the leaderboard list: rank, player, score, its background
// (two alternating colours) and the prize icon of its rank band.
#pragma once
#include <string>

#include "engine/render/render_context.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace eng {
class Label;
class Image;
}  // namespace eng

namespace game {

class LeaderboardContent : public eng::Component {
public:
    eng::Ref<eng::Label> rankTxt, usernameTxt, scoreTxt;
    eng::Ref<eng::Image> bgImage, rankImage;
    eng::Color color1, color2;
    eng::ObjectRef paypalIcon, levelUpIcon, dollarIcon;

    void SetValue(const std::string& rank, const std::string& userName, const std::string& score);
};

}  // namespace game

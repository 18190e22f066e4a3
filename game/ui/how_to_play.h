// HowToPlay: the how-to-play panel, a picture book. Each page is a picture with a caption; the
// dots under it show which page is up; next and previous wrap around; back slides it away.
#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
class Toggle;
}  // namespace eng

namespace game {

class UIAnimationFlyIn;

class HowToPlay : public eng::Component {
public:
    std::vector<eng::ObjectRef> howToPlaySpr;  // the pages' pictures
    std::vector<eng::Toggle*> toggles;         // page dots
    std::vector<eng::ObjectRef> textTuto;      // captions, one per dot
    eng::Ref<eng::Button> nextBtn, preBtn, back;
    UIAnimationFlyIn* anim = nullptr;
    int index = 0;

    void Open();
    void Turn(int d);
    int pageCount() const { return static_cast<int>(howToPlaySpr.size()); }

    void Start() override;
    void OnDestroy() override;

private:
    void ShowPage();
    void UpdateDots();
    eng::HookId nextSub_ = 0, preSub_ = 0, backSub_ = 0;
};

}  // namespace game

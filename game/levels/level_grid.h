// LevelGrid: the level-selection screen around the catalogue's buttons: opening and closing it,
// the total of stars earned, and scrolling to the furthest level reached.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
class GridLayout;
class Label;
class ScrollView;
}  // namespace eng

namespace game {

class LevelGrid : public eng::Component {
public:
    static inline LevelGrid* instance = nullptr;
    eng::ScrollView* scroll = nullptr;
    eng::GridLayout* grid = nullptr;  // the buttons' parent
    eng::Label* starTotal = nullptr;
    eng::Ref<eng::Button> backBtn;

    // Slides the grid in, refreshed, scrolled to the furthest level reached.
    void Open();
    void Close();
    // The stars earned over the whole catalogue.
    static int TotalStars();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    ~LevelGrid() override;

private:
    void Refresh();
    eng::HookId backSub_ = 0, initSub_ = 0, preSub_ = 0;
};

}  // namespace game

// TextEffectManager: the praise text of play (good, great, amazing, awesome, well done, you
// win). Each praise state pops the picture for that state in (scale 2 to 1), holds it, then
// hides it; a praise arriving while another shows is dropped. NONE hides it, and so does game
// over, frame by frame.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/math.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/core/game_state.h"

namespace eng {
class Label;
}

namespace game {

// One praise picture: drawn with the praise label's font as a word in a colour.
struct TextPicture {
    std::string text;
    eng::Color color = eng::Color::White();
};

class TextEffectManager : public eng::Component {
public:
    eng::Ref<eng::Label> textImage;  // the praise picture, hidden between praises
    std::vector<TextPicture> textEff;  // by UserState
    float timeAnim = 0.15f;   // seconds of the pop (scaled time)
    float timeToShow = 0.5f;  // seconds it then stays (unscaled)
    bool isPlaying = false;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    ~TextEffectManager() override { Unsubscribe(); }

    // The handler of GameCoreManager::OnPlayStateChange.
    void OnPlayStateChange(UserState s);

private:
    void Unsubscribe();
    void Hide();
    eng::HookId stateId_ = 0;
    eng::Tween pop_, hold_;
};

}  // namespace game

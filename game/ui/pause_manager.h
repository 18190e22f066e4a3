// PauseManager: the pause panel. Sound on or off, back to the main menu, restart, resume, the
// frame-rate counter switch, and an invitation to log in for an award (shown until the player
// logs in). Escape on the open panel resumes too.
#pragma once
#include <functional>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
class Image;
class TextRenderer;
}  // namespace eng

namespace game {

class UIAnimationFlyIn;

class PauseManager : public eng::Component {
public:
    eng::Ref<UIAnimationFlyIn> loginAnim;  // the log-in form, once the account screens exist
    eng::Ref<eng::Button> soundBtn, homeBtn, retryBtn, continueBtn, fpsCounterBtn;
    eng::ObjectRef fpsCounter;
    eng::Ref<eng::TextRenderer> soundTxt;
    eng::Ref<eng::Image> soundImg;
    eng::Sprite soundOn, soundOff;
    eng::ObjectRef reciverAwrd;  // with a button

    // The sound display: "SOUND ON" / "SOUND OFF", white or grey, and the icon.
    void SoundSetting();

    void OnSound();
    void OnHome();
    void OnRetry();
    void OnContinue();
    void OnReceiveAward();
    void OnFpsCounter();

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    ~PauseManager() override;

private:
    void Unsubscribe();
    std::vector<std::function<void()>> staticSubs_, buttonSubs_;
    long openedFrame_ = -1;
};

}  // namespace game

#include "game/ui/ui_manager.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/tween/tweens.h"
#include "game/core/game_core_manager.h"
#include "game/ui/ui_animation_fly_in.h"

namespace game {

ENG_STATIC_RESET({
    UIManager::instance = nullptr;
    UIManager::isBtnClicking = false;
});

void UIManager::Awake() { instance = this; }

void UIManager::OnDestroy() {
    Unsubscribe();
    if (instance == this) instance = nullptr;
}

void UIManager::Unsubscribe() {
    for (auto& [hook, id] : subs_) hook->Unsubscribe(id);
    subs_.clear();
}

// ---- the registry ----

void UIManager::RegisterScreen(const std::string& name, eng::GameObject* root, ScreenKind kind) {
    if (!root) {
        eng::Log::Line("UIManager: no object to register as " + name);
        return;
    }
    bool replaced = false;
    for (Entry& e : screens_)
        if (e.name == name) {
            e.root = root;
            e.kind = kind;
            replaced = true;
        }
    if (!replaced) screens_.push_back({name, root, kind});
    if (name == kMainMenu) mainMenu = root;
    else if (name == kMainGame) mainGame = root;
    else if (name == kPauseMenu) pauseMenu = root;
    else if (name == kGameOverPanel) gameOverPanel = root;
    else if (name == kShopMenu) shopMenu = root;
    else if (name == kWelcome) welcomeImage = root;
}

const UIManager::Entry* UIManager::Find(const std::string& name) const {
    for (const Entry& e : screens_)
        if (e.name == name) return &e;
    return nullptr;
}

eng::GameObject* UIManager::Screen(const std::string& name) const {
    const Entry* e = Find(name);
    return e ? e->root.Get() : nullptr;
}

bool UIManager::IsShown(const std::string& name) const {
    eng::GameObject* go = Screen(name);
    return go && go->activeInHierarchy();
}

void UIManager::SetActive(const eng::ObjectRef& obj, bool on) {
    if (eng::GameObject* go = obj.Get()) go->SetActive(on);
}

void UIManager::Show(const std::string& name) {
    if (eng::GameObject* go = Screen(name)) go->SetActive(true);
}

void UIManager::Hide(const std::string& name) {
    if (eng::GameObject* go = Screen(name)) go->SetActive(false);
}

void UIManager::FlyIn(const std::string& name, std::function<void()> done) {
    eng::GameObject* go = Screen(name);
    if (!go) {
        if (done) done();
        return;
    }
    go->SetActive(true);
    if (auto* anim = go->GetComponent<UIAnimationFlyIn>()) anim->DoShow(std::move(done));
    else if (done) done();
}

void UIManager::FlyOut(const std::string& name, std::function<void()> done) {
    eng::GameObject* go = Screen(name);
    if (!go) {
        if (done) done();
        return;
    }
    eng::ObjectRef ref(go);
    auto off = [ref, done = std::move(done)] {
        SetActive(ref, false);
        if (done) done();
    };
    if (auto* anim = go->GetComponent<UIAnimationFlyIn>(); anim && go->activeInHierarchy())
        anim->DoHide(std::move(off));
    else
        off();
}

std::vector<UIManager::Shown> UIManager::VisibleScreens() const {
    std::vector<Shown> out;
    for (const Entry& e : screens_)
        if (eng::GameObject* go = e.root.Get(); go && go->activeInHierarchy())
            out.push_back({e.name, e.kind});
    return out;
}

// ---- start-up ----

void UIManager::Start() {
    if (!skipStartUp) {
        SetActive(welcomeImage, true);
        SetActive(ballParticle, false);
        eng::ObjectRef self(gameObject());
        eng::Tweens::DelayedCall(
            welcomeTime, [this, self] {
                if (self.Get()) AfterWelcome();
            },
            /*unscaled=*/true);
    } else {
        SetActive(welcomeImage, false);
    }
    SetActive(mainMenu, true);
    SetActive(pauseMenu, false);
    SetActive(gameOverPanel, false);
    SetActive(shopMenu, false);

    auto sub = [this](eng::Hook<>& hook, std::function<void()> fn) {
        subs_.push_back({&hook, hook.Subscribe(std::move(fn))});
    };
    sub(GameCoreManager::ActionOnIdle, [this] { Idle(); });
    sub(GameCoreManager::ActionOnPrePlay, [this] { PrePlay(); });
    sub(GameCoreManager::ActionOnInitClassicMode, [this] { Init(GameCoreManager::playeMode); });
    sub(GameCoreManager::ActionOnInitLevelMode, [this] { Init(GameCoreManager::playeMode); });
    sub(GameCoreManager::ActionOnInit100BallMode, [this] { Init(GameCoreManager::playeMode); });
    sub(GameCoreManager::ActionOnPrePlay, [this] { Play(); });
    sub(GameCoreManager::ActionOnPlay, [this] { Play(); });
}

void UIManager::AfterWelcome() {
    SetActive(welcomeImage, false);
    // A game started meanwhile (a driver run, a quick player): the start-up screens stay away.
    if (GameCoreManager::GAMESTATE() != GameState::IDLE) return;
    if (policyInit) policyInit();
    if (eng::Prefs::GetInt("Policy") == 1) FlyIn(kStartMenu);
}

// ---- game states ----

void UIManager::Idle() {
    SetActive(gameOverPanel, false);
    SetActive(mainGame, false);
    SetActive(shopMenu, false);
    SetActive(pauseMenu, false);
    SetActive(mainMenu, true);
}

void UIManager::PrePlay() {
    SetActive(topUiClassic, false);
    SetActive(topUi100Balls, false);
    SetActive(topUiLevel, true);
    SetActive(buttonMain, true);
}

void UIManager::Init(int m) {
    SetActive(topUiClassic, m == 0);
    SetActive(topUiLevel, m == 1);
    SetActive(topUi100Balls, m == 2);
    SetActive(buttonMain, true);
    SetActive(mainGame, true);
    SetActive(mainMenu, false);
    SetActive(shopMenu, false);
    SetActive(pauseMenu, false);
}

void UIManager::Play() {
    SetActive(gameOverPanel, false);
    SetActive(mainMenu, false);
    SetActive(shopMenu, false);
    SetActive(pauseMenu, false);
    SetActive(mainGame, true);
}

void UIManager::MainMenuCallBack() {
    GameCoreManager::SetGAMESTATE(GameState::IDLE);
    if (mainMenu) return;
    // No main menu in this build of the scene: the way back to it is a fresh classic game,
    // one frame later (the caller may still be tidying the game that ended).
    eng::Log::Line("no main menu: starting a fresh classic game");
    eng::ObjectRef self(gameObject());
    eng::Tweens::DelayedCall(
        0, [self] {
            if (!self.Get() || GameCoreManager::GAMESTATE() != GameState::IDLE) return;
            GameCoreManager::playeMode = 0;
            if (GameCoreManager::instance) GameCoreManager::instance->RestartEvent();
        },
        /*unscaled=*/true);
}

void UIManager::Shop(bool goToShop) {
    if (goToShop) FlyIn(kShopMenu);
    else FlyOut(kShopMenu);
}

}  // namespace game

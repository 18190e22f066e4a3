/*
 * Runs the in-game screen: booster buttons, their stock and prices, the turn groups, the floor
 * bar, pausing and the labels. Start wires button clicks and static hooks to the methods here, and
 * from then on those events and a small per-frame key check drive everything. A booster tap passes
 * its guards, pays with one unit of stock or with coins, and then starts its effect. The static
 * isUsing flags block repeated taps and are cleared at the end of a turn or when a game is set up.
 * Each subscription leaves behind a closure that undoes it at teardown.
 */
#include "game/core/main_game_manager.h"

#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/pool/pool.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/ball_return.h"
#include "game/board/block_spawner.h"
#include "game/board/item.h"
#include "game/board/item_laze.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_state.h"
#include "game/core/game_statistic.h"
#include "game/core/server_progress.h"
#include "game/levels/level_manager.h"
#include "game/online/backend_manager.h"
#include "game/services/audio_manager.h"
#include "game/ui/ui_animation_fly_in.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Vec3;

ENG_STATIC_RESET({
    MainGameManager::instance = nullptr;
    MainGameManager::isUsingTNT = false;
    MainGameManager::isUsingLaze = false;
    MainGameManager::isUsingThunder = false;
    MainGameManager::isUsingBar = false;
});

namespace {

// The gift and the stock display walk this list; a new booster has to be added here as well as in
// ButtonOf and StockLabelOf.
constexpr Items kAll[] = {Items::TNT, Items::Laze, Items::Thunder, Items::_100, Items::Bar};
constexpr int kGift = 10;

// The same test as the private GameStatistic::UsesServer. The two must agree, or coins and booster
// stock would come from different places.
bool LoggedIn() { return BackendManager::isLogedIn && GameStatistic::serverProgress; }

void SetShown(const eng::ObjectRef& obj, bool on) {
    if (eng::GameObject* go = obj.Get()) go->SetActive(on);
}

// The badges of a booster button: child 3 is the coin price, children 4 and 5 the stock.
void ShowBadges(eng::Button* b, int stock) {
    // A stock of 0 shows the price and hides the stock badges; a stock of 3 does the reverse. The
    // indexes depend on the order of the button's children, and a missing child is skipped.
    if (!b) return;
    eng::GameObject* go = b->gameObject();
    if (eng::GameObject* c = go->GetChild(3)) c->SetActive(stock <= 0);
    if (eng::GameObject* c = go->GetChild(4)) c->SetActive(stock > 0);
    if (eng::GameObject* c = go->GetChild(5)) c->SetActive(stock > 0);
}

}  // namespace

// The server copy is indexed by the enumerator's number and the store by its name, so changing
// either one detaches existing stock.
int MainGameManager::Stock(Items item) {
    if (LoggedIn()) return GameStatistic::serverProgress->itemStock(static_cast<int>(item));
    return eng::Prefs::GetInt(ItemsName(item));
}

void MainGameManager::SetStock(Items item, int value) {
    if (LoggedIn()) GameStatistic::serverProgress->SetItemStock(static_cast<int>(item), value);
    else eng::Prefs::SetInt(ItemsName(item), value);
}

void MainGameManager::Awake() { instance = this; }

void MainGameManager::OnDestroy() {
    for (auto& off : buttonSubs_) off();
    buttonSubs_.clear();
    Unsubscribe();
    if (instance == this) instance = nullptr;
}

MainGameManager::~MainGameManager() {
    // A scene torn down as a whole skips OnDestroy: the static hooks must not keep this.
    Unsubscribe();
    if (instance == this) instance = nullptr;
}

// Runs from OnDestroy and again from the destructor; clearing the list makes the second run do
// nothing.
void MainGameManager::Unsubscribe() {
    for (auto& off : unsubscribe_) off();
    unsubscribe_.clear();
}

void MainGameManager::Start() {
    // The closure keeps a reference to the hook, so this helper is for static hooks, which outlive
    // the component. Button hooks go through click below, which looks the button up again before
    // unsubscribing.
    auto sub = [this](auto& hook, auto fn) {
        eng::HookId id = hook.Subscribe(std::move(fn));
        unsubscribe_.push_back([&hook, id] { hook.Unsubscribe(id); });
    };
    auto click = [&](const eng::Ref<eng::Button>& ref, void (MainGameManager::*fn)()) {
        eng::Button* b = ref.Get();
        // A button that is not set in the scene is skipped, and the rest are still wired.
        if (!b) return;
        // The button may go before this component when the scene is torn down.
        eng::HookId id = b->onClick.Subscribe([this, fn] { (this->*fn)(); });
        buttonSubs_.push_back([ref, id] {
            if (eng::Button* alive = ref.Get()) alive->onClick.Unsubscribe(id);
        });
    };
    click(pauseButton, &MainGameManager::OnPause);
    click(skipTurnBtn, &MainGameManager::OnSkip);
    click(thunderButton, &MainGameManager::OnThunder);
    click(add100ballBtn, &MainGameManager::On100Balls);
    click(bottomBarBtn, &MainGameManager::OnBottomBar);
    click(tntButton, &MainGameManager::OnTNT);
    click(lazeGroupBtn, &MainGameManager::OnLaze);

    CheckItemAmount();
    // A log-in later in the run brings the server copy: its gift and stock are checked then.
    sub(BackendManager::ActionOnAllDataLoaded, [this] { CheckItemAmount(); });

    // Subscribed before the write below, so the hook raised by that write fills the label. The
    // level score pair that follows relies on the same order.
    sub(GameStatistic::OnUseThunder, [this] { ShowThunderCount(); });
    GameStatistic::ThunderCountChange(100);
    sub(GameStatistic::OnLevelScoreChange, [this] { ShowLevelScore(); });
    GameStatistic::SetLevelScore(true);
    GameStatistic::SetCurrentLevel(0);
    // Here the level is written before the subscription, so the label needs the direct ShowLevel
    // call.
    sub(GameStatistic::OnLevelChange, [this] { ShowLevel(); });
    ShowLevel();

    sub(GameCoreManager::OnGameStateChange, [this](GameState s) { OnGameStateChange(s); });
    ShowTurnGroup(true);
    sub(BallLauncher::OnLaunchBall, [this] { ShowTurnGroup(false); });
    sub(BallReturn::OnAllBallReturn, [this] { EndOfTurn(); });
    sub(BallLauncher::OnSkipTurn, [this] { EndOfTurn(); });
    sub(BallLauncher::OnSpeedUp, [this] {
        if (eng::Animator* a = speedUpAnim.Get()) a->Play("SpeedUp");
    });
    // The game screen shows when a game is set up.
    if (GameCoreManager::GAMESTATE() == GameState::IDLE) gameObject()->SetActive(false);
}

void MainGameManager::Update() {
    GameState st = GameCoreManager::GAMESTATE();
    // Outside PLAY no key is handled, so Escape cannot pause a game that is already paused or
    // over.
    if (st != GameState::PLAY) return;
    if (eng::Input::GetKeyDown(eng::Key::Escape) || eng::Input::focusLost()) {
        OnPause();
        // Leaves at once, so Space in the same frame cannot skip a turn of a game just paused.
        return;
    }
    eng::Button* skip = skipTurnBtn.Get();
    // The key obeys the same limits as the button: if the button is hidden or disabled, Space does
    // nothing.
    if (eng::Input::GetKeyDown(eng::Key::Space) && skip && skip->gameObject()->activeInHierarchy() &&
        skip->IsInteractable())
        OnSkip();
}

// Shows exactly one of the two groups: bottomItem between turns, bottomReturn while balls are out.
void MainGameManager::ShowTurnGroup(bool betweenTurns) {
    SetShown(bottomItem, betweenTurns);
    SetShown(bottomReturn, !betweenTurns);
}

// Reached when all balls are back and when a turn is skipped. Clearing the flags makes TNT, laser
// and bar available for the next turn.
void MainGameManager::EndOfTurn() {
    BarOut();
    ShowTurnGroup(true);
    isUsingTNT = isUsingLaze = isUsingBar = false;
}

// GameCoreManager sets PLAY while INIT_CLASSIC is still being delivered, so PLAY may arrive here
// before INIT_CLASSIC does. That is harmless as long as PLAY has no case of its own; work added
// for it must not count on the set-up below having run.
void MainGameManager::OnGameStateChange(GameState state) {
    switch (state) {
        case GameState::IDLE: BarOut(); break;
        case GameState::INIT_CLASSIC:
        case GameState::INIT_LEVEL:
        case GameState::INIT_100BALLS:
            SetShown(tipsPanel, false);
            ShowTurnGroup(true);
            ShowLevel();
            isUsingTNT = isUsingLaze = isUsingThunder = isUsingBar = false;
            break;
        case GameState::PREPLAY:
            SetShown(tipsPanel, true);
            if (tipsDoShow) tipsDoShow();
            break;
        default: break;
    }
}

// ---- stock ----

eng::Button* MainGameManager::ButtonOf(Items item) const {
    switch (item) {
        case Items::TNT: return tntButton.Get();
        case Items::Laze: return lazeGroupBtn.Get();
        case Items::Thunder: return thunderButton.Get();
        case Items::_100: return add100ballBtn.Get();
        case Items::Bar: return bottomBarBtn.Get();
    }
    return nullptr;
}

eng::TextRenderer* MainGameManager::StockLabelOf(Items item) const {
    switch (item) {
        case Items::TNT: return curentFreeTNT.Get();
        case Items::Laze: return currentFreeLaze.Get();
        case Items::Thunder: return currentFreeThunder.Get();
        case Items::_100: return currentFree100.Get();
        case Items::Bar: return currentFreeBottomBar.Get();
    }
    return nullptr;
}

// Badges and number come from one read of the stock, so they cannot disagree.
void MainGameManager::ShowStock(Items item) {
    int n = Stock(item);
    ShowBadges(ButtonOf(item), n);
    if (eng::TextRenderer* l = StockLabelOf(item)) l->text = std::to_string(n);
}

void MainGameManager::CheckItemAmount() {
    if (LoggedIn() && GameStatistic::serverProgress->installReward() == 0) {
        // The stock is set to the gift, not increased by it. The marker written next keeps later
        // calls from giving it again.
        for (Items it : kAll) GameStatistic::serverProgress->SetItemStock(static_cast<int>(it), kGift);
        GameStatistic::serverProgress->SetInstallReward(1);
        // The server records the gift, or the next machine would give it again.
        BackendManager::ActionOnReciverRegisterReward.Invoke();
        BackendManager::ActionUpdateDataToServer.Invoke();
        eng::Log::Line("Reciever Register Gift");
    }
    // The local gift has its own marker and is given once per store, even while logged in. It
    // writes to the store directly because SetStock would send it to the server copy.
    if (eng::Prefs::GetInt("InstallGift") == 0) {
        eng::Prefs::SetInt("InstallGift", 1);
        for (Items it : kAll) eng::Prefs::SetInt(ItemsName(it), kGift);
    }
    for (Items it : kAll) ShowStock(it);
}

// The caller checks that the stock is above 0 first; a stock of 10 becomes 9 and the badges
// follow.
void MainGameManager::UseOne(Items item) {
    SetStock(item, Stock(item) - 1);
    ShowStock(item);
}

// ---- boosters ----

void MainGameManager::OnThunder() {
    if (GameCoreManager::GAMESTATE() == GameState::PREPLAY || isUsingThunder) return;
    isUsingThunder = true;
    // Stock is used before coins. With no stock, 150 coins and a price of 100, the tap leaves 50
    // coins.
    if (Stock(Items::Thunder) > 0) {
        UseOne(Items::Thunder);
    } else if (GameStatistic::CurrentCoin() >= GameStatistic::thunderPrice) {
        GameStatistic::SetCoin(GameStatistic::CurrentCoin() - GameStatistic::thunderPrice);
    } else {
        return;
    }
    ThunderAction();
}

// The light, the board and the sound are independent; one that is missing does not stop the
// others.
void MainGameManager::ThunderAction() {
    if (eng::Animator* a = thunderLight.Get()) a->SetTrigger("Thunder");
    if (BlockSpawner::instance) BlockSpawner::instance->DoThunder();
    if (AudioManager::instance) AudioManager::AddAudioToObject(AudioManager::instance->thunderClip);
}

// Has no isUsing flag, so it can be tapped several times in one turn while it can be paid for.
void MainGameManager::On100Balls() {
    if (GameCoreManager::GAMESTATE() == GameState::PREPLAY) return;
    BallLauncher* launcher = BallLauncher::instance;
    if (Stock(Items::_100) > 0) {
        UseOne(Items::_100);
    } else if (GameStatistic::CurrentCoin() >= GameStatistic::_100Price && launcher &&
               launcher->ableToLaunch) {
        GameStatistic::SetCoin(GameStatistic::CurrentCoin() - GameStatistic::_100Price);
    } else {
        return;
    }
    // Raised only after payment; the balls themselves are added by whoever listens to this hook.
    BallLauncher::OnAdd100Ball.Invoke();
}

void MainGameManager::OnBottomBar() {
    if (GameCoreManager::GAMESTATE() == GameState::PREPLAY || isUsingBar) return;
    isUsingBar = true;
    BallLauncher* launcher = BallLauncher::instance;
    if (Stock(Items::Bar) > 0) {
        UseOne(Items::Bar);
    } else if (GameStatistic::CurrentCoin() >= GameStatistic::barPrice && launcher &&
               launcher->ableToLaunch && !isBottomBarActive) {
        GameStatistic::SetCoin(GameStatistic::CurrentCoin() - GameStatistic::barPrice);
    } else {
        return;
    }
    // Stays set while the bar is in play and is cleared by BarOut, at the end of a turn or on the
    // return to IDLE.
    isBottomBarActive = true;
    BarIn();
}

void MainGameManager::OnTNT() {
    if (GameCoreManager::GAMESTATE() == GameState::PREPLAY || isUsingTNT) return;
    isUsingTNT = true;
    if (Stock(Items::TNT) > 0) {
        UseOne(Items::TNT);
    } else if (GameStatistic::CurrentCoin() >= GameStatistic::tntPrice) {
        GameStatistic::SetCoin(GameStatistic::CurrentCoin() - GameStatistic::tntPrice);
    } else {
        // Only a logged-in player is led to the shop: through its own panel if the scene has one,
        // otherwise through UIManager. The panel is activated before its show animation is
        // started.
        if (LoggedIn()) {
            if (UIAnimationFlyIn* shop = shopAnim.Get()) {
                shop->gameObject()->SetActive(true);
                shop->DoShow();
            } else if (UIManager::instance) {
                UIManager::instance->Shop(true);
            }
        }
        return;
    }
    ThrowBomb();
}

void MainGameManager::OnLaze() {
    if (GameCoreManager::GAMESTATE() == GameState::PREPLAY || isUsingLaze) return;
    isUsingLaze = true;
    BallLauncher* launcher = BallLauncher::instance;
    if (Stock(Items::Laze) > 0) {
        UseOne(Items::Laze);
    } else if (GameStatistic::CurrentCoin() >= GameStatistic::lazePrice && launcher &&
               launcher->ableToLaunch) {
        GameStatistic::SetCoin(GameStatistic::CurrentCoin() - GameStatistic::lazePrice);
    } else {
        return;
    }
    DropLasers();
}

// Gives the start point for things that fly out of a button. The centre of a UIRect is preferred
// over the transform's position, z is forced to 0, and a null button gives the origin.
Vec3 MainGameManager::WorldUnder(eng::Button* b) const {
    if (!b) return {};
    Vec3 p = b->transform()->position();
    if (auto* r = b->gameObject()->GetComponent<eng::UIRect>()) {
        eng::Vec2 c = r->worldCenter();
        p = {c.x, c.y, 0};
    }
    return {p.x, p.y, 0};
}

void MainGameManager::ThrowBomb() {
    if (tntBomb.name.empty()) {
        eng::Log::Line("TNT booster: no bomb in this scene");
        return;
    }
    eng::GameObject* bomb = eng::Pool::Spawn(tntBomb, WorldUnder(tntButton.Get()));
    eng::Transform* t = bomb->transform();
    // A pooled bomb may come back with the pose of its last flight, so scale and angle are set
    // anew each time.
    t->SetLocalScale({0.25f, 0.25f, 0.25f});
    t->SetEulerZ(150);
    auto* anim = bomb->GetComponent<eng::Animator>();
    // The animator stays off during the flight and is switched on again for the explosion at its
    // end.
    if (anim) anim->SetEnabled(false);
    eng::Tweens::Rotate(t, 0, 0.5f);
    eng::Tweens::Move(t, {0, 0, 0}, 0.5f);
    // The bomb may be gone when the tweens finish, so the callbacks hold a Ref and look the
    // animator up again.
    eng::Ref<eng::Animator> animRef(anim);
    // Growing from 0.25 to 0.75 and shrinking back take 0.25 each, together the 0.5 of the move,
    // so the explosion starts about when the bomb reaches the origin.
    eng::Tweens::Scale(t, 0.75f, 0.25f).OnComplete([t, animRef] {
        eng::Tweens::Scale(t, 0.25f, 0.25f).OnComplete([animRef] {
            if (eng::Animator* a = animRef.Get()) {
                a->SetEnabled(true);
                a->Play("TNT_ex");
            }
        });
    });
}

namespace {
// A piece stands on a cell: the layouts and the cell list reach the same centre by different
// sums, so "the same" allows for rounding.
bool SameCell(Vec3 a, Vec3 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; }
}  // namespace

// Sends up to four lasers from the TNT button to random free cells. Each one becomes active only
// on landing.
void MainGameManager::DropLasers() {
    BlockSpawner* board = BlockSpawner::instance;
    if (laze.name.empty() || !board) {
        eng::Log::Line("Laser booster: no laser in this scene");
        return;
    }
    // A local copy, since taken cells are erased from it below.
    std::vector<Vec3> positions = BlockSpawner::AllMapPos();
    std::vector<Item*> alive = BlockSpawner::CurrentAliveItem();
    // Metal blocks hold their cells too (the board lists them apart).
    for (auto& ref : board->allMetal)
        if (Item* it = ref.Get()) alive.push_back(it);
    const Vec3 from = WorldUnder(tntButton.Get());
    const float scale = board->BlockScale() * 0.5f;  // as a layout's laser on its cell
    for (int n = 0; n < 4; ++n) {
        // Cells held by a piece on the board are not free; cells chosen for earlier lasers
        // stay free, so two lasers may share one.
        std::erase_if(positions, [&](const Vec3& p) {
            // Pieces that are inactive do not hold their cell. The test runs again for every
            // laser, as the loop may find the board changed.
            for (Item* it : alive)
                if (it && it->gameObject()->activeInHierarchy() && SameCell(it->transform()->position(), p))
                    return true;
            return false;
        });
        // Also protects the random pick below, which needs at least one cell. Lasers sent in
        // earlier rounds stay.
        if (positions.empty()) {
            eng::Log::Line("Laser booster: no free cell left for a laser");
            return;
        }
        eng::GameObject* go = eng::Pool::Spawn(laze, from, board->transform());
        go->transform()->SetLocalScale({scale, scale, scale});
        auto* laser = go->GetComponent<ItemLaze>();
        // Its own trigger stays off until it has landed.
        eng::Ref<eng::Collider2D> trigger(go->GetComponent<eng::Collider2D>());
        if (eng::Collider2D* c = trigger.Get()) c->SetEnabled(false);
        // Range leaves out its upper bound, as the index pick below relies on, so r is 2, 3 or 4
        // and the ray type 0, 1 or 2.
        const int r = eng::Random::Range(2, 5);
        if (laser) {
            laser->SetRayType(r - 2);
            BlockSpawner::OnceTimeItem().push_back(laser);
        }
        const Vec3 to = positions[eng::Random::Range(0, static_cast<int>(positions.size()))];
        eng::Tweens::Move(go->transform(), to, 0.5f).OnComplete([trigger] {
            if (eng::Collider2D* c = trigger.Get()) c->SetEnabled(true);
        });
    }
}

// ---- the floor bar ----

void MainGameManager::BarIn() {
    eng::GameObject* bar = bottomBar.Get();
    BallLauncher* launcher = BallLauncher::instance;
    if (!bar) return;
    float lx = launcher ? launcher->transform()->position().x : 0;
    // The bar comes in on the side away from the launcher; a launcher at exactly 0, or none, puts
    // it on the right.
    bottomBarDir = lx > 0 ? -1 : 1;
    // Used when there is no main camera; otherwise w is the world x of the screen's right edge.
    float w = 2.8125f;
    if (eng::Camera* cam = eng::Camera::main())
        w = cam->ScreenToWorldPoint({float(cam->pixelWidth()), 0, 0}).x;
    bar->SetActive(true);
    eng::Transform* t = bar->transform();
    t->SetLocalScale({w, 0.5f, 1});
    t->SetLocalPosition({bottomBarDir * 5.f, 0.3f, 0});
    // With w = 2.8125 and the launcher at x = 1, the bar starts at -5 and slides to -1.40625.
    eng::Tweens::LocalMoveX(t, w * (lx > 0 ? -0.5f : 0.5f), 0.25f);
}

// Leaves on the side chosen by the last BarIn. The bar object stays active and is only moved away.
void MainGameManager::BarOut() {
    isBottomBarActive = false;
    if (eng::GameObject* bar = bottomBar.Get())
        eng::Tweens::LocalMoveX(bar->transform(), bottomBarDir * 5.f, 0.25f);
}

// ---- pause and skip ----

void MainGameManager::OnPause() {
    // The state changes first, so Update stops handling keys while the panel is still moving.
    // Without a panel the clock stops at once; with one it stops when the panel has arrived.
    // Entering PLAY sets the time scale back to 1.
    GameCoreManager::SetGAMESTATE(GameState::PAUSE);
    UIAnimationFlyIn* anim = pauseAnim.Get();
    if (!anim) {
        eng::Time::SetTimeScale(0);
        return;
    }
    anim->gameObject()->SetActive(true);
    anim->DoShow([] {
        // Resumed (or left) before the panel arrived: the clock keeps running.
        if (GameCoreManager::GAMESTATE() == GameState::PAUSE) eng::Time::SetTimeScale(0);
    });
}

void MainGameManager::OnSkip() {
    if (BallLauncher* l = BallLauncher::instance) l->Skip();
}

// ---- labels ----

void MainGameManager::ShowLevel() {
    eng::TextRenderer* l = currentLevelTxt.Get();
    if (!l) return;
    // A special level shows no number, whatever the current index is.
    if (LevelManager::isSpecialLevel) {
        l->text = "Bonus";
        return;
    }
    const int i = GameStatistic::CurrentLevel();
    const auto& all = LevelManager::allLevels;
    // The index is checked before use because the level list may be empty or shorter. An entry
    // with levelID 4 shows 5; an index of 7 outside the list shows 8.
    const int number = i >= 0 && i < static_cast<int>(all.size()) ? all[i].levelID + 1 : i + 1;
    l->text = "Level: " + std::to_string(number);
}

void MainGameManager::ShowLevelScore() {
    if (eng::TextRenderer* l = levelScoreTxt.Get()) l->text = std::to_string(GameStatistic::scoreLevel);
}

// Shows the separate ThunderCount counter, not the booster stock that ShowStock displays.
void MainGameManager::ShowThunderCount() {
    if (eng::TextRenderer* l = thunderCountTxt.Get())
        l->text = std::to_string(GameStatistic::CurrentThunder());
}

}  // namespace game

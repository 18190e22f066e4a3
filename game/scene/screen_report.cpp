// The interface's part of the driver's state answer: the shown screens and panels, and every
// button or toggle a player could press now, with its object path (for "click") and its text.
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/scene/game_scene.h"
#include "engine/time/time.h"
#include "game/board/block_spawner.h"
#include "game/board/item.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/items.h"
#include "game/core/main_game_manager.h"
#include "game/ui/count_down.h"
#include "game/ui/ui_manager.h"

namespace game {

using Json = nlohmann::ordered_json;

namespace {

// A button's caption: its "Text" child when it has one, else every shown label below it.
std::string CaptionOf(eng::GameObject* go) {
    if (eng::GameObject* t = go->Find("Text"))
        if (auto* l = t->GetComponent<eng::TextRenderer>(); l && t->activeInHierarchy())
            return l->text;
    std::vector<eng::TextRenderer*> labels;
    go->GetComponentsInChildren<eng::TextRenderer>(labels, false);
    std::string out;
    for (eng::TextRenderer* l : labels) {
        if (l->text.empty()) continue;
        if (!out.empty()) out += ' ';
        out += l->text;
    }
    return out;
}

void Walk(eng::GameObject* go, Json& out, const eng::UISystem* ui, const eng::Camera* cam) {
    if (!go->activeInHierarchy()) return;
    auto* control = go->GetComponent<eng::UIControl>();
    bool button = dynamic_cast<eng::Button*>(control) != nullptr;
    bool toggle = dynamic_cast<eng::Toggle*>(control) != nullptr;
    if ((button || toggle) && control->isActiveAndEnabled()) {
        Json b{{"path", go->transform()->Path()},
               {"text", CaptionOf(go)},
               {"kind", button ? "Button" : "Toggle"},
               {"interactable", control->IsInteractable()}};
        if (auto* t = dynamic_cast<eng::Toggle*>(control)) b["on"] = t->isOn();
        // Whether a press at its centre reaches it (a panel on top may cover it).
        if (auto* r = go->GetComponent<eng::UIRect>(); r && ui && cam) {
            eng::Vec2 c = r->worldCenter();
            eng::Vec3 s = cam->WorldToScreenPoint({c.x, c.y, 0});
            b["covered"] = ui->HitTest({s.x, s.y}).control != control;
        }
        out.push_back(std::move(b));
    }
    for (int i = 0; i < go->transform()->childCount(); ++i) Walk(go->GetChild(i), out, ui, cam);
}

}  // namespace

void DescribeScreens(Json& out) {
    Json screens = Json::array();
    std::string screen, panel;
    if (UIManager* ui = UIManager::instance)
        for (const UIManager::Shown& s : ui->VisibleScreens()) {
            screens.push_back(s.name);
            (s.kind == ScreenKind::Panel ? panel : screen) = s.name;
        }
    out["screens"] = std::move(screens);
    out["screen"] = screen;
    out["panel"] = panel;

    Json buttons = Json::array();
    if (eng::Scene* scene = eng::Scene::Current()) {
        const eng::UISystem* ui = eng::UISystem::Of(scene);
        const eng::Camera* cam = eng::Camera::main();
        for (eng::GameObject* root : scene->roots()) Walk(root, buttons, ui, cam);
    }
    out["buttons"] = std::move(buttons);

    // The continue countdown on show (classic or level), with its seconds left.
    Json countDown = nullptr;
    if (UIManager* ui = UIManager::instance)
        for (CountDown* cd : {ui->countDownClassic.Get(), ui->countDownLevel.Get()})
            if (cd && cd->gameObject()->activeInHierarchy())
                countDown = Json{{"path", cd->gameObject()->transform()->Path()},
                                 {"running", cd->startCountDown},
                                 {"value", cd->timeCountDown}};
    out["countDown"] = std::move(countDown);

    Json boosters = Json::object();
    for (Items it : {Items::TNT, Items::Laze, Items::Thunder, Items::_100, Items::Bar})
        boosters[ItemsName(it)] = MainGameManager::Stock(it);
    out["boosters"] = std::move(boosters);
    out["boosterFlags"] = Json{{"isUsingTNT", MainGameManager::isUsingTNT},
                               {"isUsingLaze", MainGameManager::isUsingLaze},
                               {"isUsingThunder", MainGameManager::isUsingThunder},
                               {"isUsingBar", MainGameManager::isUsingBar},
                               {"isBottomBarActive", MainGameManager::instance &&
                                                         MainGameManager::instance->isBottomBarActive}};
    bool skip = false;
    if (MainGameManager* m = MainGameManager::instance)
        if (eng::Button* b = m->skipTurnBtn.Get()) skip = b->gameObject()->activeInHierarchy();
    out["skipVisible"] = skip;
    out["score100"] = GameStatistic::Mode100Score();
    out["levelScore"] = GameStatistic::scoreLevel;
    // The one-turn pieces (the lasers a booster dropped) on the board now.
    int onceTime = 0;
    if (BlockSpawner::instance)
        for (auto& ref : BlockSpawner::OnceTimeItem())
            if (Item* it = ref.Get(); it && it->gameObject()->activeInHierarchy()) ++onceTime;
    out["onceTimeItems"] = onceTime;
    // Paused: the pause state, and the game clock stopped once the panel has arrived.
    out["paused"] = GameCoreManager::GAMESTATE() == GameState::PAUSE;
    out["clockStopped"] = eng::Time::timeScale() == 0;
}

}  // namespace game

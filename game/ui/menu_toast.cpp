/*
 * Keeps one prebuilt label object hidden and shows it with a new message for `seconds`, after
 * which a delayed call named "Hide" switches it off again.
 */
#include "game/ui/menu_toast.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/ui/menu_look.h"

namespace game {

void MenuToast::Show(const std::string& message) {
    if (text) text->text = message;
    gameObject()->SetActive(true);
    // Drops the hide still pending from an earlier message, so a second one shown 1 second after
    // the first stays its full 2.2 seconds instead of 1.2.
    CancelInvoke("Hide");
    Invoke("Hide", seconds, [this] { gameObject()->SetActive(false); });
}

MenuToast* MenuToast::Build(eng::GameObject* parent, float y) {
    eng::GameObject* go = parent->scene()->CreateObject("Toast", parent);
    go->transform()->SetLocalPosition({0, y, 0});
    look::Card(go, "Back", {5.0f, 0.62f}, {}, eng::Color(0.05f, 0.06f, 0.14f, 0.94f), 20)->raycastTarget = false;
    eng::Label* l = look::Text(go, "Text", "", {4.8f, 0.5f}, 0.14f, {}, look::kText, true, 21);
    l->wrap = true;
    auto* t = go->AddComponent<MenuToast>();
    t->text = l;
    go->SetActive(false);
    return t;
}

}  // namespace game

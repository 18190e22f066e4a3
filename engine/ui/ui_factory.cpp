/*
 * Assembles each control as a small object tree. Node makes an object with a UIRect, the graphics
 * and the control component go on top, and child parts are built the same way and then wired into
 * the control's fields. The control reaches its parts only through those fields, so a new part
 * needs both steps. Part sizes are computed once from the outer size, and nothing here recomputes
 * them if the outer rect is resized later.
 */
#include "engine/ui/ui_factory.h"

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"

namespace eng {

namespace {

// With a null parent the object becomes a root of the current scene, so a scene must be current
// then. `at` places the pivot, not the centre, in the parent's local space.
GameObject* Node(GameObject* parent, const std::string& name, Vec2 size, Vec2 at,
                 Vec2 pivot = {0.5f, 0.5f}) {
    Scene* scene = parent ? parent->scene() : Scene::Current();
    GameObject* go = scene->CreateObject(name, parent);
    go->AddComponent<UIRect>(size, pivot);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    return go;
}

constexpr Color kText = Color(1, 1, 1, 1);
constexpr Color kField = Color(0.12f, 0.15f, 0.25f, 1);
constexpr Color kTrack = Color(0.2f, 0.24f, 0.36f, 1);
constexpr Color kAccent = Color(0.24f, 0.48f, 0.99f, 1);

}  // namespace

Canvas* UIFactory::MakeCanvas(Scene& scene, const std::string& name) {
    GameObject* go = scene.CreateObject(name);
    return go->AddComponent<Canvas>();
}

Image* UIFactory::MakePanel(GameObject* parent, const std::string& name, Vec2 size, Color color,
                            Vec2 at) {
    GameObject* go = Node(parent, name, size, at);
    return go->AddComponent<Image>(color, SpriteShape::RoundedSquare);
}

Label* UIFactory::MakeLabel(GameObject* parent, const std::string& name, const std::string& text,
                            Vec2 size, float fontSize, Vec2 at, TextAlign align) {
    GameObject* go = Node(parent, name, size, at);
    Label* l = go->AddComponent<Label>(text, fontSize);
    l->align = align;
    l->color = kText;
    l->shrinkToFit = true;  // a number that outgrows its place shrinks instead of spilling out
    return l;
}

Button* UIFactory::MakeButton(GameObject* parent, const std::string& name, const std::string& text,
                              Vec2 size, Vec2 at, Color color) {
    GameObject* go = Node(parent, name, size, at);
    go->AddComponent<Image>(color, SpriteShape::RoundedSquare);
    Button* b = go->AddComponent<Button>();
    // Text takes 40% of the height up to a cap: a button 0.5 high gets 0.2, one 1 high gets 0.3
    // rather than 0.4. A press on this child still reaches the Button, since the hit test climbs
    // from the graphic to its parents.
    Label* l = MakeLabel(go, "Text", text, size, std::min(0.3f, size.y * 0.4f));
    l->bold = true;
    return b;
}

Toggle* UIFactory::MakeToggle(GameObject* parent, const std::string& name, const std::string& text,
                              Vec2 size, Vec2 at) {
    GameObject* go = Node(parent, name, size, at);
    // The whole row takes the press, drawn invisibly behind the box and the text.
    go->AddComponent<Image>(Color(1, 1, 1, 0));
    Toggle* t = go->AddComponent<Toggle>();
    float box = size.y;
    // Puts the square box flush with the row's left edge: for a 4 x 0.5 row its centre is at -2 +
    // 0.25 = -1.75.
    GameObject* bg = Node(go, "Background", {box, box}, {-size.x * 0.5f + box * 0.5f, 0});
    bg->AddComponent<Image>(kField, SpriteShape::RoundedSquare);
    // Left empty, the tint would go to the row's own invisible Image.
    t->targetGraphic = bg->GetComponent<Image>();
    GameObject* check = Node(bg, "Checkmark", {box * 0.6f, box * 0.6f}, {});
    check->AddComponent<Image>(kAccent, SpriteShape::RoundedSquare);
    t->graphic = check;
    // Matches the toggle's initial off state before its Start has run.
    check->SetActive(false);
    // The label fills the rest of the row and leaves a gap of 0.3 box. For a 4 x 0.5 row it is
    // 3.35 wide, centred at 0.325, so it spans -1.35 to 2 while the box ends at -1.5.
    MakeLabel(go, "Label", text, {size.x - box * 1.3f, size.y}, std::min(0.28f, size.y * 0.45f),
              {box * 0.65f, 0}, TextAlign::Left);
    return t;
}

Slider* UIFactory::MakeSlider(GameObject* parent, const std::string& name, Vec2 size, Vec2 at,
                              float minValue, float maxValue) {
    GameObject* go = Node(parent, name, size, at);
    go->AddComponent<Image>(kTrack, SpriteShape::RoundedSquare);
    Slider* s = go->AddComponent<Slider>();
    s->targetGraphic = {};
    GameObject* fill = Node(go, "Fill", size, {});
    Image* fi = fill->AddComponent<Image>(kAccent, SpriteShape::RoundedSquare);
    // Fill and handle ignore the hit test, so presses land on the track's Image; the part of the
    // handle that stands out above or below the track takes none.
    fi->raycastTarget = false;
    s->fill = fi;
    float h = size.y * 1.6f;
    GameObject* handle = Node(go, "Handle", {h, h}, {-size.x * 0.5f, 0});
    Image* hi = handle->AddComponent<Image>(kText, SpriteShape::Circle);
    hi->raycastTarget = false;
    // The state tint shows on the handle; left empty it would fall on the track.
    s->targetGraphic = hi;
    s->handle = handle;
    s->SetMinValue(minValue);
    s->SetMaxValue(maxValue);
    // Setting the range only clamps the value: for -10..10 it would stay at 0, so the start at the
    // minimum is set explicitly.
    s->SetValueWithoutNotify(minValue);
    return s;
}

ScrollView* UIFactory::MakeScrollView(GameObject* parent, const std::string& name, Vec2 size,
                                      Vec2 at) {
    GameObject* go = Node(parent, name, size, at);
    go->AddComponent<Image>(Color(0, 0, 0, 0.25f));
    go->AddComponent<RectMask>();
    ScrollView* sv = go->AddComponent<ScrollView>();
    // The pivot is the content's top centre, placed on the viewport's top edge, so a growing
    // height extends downwards. With a view 4 high the pivot sits at y 2.
    GameObject* content = Node(go, "Content", size, {0, size.y * 0.5f}, {0.5f, 1});
    GridLayout* grid = content->AddComponent<GridLayout>();
    grid->cellSize = {size.x, 0.8f};
    grid->columns = 1;
    grid->fitHeight = true;
    sv->content = content->GetComponent<UIRect>();
    return sv;
}

InputField* UIFactory::MakeInputField(GameObject* parent, const std::string& name, Vec2 size,
                                      Vec2 at, const std::string& placeholder, float fontSize) {
    GameObject* go = Node(parent, name, size, at);
    go->AddComponent<Image>(kField, SpriteShape::RoundedSquare);
    go->AddComponent<RectMask>();
    InputField* f = go->AddComponent<InputField>();
    float pad = 0.15f;
    // Padding comes off both sides: a field 3 wide leaves 2.7 for text. The text and the
    // placeholder share this rect, so they line up.
    Vec2 inner{size.x - 2 * pad, size.y};
    Label* text = MakeLabel(go, "Text", "", inner, fontSize, {}, TextAlign::Left);
    Label* hint = MakeLabel(go, "Placeholder", placeholder, inner, fontSize, {}, TextAlign::Left);
    hint->color = Color(1, 1, 1, 0.4f);
    GameObject* caret = Node(go, "Caret", {0.03f, fontSize * 1.4f}, {});
    Image* ci = caret->AddComponent<Image>(kText);
    ci->raycastTarget = false;
    ci->SetEnabled(false);
    f->textComponent = text;
    f->placeholder = hint;
    f->caret = ci;
    return f;
}

}  // namespace eng

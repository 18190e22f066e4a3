// Interface controls: the hit test, presses kept off the play field, sliders, scroll views,
// grid layouts, input fields and masks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

using namespace eng;

namespace {

// What a play-field component sees of the pointer.
struct FieldProbe : Component {
    // Each count goes up by the getter's result once a frame, so a button held for three frames
    // gives helds = 3. The tests add the three counts up, and a sum of 0 means that no part of a
    // gesture reached the field.
    int downs = 0, helds = 0, ups = 0;
    void Update() override {
        // These are the filtered getters. GetMouseButtonRaw still reports a press that a control
        // has taken, so counting with it would defeat the checks.
        downs += Input::GetMouseButtonDown(0);
        helds += Input::GetMouseButton(0);
        ups += Input::GetMouseButtonUp(0);
    }
};

// The common stage for the interface tests. Points are given in world units and turned into screen
// points at the moment of the call, so a gesture still lands where it should after the camera
// moves. Down, Move and Up each inject one event and run one frame, so a test can check the
// outcome straight after the call.
struct UiScene {
    Scene scene;
    Camera* cam;
    UISystem* ui;
    GameObject* canvas;
    FieldProbe* field;

    UiScene() {
        // Screen is reached through static calls, so its state outlives a scene. It is reset
        // before the camera and the canvas are built, or sizes from an earlier test could leak
        // into their layout.
        Screen::Reset();
        scene.AddSystem<InputSystem>();
        ui = UISystem::Of(&scene);
        cam = scene.CreateObject("Main Camera")->AddComponent<Camera>();
        canvas = UIFactory::MakeCanvas(scene)->gameObject();
        field = scene.CreateObject("Field")->AddComponent<FieldProbe>();
    }
    void Frame(float dt = 1 / 60.f) { scene.Frame(dt); }
    Vec2 ToScreen(Vec2 w) const { return cam->WorldToScreenPoint({w.x, w.y, 0}).xy(); }
    void Down(Vec2 w) {
        Input::InjectPointer(PointerPhase::Down, ToScreen(w));
        Frame();
    }
    void Move(Vec2 w) {
        Input::InjectPointer(PointerPhase::Move, ToScreen(w));
        Frame();
    }
    void Up(Vec2 w) {
        Input::InjectPointer(PointerPhase::Up, ToScreen(w));
        Frame();
    }
    // The press and the release land in separate frames, so a click costs two frames of scene
    // time.
    void Click(Vec2 w) {
        Down(w);
        Up(w);
    }
    // Null has two meanings here: nothing was hit, or a graphic without a usable control blocked
    // the point. Tests that must tell these apart look at the UIHit itself.
    UIControl* ControlAt(Vec2 w) const { return ui->HitTest(ToScreen(w)).control; }
};

// Comparing paths instead of pointers makes a failed check print object names. Two controls with
// the same path would count as equal, so names under one parent have to differ within a test.
std::string Path(const UIControl* c) { return c ? c->transform()->Path() : "(none)"; }

}  // namespace

TEST(UiRect, AnchorsFollowTheCamerasViewAndTheParentRect) {
    UiScene s;
    // Without a parent rect, a rect anchors to the camera's visible world rect.
    GameObject* bar = s.scene.CreateObject("TopBar");
    // The pivot is in the middle of the top edge, so position.y and worldRect().yMax are the same
    // number. The view is 10 units high around the origin, which puts its top at 5, and the offset
    // of -0.1 gives 4.9.
    auto* r = bar->AddComponent<UIRect>(Vec2{5.625f, 1}, Vec2{0.5f, 1});
    r->SetAnchor({0.5f, 1}, {0, -0.1f});
    EXPECT_NEAR(bar->transform()->position().y, 4.9f, 1e-5);
    EXPECT_NEAR(r->worldRect().yMax, 4.9f, 1e-5);

    GameObject* corner = s.scene.CreateObject("Corner", s.canvas);
    corner->AddComponent<UIRect>(Vec2{1, 1}, Vec2{0, 0})->SetAnchor({0, 0}, {0.1f, 0.1f});
    // The anchors are worked out again during the next frame, so the frame has to come before the
    // checks. The bar follows the camera to x = 1 and y = 2 + 5 - 0.1 = 6.9.
    s.cam->transform()->SetPosition({1, 2, 0});
    s.Frame();
    EXPECT_NEAR(bar->transform()->position().x, 1, 1e-5);
    EXPECT_NEAR(bar->transform()->position().y, 6.9f, 1e-5);
    // Under the canvas, which covers the view wherever the camera goes.
    Vec3 c = corner->transform()->position();
    // The view is 5.625 wide, so its left edge is 2.8125 from the camera: 1 - 2.8125 + 0.1 =
    // -1.7125. The bottom gives 2 - 5 + 0.1 = -2.9.
    EXPECT_NEAR(c.x, 1 - 2.8125f + 0.1f, 1e-4);
    EXPECT_NEAR(c.y, 2 - 5 + 0.1f, 1e-4);
    // With the pivot at (0, 0) the position is the lower left corner. Half a unit right and up is
    // therefore the centre of the 1 x 1 rect, and 0.05 to the left is just outside it.
    EXPECT_TRUE(corner->GetComponent<UIRect>()->ContainsWorld({c.x + 0.5f, c.y + 0.5f}));
    EXPECT_FALSE(corner->GetComponent<UIRect>()->ContainsWorld({c.x - 0.05f, c.y + 0.5f}));
}

TEST(UiHitTest, TopmostInteractableActiveControlWins) {
    UiScene s;
    Button* a = UIFactory::MakeButton(s.canvas, "A", "A", {2, 1}, {0, 0});
    Button* b = UIFactory::MakeButton(s.canvas, "B", "B", {2, 1}, {0.5f, 0});
    // A covers x from -1 to 1 and B from -0.5 to 1.5. So x = 0.2 lies in both and x = -0.8 in A
    // alone.
    Vec2 overlap{0.2f, 0}, onlyA{-0.8f, 0};

    EXPECT_EQ(Path(s.ControlAt(overlap)), Path(b)) << "later created is on top";
    EXPECT_EQ(Path(s.ControlAt(onlyA)), Path(a));
    // The order is set on the button's Image: the hit test ranks a control by the graphic it is
    // drawn with, so what looks topmost is also what gets pressed.
    a->GetComponent<Image>()->sortingOrder = 5;
    EXPECT_EQ(Path(s.ControlAt(overlap)), Path(a)) << "sorting order before creation order";

    a->gameObject()->SetActive(false);
    EXPECT_EQ(Path(s.ControlAt(overlap)), Path(b)) << "inactive controls are not there";
    a->gameObject()->SetActive(true);
    a->interactable = false;
    EXPECT_EQ(Path(s.ControlAt(overlap)), Path(b)) << "a control that is not interactable lets it through";

    // With nothing below, a disabled control still keeps the press off the field.
    UIHit hit = s.ui->HitTest(s.ToScreen(onlyA));
    EXPECT_TRUE(hit);
    EXPECT_EQ(hit.control, nullptr);

    // A plain panel on top blocks the buttons under it.
    a->interactable = true;
    a->GetComponent<Image>()->sortingOrder = 0;
    UIFactory::MakePanel(s.canvas, "Modal", {4, 4}, Color(0, 0, 0, 0.5f));
    hit = s.ui->HitTest(s.ToScreen(overlap));
    EXPECT_TRUE(hit);
    EXPECT_EQ(hit.control, nullptr);
    EXPECT_EQ(hit.graphic->gameObject()->name(), "Modal");
    // The panel reaches from y = -2 to 2 and the buttons from -0.5 to 0.5, so y = 3 is clear of
    // them.
    EXPECT_FALSE(s.ui->HitTest(s.ToScreen({0, 3})));  // outside every control
}

TEST(UiPointer, PressOnAControlNeverReachesTheField) {
    UiScene s;
    Button* b = UIFactory::MakeButton(s.canvas, "Btn", "Go", {2, 1}, {0, 2});
    std::vector<std::string> events;
    b->onPress += [&] { events.push_back("press"); };
    b->onRelease += [&] { events.push_back("release"); };
    b->onClick += [&] { events.push_back("click"); };

    s.Down({0, 2});
    EXPECT_TRUE(UISystem::PointerOverControl());
    EXPECT_EQ(UISystem::pressedControl(), b);
    EXPECT_TRUE(b->isPressed());
    // The raw state still shows the button as held. The press is hidden from the field's getters,
    // not removed from the input.
    EXPECT_TRUE(Input::GetMouseButtonRaw(0));
    s.Frame();  // held
    // The pointer has moved by about half a unit but is still within the button, which covers x
    // from -1 to 1 and y from 1.5 to 2.5. That is enough for a click.
    s.Up({0.5f, 2.1f});
    EXPECT_TRUE(UISystem::PointerOverControl()) << "through the frame of the release";
    EXPECT_EQ(UISystem::pressedControl(), nullptr);
    // The claim on the pointer is dropped one frame after the release. If it went in the release
    // frame itself, a component updating in that frame could take the release for its own.
    s.Frame();
    EXPECT_FALSE(UISystem::PointerOverControl());
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_EQ(s.field->downs + s.field->helds + s.field->ups, 0);

    // Released away from the button: no click. Dragging onto the field gives the field nothing.
    events.clear();
    s.Down({0, 2});
    // y = -3 is far outside the button, but the gesture belongs to the control where it began. The
    // release is still reported to the button, without a click.
    s.Move({0, -3});
    s.Up({0, -3});
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
    EXPECT_EQ(s.field->downs + s.field->helds + s.field->ups, 0);

    // A press on empty space is the field's.
    s.Down({0, -3});
    s.Up({0, -3});
    EXPECT_EQ(s.field->downs, 1);
    EXPECT_EQ(s.field->ups, 1);
    EXPECT_FALSE(UISystem::PointerOverControl());

    // A control switched off mid-gesture lets go without a click; the gesture stays consumed.
    events.clear();
    // The button is switched on again before the pointer goes up over it, so a check of the
    // release position alone would wrongly count a click. The press was already given up in the
    // frame while the button was inactive, and that is when "release" is reported.
    s.Down({0, 2});
    b->gameObject()->SetActive(false);
    s.Frame();
    b->gameObject()->SetActive(true);
    s.Up({0, 2});
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
    // The counts run on through the whole test, so 1 is still the press on empty space from the
    // step before.
    EXPECT_EQ(s.field->downs, 1);
    EXPECT_EQ(s.field->ups, 1);
}

TEST(UiPointer, ControlsBuiltBeforeTheInputSystemStillTakeTheirPresses) {
    Screen::Reset();
    Scene scene;
    Camera* cam = scene.CreateObject("Main Camera")->AddComponent<Camera>();
    Button* b = UIFactory::MakeButton(nullptr, "Early", "Early", {2, 1});  // adds the UISystem
    scene.AddSystem<InputSystem>();
    auto* field = scene.CreateObject("Field")->AddComponent<FieldProbe>();
    int clicks = 0;
    b->onClick += [&] { ++clicks; };
    Vec2 at = cam->WorldToScreenPoint({0, 0, 0}).xy();
    // Both events are queued before a frame runs, so the system has to cope with a press and a
    // release that arrive together. Two frames follow, and the check does not depend on which of
    // them handles the release.
    Input::InjectPointer(PointerPhase::Down, at);
    Input::InjectPointer(PointerPhase::Up, at);
    scene.Frame(1 / 60.f);
    scene.Frame(1 / 60.f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(field->downs + field->ups, 0);
}

TEST(UiToggle, ClickFlipsAndShowsTheGraphic) {
    UiScene s;
    Toggle* t = UIFactory::MakeToggle(s.canvas, "T", "Sound", {3, 0.5f}, {0, 0});
    std::vector<bool> seen;
    t->onValueChanged += [&](bool on) { seen.push_back(on); };
    s.Frame();
    s.Click({0, 0});
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(t->graphic.Get()->activeSelf());
    // The toggle is already on, so this must not add to seen. The next call does change the state
    // and hides the graphic, but stays silent by design. The second click then turns the toggle on
    // again, which is why seen holds two times true and no false.
    t->SetIsOn(true);  // no change, no call
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t->graphic.Get()->activeSelf());
    // The toggle is 3 wide, so x = 1 is still on it: a click away from the centre works too.
    s.Click({1, 0});
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST(UiSlider, PressAndDragSetTheValueWithinItsRange) {
    UiScene s;
    Slider* sl = UIFactory::MakeSlider(s.canvas, "S", {4, 0.3f}, {0, 0}, 0, 10);
    std::vector<float> seen;
    sl->onValueChanged += [&](float v) { seen.push_back(v); };

    // The track runs from x = -2 to 2 and the range from 0 to 10, so the value is (x + 2) / 4 *
    // 10. x = -1 gives 2.5 and x = 1 gives 7.5.
    s.Down({-1, 0});  // a quarter of the way
    EXPECT_FLOAT_EQ(sl->value(), 2.5f);
    s.Move({1, 0.5f});  // off the track vertically still follows along it
    EXPECT_FLOAT_EQ(sl->value(), 7.5f);
    // Far past the right end the fraction is held at 1, so the value stops at 10. The release at
    // the same place changes nothing, so seen gets no fourth entry.
    s.Move({9, 0});
    EXPECT_FLOAT_EQ(sl->value(), 10);
    s.Up({9, 0});
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10}));
    EXPECT_FLOAT_EQ(sl->fill.Get()->fillAmount, 1);
    // The handle sits at the fraction along the track, here its right end at x = 2.
    EXPECT_NEAR(sl->handle.Get()->transform()->position().x, 2, 1e-5);
    EXPECT_EQ(s.field->downs, 0);

    sl->SetWholeNumbers(true);
    sl->SetValue(3.4f);
    EXPECT_FLOAT_EQ(sl->value(), 3);
    // Narrowing the range changes the value from 3 to 2, and this counts as a change: the callback
    // runs, as seen.back() shows.
    sl->SetMaxValue(2);
    EXPECT_FLOAT_EQ(sl->value(), 2) << "a smaller range pulls the value in";
    EXPECT_FLOAT_EQ(seen.back(), 2);
    // Minimum and maximum are now both 2. The fraction would be a division by zero, so this case
    // has to give 0.
    sl->SetMinValue(2);
    EXPECT_FLOAT_EQ(sl->normalizedValue(), 0) << "an empty range";

    // A display-only slider ignores the pointer, and the press falls to the field.
    sl->SetMinValue(0);
    sl->interactable = false;
    // x = -2 is the zero end of the track. A slider that still listened to the pointer would fall
    // from 2 to 0 here.
    s.Down({-2, 0});
    s.Up({-2, 0});
    EXPECT_FLOAT_EQ(sl->value(), 2);
    EXPECT_EQ(s.field->downs, 0) << "nothing else there: a disabled track still blocks";
}

namespace {

// A viewport of 4 x 4 at the origin with ten 4 x 1 rows of buttons.
struct ScrollScene : UiScene {
    ScrollView* sv;
    // The index is the creation order, which is also the order from top to bottom in the grid.
    std::vector<Button*> rows;
    int clicks = 0;
    ScrollScene() {
        sv = UIFactory::MakeScrollView(canvas, "List", {4, 4}, {0, 0});
        // Without inertia the content stays where a drag leaves it, which the exact positions in
        // the tests rely on. The inertia test turns it on again.
        sv->inertia = false;
        auto* grid = sv->content.Get()->GetComponent<GridLayout>();
        grid->cellSize = {4, 1};
        for (int i = 0; i < 10; ++i) {
            rows.push_back(UIFactory::MakeButton(sv->content.Get()->gameObject(),
                                                 "Row" + std::to_string(i), std::to_string(i),
                                                 {4, 1}));
            // The callback keeps a pointer to this object, so a ScrollScene must stay where it was
            // built and must not be copied or moved.
            rows.back()->onClick += [this] { ++clicks; };
        }
        // One frame lets the grid place the rows and fit the content's height, so that tests start
        // from a finished layout.
        Frame();
    }
    // The viewport's top edge is at y = 2. A result of 2 means scrolled to the top. With 10 units
    // of content in a viewport of 4, six units can be scrolled, so 8 means scrolled to the bottom.
    float ContentTop() const { return sv->content.Get()->worldRect().yMax; }
};

}  // namespace

TEST(UiScrollView, NormalizedPositionMapsAndClampsTheContent) {
    ScrollScene s;
    EXPECT_FLOAT_EQ(s.sv->content.Get()->size.y, 10) << "the grid fits its rows";
    EXPECT_FLOAT_EQ(s.sv->verticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(s.ContentTop(), 2);

    struct Case {
        float set, expect, top;
    };
    // 1 is the top and 0 the bottom, so the content's top edge is at 2 + (1 - n) * 6. For n = 0.5
    // that is 5. Values outside the range are clamped first: -3 acts as 0 and gives 8, 7 acts as 1
    // and gives 2.
    for (Case c : {Case{0, 0, 8}, Case{0.5f, 0.5f, 5}, Case{-3, 0, 8}, Case{7, 1, 2}}) {
        s.sv->SetVerticalNormalizedPosition(c.set);
        EXPECT_FLOAT_EQ(s.sv->verticalNormalizedPosition(), c.expect) << c.set;
        EXPECT_NEAR(s.ContentTop(), c.top, 1e-4) << c.set;
    }

    // Drags move the content with the pointer, never past its ends.
    s.Down({0, -1.5f});
    s.Move({0, 0.5f});
    EXPECT_NEAR(s.ContentTop(), 4, 1e-4);
    s.Move({0, 20});
    EXPECT_NEAR(s.ContentTop(), 8, 1e-4);
    EXPECT_FLOAT_EQ(s.sv->verticalNormalizedPosition(), 0);
    s.Up({0, 20});
    EXPECT_EQ(s.clicks, 0) << "a drag is no click";
    EXPECT_EQ(s.field->downs + s.field->ups, 0);

    // Content shorter than the viewport rests at the top.
    for (int i = 3; i < 10; ++i) s.rows[i]->gameObject()->SetActive(false);
    // With two frames the check does not depend on whether the grid or the scroll view updates
    // first within a frame.
    s.Frame();
    s.Frame();
    EXPECT_FLOAT_EQ(s.sv->verticalNormalizedPosition(), 1);
    EXPECT_NEAR(s.ContentTop(), 2, 1e-4);
}

TEST(UiScrollView, RowsOutsideTheViewportCannotBePressedAndTapsStillClick) {
    ScrollScene s;
    // Row 5 lies below the viewport (its centre at y = -3.5) and is masked away there.
    EXPECT_NEAR(s.rows[5]->rect()->worldCenter().y, -3.5f, 1e-4);
    // The whole hit is false, not just its control: a row that is masked away must not block the
    // field either.
    EXPECT_FALSE(s.ui->HitTest(s.ToScreen({0, -3.5f})));
    EXPECT_EQ(Path(s.ControlAt({0, 1.5f})), Path(s.rows[0]));

    s.Click({0, 1.5f});
    EXPECT_EQ(s.clicks, 1);

    // A small wobble stays a tap; a real move becomes a scroll and the row lets go.
    s.Down({0, 0.5f});
    s.Move({0, 0.52f});
    s.Up({0, 0.52f});
    EXPECT_EQ(s.clicks, 2);
    s.Down({0, 0.5f});
    EXPECT_TRUE(s.rows[1]->isPressed());
    // Once the scroll starts, the press passes from the row to the scroll view. The content moves
    // by the full 2 units, from 2 to 4, so nothing is lost to the distance that had to be crossed
    // first. The drag also goes on although y = 2.5 is outside the viewport.
    s.Move({0, 2.5f});
    EXPECT_FALSE(s.rows[1]->isPressed());
    EXPECT_EQ(UISystem::pressedControl(), s.sv);
    EXPECT_NEAR(s.ContentTop(), 4, 1e-4);
    s.Up({0, 2.5f});
    EXPECT_EQ(s.clicks, 2);
}

TEST(UiScrollView, InertiaGlidesAndStaysInBounds) {
    ScrollScene s;
    s.sv->inertia = true;
    s.Down({0, -1});
    // Two moves of 0.5 units in frames of 1/60 s are a pointer speed of 30 units a second, so
    // there is plenty of speed left at the release.
    s.Move({0, -0.5f});
    s.Move({0, 0});
    s.Up({0, 0});
    float afterRelease = s.ContentTop();
    for (int i = 0; i < 5; ++i) s.Frame();
    EXPECT_GT(s.ContentTop(), afterRelease);
    // 600 frames are ten seconds. The velocity must then be exactly zero and not merely small, so
    // the glide has to come to a real stop instead of fading for ever.
    for (int i = 0; i < 600; ++i) s.Frame();
    EXPECT_EQ(s.sv->velocity(), Vec2{});
    EXPECT_LE(s.ContentTop(), 8 + 1e-4);
}

TEST(UiGridLayout, PlacesActiveChildrenInRowsFromTheTopLeft) {
    UiScene s;
    GameObject* g = s.scene.CreateObject("Grid", s.canvas);
    g->AddComponent<UIRect>(Vec2{5, 3});
    auto* grid = g->AddComponent<GridLayout>();
    // The grid's rect reaches from x = -2.5 and y = 1.5 at its top left. The first cell's centre
    // is at -2.5 + 0.1 + 0.5 = -1.9 and 1.5 - 0.2 - 0.25 = 1.05. From there each column adds 1.2
    // to x and each row takes 0.6 from y.
    grid->cellSize = {1, 0.5f};
    grid->spacing = {0.2f, 0.1f};
    grid->columns = 3;
    grid->padding.left = 0.1f;
    grid->padding.top = 0.2f;
    std::vector<GameObject*> kids;
    for (int i = 0; i < 7; ++i) kids.push_back(s.scene.CreateObject("c" + std::to_string(i), g));
    kids[6]->AddComponent<UIRect>(Vec2{3, 3}, Vec2{0, 1});  // takes the cell's size, by its pivot
    // An inactive child takes no cell. Child 2 therefore moves up to the second cell, and child 4
    // begins the second row.
    kids[1]->SetActive(false);
    grid->LayoutNow();

    struct Case {
        int child;
        Vec2 at;
    };
    for (Case c : {Case{0, {-1.9f, 1.05f}}, Case{2, {-0.7f, 1.05f}}, Case{3, {0.5f, 1.05f}},
                   Case{4, {-1.9f, 0.45f}}, Case{6, {-1.9f, 0.45f}}}) {
        Vec3 p = kids[c.child]->transform()->localPosition();
        if (c.child == 6) {
            // Third cell of the second row is (0.5, 0.45); its top-left corner is the pivot.
            EXPECT_NEAR(p.x, 0.5f - 0.5f, 1e-5);
            EXPECT_NEAR(p.y, 0.45f + 0.25f, 1e-5);
            EXPECT_EQ(kids[6]->GetComponent<UIRect>()->size, (Vec2{1, 0.5f}));
            continue;
        }
        EXPECT_NEAR(p.x, c.at.x, 1e-5) << c.child;
        EXPECT_NEAR(p.y, c.at.y, 1e-5) << c.child;
    }

    // Adding one spacing to the width makes up for the last column, which has no gap after it.
    // Four cells with three gaps take 4.6 units; a fifth would need 5.8, more than the rect has.
    grid->columns = 0;  // as many as fit: (4.8 + 0.2) / 1.2
    EXPECT_EQ(grid->columnCount(), 4);

    grid->columns = 3;
    grid->fitHeight = true;
    // The rect is 3 high around y = 1, so its top is at 2.5. Fitting shrinks it to 1.3 around a
    // central pivot, so the object has to move up, to 2.5 - 0.65 = 1.85, to keep that edge in
    // place.
    g->transform()->SetLocalPosition({0, 1, 0});  // top edge at 2.5
    grid->LayoutNow();
    UIRect* r = g->GetComponent<UIRect>();
    EXPECT_NEAR(r->size.y, 0.2f + 2 * 0.5f + 0.1f, 1e-5) << "six active children, two rows";
    EXPECT_NEAR(r->worldRect().yMax, 2.5f, 1e-5) << "the top edge stays";
}

TEST(UiInputField, TypingBackspaceLimitsAndPasswordMasking) {
    UiScene s;
    InputField* f = UIFactory::MakeInputField(s.canvas, "Name", {4, 0.6f}, {0, 0}, "Your name");
    std::vector<std::string> changes, ends;
    f->onValueChanged += [&](const std::string& t) { changes.push_back(t); };
    f->onEndEdit += [&](const std::string& t) { ends.push_back(t); };
    s.Frame();
    EXPECT_TRUE(f->placeholder.Get()->gameObject()->activeSelf());

    // Text typed without focus is thrown away, not saved up: the first change recorded after the
    // click is "ab".
    Input::InjectText("ignored");  // not focused yet
    s.Frame();
    EXPECT_EQ(f->text(), "");

    s.Click({0, 0});
    ASSERT_TRUE(f->isFocused());
    EXPECT_EQ(UISystem::focusedField(), f);
    EXPECT_TRUE(f->caretVisible());
    // The three inputs of this frame are applied in the order they were injected, with one change
    // call each: "ab", then "a", then the text with the two-byte letter.
    Input::InjectText("ab");
    Input::InjectKey(Key::Backspace);
    Input::InjectText("c\xC3\xA9\n");  // a two-byte letter; the line break is dropped
    s.Frame();
    EXPECT_EQ(f->text(), "ac\xC3\xA9");
    EXPECT_EQ(f->textComponent.Get()->text, "ac\xC3\xA9");
    EXPECT_FALSE(f->placeholder.Get()->gameObject()->activeSelf());
    Input::InjectKey(Key::Backspace);  // the whole letter goes
    s.Frame();
    EXPECT_EQ(f->text(), "ac");

    f->characterLimit = 4;
    // Two characters fit and the other three are dropped. The part that fits is entered as one
    // change, "ac12".
    Input::InjectText("12345");
    s.Frame();
    EXPECT_EQ(f->text(), "ac12");
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "a", "ac\xC3\xA9", "ac", "ac12"}));

    f->contentType = ContentType::Password;
    // The text component catches up with the new content type during the frame. Only the shown
    // text turns into stars; the callback on Return still receives "ac12".
    s.Frame();
    EXPECT_EQ(f->displayText(), "****");
    EXPECT_EQ(f->textComponent.Get()->text, "****");

    Input::InjectKey(Key::Return);
    s.Frame();
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"ac12"}));
    Input::InjectText("x");
    s.Frame();
    EXPECT_EQ(f->text(), "ac12");

    // Escape restores the text from when the edit began.
    f->characterLimit = 0;
    s.Click({0, 0});
    Input::InjectText("zz");
    Input::InjectKey(Key::Escape);
    s.Frame();
    EXPECT_EQ(f->text(), "ac12");
    EXPECT_FALSE(f->isFocused());

    // A press elsewhere ends the edit; the caret blinks in unscaled time.
    s.Click({0, 0});
    // Three frames of 0.2 s are 0.6 s of real time while scaled time stands still, so a caret on
    // scaled time would still be showing. The scale is static state and has to go back to 1, or
    // later tests would run with stopped time.
    Time::SetTimeScale(0);
    for (int i = 0; i < 3; ++i) s.Frame(0.2f);
    EXPECT_FALSE(f->caretVisible()) << "second half of a blink";
    EXPECT_FALSE(f->caret.Get()->enabled());
    Time::SetTimeScale(1);
    s.Click({0, -3});
    EXPECT_FALSE(f->isFocused());
    // Return, Escape and the press elsewhere each ended one edit, so Escape reports its end as
    // well.
    EXPECT_EQ(ends.size(), 3u);
    EXPECT_EQ(s.field->downs, 1) << "the press elsewhere still reaches the field";

    f->SetText("a very long text that is far wider than its box");
    EXPECT_EQ(f->text(), "a very long text that is far wider than its box");
}

TEST(UiMask, ContentOutsideTheViewportIsNotDrawn) {
    Screen::Reset();
    UiScene s;
    auto* rs = s.scene.AddSystem<RenderSystem>();
    ASSERT_TRUE(rs->OpenOffscreen(540, 960)) << rs->error();
    s.cam->backgroundColor = Color(0, 0, 0, 1);
    ScrollView* sv = UIFactory::MakeScrollView(s.canvas, "V", {2, 2}, {0, 0});
    // The viewport's own image is made transparent, so the red measured below comes from the
    // child. The clipping follows the viewport's rect and does not need a visible image.
    sv->GetComponent<Image>()->color = Color(0, 0, 0, 0);
    // The grid would otherwise place the red rect as a cell and give it the cell's size.
    sv->content.Get()->GetComponent<GridLayout>()->SetEnabled(false);
    GameObject* red = s.scene.CreateObject("Red", sv->content.Get()->gameObject());
    // This is much taller than the viewport of 2 units, so there is red above and below to be
    // clipped.
    red->AddComponent<UIRect>(Vec2{2, 8});
    red->AddComponent<Image>(Color(1, 0, 0, 1));
    s.scene.Frame(1 / 60.f, true);
    PixelImage img = rs->Capture();
    auto at = [&](Vec2 w) {
        Vec2 p = s.ToScreen(w);
        // Screen points count y from the bottom and image rows count from the top, so the row is
        // flipped. The world origin is at y = 480 of 960 and is read from row 479.
        return img.At(int(p.x), img.height - 1 - int(p.y));
    };
    EXPECT_GT(at({0, 0})[0], 200) << "inside the viewport";
    EXPECT_LT(at({0, -2.5f})[0], 30) << "below it, clipped";
    EXPECT_LT(at({0, 2.5f})[0], 30) << "above it, clipped";
}

// Growing numbers in fixed boxes, at small, reference and large window sizes: what is drawn
// stays inside the label's rect, short texts keep their size, and long ones fill the width
// rather than shrinking to nothing.
TEST(UiLabel, ShrinksToFitItsRectAtEverySize) {
    struct Case {
        const char* text;
        Vec2 box;
        float font;
        float outline;
        TextAlign align;
    };
    const Case cases[] = {
        {"8", {1.4f, 0.4f}, 0.22f, 0, TextAlign::Center},
        {"1234567", {1.0f, 0.4f}, 0.22f, 0, TextAlign::Left},
        {"9999999", {1.4f, 0.4f}, 0.3f, 0.02f, TextAlign::Center},
        {"Best 8888888", {1.2f, 0.3f}, 0.2f, 0, TextAlign::Right},
        {"88", {0.6f, 0.12f}, 0.3f, 0, TextAlign::Center},  // too low: the height decides
    };
    // The three sizes share the 9:16 shape, so the view stays 10 units high and a unit is 48, 96
    // or 192 pixels. The first entry names std::pair so that the bare braces after it can take the
    // same type.
    for (auto [w, h] : {std::pair{270, 480}, {540, 960}, {1080, 1920}}) {
        UiScene s;
        auto* rs = s.scene.AddSystem<RenderSystem>();
        ASSERT_TRUE(rs->OpenOffscreen(w, h)) << rs->error();
        s.cam->backgroundColor = Color(0, 0, 0, 1);
        for (const Case& c : cases) {
            Label* l = UIFactory::MakeLabel(s.canvas, "L", c.text, c.box, c.font, {0, 0}, c.align);
            l->bold = true;
            l->outlineWidth = c.outline;
            // The scan below looks at channel 2, blue. The outline is full in blue, so it counts
            // as drawn and must stay inside the box too.
            l->outlineColor = Color(0.5f, 0.5f, 1, 1);
            s.scene.Frame(1 / 60.f, true);
            PixelImage img = rs->Capture();
            // The bounds start inside out. If no pixel is lit, x1 stays below x0 and the ASSERT_GE
            // stops the test before the sizes are used.
            int x0 = img.width, x1 = -1, y0 = img.height, y1 = -1;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x)
                    if (img.At(x, y)[2] > 60) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
            std::string what = std::string(c.text) + " at " + std::to_string(w) + "x" + std::to_string(h);
            ASSERT_GE(x1, x0) << what << ": nothing drawn";
            float ppu = s.cam->pixelsPerUnit();
            Vec2 lo = s.ToScreen({-c.box.x / 2, -c.box.y / 2}), hi = s.ToScreen({c.box.x / 2, c.box.y / 2});
            EXPECT_GE(x0, int(lo.x) - 1) << what;
            EXPECT_LE(x1, int(hi.x) + 1) << what;
            // Image rows count from the top, so the upper edge hi.y gives the smallest row. For a
            // box 0.4 high at 540x960, hi.y is 499.2 and lo.y 460.8, which allows rows 459 to 501.
            // The extra pixels cover rounding and soft edges.
            EXPECT_GE(y0, img.height - int(hi.y) - 2) << what;
            EXPECT_LE(y1, img.height - int(lo.y) + 1) << what;
            float drawnW = float(x1 - x0 + 1), boxW = c.box.x * ppu;
            // The size the text would have without shrinking, in pixels. The last argument has to
            // match the label's bold setting, or the wrong width is compared.
            Vec2 natural = TextRenderer::Measure(c.text, c.font, true) * ppu;
            // A text with a fifth of the box to spare both ways must keep its font size: 0.22
            // units at 96 pixels a unit are about 21, give or take 6. Texts that fall between the
            // two branches are checked only for staying inside.
            if (natural.x < boxW * 0.8f && natural.y < c.box.y * ppu * 0.8f) {
                EXPECT_NEAR(y1 - y0 + 1, c.font * ppu, c.font * ppu * 0.2f + 2) << what << ": fits, so not shrunk";
            } else if (natural.x > boxW) {
                // If the width alone is the limit, the shrunk text has to fill 85% of it. If the
                // box is also too low, the height sets the scale and the text may end up much
                // narrower, so 20% is enough.
                EXPECT_GT(drawnW, boxW * (c.box.y * ppu > natural.y ? 0.85f : 0.2f)) << what;
            }
            // The label has to be gone before the next case, because the scan covers the whole
            // picture and would count its pixels as well. The extra frame lets the removal take
            // effect.
            s.scene.Destroy(l->gameObject());
            s.scene.Frame(1 / 60.f, true);
        }
    }
}

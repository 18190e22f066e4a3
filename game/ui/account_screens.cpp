// The account overlay: the log-in, registration, activation, forgotten-password, new-password and
// user-information windows and the notice window, each a sliding card over a dimmed screen.
// The flows (game/online/account_flows) sit on the windows; the main menu opens them.
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_factory.h"
#include "game/online/account_flows.h"
#include "game/online/backend_manager.h"
#include "game/online/sl_manager.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/sl_notice.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;
using eng::Vec2;

namespace {

// Width and height shared by the input fields, so that the caption, box and edge made in Field
// line up.
constexpr float kFieldW = 3.9f, kFieldH = 0.5f;

// A captioned input field in the menus' colours.
eng::InputField* Field(eng::GameObject* parent, const std::string& name, const std::string& caption,
                       const std::string& hint, float y, bool secret = false) {
    // The caption is centred 0.42 above the field. The field's top is at y + 0.25 and the
    // caption's bottom at y + 0.29, which leaves a gap of 0.04.
    look::Text(parent, name + " Caption", caption, {kFieldW, 0.26f}, 0.13f, {0, y + 0.42f}, look::kMuted);
    eng::InputField* f = eng::UIFactory::MakeInputField(parent, name, {kFieldW, kFieldH}, {0, y}, hint, 0.2f);
    std::vector<eng::Renderer*> rs;
    f->gameObject()->GetComponentsInChildren<eng::Renderer>(rs);
    // Lifts all the renderers the factory made, text included, to 3. The box is put back to 2 just
    // below, so this loop has to run first.
    for (eng::Renderer* r : rs) r->sortingOrder = 3;
    if (auto* box = f->gameObject()->GetComponent<eng::Image>()) {
        box->color = look::kField;
        box->sortingOrder = 2;
    }
    // Added after the loop so that it keeps order 1, behind the box. It is 0.05 larger in both
    // directions, so a rim of 0.025 shows on each side.
    look::Shape(f->gameObject(), "Edge", eng::SpriteShape::RoundedSquare, {kFieldW + 0.05f, kFieldH + 0.05f},
                {}, look::kCardEdge, 1);
    if (secret) f->contentType = eng::ContentType::Password;
    // The default for all fields; the code fields lower it to 16 after this returns.
    f->characterLimit = 64;
    return f;
}

// Tab runs through the fields in order; Return in any of them submits the form.
void Form(const std::vector<eng::InputField*>& fields, std::function<void()> submit) {
    for (size_t i = 0; i < fields.size(); ++i) {
        // The modulo leads the last field back to the first: of four fields, index 3 goes to (3 +
        // 1) % 4 = 0. A form with a single field points to itself.
        fields[i]->next = fields[(i + 1) % fields.size()];
        // Each field keeps its own copy of submit. The text passed along is dropped, so Return
        // does the same as the form's button.
        fields[i]->onSubmit.Subscribe([submit](std::string) { submit(); });
    }
}

// A window of the overlay: a sliding card with a title and a close button ("Back").
eng::GameObject* Window(eng::GameObject* overlay, const std::string& name, const std::string& title,
                        float height, eng::GameObject** mainOut, eng::Button** backOut) {
    // The root is what gets opened, closed and registered; the contents go under main, the part
    // that slides, which is handed back through mainOut.
    eng::GameObject* root = look::ScreenRoot(overlay, name);
    eng::GameObject* main = nullptr;
    look::SlidingPanel(root, &main);
    look::Backdrop(main, look::kDim);
    look::Card(main, "Card", {4.8f, height}, {0, 0}, look::kCard);
    // Title and close button are placed from the top edge, so they follow the card's height: at
    // 5.6 the title sits at 2.8 - 0.5 = 2.3.
    look::Text(main, "Title", title, {4.0f, 0.6f}, 0.3f, {0, height / 2 - 0.5f}, look::kText, true);
    eng::Button* back = look::IconButton(main, "Back", "\u2715", 0.52f, {1.95f, height / 2 - 0.38f}, look::kGrey);
    // The handler holds a reference instead of the bare pointer, as the links between the windows
    // do further down.
    eng::ObjectRef ref(root);
    back->onClick.Subscribe([ref] { SL_Manager::Close(ref); });
    *mainOut = main;
    // backOut may be null, mainOut may not.
    if (backOut) *backOut = back;
    return root;
}

eng::Button* Link(eng::GameObject* parent, const std::string& name, const std::string& text, Vec2 at,
                  float width = 3.4f) {
    return look::Button(parent, name, text, {width, 0.42f}, at, look::kCardEdge, 0.14f);
}

}  // namespace

// Builds the windows one after another, then wires the links between them, hands them to the
// managers, raises their drawing orders and finally registers them and switches them off. That
// order matters: the links need both of their windows, and the orders can be raised only on
// renderers that exist.
eng::GameObject* BuildAccountOverlay(UIManager& ui, eng::GameObject* canvas) {
    eng::Scene* scene = canvas->scene();
    eng::GameObject* overlay = look::ScreenRoot(canvas, "SimpleLogin");
    // May be null when no manager is in place. The windows are built all the same, and the
    // hand-over near the end is skipped.
    SL_Manager* sl = SL_Manager::instance;

    // Log-in.
    eng::GameObject* main = nullptr;
    // main and back are reused: Window overwrites them for the next window, so a part has to be
    // added before the following call.
    eng::Button* back = nullptr;
    eng::GameObject* login = Window(overlay, "Login", "LOG IN", 5.6f, &main, &back);
    // This flow sits on its own window, while Register, ActiveAccount and Forgot sit on the
    // overlay and so stay active when their windows are switched off.
    auto* logIn = login->AddComponent<LogIn>();
    logIn->email_username = Field(main, "User", "User name or e-mail", "name or e-mail", 1.45f);
    logIn->passWord = Field(main, "Password", "Password", "password", 0.45f, true);
    logIn->rememberme = look::CheckBox(main, "Remember", "Remember me", {2.6f, 0.42f}, {-0.55f, -0.22f});
    eng::Button* forgotLink = look::Button(main, "ForgotPass", "Forgot?", {1.1f, 0.38f}, {1.4f, -0.22f},
                                           look::kCardEdge, 0.13f);
    eng::Button* go = look::Button(main, "LoginButton", "LOG IN", {3.4f, 0.7f}, {0, -1.05f}, look::kGreen);
    go->onClick.Subscribe([logIn] { logIn->Login(); });
    // The button and the Return key end in the same Login call, so the two ways in cannot drift
    // apart. The other forms here are wired the same way.
    Form({logIn->email_username.Get(), logIn->passWord.Get()}, [logIn] { logIn->Login(); });
    eng::Button* toRegister = Link(main, "RegisterLink", "No account? Register and win 200 coins", {0, -1.95f}, 4.2f);
    // The new value is not passed on; OnRemember takes no argument, and the manager is given the
    // toggle itself as rememberToggle below.
    logIn->rememberme->onValueChanged.Subscribe([](bool) { SL_Manager::OnRemember(); });

    // Registration.
    eng::GameObject* reg = Window(overlay, "Register", "REGISTER", 7.0f, &main, &back);
    auto* regFlow = overlay->AddComponent<Register>();
    regFlow->userName = Field(main, "UserName", "User name", "user name", 2.2f);
    regFlow->email = Field(main, "Email", "E-mail", "you@example.com", 1.2f);
    // The caption states the minimum length only as text; the field itself limits just the
    // maximum, and RegAcc is called whatever was typed.
    regFlow->passWord = Field(main, "Password", "Password (6 or more characters)", "password", 0.2f, true);
    regFlow->comfirmPassword = Field(main, "Confirm", "Password again", "password", -0.8f, true);
    go = look::Button(main, "RegisterButton", "REGISTER", {3.4f, 0.7f}, {0, -1.75f}, look::kOrange);
    go->onClick.Subscribe([regFlow] { regFlow->RegAcc(); });
    Form({regFlow->userName.Get(), regFlow->email.Get(), regFlow->passWord.Get(), regFlow->comfirmPassword.Get()},
         [regFlow] { regFlow->RegAcc(); });
    eng::Button* toLogin = Link(main, "LoginLink", "Have an account? Log in", {0, -2.7f});

    // Activation, and the notice that offers it.
    eng::GameObject* active = Window(overlay, "Active", "ACTIVATE", 4.4f, &main, &back);
    auto* activeFlow = overlay->AddComponent<ActiveAccount>();
    eng::Label* body = look::Text(main, "Body", "Type the code we sent to your e-mail.", {4.0f, 0.4f}, 0.15f,
                                  {0, 1.15f}, look::kMuted);
    body->wrap = true;
    activeFlow->code = Field(main, "Code", "Code", "ABCDE", 0.2f);
    // Replaces the 64 set by Field; this has to come after the call.
    activeFlow->code->characterLimit = 16;
    go = look::Button(main, "ActiveButton", "ACTIVATE", {3.4f, 0.7f}, {0, -0.9f}, look::kGreen);
    go->onClick.Subscribe([activeFlow] { activeFlow->Active(); });
    Form({activeFlow->code.Get()}, [activeFlow] { activeFlow->Active(); });

    eng::GameObject* activeNotice = Window(overlay, "ActiveNotice", "ACTIVATE YOUR ACCOUNT", 4.0f, &main, &back);
    body = look::Text(main, "Body", "Activate your account with the code in your e-mail to win your rewards!",
                      {4.0f, 0.9f}, 0.16f, {0, 0.6f}, look::kMuted);
    body->wrap = true;
    // Its handler is added further down with the other links, once the references to both windows
    // are made.
    eng::Button* toActive = look::Button(main, "ActiveNow", "ACTIVATE NOW", {3.4f, 0.7f}, {0, -0.6f}, look::kGreen);

    // Forgotten password: the code, then the new password.
    eng::GameObject* forgot = Window(overlay, "Forgot", "FORGOT PASSWORD", 4.4f, &main, &back);
    // One component serves two windows: the e-mail field and GetForgotCode here, the code, the new
    // passwords and ResetPassword in the next one. Living on the overlay, it outlasts the change
    // from one to the other.
    auto* forgotFlow = overlay->AddComponent<Forgot>();
    body = look::Text(main, "Body", "We will send a code to your e-mail.", {4.0f, 0.4f}, 0.15f, {0, 1.15f},
                      look::kMuted);
    forgotFlow->email = Field(main, "Email", "E-mail", "you@example.com", 0.2f);
    go = look::Button(main, "SendCode", "SEND CODE", {3.4f, 0.7f}, {0, -0.9f}, look::kBlue);
    go->onClick.Subscribe([forgotFlow] { forgotFlow->GetForgotCode(); });
    Form({forgotFlow->email.Get()}, [forgotFlow] { forgotFlow->GetForgotCode(); });

    eng::GameObject* reset = Window(overlay, "Reset", "NEW PASSWORD", 5.8f, &main, &back);
    // Assigned to the same forgotFlow as the e-mail field above, though it lies in another window.
    // Both windows must be built before the flow can run to its end.
    forgotFlow->verificationCode = Field(main, "Code", "Code from the e-mail", "ABCDE", 1.5f);
    forgotFlow->verificationCode->characterLimit = 16;
    forgotFlow->newPassword = Field(main, "Password", "New password", "password", 0.5f, true);
    forgotFlow->confirmPass = Field(main, "Confirm", "New password again", "password", -0.5f, true);
    go = look::Button(main, "ResetButton", "CHANGE PASSWORD", {3.4f, 0.7f}, {0, -1.6f}, look::kGreen);
    go->onClick.Subscribe([forgotFlow] { forgotFlow->ResetPassword(); });
    Form({forgotFlow->verificationCode.Get(), forgotFlow->newPassword.Get(), forgotFlow->confirmPass.Get()},
         [forgotFlow] { forgotFlow->ResetPassword(); });

    // User information.
    eng::GameObject* info = Window(overlay, "UserInfor", "YOUR ACCOUNT", 4.0f, &main, &back);
    eng::Label* infoTxt = look::Text(main, "Info", "", {4.0f, 1.6f}, 0.18f, {0, 0.1f}, look::kText);
    infoTxt->wrap = true;

    eng::GameObject* leaderboard = BuildLeaderboardWindow(overlay, screens::kOnlineBand);

    // The notice window, above every other window.
    eng::GameObject* noticeRoot = look::ScreenRoot(overlay, "Notice");
    // Built by hand and not with Window, so it has no title and no close button; OK is the one
    // button on it.
    eng::GameObject* nmain = nullptr;
    look::SlidingPanel(noticeRoot, &nmain);
    look::Backdrop(nmain, look::kDim);
    look::Card(nmain, "Card", {4.6f, 3.0f}, {0, 0}, look::kCard);
    auto* notice = noticeRoot->AddComponent<SL_Notice>();
    // Message and waiting text lie in separate groups on one card, so SL_Notice can swap them
    // without closing the window.
    eng::GameObject* group = scene->CreateObject("NoticeGroup", nmain);
    eng::Label* txt = look::Text(group, "NoticeText", "", {4.1f, 1.6f}, 0.18f, {0, 0.45f}, look::kText);
    txt->wrap = true;
    eng::Button* ok = look::Button(group, "OK", "OK", {2.2f, 0.66f}, {0, -0.85f}, look::kBlue);
    eng::GameObject* busy = scene->CreateObject("ProcessingGroup", nmain);
    look::Text(busy, "Busy", "Please wait...", {4.0f, 0.5f}, 0.22f, {0, 0}, look::kMuted);
    notice->noticeTxt = txt;
    notice->okButton = ok;
    notice->noticeGroup = group;
    notice->processingGroup = busy;
    // Called once the label, the button and both groups are in place; keep it after the
    // assignments.
    notice->Bind();

    // Links between the windows.
    eng::ObjectRef loginRef(login), regRef(reg), forgotRef(forgot), activeRef(active), activeNoticeRef(activeNotice);
    // The log-in window is switched off directly before the registration opens, so the two cards
    // do not lie over each other. The way back below mirrors this.
    toRegister->onClick.Subscribe([loginRef, regRef] {
        if (eng::GameObject* w = loginRef.Get()) w->SetActive(false);
        SL_Manager::Open(regRef);
    });
    toLogin->onClick.Subscribe([loginRef, regRef] {
        if (eng::GameObject* w = regRef.Get()) w->SetActive(false);
        SL_Manager::Open(loginRef);
    });
    // Nothing here switches the log-in window off, unlike the link to the registration.
    forgotLink->onClick.Subscribe([forgotRef] { SL_Manager::Open(forgotRef); });
    toActive->onClick.Subscribe([activeRef, activeNoticeRef] {
        // The activation window is opened first and the notice closed after it.
        SL_Manager::Open(activeRef);
        SL_Manager::Close(activeNoticeRef);
    });
    eng::ObjectRef infoRef(info);
    eng::Ref<eng::Label> infoLabel(infoTxt);
    (void)infoRef;

    if (sl) {
        // From here on the manager can open these windows by role, as the flows and the menu need
        // them.
        sl->LoginWindows = login;
        sl->RegisterWindows = reg;
        sl->ForgotPassWindows = forgot;
        sl->ResetPassWindows = reset;
        sl->ActiveWindows = active;
        sl->ActiveNotice = activeNotice;
        sl->UserInforWindows = info;
        sl->noticeWindows = noticeRoot;
        sl->leaderboardWindows = leaderboard;
        // Both sides now refer to the same toggle, the one whose change calls OnRemember.
        sl->rememberToggle = logIn->rememberme;
    }
    if (BackendManager* bm = BackendManager::instance) {
        // The backend gets just the log-in and registration windows, and it is checked separately
        // because either manager can be missing without the other.
        bm->loginWindows = login;
        bm->registerWindows = reg;
    }

    // Adds the band to the small local orders used above, so that 1, 2 and 3 within a field keep
    // their sequence. Renderers added to the overlay after this have to bring the band themselves.
    look::RaiseOrders(overlay, screens::kOnlineBand);
    // The notice lies under the overlay and has already been raised by kOnlineBand, so only the
    // difference is added: an order of 2 ends at 2 + kNoticeBand, not at the sum of both bands.
    look::RaiseOrders(noticeRoot, screens::kNoticeBand - screens::kOnlineBand);
    ui.simpleLogin = overlay;
    // The comma makes both calls the loop's body: a window is registered under its object name and
    // then switched off. Names must therefore differ between the windows. The overlay itself is
    // not switched off here.
    for (eng::GameObject* w : {login, reg, active, activeNotice, forgot, reset, info, leaderboard, noticeRoot})
        ui.RegisterScreen(w->name(), w, ScreenKind::Panel), w->SetActive(false);
    return overlay;
}

}  // namespace game

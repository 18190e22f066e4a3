/*
 * Runs the account forms against the backend. A button handler reads the fields, in most flows
 * checks them locally, and starts a coroutine that posts the form and waits for the answer. A
 * transport error or bad status is handled first, then the answer's text is searched for known
 * refusals where the flow expects them, and what remains counts as success. Success is passed on
 * through hooks, so these components don't need to know who closes windows or loads data next.
 * Log-in additionally fills the session state in BackendManager and updates the remembered name
 * and password.
 */
#include "game/online/account_flows.h"

#include "engine/platform/credentials.h"
#include "engine/platform/log.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "game/online/backend_manager.h"
#include "game/online/backend_request.h"
#include "game/online/sl_manager.h"

namespace game {

ENG_STATIC_RESET({
    Forgot::onCodeSent.Clear();
    Forgot::onPasswordChanged.Clear();
});

namespace {

// An unset field reads as an empty string, so the handlers need no null checks and their ordinary
// input tests cover it.
std::string Text(const eng::Ref<eng::InputField>& field) { return field ? field->text() : std::string(); }

void Notice(const std::string& text) { SL_Manager::Notice(text, false); }

// A request is invalid when BackendRequest had no server address to send to; it then has no
// transport error of its own to report.
std::string Why(const eng::HttpRequest& req) { return req.valid() ? req.errorText() : "offline: no server address"; }

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

int Utf16Length(const std::string& utf8) {
    int units = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte
        // The lead byte decides: a two-byte "é" counts 1 and a four-byte emoji counts 2, so three
        // such emoji already satisfy a minimum of 6. The bytes are not checked for being
        // well-formed UTF-8.
        units += (c >= 0xF0) ? 2 : 1;       // four-byte sequences need a surrogate pair
    }
    return units;
}

// Registration.
void Register::RegAcc() {
    // All four texts are read once, so the values checked below are exactly the values sent. The
    // first failing check ends the call with its own notice and no request is made.
    const std::string name = Text(userName), mail = Text(email), pass = Text(passWord), confirm = Text(comfirmPassword);
    if (name.empty()) return Notice("User name can't not be null");
    if (mail.empty()) return Notice("Email can't not be null");
    if (!Contains(mail, "@")) return Notice("Email is invalid format");
    if (Utf16Length(pass) < 6) return Notice("Password must atleast 6 character");
    if (pass != confirm) return Notice("Password must does not match");
    StartCoroutine(Send(name, mail, pass));
}

// The strings are taken by value on purpose: the coroutine's frame must own them, because RegAcc
// has returned and its locals are gone by the time the answer arrives. The other routines here
// follow the same rule.
eng::Routine Register::Send(std::string name, std::string mail, std::string password) {
    eng::HttpRequest req = BackendRequest::Post("user/register", {{"username", name}, {"email", mail}, {"password", password}}, false);
    co_await req;
    if (!req.ok()) {
        eng::Log::Line(Why(req));
        Notice("Register faild, make sure you're connect to the internet then try again!");
        co_return;
    }
    const std::string& body = req.body();
    // A refusal can arrive with a successful status, so the body has to be searched for the
    // server's wording. These literals must match that wording, or a refused registration would
    // fall through to the success hook.
    if (Contains(body, "This username has already been taken")) {
        Notice("Register fail, This username has already been taken");
    } else if (Contains(body, "This email address has already been taken")) {
        Notice("Register fail, This email address has already been taken");
    } else {
        eng::Log::Line(body);
        BackendManager::ActionOnRegisterSuccesd.Invoke();
    }
}

// Log-in.
void LogIn::OnEnable() {
    // A missing or different "Remember" value means no remembered log-in, and both texts are then
    // set to empty, which also wipes what was typed when the window was last open.
    const bool remember = eng::Prefs::GetInt("Remember") == 1;
    if (rememberme) rememberme->SetIsOnWithoutNotify(remember);
    const std::string user = remember ? eng::Prefs::GetString("User") : std::string();
    if (email_username) email_username->SetTextWithoutNotify(user);
    if (passWord) {
        std::string pass;
        // The password is looked up by user name, so without a name there is nothing to ask for. A
        // lookup without a result leaves the field empty.
        if (remember && !user.empty()) pass = eng::Credentials::Lookup(user).value_or("");
        passWord->SetTextWithoutNotify(pass);
    }
}

void LogIn::Login() {
    StartCoroutine(Send(Text(email_username), Text(passWord), rememberme && rememberme->isOn()));
}

eng::Routine LogIn::Send(std::string login, std::string password, bool remember) {
    eng::HttpRequest req = BackendRequest::Post("user/login", {{"login", login}, {"password", password}, {"game_id", "1"}}, false);
    co_await req;
    const std::string& body = req.body();
    // The answers are sorted in order: failed request or "failure", then "blank" or "Invalid", and
    // only then is the body parsed as a login record. The body itself is kept out of the log,
    // since a login record carries the session token.
    if (!req.ok() || Contains(body, "failure")) {
        eng::Log::Line(req.ok() ? std::string("login refused") : Why(req));
        Notice("Login fail, make sure you entered right username and password and you're connected to the internet!");
        co_return;
    }
    if (Contains(body, "blank") || Contains(body, "Invalid")) {
        Notice("Login fail, Please check your information and try again");
        co_return;
    }
    if (!BackendManager::userData(body)) {  // not a login record: stays logged out
        eng::Log::Line("login: the server's answer is not a login record");
        co_return;
    }
    // Set only after userData has stored the token and account fields, so whoever reacts to
    // ActionOnLoginDone finds the log-in state and the token both in place.
    BackendManager::isLogedIn = true;
    // The remembered password lives in the secret service only; the store keeps the name.
    const std::string previous = eng::Prefs::GetString("User");
    if (remember) {
        eng::Prefs::SetInt("Remember", 1);
        eng::Prefs::SetString("User", login);
        // Secrets are filed by user name. When another name logs in, the old entry must go now,
        // because the stored "User" that pointed to it has just been overwritten; that is why
        // previous was read beforehand.
        if (!previous.empty() && previous != login) eng::Credentials::Clear(previous);
        if (!eng::Credentials::Store(login, password)) eng::Log::Line("login: the password could not be remembered");
    } else {
        eng::Prefs::SetInt("Remember", 0);
        eng::Prefs::SetString("User", "");
        if (!previous.empty()) eng::Credentials::Clear(previous);
        // The name used now can differ from the previously remembered one, so its secret is
        // cleared as well.
        eng::Credentials::Clear(login);
    }
    BackendManager::ActionOnLoginDone.Invoke();
}

// Activation.
void ActiveAccount::Active() { StartCoroutine(Send(Text(code))); }

eng::Routine ActiveAccount::Send(std::string typed) {
    // The form holds only the code; the account is identified by the token in the authorization
    // header, so this flow needs a preceding log-in.
    eng::HttpRequest req = BackendRequest::Post("user/activate", {{"code", typed}}, true);
    co_await req;
    if (!req.ok()) {
        eng::Log::Line(Why(req));
        co_return;
    }
    const std::string& body = req.body();
    eng::Log::Line(body);
    if (Contains(body, "blank")) Notice("Code cannot be blank!");
    else if (Contains(body, "Invalidate")) Notice("Invalidate code!");
    else BackendManager::ActionOnActiveDone.Invoke();
}

// The forgotten password.
void Forgot::GetForgotCode() {
    const std::string mail = Text(email);
    if (mail.empty()) return Notice("Email cannot be blank");
    if (!Contains(mail, "@")) return Notice("Invalid email format");
    StartCoroutine(SendForgot(mail));
}

eng::Routine Forgot::SendForgot(std::string mail) {
    eng::HttpRequest req = BackendRequest::Post("user/forgot", {{"email", mail}}, false);
    co_await req;
    if (!req.ok()) {
        eng::Log::Line(Why(req) + "  " + mail);
        Notice("Fail!!! Try Again");
        co_return;
    }
    eng::Log::Line(req.body() + " " + mail);
    onCodeSent.Invoke();
    Notice("A verification code has been sent to " + mail);
}

void Forgot::ResetPassword() {
    const std::string code = Text(verificationCode), pass = Text(newPassword), confirm = Text(confirmPass);
    // The code must be exactly 5 UTF-16 units long; its characters are not examined here.
    if (code.empty() || Utf16Length(code) != 5) return Notice("Invalid Verification Code Format");
    if (Utf16Length(pass) < 6) return Notice("Password must atleast 6 character");
    if (pass != confirm) return Notice("Password must does not match");
    // The address is read from the email field again rather than kept from GetForgotCode, so that
    // field must still hold the address the code was sent to.
    StartCoroutine(SendReset(Text(email), code, pass, confirm));
}

eng::Routine Forgot::SendReset(std::string mail, std::string code, std::string password, std::string confirmation) {
    eng::HttpRequest req = BackendRequest::Post(
        "user/reset-password",
        {{"email", mail}, {"code", code}, {"password", password}, {"password_confirmation", confirmation}}, false);
    co_await req;
    if (!req.ok()) {
        eng::Log::Line(Why(req));
        co_return;
    }
    eng::Log::Line(req.body());
    Notice("Your password has been changed!");
    onPasswordChanged.Invoke();  // the main menu closes the two windows
}

}  // namespace game

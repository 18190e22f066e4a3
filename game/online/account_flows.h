// The account flows, one component per window: registration, log-in, activation and the
// forgotten password. Each public operation checks the typed input, sends one request as a
// routine and reports the outcome in the notice window (SL_Manager::Notice). A second tap while
// a request runs starts a second, independent request.
#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"
#include "engine/time/routine.h"

namespace eng {
class InputField;
class Toggle;
}  // namespace eng

namespace game {

// Length in UTF-16 code units, as the game's length checks count.
int Utf16Length(const std::string& utf8);

class Register : public eng::Component {
public:
    eng::Ref<eng::InputField> userName, email, passWord, comfirmPassword;
    void RegAcc();

private:
    eng::Routine Send(std::string name, std::string mail, std::string password);
};

class LogIn : public eng::Component {
public:
    eng::Ref<eng::InputField> email_username, passWord;
    eng::Ref<eng::Toggle> rememberme;
    void Login();
    // Fills the form from the remembered log-in, each time the window is shown.
    void OnEnable() override;

    // Where the remembered password lives (the desktop's secret service).
    static constexpr const char* kSecretName = "Pass";

private:
    eng::Routine Send(std::string login, std::string password, bool remember);
};

class ActiveAccount : public eng::Component {
public:
    eng::Ref<eng::InputField> code;
    void Active();

private:
    eng::Routine Send(std::string typed);
};

class Forgot : public eng::Component {
public:
    eng::Ref<eng::InputField> email, verificationCode, newPassword, confirmPass;
    void GetForgotCode();
    void ResetPassword();

    // The main menu opens the reset window and closes both windows through these.
    static inline eng::Hook<> onCodeSent;
    static inline eng::Hook<> onPasswordChanged;

private:
    eng::Routine SendForgot(std::string mail);
    eng::Routine SendReset(std::string mail, std::string code, std::string password, std::string confirmation);
};

}  // namespace game

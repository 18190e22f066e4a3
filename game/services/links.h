// Links: the addresses the game opens or checks, each a setting of the config file with a
// default here. Opening goes through the platform's URL opener (a browser, the store or the
// mail client).
#pragma once
#include <string>

namespace game {

struct Links {
    static constexpr const char* kStorePage = "storeUrl";
    static constexpr const char* kPolicyPage = "policyUrl";
    static constexpr const char* kMoreGame1 = "moreGame1Url";
    static constexpr const char* kMoreGame2 = "moreGame2Url";
    static constexpr const char* kSupportMail = "supportEmail";
    static constexpr const char* kConnectivity = "connectivityUrl";

    static std::string StorePage();
    static std::string PolicyPage();
    static std::string MoreGame(int which);  // 1 or 2
    static std::string SupportMail();
    // Empty when the deployment switched the check off.
    static std::string ConnectivityAddress();

    // Opens an address with the platform's opener; false (and a log line) when it could not.
    static bool Open(const std::string& url);
    // "mailto:" + address + "?subject=" + E(subject) + "&body=" + E(body), where E escapes as
    // form data and then writes every "+" as "%20".
    static std::string MailTo(const std::string& address, const std::string& subject,
                              const std::string& body);
};

}  // namespace game

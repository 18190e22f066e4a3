/*
 * Supplies the game's addresses, each read from the settings with a built-in fallback, and opens
 * them or builds mail links.
 */
#include "game/services/links.h"

#include <cstdio>

#include "engine/platform/log.h"
#include "engine/platform/open_url.h"
#include "engine/platform/settings.h"

namespace game {

namespace {

std::string Get(const char* key, const char* fallback) {
    return eng::Settings::GetString(key, fallback);
}

// Form-data escaping (UTF-8 bytes, unreserved characters kept, space as "+"), then every "+"
// written as "%20".
std::string Escape(const std::string& s) {
    std::string out;
    // Unsigned, so a byte above 127 is not sign-extended and prints as two hex digits. The UTF-8
    // bytes C3 A9 become "%C3%A9"; buf holds the percent sign, two digits and the terminator.
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '*') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out += "%20";
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace

std::string Links::StorePage() {
    return Get(kStorePage, "https://play.google.com/store/apps/details?id=app.rowbreaker");
}
std::string Links::PolicyPage() { return Get(kPolicyPage, "https://rowbreaker.app/privacy-policy"); }
// Any value other than 2 selects the first game.
std::string Links::MoreGame(int which) {
    return which == 2 ? Get(kMoreGame2, "https://play.google.com/store/apps/details?id=app.rowbreaker.blocks")
                      : Get(kMoreGame1, "https://play.google.com/store/apps/details?id=app.rowbreaker.hex");
}
std::string Links::SupportMail() { return Get(kSupportMail, "support@rowbreaker.app"); }
std::string Links::ConnectivityAddress() {
    return Get(kConnectivity, "https://connectivitycheck.gstatic.com/generate_204");
}

bool Links::Open(const std::string& url) {
    if (url.empty()) {
        eng::Log::Line("No address to open");
        return false;
    }
    return eng::OpenURL(url);
}

// Subject and body are escaped so that a character such as "&" cannot end its field: "A & B"
// becomes "A%20%26%20B". The address is inserted unchanged.
std::string Links::MailTo(const std::string& address, const std::string& subject,
                          const std::string& body) {
    return "mailto:" + address + "?subject=" + Escape(subject) + "&body=" + Escape(body);
}

}  // namespace game

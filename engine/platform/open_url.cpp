/*
 * Hands an address to the desktop, or to a replacement function, once its scheme and characters
 * have been checked. The check runs first, so the replacement sees just the addresses that passed
 * it. The replacement is one function for the whole process, kept without a lock.
 */
#include "engine/platform/open_url.h"

#include <SDL.h>

#include <cctype>
#include <string_view>

#include "engine/platform/log.h"

namespace eng {

namespace {

std::function<bool(const std::string&)> gHandler;

// The scheme in lower case, or empty when the text has none.
std::string SchemeOf(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "";
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        // Digits, '+', '-' and '.' count only after the first character, so "a1:" has a scheme and
        // "1a:" has none.
        bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return "";
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

bool HasControlCharacters(std::string_view url) {
    // The unsigned type matters: as signed characters, UTF-8 bytes from 0x80 up would be negative
    // and count as below 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// The address as it may stand in one log line.
std::string Printable(std::string_view url) {
    // The cut keeps a very long refused address from filling the log.
    std::string out(url.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

}  // namespace

bool OpenURL(const std::string& url) {
    std::string scheme = SchemeOf(url);
    if ((scheme != "http" && scheme != "https" && scheme != "mailto") || HasControlCharacters(url)) {
        Log::Line("open url: refused \"" + Printable(url) + "\" (only http, https and mailto addresses are opened)");
        return false;
    }
    if (gHandler) return gHandler(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Line("open url: the desktop could not open it: " + std::string(SDL_GetError()));
        return false;
    }
    return true;
}

void SetOpenURLHandler(std::function<bool(const std::string&)> handler) { gHandler = std::move(handler); }

}  // namespace eng

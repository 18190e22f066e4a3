// OpenURL: opens an address in the system's browser or mail program (SDL_OpenURL).
// Only http, https and mailto addresses are opened; anything else (file:, javascript:, a
// program's own scheme...) is refused with a log line.
#pragma once
#include <functional>
#include <string>

namespace eng {

// True when the address was handed on.
bool OpenURL(const std::string& url);

// Replaces the system opener (tests and headless runs record the address instead); an empty
// function puts the system opener back. The scheme check runs either way.
void SetOpenURLHandler(std::function<bool(const std::string&)> handler);

}  // namespace eng

/*
 * Keeps one process-wide list of callbacks and runs them in the order they were registered.
 */
#include "engine/scene/static_reset.h"

#include <vector>

namespace eng {

namespace {
std::vector<std::function<void()>>& Resets() {
    // Built on first use, so registrars in other .cpp files can run before this one is
    // initialised.
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool StaticReset::Register(std::function<void()> fn) {
    Resets().push_back(std::move(fn));
    return true;
}

void StaticReset::RunAll() {
    for (auto& fn : Resets()) fn();
}

}  // namespace eng

/*
 * Tracks live renderers in one shared list where each knows its slot, so a destructor moves the
 * last entry into its own place and pops the end without searching.
 */
#include "engine/render/renderer.h"

namespace eng {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}
std::uint64_t nextCreation = 0;
}  // namespace

Renderer::Renderer() : creationIndex_(++nextCreation), registryIndex_(Registry().size()) {
    Registry().push_back(this);
}

Renderer::~Renderer() {
    auto& all = Registry();
    Renderer* last = all.back();
    all[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    all.pop_back();
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

}  // namespace eng

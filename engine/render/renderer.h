// Renderer: base of every component the RenderSystem draws. Drawn in order of
// (sortingLayer, sortingOrder, creation order); only when enabled and active in the hierarchy.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"

namespace eng {

class RenderContext;

namespace SortingLayer {
inline constexpr int World = 0;
inline constexpr int Interface = 1;  // drawn above the whole world
// Drawn only in the window's reserved bottom strip (Screen::SetBottomInset), never in the play
// area: world point RenderSystem::insetCentre sits in the middle of the strip.
inline constexpr int BottomInset = 2;
}  // namespace SortingLayer

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    int sortingLayer = SortingLayer::World;
    int sortingOrder = 0;

    // Emits this renderer's picture. Called by the RenderSystem during Draw.
    virtual void Render(RenderContext& ctx) = 0;

    std::uint64_t creationIndex() const { return creationIndex_; }
    // Every renderer alive, of every scene, in no particular order.
    static const std::vector<Renderer*>& All();

private:
    std::uint64_t creationIndex_;
    std::size_t registryIndex_;
};

}  // namespace eng

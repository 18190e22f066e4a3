// LightBolt: the lightning-bolt effect. While isPlaying it draws a jagged, flickering bolt from
// startPoint to endPoint (world points) with a glow and a flash where it lands; when it stops
// it fades out.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/math.h"
#include "engine/time/routine.h"

namespace game {

class LightBolt : public eng::Renderer {
public:
    bool isPlaying = false;
    eng::Vec2 startPoint{}, endPoint{};

    eng::Color coreColor = eng::Color::White();
    eng::Color glowColor = eng::Color::Hex(0x8fc8ff);
    float width = 0.05f;      // the bright core, world units
    float jitter = 0.22f;     // how far the bolt strays from the straight line
    float flicker = 0.06f;    // seconds between two new bolt shapes

    // Shows the bolt for showTime, then fades it for fadeTime and gives the object back to
    // the pool (unscaled time).
    void Strike(eng::Vec2 from, eng::Vec2 to, float showTime, float fadeTime);

    void OnEnable() override;
    void Update() override;
    void Render(eng::RenderContext& ctx) override;

    // The bolt's points, start and end included (for tests and the picture).
    const std::vector<eng::Vec2>& points() const { return points_; }

private:
    eng::Routine Run(float showTime, float fadeTime);
    void Reshape();
    float NextUnit();  // a draw in [-1, 1] from the bolt's own generator

    std::vector<eng::Vec2> points_;
    std::vector<std::vector<eng::Vec2>> forks_;
    float alpha_ = 0;
    float untilReshape_ = 0;
    std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace game

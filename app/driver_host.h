// The program's side of the automation driver: runs frames of the scene at a fixed frame time,
// injects the pointer, finds objects and controls, and describes the state.
#pragma once
#include <functional>

#include "engine/driver/driver.h"

namespace eng {
class Scene;
class UIControl;
}

namespace app {

class DriverHostImpl : public eng::DriverHost {
public:
    DriverHostImpl(eng::Scene& scene, float frameTime) : scene_(scene), frameTime_(frameTime) {}

    // The game adds its own fields to the state answer.
    std::function<void(eng::Json&)> describeGame;
    // Draw every frame (a scripted window run shows what the script does).
    bool drawFrames = false;

    void StepFrame() override;
    float frameTime() const override { return frameTime_; }
    void Pointer(eng::PointerPhase phase, eng::Vec2 screen) override;
    eng::Vec2 WorldToScreen(eng::Vec2 world) const override;
    void DescribeState(eng::Json& out) override;
    bool Find(const std::string& path, eng::Json& out, std::string& error) override;
    bool Click(const std::string& path, std::string& error) override;
    bool Type(const std::string& path, const std::string& text, std::string& error) override;
    bool Screenshot(const std::string& file, std::string& error) override;
    bool Ad(const std::string& action, std::string& error) override;

private:
    // The control at a path, or null with `error` (missing, inactive, not a control, not
    // interactable).
    eng::UIControl* Control(const std::string& path, std::string& error);
    // A press and a release at the control's centre, one frame each.
    bool PressAndRelease(eng::UIControl* control, const std::string& path, std::string& error);

    eng::Scene& scene_;
    float frameTime_;
};

}  // namespace app

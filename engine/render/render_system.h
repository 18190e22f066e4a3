// RenderSystem: draws the scene once per frame (the Draw phase) through the main camera, every
// active renderer in order of (sortingLayer, sortingOrder, creation order).
#pragma once
#include <memory>
#include <string>

#include "engine/render/render_backend.h"
#include "engine/scene/scene.h"

namespace eng {

class RenderSystem : public SceneSystem {
public:
    RenderSystem() = default;
    ~RenderSystem() override;

    // Opens a back end of this size; false with a clear message in error() on failure.
    bool OpenWindow(int width = 540, int height = 960, const std::string& title = "Rowbreaker");
    bool OpenOffscreen(int width = 540, int height = 960);
    void Close();
    // Takes a window off the screen at once; drawing may go on unseen until Close.
    void HideWindow();
    bool isOpen() const { return backend_ != nullptr; }
    const std::string& error() const { return error_; }
    RenderBackend* backend() const { return backend_.get(); }

    // Keeps Screen in step with a resized window.
    void PreFrame() override;
    // Draws the scene and shows it (a window presents the frame).
    void Draw() override;
    // Draws the current scene into another back end (same picture, nothing presented).
    void DrawInto(RenderBackend& target);
    // The current state of the scene as pixels (what the last frame showed when called
    // between frames); empty when nothing is open.
    PixelImage Capture();
    // Writes Capture() as a PNG; false (and a log line) on failure.
    bool Screenshot(const std::string& path);
    long framesDrawn() const { return framesDrawn_; }

    Color barColor = Color(0, 0, 0, 1);  // beside the play area when the window's aspect differs
    // The reserved bottom strip: its backing, and the world point drawn at its middle (the
    // renderers of SortingLayer::BottomInset are drawn there at the play area's scale).
    Color insetColor = Color(0, 0, 0, 1);
    Vec2 insetCentre{0, -100};

private:
    void DrawScene(RenderBackend& target);
    std::unique_ptr<RenderBackend> backend_;
    std::string error_;
    long framesDrawn_ = 0;
};

}  // namespace eng

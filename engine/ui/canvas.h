// Canvas: the root object of a tree of interface controls. It keeps its UIRect (added when
// missing) over the main camera's visible world rect, centred on the camera, so the anchors of
// its children follow the screen's edges. Controls need not sit under a canvas, but anchoring
// to the screen's edges reads best with one.
#pragma once
#include "engine/scene/component.h"

namespace eng {

class UIRect;

class Canvas : public Component {
public:
    void Awake() override;
    void LateUpdate() override;
    // Covers the camera's world rect now.
    void Fit();
    UIRect* rect() const { return rect_; }

private:
    UIRect* rect_ = nullptr;
};

}  // namespace eng

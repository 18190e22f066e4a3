// Slider: a value between minValue and maxValue, left (min) to right (max) across its UIRect.
// Pressing on it jumps the value to the pointer and dragging follows it. `fill` (an Image) gets
// the normalised value as its fill amount; `handle` is moved along the rect's width. A slider
// that is not interactable only shows its value.
#pragma once
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"
#include "engine/ui/selectable.h"

namespace eng {

class Image;

class Slider : public Selectable {
public:
    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); raises onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing the range re-clamps the value (notifying when it changes).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool w);

    Hook<float> onValueChanged;
    Ref<Image> fill;
    ObjectRef handle;

    bool PassesDragToScroll() const override { return false; }
    void Start() override;
    void LateUpdate() override;  // the tint, and the value on the fill and handle
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    // Shows the value on the fill and the handle now.
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    void FollowPointer(Vec2 world);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace eng

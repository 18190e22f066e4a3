// GridLayout: places the active children of its object in cells of `cellSize` with `spacing`
// between them, `columns` to a row, from the top-left corner of its UIRect inward by the
// padding, left to right then top to bottom. Children with a UIRect get the cell's size and
// are placed by their pivot. With `fitHeight` the grid's own rect grows or shrinks to hold
// every row (its top edge stays put), as scroll content needs. Runs every LateUpdate.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace eng {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayout : public Component {
public:
    Vec2 cellSize{1, 1};
    Vec2 spacing{};
    int columns = 1;  // 0 or less: as many as fit the width
    Padding padding;
    bool fitHeight = false;

    void LateUpdate() override { LayoutNow(); }
    void LayoutNow();
    // The local position of cell i's centre (relative to this object's pivot).
    Vec2 CellCenter(int i) const;
    int columnCount() const;
};

}  // namespace eng

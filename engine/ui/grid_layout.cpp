/*
 * Computes a cell centre from an index and moves each active child there. LayoutNow first collects
 * the children, then fits the height if asked, and only then places them, because CellCenter
 * measures from the top of the rect that the fit may have resized.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/ui_rect.h"

namespace eng {

namespace {

WorldRect OwnRect(const GridLayout& g) {
    const UIRect* r = g.GetComponent<UIRect>();
    if (r) return r->localRect();
    return {0, 0, 0, 0};  // no rect: the cells start at the object's position
}

}  // namespace

int GridLayout::columnCount() const {
    if (columns > 0) return columns;
    WorldRect l = OwnRect(*this);
    float inner = l.width() - padding.left - padding.right;
    float pitch = cellSize.x + spacing.x;
    if (pitch <= 0) return 1;
    // The last column needs no spacing after it, so one spacing is added to the inner width: width
    // 10, cells of 3 and spacing 0.5 give 10.5 / 3.5 = 3 columns. The small term keeps rounding
    // from losing a column that fits exactly.
    return std::max(1, int(std::floor((inner + spacing.x) / pitch + 1e-4f)));
}

Vec2 GridLayout::CellCenter(int i) const {
    int cols = columnCount();
    int row = i / cols, col = i % cols;
    WorldRect l = OwnRect(*this);
    return {l.xMin + padding.left + col * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
            l.yMax - padding.top - row * (cellSize.y + spacing.y) - cellSize.y * 0.5f};
}

void GridLayout::LayoutNow() {
    if (!gameObject()) return;
    std::vector<Transform*> items;
    for (Transform* ch : transform()->children()) {
        GameObject* g = ch->gameObject();
        if (g->activeSelf() && !g->destroyed()) items.push_back(ch);
    }
    if (fitHeight) {
        if (UIRect* r = GetComponent<UIRect>()) {
            int cols = columnCount();
            // Division rounded up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and no items
            // give 0.
            int rows = (int(items.size()) + cols - 1) / cols;
            float need = padding.top + padding.bottom + rows * cellSize.y +
                         std::max(0, rows - 1) * spacing.y;
            if (std::fabs(need - r->size.y) > 1e-5f) {
                // Keep the top edge where it is.
                float oldTop = r->localRect().yMax;
                r->size.y = need;
                float shift = oldTop - r->localRect().yMax;
                Transform* t = transform();
                Vec3 lp = t->localPosition();
                Vec3 s = t->localScale();
                float rad = t->localEulerZ() * kDeg2Rad;
                Vec2 up{-std::sin(rad), std::cos(rad)};
                // The shift is in the object's own units, so it is scaled by s.y and turned by the
                // local rotation before it is added to a position in the parent's space.
                t->SetLocalPosition({lp.x + up.x * shift * s.y, lp.y + up.y * shift * s.y, lp.z});
            }
        }
    }
    for (int i = 0; i < int(items.size()); ++i) {
        Transform* ch = items[i];
        Vec2 c = CellCenter(i);
        Vec3 lp = ch->localPosition();
        if (UIRect* cr = ch->gameObject()->GetComponent<UIRect>()) {
            cr->size = cellSize;
            Vec3 s = ch->localScale();
            // Moves from the cell's centre to where the pivot belongs: pivot x 0 in a cell 2 wide
            // at scale 1 gives -1, the cell's left edge.
            c.x += (cr->pivot.x - 0.5f) * cellSize.x * s.x;
            c.y += (cr->pivot.y - 0.5f) * cellSize.y * s.y;
        }
        ch->SetLocalPosition({c.x, c.y, lp.z});
    }
}

}  // namespace eng

// GrildCollider: lays out the row and column grid elements of level layouts. The elements are
// created switched off; a brick blast of kind 5 switches every row element on.
#pragma once
#include "engine/pool/template.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace game {

class GrildCollider : public eng::Component {
public:
    static inline GrildCollider* instance = nullptr;

    eng::Template horizontalCol;  // row element
    eng::Template virticalCol;    // column element

    void Awake() override;
    void OnDestroy() override;

    // colType 0: a row element, 1: a column element; other values are placed but not listed.
    void SpawnGridElement(int colType, eng::Vec3 pos);
};

}  // namespace game

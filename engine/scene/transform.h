// Transform: position, rotation about the view axis (degrees, not wrapped) and scale,
// local to the parent, plus the parent and the ordered children.
#pragma once
#include <string_view>
#include <vector>

#include "engine/scene/math.h"

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* go) : go_(go), stamp_(++changes_) {}

    GameObject* gameObject() const { return go_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        stamp_ = ++changes_;
    }
    float localEulerZ() const { return localRotation_; }
    void SetLocalEulerZ(float deg) {
        localRotation_ = deg;
        stamp_ = ++changes_;
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        stamp_ = ++changes_;
    }
    void SetLocalScale(float s) { SetLocalScale(Vec3{s, s, s}); }

    // Counts every change of any transform in the process (position, rotation, scale, parent):
    // a cache of world poses is still good while the count stays the same.
    static unsigned long ChangeCount() { return changes_; }
    // The count at the last change of this transform or of any parent: its world pose and
    // scale are as they were at count C while this stays at or below C.
    unsigned long WorldChangeStamp() const {
        unsigned long s = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_) s = s > t->stamp_ ? s : t->stamp_;
        return s;
    }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    float eulerZ() const;
    void SetEulerZ(float deg);
    Vec3 lossyScale() const;

    // Local point to world and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Keeps the world position (and rotation and scale) unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Child by name, or by path "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    // Path from the root, names joined by '/'.
    std::string Path() const;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* go_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    unsigned long stamp_;  // ChangeCount at this transform's last change
    static inline unsigned long changes_ = 0;
};

}  // namespace eng

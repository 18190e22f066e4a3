/*
 * Works out world poses from local ones on demand by recursing up the parents, and keeps the
 * parent, child and scene root lists in step when a transform moves. No world value is stored, so
 * a change touches just the transform itself. Each pose or parent change takes a new number from
 * the shared counter as its stamp, which is how caches notice it.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace eng {

namespace {
Vec3 Rotate(Vec3 v, float deg) {
    if (deg == 0) return v;
    float r = deg * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// Scales, then rotates, then translates, and hands the result to the parent. With scale 2,
// rotation 90 and position (3, 0), local (1, 0) becomes (2, 0), (0, 2) and then (3, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 scaled = Vec3::Scale(local, localScale_);
    Vec3 p = Rotate(scaled, localRotation_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost parent first. An axis with zero scale cannot
// be inverted and gives 0 instead of a division by zero.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition_, -localRotation_);
    auto inv = [](float s) { return s != 0 ? 1.f / s : 0.f; };
    return {p.x * inv(localScale_.x), p.y * inv(localScale_.y), p.z * inv(localScale_.z)};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    stamp_ = ++changes_;
}

float Transform::eulerZ() const {
    return parent_ ? parent_->eulerZ() + localRotation_ : localRotation_;
}

void Transform::SetEulerZ(float deg) {
    // Angles are not wrapped: under a parent at 350, asking for 10 stores -340.
    localRotation_ = parent_ ? deg - parent_->eulerZ() : deg;
    stamp_ = ++changes_;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // A parent taken from this transform's own subtree would close a loop, and each walk up the
    // parents would then never end.
    for (Transform* up = parent; up; up = up->parent_) {
        if (up == this) {
            Log::Error("cannot move \"" + Path() + "\" under its own descendant \"" +
                       parent->Path() + "\"");
            return;
        }
    }
    // The world pose must be read while the old parent is still linked.
    Vec3 wp = position();
    float wr = eulerZ();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    auto& roots = go_->scene_->roots_;
    // Still tests the old parent: only a transform that was a root is in this list.
    if (!parent_) roots.erase(std::remove(roots.begin(), roots.end(), go_), roots.end());
    parent_ = parent;
    stamp_ = ++changes_;
    if (parent_)
        parent_->children_.push_back(this);
    else
        roots.push_back(go_);
    if (worldPositionStays) {
        SetPosition(wp);
        SetEulerZ(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
        // World scale 6 under a parent of scale 2 gives local 3; a parent axis of 0 gives 0.
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        stamp_ = ++changes_;
    }
    go_->RefreshHierarchyActive();
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[i];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // Sibling order does not affect the pose, so no new stamp is taken.
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.push_back(this);
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.insert(sib.begin(), this);
}

// Descends one name at a time, taking the first child that matches and is not destroyed. An empty
// path returns this transform, and "a/" finds the same child as "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->go_->name() == part && !c->go_->destroyed()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

std::string Transform::Path() const {
    return parent_ ? parent_->Path() + "/" + go_->name() : go_->name();
}

}  // namespace eng

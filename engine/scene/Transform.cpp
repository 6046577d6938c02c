/*
 * Keeps local position, rotation and scale as the stored values and composes the world pose from
 * them on demand. A setter writes local values and marks the subtree as moved; a world getter then
 * refreshes the cache, parents first. World-space setters convert into the parent's space before
 * storing, so they read the parent's world pose, not this one's. Re-parenting also has to edit the
 * child lists and report to the World, which may run activation hooks.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

// Children go through Invalidate, so a branch already dirty with no stamp read is skipped. Called
// directly, this marks the node itself whatever its flags say.
void Transform::InvalidateTree() {
    _dirty = true;
    _stampSeen = false;
    _stamp = NextStamp();
    for (Transform* c : _children)
        c->Invalidate();
}

void Transform::Recompute() const {
    if (!_parent) {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    } else {
        // The same arithmetic as composing level by level from the root, so the values stay exact.
        _parent->Refresh();
        // A parent at x 10 with scale 2 and no rotation puts a child at local x 1 at world x 12.
        _worldPosition = _parent->_worldPosition +
                         _parent->_worldRotation * Vector3::Scale(_parent->_lossyScale, _localPosition);
        _worldRotation = (_parent->_worldRotation * _localRotation).Normalized();
        _lossyScale = Vector3::Scale(_parent->_lossyScale, _localScale);
    }
    _dirty = false;
}

Vector3 Transform::position() const {
    Refresh();
    return _worldPosition;
}

void Transform::SetPosition(Vector3 p) {
    // A parent axis with zero scale cannot be inverted, so the local value on it becomes 0.
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    Invalidate();
}

Quaternion Transform::rotation() const {
    Refresh();
    return _worldRotation;
}

void Transform::SetRotation(Quaternion q) {
    q = q.Normalized();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    _localRotation = _parent ? (Quaternion::Inverse(_parent->rotation()) * q).Normalized() : q;
    Invalidate();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    Refresh();
    return _lossyScale;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), p);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes TransformPoint in reverse order: position, rotation, then scale. With position x 10
    // and scale 2, world x 12 becomes 2, then 1.
    Vector3 local = Quaternion::Inverse(rotation()) * (p - position());
    Vector3 s = lossyScale();
    return {s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f,
            s.z != 0 ? local.z / s.z : 0.0f};
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 local = Quaternion::Inverse(rotation()) * v;
    Vector3 s = lossyScale();
    return {s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f,
            s.z != 0 ? local.z / s.z : 0.0f};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // The walk starts at the new parent itself, so parenting to oneself is caught too, before any
    // list changes.
    for (Transform* p = parent; p; p = p->_parent)
        ENGINE_REQUIRE(p != this, Error, "Cannot parent {} under its own child", sceneObject().name());
    // Read now, while the old parent chain is still linked; afterwards the getters would compose
    // through the new one.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Transform* old = _parent;
    if (old)
        old->_children.erase(std::remove(old->_children.begin(), old->_children.end(), this),
                             old->_children.end());
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    // The whole subtree must be dirty and unflagged under its new parent, or later invalidations
    // could stop above it.
    InvalidateTree();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // World scale 4 under a parent scale of 2 gives local 2; a zero parent axis keeps the
        // world value instead of dividing.
        _localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
        Invalidate();
    }
    // Comes last because activation hooks may run here and should see the final pose and links.
    World::Get().OnParentChanged(sceneObject(), old);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("Transform child index out of bounds");
    return _children[static_cast<size_t>(index)];
}

// An empty path gives this transform. The first sibling with a matching name is taken without
// backtracking: if two children are called A and just the second has B, "A/B" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->sceneObject().name() == part) {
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

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return t;
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        if (Scene* s = sceneObject().scene()) {
            auto& r = s->rootObjects();
            auto it = std::find(r.begin(), r.end(), &sceneObject());
            return it == r.end() ? 0 : static_cast<int>(it - r.begin());
        }
        return 0;
    }
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& ch = _parent->_children;
    ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
    // Clamped after the removal, so the upper limit is the last place: moving A to 5 in A, B, C
    // clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(ch.size()));
    ch.insert(ch.begin() + index, this);
    World::Get().TouchHierarchy();
}

void Transform::Translate(Vector3 delta, Space space) {
    // Rotated but not scaled, so the distance moved stays in world units.
    if (space == Space::Self) delta = rotation() * delta;
    SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        _localRotation = (_localRotation * q).Normalized();
        Invalidate();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        _localRotation = (_localRotation * q).Normalized();
        Invalidate();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about one millionth of a unit there is no usable direction, so the rotation
    // stays.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    return Matrix4x4::TRS(position(), rotation(), lossyScale());
}

} // namespace engine

#pragma once

#include "engine/core/Matrix4x4.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

enum class Space { World, Self };

/// Position, rotation and scale of a scene object, relative to its parent. Every object has one.
class Transform final : public Component {
public:
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        _localPosition = p;
        Invalidate();
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = q.Normalized();
        Invalidate();
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        Invalidate();
    }
    /// World scale (approximate under rotated non-uniform parents, as usual).
    Vector3 lossyScale() const;
    /// Changes whenever the world pose may have changed (own local values, an ancestor's, the
    /// parent): equal stamps mean the same world pose and the same chain of parents.
    uint64_t worldStamp() const {
        if (!_stampSeen) MarkStampSeen();
        return _stamp;
    }
    /// The newest stamp handed out to any transform: unchanged means no transform anywhere moved,
    /// was re-parented or was made since it was read.
    static uint64_t LatestStamp() { return s_stampCounter; }
    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        _localRotation = Quaternion::Euler(e);
        Invalidate();
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    /// Turns the object so that its forward points along `dir`.
    void SetForward(Vector3 dir) { SetRotation(Quaternion::LookRotation(dir)); }

    Transform* parent() const { return _parent; }
    /// Re-parents; keeps the world pose unless `worldPositionStays` is false. Null makes it a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    /// Child by name, or by a path "A/B/C".
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return rotation() * Vector3::Scale(lossyScale(), v); }
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

private:
    friend class World;
    friend class SceneObject;
    friend class PhysicsWorld; // keeps its own composition of the pose below, in the slot below
    /// Marks this transform and those below it as moved. Stops at ones already marked (below a
    /// marked one, all are marked) unless a stamp at or below it was read since: that one must change.
    void Invalidate() {
        if (!_dirty || _stampSeen) InvalidateTree();
    }
    void InvalidateTree();
    /// Flags this transform and its ancestors up to the first already flagged: a flagged transform
    /// has all its ancestors flagged, so an invalidation reaches every read stamp below it.
    void MarkStampSeen() const {
        for (const Transform* t = this; t && !t->_stampSeen; t = t->_parent)
            t->_stampSeen = true;
    }
    /// Brings the cached world pose up to date, composed level by level from the parent's.
    void Refresh() const {
        if (_dirty) Recompute();
    }
    void Recompute() const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    // The world pose, as last composed; valid while not dirty.
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Vector3 _lossyScale = Vector3::one();
    mutable bool _dirty = true;
    // This stamp, or one below, was handed out since it was last changed.
    mutable bool _stampSeen = false;
    // The physics world's composition from the root (its own arithmetic), valid for this stamp.
    mutable uint64_t _composedStamp = 0;
    mutable Vector3 _composedPosition;
    mutable Quaternion _composedRotation;
    mutable Vector3 _composedScale;
    uint64_t _stamp = NextStamp();
    static inline uint64_t s_stampCounter = 0; // only ever compared for equality: never reset
    static uint64_t NextStamp() { return ++s_stampCounter; }
};

} // namespace engine

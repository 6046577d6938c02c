#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <span>
#include <vector>

namespace engine {

class Collider;

/// The physics world as game code sees it: gravity and queries. Every query first brings the
/// simulation in line with the scene (moved transforms, changed fields; see autoSyncTransforms), then
/// asks Bullet's broadphase, so it costs a walk over the colliders plus the test itself. Queries see enabled
/// colliders of active objects that are not being destroyed; a layer mask selects by the collider's object
/// layer; triggers are hit unless `triggers` (or queriesHitTriggers for UseGlobal) says Ignore. The default
/// mask leaves out layer 2, "Ignore Raycast".
class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = Layers::DefaultRaycastLayers;
    static constexpr int IgnoreRaycastLayer = 1 << Layers::IgnoreRaycast;

    /// Gravity acceleration, (0, -9.81, 0) unless set; the engine reset restores it.
    static Vector3 gravity();
    static void SetGravity(Vector3 value);
    /// What QueryTriggerInteraction::UseGlobal means (true: triggers are hit).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    /// True when the ray from `origin` along `direction` meets a collider within `maxDistance`. A ray
    /// that starts inside a collider does not hit that one.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The same, filling `hit` with the nearest hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the ray meets, nearest first.
    static std::vector<RaycastHit>
    RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
               int layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Sweeps a sphere of `radius` from `origin` along `direction`; the nearest collider it meets.
    /// Colliders the sphere overlaps where it starts are not hit.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*>
    OverlapSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The same into `results`, at most its size (the first ones in creation order); returns the count.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     int layerMask = DefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// True when any collider touches the sphere.
    static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Whether queries first push moved transforms and changed fields into the simulation (default true;
    /// about 50 nanoseconds per collider). Off, they see the scene as of the last physics step or
    /// SyncTransforms call: the way to cast many rays in a row cheaply.
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool value);
    /// Pushes moved transforms and changed fields into the simulation now.
    static void SyncTransforms();
};

} // namespace engine

#pragma once

#include "engine/core/ContextSlot.h"
// Engine-internal: the simulation state behind the physics module. The engine's app and the
// benchmarks step it through this header, which names the Bullet types without including them;
// physics sources that work with Bullet include PhysicsBullet.h. Game code sees Rigidbody, the
// colliders and Physics.

#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Rigidbody.h"

#include <memory>
#include <unordered_map>
#include <vector>

struct btBroadphaseProxy;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
struct btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTransform;
struct btBroadphasePair;
struct btDispatcherInfo;

namespace engine {

struct PhysicsBody;

/// A rigid placement: position and rotation, no scale.
struct PhysicsPose {
    Vector3 position;
    Quaternion rotation;
};

/// What a Bullet collision object or shape stands for (their user pointer).
struct PhysicsProxy {
    enum class Kind { Body, Shape };
    Kind kind;
    explicit PhysicsProxy(Kind k) : kind(k) {}
};

/// Simulation state of one enabled collider: its Bullet shape, and its own collision object while it
/// is not a solid part of a rigid body (static colliders and triggers).
struct PhysicsShape : PhysicsProxy {
    PhysicsShape();
    ~PhysicsShape();
    Collider* collider = nullptr;
    const Transform* transform = nullptr;
    Collider::Shape spec; // what `shape` was built from
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    PhysicsBody* owner = nullptr;        // the rigid body it belongs to
    bool placed = false;                 // in the world, alone or as a part of owner's compound
    bool asPart = false;                 // a solid part of owner's compound
    bool trigger = false;                // role when placed
    int layer = -1;                      // its object's layer when placed
    PhysicsPose world;                   // pose of the shape's centre as last placed
    PhysicsPose local;                   // as a part: pose relative to the owner's object
    std::vector<const Transform*> chain; // transform and ancestors at the last owner look-up
    uint64_t chainHierarchy = 0;         // the world's hierarchy generation when `chain` was walked
    uint64_t ownerGeneration = 0;
    // The transform's pose as last walked, kept while its world stamp stays the same.
    uint64_t poseStamp = 0;
    PhysicsPose pose;
    Vector3 scale;
    // `local` as last composed from the chain, for this stamp, owner and centre.
    uint64_t localStamp = 0;
    const PhysicsBody* localOwner = nullptr;
    Vector3 localCenter;
    PhysicsPose composedLocal;
    // The centre's pose for `centreStamp`, with `spec` as it is.
    uint64_t centreStamp = 0;
    PhysicsPose centre;
};

/// Simulation state of one enabled rigid body: a Bullet body whose shape is the compound of its solid
/// colliders, placed at the centre of mass.
struct PhysicsBody : PhysicsProxy {
    PhysicsBody();
    ~PhysicsBody();
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    const SceneObject* object = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<PhysicsShape*> parts; // compound children in order
    /// Shapes of parts that left, kept until the compound that still points at them is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    bool partsDirty = true;
    bool partsMoved = false;
    bool inWorld = false;
    // Settings as last applied.
    bool applied = false;
    float mass = 1, drag = 0, angularDrag = 0, step = 0;
    bool useGravity = true, kinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    uint64_t gravityGeneration = 0;
    Vector3 com;                           // centre of mass in the object's axes (unscaled)
    Vector3 unitInertia{0.1f, 0.1f, 0.1f}; // inertia per kilogram
    float ccdRadius = 0;                   // smallest half size of the parts, for fast-motion sweeps
    PhysicsPose written; // object pose last written to, read from or pushed for the transform
    PhysicsPose derived; // object pose last derived from the Bullet body
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    Vector3 preStepVelocity;
    // The transform's pose as last walked, kept while its world stamp stays the same.
    uint64_t poseStamp = 0;
    PhysicsPose pose;
    uint64_t layerSync = 0; // the layer sync that found one of its shapes on the query's layers
    // A kinematic body with nothing to collide and no joint dozes: Bullet leaves it out of its bounds
    // and velocity updates, and the velocity the animation gives it is worked out here when asked for,
    // from its placements at the last two steps, exactly as Bullet would.
    bool dozing = false;
    int dozeSteps = 0;
    float dozeStep = 0;
    // Where Bullet had or would have had it at a step: its transform, or (moved while dozing) the
    // object pose that transform is made from.
    struct DozePlace {
        float raw[16] = {};
        PhysicsPose pose;
        bool isPose = false;
    };
    DozePlace dozePrevious, dozeCurrent;
    // Moved while dozing: nothing reads its Bullet transform in a step, so it is written from this
    // pose only when something does.
    bool dozePending = false;
    PhysicsPose dozePendingPose;
    Vector3 dozeLinear, dozeAngular; // Bullet's velocities as it fell asleep
};

/// The Bullet world behind Rigidbody, the colliders and Physics: registration, the sync from scene to
/// simulation, the fixed step, the write-back of dynamic bodies and the contact report.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    /// The current context's physics.
    static PhysicsWorld& Get() { return ContextSlot<PhysicsWorld>::Get(); }

    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool silently);

    /// Brings the simulation in line with the scene: fields, hierarchy and transforms. Cost: one walk
    /// up the hierarchy per collider and body, Bullet work only for what changed.
    void Sync() { Sync(false); }
    /// The world ready for a query of the layers in `layerMask` (synced for them unless
    /// autoSyncTransforms is off), or null when empty. Cost: a walk over the shapes, Bullet work only
    /// for those on the query's layers that moved.
    btDiscreteDynamicsWorld* ForQuery(int layerMask = -1);
    /// Applies changed tuning fields of one body now (before an operation on it).
    void ApplySettings(PhysicsBody& b);
    /// One fixed step: sync, Bullet step, write-back, trigger and collision callbacks.
    void Step(float dt);
    /// Forgets everything (the engine is being reset).
    void Reset();

    Vector3 gravity() const { return _gravity; }
    void SetGravity(Vector3 g);
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;

    /// Null until the first body or collider is enabled.
    btDiscreteDynamicsWorld* world() const { return _world.get(); }
    /// The collider a Bullet object (and compound child index) stands for, or null.
    PhysicsShape* ShapeOf(const btCollisionObject* o, int childIndex) const;
    const std::vector<std::unique_ptr<PhysicsShape>>& shapes() const { return _shapes; }
    const std::vector<std::unique_ptr<PhysicsBody>>& bodies() const { return _bodies; }
    ContactTracker& contacts() { return _tracker; }
    /// The layer collision matrix, read from the project's file at the first use after a reset.
    const LayerCollisionMatrix& layerMatrix() {
        if (!_matrixLoaded) LoadMatrix();
        return _matrix;
    }
    /// Puts another matrix in force; every pair is looked at again. Cost: each object leaves and
    /// re-enters the broadphase.
    void SetLayerMatrix(const LayerCollisionMatrix& matrix);

    /// Velocity and angular velocity of a body as Bullet has or would have them. Cost: a dozing body's
    /// takes one velocity computation from two transforms.
    static void VelocityOf(const PhysicsBody& b, Vector3& linear, Vector3& angular);
    /// The simulation state of an enabled rigid body, or null. Cost: a pointer read.
    static PhysicsBody* StateOf(const Rigidbody& rb) { return rb._state; }
    /// The enabled rigid body a transform's colliders belong to: the nearest one on it or above.
    Rigidbody* BodyAbove(const Transform& t) const;
    /// Changes whenever a body is enabled or goes: BodyAbove's answers stand while it and the
    /// hierarchy stay the same.
    uint64_t ownerGeneration() const { return _ownerGeneration; }

    /// World pose and scale of a transform in one walk up its parents. With `chain`, the walk is
    /// compared with it and stored in it; `changed` tells whether it differed.
    static PhysicsPose WorldPose(const Transform& t, Vector3* scale = nullptr,
                                 std::vector<const Transform*>* chain = nullptr, bool* changed = nullptr);
    /// WorldPose of a body's transform, walked again only when the transform moved.
    static const PhysicsPose& BodyPose(PhysicsBody& b);

private:
    static void ComposeFromRoot(const Transform& t);
    static PhysicsPose PoseAlongChain(const std::vector<const Transform*>& chain, Vector3& scale);
    void EnsureWorld();
    void Sync(bool forStep);
    /// True when a sync now would change nothing: no transform stamp handed out, nothing added or
    /// removed and no collider or body field edited since the last query sync.
    bool SyncedForQuery() const;
    void SyncLayers(int layerMask);
    /// Whether the shapes on these layers and every body's fields are as last synced.
    bool FieldsInLine(int layerMask) const;
    /// The shapes on these layers, in the world's order.
    const std::vector<PhysicsShape*>& ShapesOn(int layerMask) const;
    /// Before a step: bodies that have nothing to do in it doze, those that do are woken.
    void DozeOrWake(float dt);
    void Wake(PhysicsBody& b);
    /// Writes a dozing body's Bullet transform where it has moved to, if it waits.
    static void WriteDozing(PhysicsBody& b);
    static btTransform* TransformOf(const PhysicsBody& b, const PhysicsBody::DozePlace& place,
                                    btTransform& out);
    bool SettingsApplied(const PhysicsBody& b) const;
    void SyncShape(PhysicsShape& s);
    void SyncBody(PhysicsBody& b, bool forStep);
    void Place(PhysicsShape& s);
    void Unplace(PhysicsShape& s);
    void RebuildParts(PhysicsBody& b, const PhysicsPose& objectPose);
    void UpdateParts(PhysicsBody& b);
    void MoveAttached(PhysicsBody& b, const PhysicsPose& from, const PhysicsPose& to);
    void WakeAround(const btCollisionObject& o);
    void ApplyMass(PhysicsBody& b);
    void AddToWorld(PhysicsBody& b);
    void RemoveFromWorld(PhysicsBody& b);
    void WriteBack();
    void Collect();
    PhysicsBody* FindOwner(const std::vector<const Transform*>& chain) const;
    void SetBodyGravity(PhysicsBody& b);
    void ClearWorld();
    void LoadMatrix();

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void TestTriggerPair(const btCollisionObject* o0, const btCollisionObject* o1);

    struct Filter;

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<Filter> _filter;

    std::vector<std::unique_ptr<PhysicsBody>> _bodies;  // in order of enabling
    std::vector<std::unique_ptr<PhysicsShape>> _shapes; // in order of enabling
    std::unordered_map<const SceneObject*, PhysicsBody*> _bodyByObject;
    uint64_t _ownerGeneration = 1;
    uint64_t _hierarchyNow = 0; // the world's hierarchy generation as this sync began
    bool _boundsStale = false;
    Vector3 _gravity{0, -9.81f, 0};
    uint64_t _gravityGeneration = 1;
    ContactTracker _tracker;
    LayerCollisionMatrix _matrix;
    bool _matrixLoaded = false;
    std::vector<std::pair<uint64_t, uint64_t>> _touchScratch;
    std::vector<ObservedOverlap> _overlapScratch;
    std::vector<const Transform*> _writtenScratch;
    bool _stepping = false;
    bool _syncingForStep = false;
    // The last query sync and the newest transform stamp as it began; cleared by anything that a
    // sync would have to act on besides transforms and fields (steps, added or removed parts).
    bool _querySynced = false;
    // Every shape placed and every body built as the scene has them: a query may sync its layers only.
    bool _settled = false;
    uint64_t _layerSyncGeneration = 0;
    // The layers the last query syncs brought in line while no transform moved.
    bool _layerSynced = false;
    int _layerSyncMask = 0;
    uint64_t _layerSyncStamp = 0;
    uint64_t _querySyncStamp = 0;
    std::vector<ObservedContact> _contactScratch;
    // Shapes by query mask, kept while no shape comes or goes and no object changes layer.
    struct ShapeList {
        int mask = 0;
        uint64_t shapeGeneration = 0;
        uint64_t layerChanges = 0;
        std::vector<PhysicsShape*> shapes;
    };
    mutable std::vector<ShapeList> _shapeLists;
    uint64_t _shapeListGeneration = 0;
};

} // namespace engine

/*
 * Gives physics tests builders for small scenes, a runner for fixed-length frames and a component
 * that records callbacks. SetUp empties the shared `notes` list and creates a scene; objects with
 * a Journal attached then append to the list while frames run, and a test reads it back by
 * listener name. The list is a single inline variable shared by every source file that includes
 * this header, so its entries last until something clears them.
 */
#pragma once

// Small builders and a callback journal shared by the physics tests.

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace physics_test {

/// One callback heard: in which frame, by whom, what, about which object.
struct Note {
    int64_t frame;
    std::string who, what, other;
    // Compares all four fields, the frame included, so the same event heard in two different
    // frames is not equal.
    bool operator==(const Note&) const = default;
};
inline std::vector<Note> notes;

// Returns copies in the order they were heard, so a result kept by a test does not change when
// later steps append to `notes`.
inline std::vector<Note> NotesOf(const std::string& who) {
    std::vector<Note> out;
    for (const auto& n : notes)
        if (n.who == who) out.push_back(n);
    return out;
}

/// What one object heard, as "what other" lines.
inline std::vector<std::string> WhatOf(const std::string& who) {
    std::vector<std::string> out;
    for (auto& n : NotesOf(who))
        out.push_back(n.what + " " + n.other);
    return out;
}

/// Writes every trigger and collision callback into `notes`.
class Journal : public engine::Component {
public:
    std::string name; // who, when not the object's name
    engine::Vector3 lastRelativeVelocity;
    engine::Vector3 lastNormal;
    int lastContactCount = 0;

    // Inside this class the name Note means this function and hides the struct, so the entry is
    // pushed as a braced list whose type comes from the vector.
    void Note(const char* what, const engine::Collider& other) {
        notes.push_back({engine::Time::frameCount(), name.empty() ? sceneObject().name() : name, what,
                         other.sceneObject().name()});
    }
    void OnTriggerEnter(engine::Collider& o) override { Note("enter", o); }
    void OnTriggerStay(engine::Collider& o) override { Note("stay", o); }
    void OnTriggerExit(engine::Collider& o) override { Note("exit", o); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Note("collision", *c.collider);
        lastRelativeVelocity = c.relativeVelocity;
        lastContactCount = c.contactCount();
        // Without contact points lastNormal keeps the value of an earlier collision, so read it
        // together with lastContactCount.
        if (c.contactCount() > 0) lastNormal = c.GetContact(0).normal;
    }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        notes.clear();
        engine::SceneManager::CreateScene("Physics Test");
    }

    static engine::SceneObject* Make(const char* name, engine::Vector3 position) {
        auto* o = engine::SceneObject::Create(name);
        o->transform().SetPosition(position);
        return o;
    }
    // Adds no Rigidbody, so the box is a static collider until a test gives it a body or parents
    // it to one.
    static engine::SceneObject* Box(const char* name, engine::Vector3 position, engine::Vector3 size,
                                    bool trigger = false) {
        auto* o = Make(name, position);
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    /// A sphere with a rigid body.
    static engine::SceneObject* Ball(const char* name, engine::Vector3 position, float radius, bool kinematic,
                                     bool trigger = false) {
        auto* o = Make(name, position);
        auto* c = o->AddComponent<engine::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->isKinematic = kinematic;
        return o;
    }
    static engine::Rigidbody* Body(engine::SceneObject* o) { return o->GetComponent<engine::Rigidbody>(); }
    /// `n` frames of exactly one physics step each.
    void Steps(int n) { RunFrames(n, engine::Time::fixedDeltaTime()); }
};

} // namespace physics_test

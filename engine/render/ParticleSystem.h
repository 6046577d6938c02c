#pragma once

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Quaternion.h"
#include "engine/render/BillboardVertex.h"
#include "engine/render/ParticleBurst.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

ENGINE_ENUM(ParticleSimulationSpace, Local, World);

/// Small coloured dots thrown out of the object's position: bursts and a steady rate, a lifetime,
/// a start speed inside a cone around `direction`, gravity, colour and size from birth to death.
/// It simulates in its own per-frame step on scaled time, with or without a window, and draws as
/// soft camera-facing dots. Its random numbers come from its own generator (`randomSeed`), so
/// effects never disturb the game's shared random sequence.
class ParticleSystem : public Component {
public:
    /// Length of one cycle in seconds.
    float duration = 5;
    bool looping = true;
    /// Starts playing whenever the component is enabled on an active object.
    bool playOnAwake = true;
    int maxParticles = 1000;
    float startLifetime = 2;
    float startSpeed = 5;
    /// Random spread of speed, lifetime and size as a fraction (0.2 = within +-20%).
    float variation = 0;
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    /// Emission axis in the object's space and the half angle of the cone around it, in degrees.
    Vector3 direction = Vector3::up();
    float coneAngle = 25;
    /// Particles start anywhere inside this sphere around the object.
    float radius = 0;
    /// Multiplies world gravity (0, -9.81, 0).
    float gravityModifier = 0;
    /// Fraction of velocity lost per second.
    float drag = 0;
    /// World: particles stay where they were born when the object moves. Local: they move with it.
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    /// Particles per second while playing.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    /// Seeds the generator at each Play; 0 picks a seed from the component's identity.
    int randomSeed = 0;

    struct Particle {
        Vector3 position; // in the simulation space
        Vector3 velocity;
        float age = 0, lifetime = 1, sizeScale = 1;
    };

    /// Starts (or restarts after Stop) from the beginning of a cycle. No effect while playing.
    void Play();
    /// Stops emitting; living particles finish their lives.
    void Stop();
    /// Removes every living particle.
    void Clear();
    /// Throws out `count` particles now, whether playing or not.
    void Emit(int count);
    /// From Play until emission has ended (Stop or the last cycle) and every particle is gone.
    bool IsPlaying() const;
    bool IsEmitting() const { return _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    /// Seconds into the current cycle.
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }
    /// Advances the simulation by `dt` seconds (the per-frame step calls this with scaled time).
    void Simulate(float dt);
    /// World position of a particle.
    Vector3 WorldPosition(const Particle& p) const;
    /// Appends one camera-facing quad per particle.
    void BuildBillboards(Vector3 cameraRight, Vector3 cameraUp, std::vector<BillboardVertex>& out) const;

    /// Every enabled system on an active object.
    static const std::vector<ParticleSystem*>& All();

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Seed();
    void EmitRange(float from, float to);
    void Spawn();
    void SpawnMany(int64_t count);
    float Next01();
    float Vary(float v);

    std::vector<Particle> _particles;
    float _time = 0;
    float _rateCarry = 0;
    bool _playing = false, _emitting = false;
    uint64_t _random = 0;
};

} // namespace engine

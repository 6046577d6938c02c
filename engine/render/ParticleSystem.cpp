/*
 * Simulates a particle emitter on the CPU and turns its live particles into camera-facing quads.
 * Each update, Simulate ages and moves the particles, drops the dead ones, then emits for the time
 * slice that has passed. EmitRange turns that slice into counts from the steady rate and the
 * bursts, and Spawn draws each particle's values from the system's own generator. _emitting tells
 * whether the clock still produces particles, while _playing lasts until the remaining ones are
 * gone too.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {
constexpr Vector3 kGravity{0, -9.81f, 0};
} // namespace

void ParticleSystem::Seed() {
    // A state of 0 means unseeded, so further calls change nothing until Play resets it. Without a
    // fixed seed the instance id is used.
    if (_random != 0) return;
    uint64_t seed = randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : instanceId();
    _random = seed * 0x9e3779b97f4a7c15ULL + 1;
}

void ParticleSystem::Play() {
    // A call during emission does nothing. After Stop it restarts the clock, and particles still
    // alive stay.
    if (_emitting) return;
    // Every play starts the generator afresh: a seeded effect looks the same each time.
    _random = 0;
    Seed();
    _playing = _emitting = true;
    _time = 0;
    _rateCarry = 0;
}

void ParticleSystem::Stop() {
    _emitting = false;
    // If particles remain, Simulate clears _playing once the last one dies.
    if (_particles.empty()) _playing = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
    if (!_emitting) _playing = false;
}

bool ParticleSystem::IsPlaying() const {
    return _playing;
}

void ParticleSystem::Emit(int count) {
    // Emit may come before any Play, when the generator has no state yet.
    Seed();
    for (int i = 0; i < count; ++i)
        Spawn();
}

float ParticleSystem::Next01() {
    // splitmix64, like the game's generator, but private to this system.
    uint64_t z = (_random += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

float ParticleSystem::Vary(float v) {
    if (variation <= 0) return v;
    // With variation 0.2, a value of 10 lands between 8 and 12. Without variation no number is
    // drawn, so turning it on shifts the random sequence for everything drawn later.
    return v * (1.0f + variation * (Next01() * 2.0f - 1.0f));
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    Particle p;
    // The floor keeps the division by lifetime in BuildBillboards valid, even when a variation
    // above 1 makes the value negative.
    p.lifetime = Mathf::Max(0.001f, Vary(startLifetime));
    p.sizeScale = Mathf::Max(0.0f, Vary(1.0f));

    // A direction inside the cone, uniform over the cap of the unit sphere.
    Vector3 axis = direction.Normalized();
    if (axis.SqrMagnitude() == 0) axis = Vector3::up();
    float cosMax = Mathf::Cos(Mathf::Clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Drawing the cosine evenly covers equal areas of the cap; drawing the angle evenly would
    // crowd particles around the axis. At coneAngle 90, cosMax is 0 and cosT lies between 0 and 1.
    float cosT = 1.0f - Next01() * (1.0f - cosMax);
    float sinT = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - cosT * cosT));
    float phi = Next01() * 2.0f * Mathf::PI;
    // Crossing a nearly vertical axis with up would give almost nothing, so right takes over
    // there. side and other span the plane across the axis.
    Vector3 side =
        Vector3::Cross(axis, Mathf::Abs(axis.y) < 0.9f ? Vector3::up() : Vector3::right()).Normalized();
    Vector3 other = Vector3::Cross(axis, side);
    Vector3 dir = axis * cosT + side * (sinT * Mathf::Cos(phi)) + other * (sinT * Mathf::Sin(phi));

    Vector3 offset;
    if (radius > 0) {
        // Inside the sphere: a direction, then a radius weighted towards the surface.
        Vector3 d{Next01() * 2 - 1, Next01() * 2 - 1, Next01() * 2 - 1};
        // Volume grows with the cube of the radius, so a draw of 0.125 lands at half the radius,
        // which encloses an eighth of the sphere.
        offset = d.Normalized() * (radius * std::cbrt(Next01()));
    }
    float speed = Vary(startSpeed);
    // World particles take the transform once, at birth, and do not follow the object afterwards;
    // local ones go through it whenever they are drawn. Only the rotation is applied to the
    // velocity, so the object's scale leaves the speed alone.
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(offset);
        p.velocity = transform().rotation() * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    _particles.push_back(p);
}

void ParticleSystem::SpawnMany(int64_t count) {
    // Stops at the cap: a huge authored count costs no more than a full system.
    for (int64_t i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i)
        Spawn();
}

void ParticleSystem::EmitRange(float from, float to) {
    // The fraction is carried over: at 10 per second and steps of 0.016 s each call adds 0.16, so
    // the first particle comes on the seventh.
    _rateCarry += Mathf::Max(0.0f, rateOverTime) * (to - from);
    auto n = static_cast<int64_t>(_rateCarry);
    _rateCarry -= static_cast<float>(n);
    SpawnMany(n);
    for (const auto& b : bursts) {
        if (b.count <= 0) continue;
        int cycles = Mathf::Max(1, b.cycles);
        // With no positive interval all repeats go off together, which also keeps the division
        // below away from zero.
        if (b.interval <= 0) {
            if (b.time >= from && b.time < to) SpawnMany(static_cast<int64_t>(b.count) * cycles);
            continue;
        }
        // Only the repeats that fall inside [from, to).
        float k0 = Mathf::Ceil((from - b.time) / b.interval);
        // With time 0.5, interval 0.25 and from at 1.1, k0 is 2.4 rounded up to 3, the repeat at
        // 1.25. Comparing as floats before the cast keeps a huge k0 from overflowing an int.
        int first = k0 <= 0 ? 0 : (k0 >= static_cast<float>(cycles) ? cycles : static_cast<int>(k0));
        for (int k = first; k < cycles && static_cast<int>(_particles.size()) < maxParticles; ++k) {
            float t = b.time + static_cast<float>(k) * b.interval;
            if (t >= to) break;
            // Rounding in k0 can pick a repeat just before this slice, hence the second check.
            if (t >= from) SpawnMany(b.count);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vector3 gravity = kGravity * gravityModifier;
    // Local particles move along the object's axes, so gravity is turned into them to keep pulling
    // down in the world.
    if (simulationSpace == ParticleSimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity; the floor stops a long step from reversing
    // it.
    float keep = Mathf::Max(0.0f, 1.0f - drag * dt);
    size_t live = 0;
    for (auto& p : _particles) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        // Survivors move down over the dead in place and keep their order; live never passes the
        // particle being read.
        _particles[live++] = p;
    }
    _particles.resize(live);

    // Emission follows the movement, so new particles start at age 0 and first move in the next
    // call. A step over the end of a cycle is split: with duration 1, _time 0.9 and dt 0.3, a
    // looping system emits for [0.9, 1) and then [0, 0.2).
    if (_emitting) {
        const float cycle = Mathf::Max(0.001f, duration);
        float from = _time, to = _time + dt;
        while (true) {
            if (to < cycle) {
                EmitRange(from, to);
                _time = to;
                break;
            }
            EmitRange(from, cycle);
            if (!looping) {
                _emitting = false;
                _time = cycle;
                break;
            }
            from = 0;
            to -= cycle;
        }
    }
    if (!_emitting && _particles.empty()) _playing = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::Local ? transform().TransformPoint(p.position)
                                                             : p.position;
}

void ParticleSystem::BuildBillboards(Vector3 right, Vector3 up, std::vector<BillboardVertex>& out) const {
    for (const auto& p : _particles) {
        float t = p.age / p.lifetime;
        float half = Mathf::LerpUnclamped(startSize, endSize, t) * p.sizeScale * 0.5f;
        Color c = Color::Lerp(startColor, endColor, t);
        Vector3 centre = WorldPosition(p);
        Vector3 r = right * half, u = up * half;
        out.push_back({centre - r - u, 0, 0, 1, c});
        out.push_back({centre + r - u, 1, 0, 1, c});
        out.push_back({centre + r + u, 1, 1, 1, c});
        out.push_back({centre - r + u, 0, 1, 1, c});
    }
}

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return World::Get().Enabled<ParticleSystem>();
}

void ParticleSystem::OnEnable() {
    World::Get().AddEnabled(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Particles and the emission state are kept, so if emission was running, Play on the next
    // enable returns early and the effect carries on.
    World::Get().RemoveEnabled(this);
}

void ParticleSystem::OnUpdate() {
    Simulate(Time::deltaTime());
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::ParticleSimulationSpace);

ENGINE_REFLECT(engine::ParticleBurst) {
    using engine::ParticleBurst;
    type.Field("time", &ParticleBurst::time);
    type.Field("count", &ParticleBurst::count);
    type.Field("cycles", &ParticleBurst::cycles);
    type.Field("interval", &ParticleBurst::interval);
}

ENGINE_REFLECT(engine::ParticleSystem) {
    using engine::ParticleSystem;
    type.Field("duration", &ParticleSystem::duration);
    type.Field("looping", &ParticleSystem::looping);
    type.Field("playOnAwake", &ParticleSystem::playOnAwake);
    type.Field("maxParticles", &ParticleSystem::maxParticles);
    type.Field("startLifetime", &ParticleSystem::startLifetime);
    type.Field("startSpeed", &ParticleSystem::startSpeed);
    type.Field("variation", &ParticleSystem::variation);
    type.Field("startSize", &ParticleSystem::startSize);
    type.Field("endSize", &ParticleSystem::endSize);
    type.Field("startColor", &ParticleSystem::startColor);
    type.Field("endColor", &ParticleSystem::endColor);
    type.Field("direction", &ParticleSystem::direction);
    type.Field("coneAngle", &ParticleSystem::coneAngle);
    type.Field("radius", &ParticleSystem::radius);
    type.Field("gravityModifier", &ParticleSystem::gravityModifier);
    type.Field("drag", &ParticleSystem::drag);
    type.Field("simulationSpace", &ParticleSystem::simulationSpace);
    type.Field("rateOverTime", &ParticleSystem::rateOverTime);
    type.Field("bursts", &ParticleSystem::bursts);
    type.Field("randomSeed", &ParticleSystem::randomSeed);
    type.Operation("Play", &ParticleSystem::Play);
    type.Operation("Stop", &ParticleSystem::Stop);
    type.Operation("Clear", &ParticleSystem::Clear);
    type.Operation("Emit", &ParticleSystem::Emit);
}

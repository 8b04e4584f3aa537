/*
 * Simulates an emitter's particles on the CPU. Play adds a burst and may switch on continuous
 * emission; Update then moves and ages the particles, drops the dead and emits what the rate owes.
 * Random numbers come from the emitter's own state, set from its seed in Awake. An idle emitter
 * dozes, so Play and Emit wake it. Colour and size are worked out from a particle's age when asked
 * for.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(ParticleEmitter) {
    t.Field("burstCount", &ParticleEmitter::burstCount)
        .Field("lifetime", &ParticleEmitter::lifetime)
        .Field("speed", &ParticleEmitter::speed)
        .Field("spread", &ParticleEmitter::spread)
        .Field("size", &ParticleEmitter::size)
        .Field("endSize", &ParticleEmitter::endSize)
        .Field("color", &ParticleEmitter::color)
        .Field("endColor", &ParticleEmitter::endColor)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("drag", &ParticleEmitter::drag)
        .Field("rate", &ParticleEmitter::rate)
        .Field("loop", &ParticleEmitter::loop)
        .Field("playOnAwake", &ParticleEmitter::playOnAwake)
        .Field("seed", &ParticleEmitter::seed)
        .Field("maxParticles", &ParticleEmitter::maxParticles)
        .Field("lightRange", &ParticleEmitter::lightRange)
        .Field("lightIntensity", &ParticleEmitter::lightIntensity)
        .Op("Play", &ParticleEmitter::Play)
        .Op("Stop", &ParticleEmitter::Stop);
    t.Rule([](ParticleEmitter& e, LoadContext& ctx) {
        if (e.burstCount < 0) ctx.Fail("burstCount: must not be negative");
        if (e.lifetime <= 0) ctx.Fail("lifetime: must be positive");
        if (e.maxParticles < 1 || e.maxParticles > 10000) ctx.Fail("maxParticles: must be between 1 and 10000");
        if (e.spread < 0 || e.spread > 1) ctx.Fail("spread: must be between 0 and 1");
        if (e.rate < 0) ctx.Fail("rate: must not be negative");
    });
}

// The multiplication wraps in 32 bits and spreads neighbouring seeds far apart; the added 1 keeps
// seed 0 from giving a zero state, which the generator could not leave.
void ParticleEmitter::Awake() { state_ = static_cast<uint32_t>(seed) * 2654435761u + 1u; }

// The burst waits for Start: an effect is placed after it is made (an explosion moves to where
// the shot struck), and a burst at Awake would stay behind at the template's origin.
void ParticleEmitter::Start() {
    if (playOnAwake) Play();
}

float ParticleEmitter::Rand01() {
    // xorshift32: small, fast and the same on every machine
    if (state_ == 0) state_ = static_cast<uint32_t>(seed) * 2654435761u + 1u;
    // Each step feeds the next, so the order and the shift widths define the sequence; changing
    // one changes every effect made from a given seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to 16777215/16777216 and
    // never rounds to 1.
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

void ParticleEmitter::Play() {
    Wake();
    Emit(burstCount);
    // Assigned rather than only set, so playing again after `loop` was cleared or `rate` set to 0
    // also ends continuous emission.
    emitting_ = loop && rate > 0;
}

void ParticleEmitter::Emit(int count) {
    if (count > 0) Wake();
    Vec3 origin = transform().position();
    Vec3 fwd = transform().forward(), right = transform().right(), up = transform().up();
    // At the cap the rest of the burst is dropped, not postponed: with 500 alive and maxParticles
    // 512, a burst of 20 adds 12.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction in a cone about forward: spread 1 covers the whole sphere.
        float cosMax = 1.0f - 2.0f * std::clamp(spread, 0.0f, 1.0f);
        // Drawing the cosine evenly spreads directions evenly over the cone's part of the sphere.
        // Spread 0 gives c = 1, straight ahead; 0.5 gives c between 0 and 1, the front hemisphere.
        float c = 1.0f - Rand01() * (1.0f - cosMax);
        // Rounding can push c * c slightly past 1, and the root of a negative number would make
        // the velocity NaN.
        float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
        float a = Rand01() * 6.2831853f;
        Vec3 dir = fwd * c + right * (s * std::cos(a)) + up * (s * std::sin(a));
        Particle p;
        p.position = origin;
        p.velocity = dir * (speed * (0.5f + 0.5f * Rand01()));
        p.lifetime = lifetime * (0.7f + 0.3f * Rand01());
        p.size = size;
        particles_.push_back(p);
    }
}

void ParticleEmitter::Update(float dt) {
    if (dt <= 0) return;
    // Most emitters wait for their next burst: nothing to move, nothing to emit, so they doze
    // until Play or Emit.
    if (particles_.empty() && !emitting_) return Doze();
    // The clamp stops strong drag from reversing the motion: drag 0.5 over 0.1 s keeps 0.95 of the
    // velocity, while drag 20 would give -1 and keeps 0.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    // The dead go before emission, so their places under maxParticles are free for this step's new
    // particles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        // Carries the fraction between frames: rate 50 at 0.016 s owes 0.8 and emits none, then
        // 1.6 emits one and leaves 0.6.
        carry_ += rate * dt;
        int n = static_cast<int>(carry_);
        carry_ -= static_cast<float>(n);
        Emit(n);
    }
}

Color ParticleEmitter::ColorAt(const Particle& p) const {
    // The lower bound on the lifetime avoids a division by zero, and the clamp keeps the blend
    // between the two colours.
    float t = std::clamp(p.age / std::max(p.lifetime, 1e-4f), 0.0f, 1.0f);
    return {color.r + (endColor.r - color.r) * t, color.g + (endColor.g - color.g) * t,
            color.b + (endColor.b - color.b) * t, color.a + (endColor.a - color.a) * t};
}

float ParticleEmitter::SizeAt(const Particle& p) const {
    float t = std::clamp(p.age / std::max(p.lifetime, 1e-4f), 0.0f, 1.0f);
    // Blends the emitter's current sizes, so changing them also resizes particles already in
    // flight.
    return size + (endSize - size) * t;
}

void PlayAll(GameObject& root) {
    std::vector<ParticleEmitter*> all;
    root.GetComponentsInChildren(all);
    for (ParticleEmitter* e : all)
        if (e->isActiveAndEnabled()) e->Play();
}

}  // namespace rl

// ParticleEmitter: bursts of small world-space sprites (sparks, blood, smoke, explosions) simulated on the CPU.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rl {

class GameObject;

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
};

class ParticleEmitter : public Component {
public:
    int burstCount = 20;        // particles per Play()
    float lifetime = 0.6f;      // seconds; each particle lives 70-100% of it
    float speed = 4;            // metres per second at emission, each 50-100% of it
    float spread = 1;           // 0: straight along the object's forward, 1: every direction
    float size = 0.15f;         // metres at birth
    float endSize = 0.05f;      // metres at death
    Color color{1, 0.8f, 0.3f, 1};
    Color endColor{0.4f, 0.4f, 0.4f, 0};
    float gravity = 9.8f;       // downward acceleration, metres per second squared
    float drag = 0.5f;          // fraction of speed lost per second
    float rate = 0;             // extra particles per second while playing continuously (0: bursts only)
    bool loop = false;          // keeps emitting at `rate` after Play() until Stop()
    bool playOnAwake = true;   // bursts once when started (the frame it is made, after it is placed)
    int seed = 1;               // every emitter has its own random stream, so effects never touch the game's
    int maxParticles = 512;
    // A flash (muzzle, explosion) lights surfaces within lightRange metres in its colour while its
    // particles live, fading as they age; 0 for none. Drawing only: the simulation ignores it.
    float lightRange = 0;
    float lightIntensity = 2;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // Emits a burst now (and starts continuous emission when `loop`).
    void Play();
    // Ends continuous emission; live particles fade out on their own.
    void Stop() { emitting_ = false; }
    void Clear() { particles_.clear(); }
    // Starts the emitter's own random stream again from `value` (copies of one effect that should
    // not all look alike); never the game's generator.
    void Reseed(uint32_t value) { state_ = value * 2654435761u + 1u; }
    // True while particles are alive or continuous emission runs.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }

    const std::vector<Particle>& particles() const { return particles_; }
    // Colour of a particle at its age.
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

private:
    void Emit(int count);
    float Rand01();

    std::vector<Particle> particles_;
    uint32_t state_ = 0;
    bool emitting_ = false;
    float carry_ = 0;  // fraction of a particle owed by `rate`
};

// Plays every active emitter on `root` and beneath it.
void PlayAll(GameObject& root);

}  // namespace rl

// ParticleSystem: small bursts and streams of shapes, simulated in its own Update.
// Particles live in world space by default (they stay where they were emitted).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

enum class EmitShape { Point, Circle };

class ParticleSystem : public Renderer {
public:
    // Emission.
    int burstCount = 10;       // emitted at once when the system starts (and each loop)
    float emissionRate = 0;    // particles per second while playing
    float duration = 1;        // seconds of one cycle
    bool loop = false;
    bool playOnAwake = true;   // plays each time the object becomes active (at its next update)
    int maxParticles = 500;
    EmitShape shape = EmitShape::Point;
    float radius = 0.5f;       // of the emit circle, world units
    // Each particle.
    float lifetime = 1;
    float startSpeedMin = 1, startSpeedMax = 3;  // world units per second, random direction
    float startSize = 0.2f, endSize = 0.2f;      // world units
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    Vec2 gravity{0, 0};        // world units per second squared
    SpriteShape particleShape = SpriteShape::Circle;
    bool worldSpace = true;    // false: particles move with the object
    bool unscaled = false;     // runs on unscaled time (goes on while the time scale is 0)

    // Starts a new cycle (its burst fires) and keeps the particles that are alive.
    void Play();
    // Stops emitting; live particles fade out.
    void Stop();
    bool isPlaying() const { return playing_; }
    // Removes every particle.
    void Clear();
    int particleCount() const { return static_cast<int>(particles_.size()); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Advances the simulation (Update does this with the frame time).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;  // stops and removes every particle
    void Update() override;
    void Render(RenderContext& ctx) override;

private:
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1;
    };
    void Emit(int n);
    float Rand01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool burstPending_ = false;
    bool autoPlayPending_ = false;
    float elapsed_ = 0, emitDebt_ = 0;
    std::uint64_t rng_ = 0;
};

}  // namespace eng

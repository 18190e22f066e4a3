/*
 * Simulates and draws short-lived particles. Update settles a waiting automatic start and hands
 * the frame time to Simulate, which ages, moves and removes the live particles and then adds new
 * ones through Emit; Render draws what is left. Play and Stop only set flags and counters, so the
 * burst of a start appears at the next Simulate.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_context.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace eng {

namespace {
constexpr float kTwoPi = 6.2831853f;
}

void ParticleSystem::Awake() {
    rng_ = 0x9E3779B97F4A7C15ull ^ (creationIndex() * 0xBF58476D1CE4E5B9ull);
}

// Each time the object comes on (a pooled effect spawned again) it plays afresh if asked to.
// The decision waits for the first update, so settings made right after creation count.
void ParticleSystem::OnEnable() { autoPlayPending_ = true; }

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

float ParticleSystem::Rand01() {
    // xorshift64*: the effects draw their own numbers, so the game's random source stays as it is.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return float((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / float(1ull << 24);
}

void ParticleSystem::Play() {
    // Cancels the waiting automatic start, so a Stop right after this call is not undone by the
    // next Update.
    autoPlayPending_ = false;
    playing_ = true;
    burstPending_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
    burstPending_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int n) {
    Vec2 origin = worldSpace && transform() ? transform()->position().xy() : Vec2{};
    Vec3 s = transform() ? transform()->lossyScale() : Vec3::One();
    float scale = std::fabs(s.y);
    for (int i = 0; i < n && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        float dirAngle = Rand01() * kTwoPi;
        Vec2 dir{std::cos(dirAngle), std::sin(dirAngle)};
        Vec2 at{};
        if (shape == EmitShape::Circle) {
            // The square root spreads points evenly over the area: a draw of 0.25 lands at half
            // the radius, inside which a quarter of the disc lies.
            float r = radius * std::sqrt(Rand01());
            at = dir * r;
        }
        p.pos = origin + at * scale;
        float speed = startSpeedMin + (startSpeedMax - startSpeedMin) * Rand01();
        p.vel = dir * speed * scale;
        // A life above zero keeps the division by life in Render defined.
        p.life = std::max(lifetime, 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    Vec3 s = transform() ? transform()->lossyScale() : Vec3::One();
    Vec2 g = gravity * std::fabs(s.y);
    for (auto& p : particles_) {
        p.age += dt;
        p.vel += g * dt;
        p.pos += p.vel * dt;
    }
    // Removal comes before emission, so dead particles free their places under maxParticles and
    // new ones are first drawn at age 0.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (!playing_) return;
    if (burstPending_) {
        burstPending_ = false;
        Emit(burstCount);
    }
    float cycle = std::max(duration, 1e-3f);
    float before = elapsed_;
    elapsed_ += dt;
    if (emissionRate > 0) {
        // Without looping, only the part of the step inside the cycle emits: with a duration of 1,
        // going from 0.9 to 1.2 counts 0.1 seconds.
        float emitting = loop ? dt : std::min(elapsed_, cycle) - std::min(before, cycle);
        emitDebt_ += std::max(0.f, emitting) * emissionRate;
        // The fraction is carried over: at a rate of 30, two steps of 1/60 second together yield
        // one particle.
        int n = int(emitDebt_);
        emitDebt_ -= float(n);
        Emit(n);
    }
    if (elapsed_ >= cycle) {
        if (loop) {
            while (elapsed_ >= cycle) elapsed_ -= cycle;
            if (burstCount > 0) Emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnAwake && !playing_) Play();
    }
    Simulate(unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Render(RenderContext& ctx) {
    if (particles_.empty()) return;
    Placement base = PlacementOf(transform());
    float scale = std::fabs(base.scale.y);
    SpriteDraw d;
    d.shape = particleShape;
    d.tinted = true;
    for (const auto& p : particles_) {
        float t = std::clamp(p.age / p.life, 0.f, 1.f);
        float size = (startSize + (endSize - startSize) * t) * scale;
        if (size <= 0) continue;
        d.color = Color::Lerp(startColor, endColor, t);
        d.size = {size, size};
        d.at = Placement{};
        d.at.position = worldSpace ? Vec3(p.pos) : Vec3(base.position.xy() + p.pos);
        ctx.DrawSprite(d);
    }
}

}  // namespace eng

/*
 * Supplies random numbers from one generator shared by the whole program, so every draw moves the
 * sequence on for all callers. Integers in a range come from a multiply-and-reject step, floats
 * from the top 24 bits of a draw. The generator has no lock.
 */
#include "engine/platform/random.h"

#include <algorithm>
#include <random>

namespace eng {

namespace {

// PCG32 (XSH RR), O'Neill 2014.
struct Pcg32 {
    std::uint64_t state = 0;
    std::uint64_t inc = 1;

    void Seed(std::uint64_t seed, std::uint64_t stream = 0xda3e39cb94b95bdbULL) {
        state = 0;
        // The increment must be odd for the state to run through its full period.
        inc = (stream << 1) | 1;
        Next();
        state += seed;
        Next();
    }
    std::uint32_t Next() {
        std::uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
        auto rot = static_cast<std::uint32_t>(old >> 59);
        // The mask covers a rotation of 0, where a shift by 32 would be undefined; both halves are
        // then the unshifted value.
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }
};

Pcg32& Generator() {
    static Pcg32 gen = [] {
        Pcg32 g;
        std::random_device device;
        g.Seed((std::uint64_t{device()} << 32) | device());
        return g;
    }();
    return gen;
}

// A uniform integer in [0, range) for range >= 1, without modulo bias (Lemire's method).
std::uint32_t Bounded(std::uint32_t range) {
    std::uint64_t m = std::uint64_t{Generator().Next()} * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        // This is 2^32 modulo range. For range 6 it is 4, so low values 0 to 3 are drawn again and
        // the remaining 4294967292 split evenly in six.
        std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = std::uint64_t{Generator().Next()} * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().Seed(seed); }

std::uint32_t Random::Next() { return Generator().Next(); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Subtracted in 64 bits, since the full int range spans 4294967295, too much for an int.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(Bounded(span)));
}

// The largest 24-bit value is 16777215, so dividing by it makes exactly 1 reachable.
float Random::Value() { return static_cast<float>(Next() >> 8) / 16777215.0f; }

float Random::Range(float lo, float hi) {
    double t = Value();
    auto v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
    // Rounding to float could land just outside the bounds.
    return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

}  // namespace eng

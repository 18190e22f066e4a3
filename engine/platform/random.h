// Random: the game's seedable random source (a PCG32 generator, so a seed gives the same
// sequence on every machine). Unseeded, it starts from a seed drawn from the system.
#pragma once
#include <cstdint>

namespace eng {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // A uniform integer in [lo, hi); an empty range (hi <= lo) gives lo.
    static int Range(int lo, int hi);
    // A uniform float between lo and hi, both included (either order).
    static float Range(float lo, float hi);
    // A uniform float in [0, 1], both included.
    static float Value();
    // The next raw 32 bits.
    static std::uint32_t Next();
};

}  // namespace eng

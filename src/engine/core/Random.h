// The engine's random generator. Seeded once per run (--seed), so a headless run repeats.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    // Integer in [a, b-1]; a when b <= a + 1.
    static int Range(int a, int b);
    // Float in [a, b], both ends included.
    static float Range(float a, float b);
    // Float in [0, 1].
    static float value();
    static void InitState(uint64_t seed);

    // The generator behind the static calls (one per runtime).
    class Generator {
    public:
        explicit Generator(uint64_t seed) : engine_(seed) {}
        int Range(int a, int b);
        float Range(float a, float b);
        void Seed(uint64_t seed) { engine_.seed(seed); }

    private:
        std::mt19937_64 engine_;
    };
};

}  // namespace engine

/*
 * Draws integers and floats from the current runtime's generator, so the static calls share one
 * sequence and need a runtime.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace engine {

int Random::Generator::Range(int a, int b) {
    // An empty or one-value range returns a without advancing the generator.
    if (b <= a + 1) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(engine_);
}

float Random::Generator::Range(float a, float b) {
    // Inclusive at both ends: scale a full 53-bit draw by its maximum.
    const double u = static_cast<double>(engine_() >> 11) / static_cast<double>((uint64_t{1} << 53) - 1);
    return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int Random::Range(int a, int b) {
    return Runtime::Current().random().Range(a, b);
}
float Random::Range(float a, float b) {
    return Runtime::Current().random().Range(a, b);
}
float Random::value() {
    return Range(0.f, 1.f);
}
void Random::InitState(uint64_t seed) {
    Runtime::Current().random().Seed(seed);
}

}  // namespace engine

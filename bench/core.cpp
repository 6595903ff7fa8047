// Per-frame cost of the component runtime: many updating objects, many waiting sequences.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

namespace {
// Measures what one frame of the runtime costs under two kinds of load: components whose Update
// runs, and sequences held by the scheduler. Each benchmark fills its own Runtime before the timed
// loop and then does nothing but call Frame at 1/60 s, so creating the objects is never counted.
class Empty : public engine::Component {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

engine::Sequence LongWait() {
    co_await engine::Wait(1e9);
}

void BM_FrameWith10kUpdatingObjects(benchmark::State& state) {
    engine::Runtime rt;
    for (int i = 0; i < 10000; ++i) engine::GameObject::Create("o")->AddComponent<Empty>();
    // One untimed frame first keeps work that is done only on an object's first frame out of the
    // figures.
    rt.Frame(1.f / 60.f);
    for (auto _ : state) rt.Frame(1.f / 60.f);
    state.counters["objects"] = 10000;
}
BENCHMARK(BM_FrameWith10kUpdatingObjects)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10kPendingSequences(benchmark::State& state) {
    engine::Runtime rt;
    auto* host = engine::GameObject::Create("host")->AddComponent<engine::Component>();
    for (int i = 0; i < 10000; ++i) host->StartSequence(LongWait());
    rt.Frame(1.f / 60.f);
    for (auto _ : state) rt.Frame(1.f / 60.f);
    // Read after the loop, as a check on the load: a wait of 1e9 s cannot end during the run.
    state.counters["sequences"] = static_cast<double>(rt.scheduler().PendingCount());
}
BENCHMARK(BM_FrameWith10kPendingSequences)->Unit(benchmark::kMicrosecond);

// Every frame 100 of 10,000 sequences wake and wait again.
engine::Sequence Ticker(double period) {
    for (;;) co_await engine::Wait(period);
}

void BM_FrameWith10kSequencesWaking(benchmark::State& state) {
    engine::Runtime rt;
    auto* host = engine::GameObject::Create("host")->AddComponent<engine::Component>();
    for (int i = 0; i < 10000; ++i) host->StartSequence(Ticker(100.0 / 60.0));
    for (auto _ : state) rt.Frame(1.f / 60.f);
}
BENCHMARK(BM_FrameWith10kSequencesWaking)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();

// Cost of one physics step of a route: the bus driving on a 5 km road ribbon, passengers
// waiting at the stands, trigger dispatch included. Arguments: the number of passengers, 1 to
// crowd them all at one stand, and the kind of passenger body:
//   0: as the game builds them: a body without gravity (walkers move by velocity) and a 6 m
//      sensing trigger, no solid shape;
//   1: solid: a standing capsule under gravity with a 3 m trigger, a heavier case than any
//      route has (crowded, the capsules of one stand overlap and push each other apart).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "vehicle/TestBus.h"

namespace {

// A straight ribbon 12 m wide along z, one quad every 5 m.
void MakeRoad(float length) {
    std::vector<engine::Vector3> v;
    std::vector<uint32_t> idx;
    const int segments = static_cast<int>(length / 5);
    for (int i = 0; i <= segments; ++i) {
        const float z = i * 5.f;
        v.push_back({-6, 0, z});
        v.push_back({6, 0, z});
        if (i == 0) continue;
        const uint32_t a = static_cast<uint32_t>(2 * (i - 1)), b = a + 1, c = a + 2, d = a + 3;
        idx.insert(idx.end(), {a, c, b, b, c, d});
    }
    engine::GameObject::Create("Road")->AddComponent<engine::MeshCollider>()->SetMesh(std::move(v),
                                                                                      std::move(idx));
}

// Four to a stand every 125 m, or (crowded) all at the first stand, where every trigger
// overlaps many others.
void MakePassengers(int count, bool crowded, bool solid) {
    for (int i = 0; i < count; ++i) {
        auto* p = engine::GameObject::Create("Passenger");
        // Crowded: rows of four, 1.5 m apart, along one 15 m stand (ten rows, then over again).
        const float standZ = crowded ? 20.f + static_cast<float>((i / 4) % 10) * 1.5f + static_cast<float>(i / 40) * 0.4f
                                     : 20.f + static_cast<float>(i / 4) * 125.f;
        p->transform().SetPosition({3.5f + (i % 4) * 0.8f, 0.9f, standZ});
        if (solid) {
            auto* capsule = p->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(0.3f);
            capsule->SetHeight(1.8f);
        }
        auto* range = p->AddComponent<engine::SphereCollider>();
        range->SetRadius(solid ? 3.f : 6.f);
        range->SetTrigger(true);
        auto* rb = p->AddComponent<engine::RigidBody>();
        rb->SetMass(solid ? 75.f : 70.f);
        rb->SetUseGravity(solid);
        rb->SetFreezeRotation(true);
    }
}

void BM_PhysicsStepBusPassengersRoad(benchmark::State& state) {
    engine::Runtime rt;
    auto* world = rt.AddSystem<engine::PhysicsWorld>();
    MakeRoad(5000);
    MakePassengers(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
    auto* bus = vehicle_test::MakeBus({0, 0.1f, 20});
    for (int i = 0; i < 100; ++i) rt.Frame(0.02f);  // settle, engine starts
    bus->SetInput({0.6f, 0, 0, 0});
    for (int i = 0; i < 50; ++i) rt.Frame(0.02f);
    int steps = 0;
    // Back to the start before the road runs out; at a crowded stand, every second, so every
    // measured step has the bus beside the crowd however many steps the run takes.
    const int lap = state.range(1) != 0 ? 50 : 2000;
    for (auto _ : state) {
        rt.Frame(0.02f);  // one frame = exactly one fixed step
        if (++steps % lap == 0) {
            state.PauseTiming();
            bus->transform().SetPosition({0, 0.1f, 20});
            state.ResumeTiming();
        }
    }
    state.counters["bodies"] = static_cast<double>(world->BodyCount());
    state.counters["colliders"] = static_cast<double>(world->ColliderCount());
    state.counters["triggerPairs"] = static_cast<double>(world->TriggerPairCount());
    state.counters["busKmh"] = bus->speedKmh();
}
BENCHMARK(BM_PhysicsStepBusPassengersRoad)
    ->ArgsProduct({{10, 40, 160}, {1}, {0, 1}})
    ->Args({40, 0, 0})
    ->Args({40, 0, 1})
    ->ArgNames({"passengers", "crowded", "solid"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

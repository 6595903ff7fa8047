/*
 * Builds animators and headlights in code, adding components to the objects handed in and
 * returning the one that drives the part. Doors and wipers get their poses as keyed states, with
 * rules that pick a state from a bool parameter, so callers just set "OpenDoors" or "wipe". The
 * headlights have no animator and are switched through BusHeadlights.
 */
#include "game/route/BusRig.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/LocalLight.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/WiperSound.h"
#include "game/route/BusHeadlights.h"

namespace game {

engine::Animator* RigBusDoors(engine::GameObject& holder, const std::vector<BusDoor>& doors,
                              const engine::Vector3& out, const engine::Vector3& slide) {
    auto* gate = holder.AddComponent<engine::Animator>();
    auto& closedState = gate->AddState("Closed");
    auto& openState = gate->AddState("Open");
    auto& closingState = gate->AddState("Closing");
    for (const BusDoor& d : doors) {
        if (!d.door) continue;
        // With closed (1, 0, 0), out (0.1, 0, 0), slide (0, 0, 1) and sign -1, the leaf steps to
        // (1.1, 0, 0) and slides to (1.1, 0, -1). The sign affects the slide alone, so paired
        // leaves step out together and then part.
        const engine::Vector3 closed = d.closed, opened = closed + out, slid = opened + slide * d.slideSign;
        closedState.Position(d.door, {{0, closed}});
        openState.Position(d.door, {{0, closed}, {0.3f, opened}, {0.8f, slid}}, engine::Ease::EaseInOut);
        // Mirrors the opening times: 0.5 s sliding back, then 0.3 s stepping in. It starts at the
        // pose where Open ends, so the leaf does not jump.
        closingState.Position(d.door, {{0, slid}, {0.5f, opened}, {0.8f, closed}}, engine::Ease::EaseInOut);
    }
    gate->SetDefaultState("Closed");
    gate->AddRule("OpenDoors", true, "Open");
    // Closing is tied to Open as the state it follows; a door still in Closed has no slide to
    // undo.
    gate->AddRule("OpenDoors", false, "Closing", "Open");
    return gate;
}

engine::Animator* RigBusDoor(engine::GameObject& door, const engine::Vector3& closed,
                             const engine::Vector3& out, const engine::Vector3& slide) {
    return RigBusDoors(door, {{&door, closed}}, out, slide);
}

engine::Animator* RigBusWipers(engine::GameObject& wipers, const std::vector<engine::GameObject*>& arms) {
    auto* sound = wipers.AddComponent<WiperSound>();
    auto* wipe = wipers.AddComponent<engine::Animator>();
    // Parked lying along the foot of the glass; a sweep swings each blade up to upright and back.
    const engine::Vector3 parked{0, 0, 85}, upright{0, 0, 5};
    auto& idle = wipe->AddState("Idle");
    auto& sweep = wipe->AddState("Wipe");
    sweep.loop = true;
    // Matches the last key below and WiperSweep::kPeriod, which times the cab's own blades; change
    // them together.
    sweep.length = 1.4f;
    for (engine::GameObject* arm : arms) {
        if (arm) arm->transform().SetLocalEulerAngles(parked);
        idle.Rotation(arm, {{0, parked}});
        sweep.Rotation(arm, {{0, parked}, {0.7f, upright}, {1.4f, parked}}, engine::Ease::EaseInOut);
    }
    // The two sounds fall 0.05 s after each stroke begins, at 0 and at 0.7 s. The callbacks hold a
    // bare pointer to the WiperSound on this same object, so it must not be removed while the
    // animator runs.
    sweep.Event(0.05f, [sound] { sound->PlayWiperSound(); });
    sweep.Event(0.75f, [sound] { sound->PlayWiperSound(); });
    wipe->SetDefaultState("Idle");
    wipe->AddRule("wipe", true, "Wipe");
    wipe->AddRule("wipe", false, "Idle");
    return wipe;
}

BusHeadlights* RigBusHeadlights(engine::GameObject& bus, const std::vector<engine::GameObject*>& lamps,
                                std::shared_ptr<engine::Material> lit,
                                std::shared_ptr<engine::Material> dark) {
    auto* lights = bus.AddComponent<BusHeadlights>();
    lights->lampLit = std::move(lit);
    lights->lampDark = std::move(dark);
    for (engine::GameObject* lamp : lamps) {
        if (!lamp) continue;
        // A lamp without a renderer still gets a beam, so the two lists can differ in length and
        // their indices need not match.
        if (auto* face = lamp->GetComponent<engine::MeshRenderer>()) lights->lamps.push_back(face);
        // Dipped beams: aimed a few degrees down, they light the road and its verges out to
        // some 60 m.
        engine::GameObject* beamObject = engine::GameObject::Create("HeadlightBeam", &lamp->transform());
        beamObject->transform().SetLocalRotation(engine::Euler(3, 0, 0));
        auto* beam = beamObject->AddComponent<engine::LocalLight>();
        beam->SetType(engine::LocalLightType::Spot);
        beam->SetColor({1.f, 0.95f, 0.82f, 1.f});
        beam->SetIntensity(5.f);
        beam->SetRange(70.f);
        beam->SetConeAngles(14.f, 34.f);
        beam->SetEnabled(false);
        lights->beams.push_back(beam);
    }
    // Comes after the materials and lists are filled, so that it also paints the dark faces.
    lights->SetOn(false);
    return lights;
}

}  // namespace game

// A small gameplay scene for the route components: a runtime with physics (no ground; the bus
// and the walkers float with gravity off), the route controller with a plain HUD, two routes
// (route 0: three stands, the last final; route 1: two stands), a floating bus template with
// its four corner triggers, door and wiper animators, paths and 14 seats, passenger templates
// with the boarding walker, and a hand-written advertising service that records what it was
// asked and lets the test finish rewarded videos.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioManagerTemplate.h"
#include "game/route/AdBreak.h"
#include "game/route/BusRig.h"
#include "game/route/BusWayPoint.h"
#include "game/route/CarDistanceTracker.h"
#include "game/route/CharacterSpawner.h"
#include "game/route/GameManager.h"
#include "game/route/GlobalConstant.h"
#include "game/route/LevelManager.h"
#include "game/route/ParkZone.h"
#include "game/route/SeatReserved.h"
#include "game/route/UIManager.h"
#include "game/route/lookAt.h"
#include "game/route/passengerDrop.h"
#include "game/route/passengerMoveAndSite.h"
#include "services/ads/AdService.h"
#include "support/RecordingAds.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/PedalButton.h"
#include "vehicle/VehicleController.h"

namespace route_test {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

using FakeAds = testing_support::RecordingAds;

// BuildStand turns one of these into a bus stand. The last stand of a route is planned as {0,
// true}: nobody waits there, so its spawner gets an empty SpawnPosition list.
struct StandPlan {
    // Waiting places are set 2 units apart along the kerb from z = -2, so 3 points stand at -2, 0
    // and 2.
    int spawnPoints = 3;
    bool final = false;
};

struct Options {
    uint64_t seed = 11;
    // When false, RouteWorld::controller() returns null and the bus moves only through its rigid
    // body or MoveBus.
    bool vehicleController = true;  // the vehicle package's controller on the bus
    bool audio = false;             // a silent audio system and the audio manager
    bool ads = true;                // the fake service is installed
    // Route 0's stands, in order; route 1 always has one stand of 2 and a final one.
    std::vector<StandPlan> route0 = {{3, false}, {3, false}, {0, true}};
};

// Where things are: route 0's stand k sits at (0, 0, 100 k); the bus spawns 60 units before
// the first one, out of reach of every trigger. Route 1 lies at x = 1000.
constexpr float kStandGap = 100.f;
// The hull is 10 long, so the bus front starts at z = -55. The first stand's zone begins at z = -5
// and a walker at z = -2 senses to about z = -10, which leaves a wide gap.
const Vector3 kRoute0Spawn{0, 0, -60};
// Far enough sideways that the triggers of one route cannot touch a bus on the other.
const Vector3 kRoute1Origin{1000, 0, 0};

// With a null parent the object becomes a scene root, so the local position is then its world
// position; the route waypoints are made that way.
inline Transform* Point(Transform* parent, const std::string& name, const Vector3& local,
                        const Vector3& euler = {0, 0, 0}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(local);
    o->transform().SetLocalEulerAngles(euler);
    return &o->transform();
}

// Points are numbered from 1 in the order given, for example BoardA1, BoardA2, BoardA3. That order
// is the walking order, so entries must not be sorted or swapped.
inline std::vector<Transform*> Path(Transform* parent, const std::string& name,
                                    const std::vector<Vector3>& pts) {
    std::vector<Transform*> out;
    for (size_t i = 0; i < pts.size(); ++i)
        out.push_back(Point(parent, name + std::to_string(i + 1), pts[i]));
    return out;
}

// A floating bus: the body box tagged "Player", trigger boxes at the wheel corners, the door
// wiper and headlight rigs, boarding paths from the right-hand kerb, an alighting path and 14 seats.
inline GameObject* BuildBus(bool withController) {
    // Everything hangs below this one root, so moving or destroying the bus takes its seats, paths
    // and triggers along. Only the root is given the "Player" tag.
    GameObject* bus = GameObject::Create("TestBus");
    bus->SetTag("Player");
    Transform* t = &bus->transform();
    auto* body = bus->AddComponent<engine::RigidBody>();
    body->SetMass(12000);
    body->SetUseGravity(false);
    // With no ground under it nothing would set a tipped bus upright again, so contacts may push
    // it but not turn it.
    body->SetFreezeRotation(true);
    auto* hull = bus->AddComponent<engine::BoxCollider>();
    hull->SetSize({2.5f, 3.f, 10.f});
    hull->SetCenter({0, 1.5f, 0});
    // The corners sit at x = ±1 and z = ±4, just inside the 2.5 by 10 hull, and are triggers so
    // they report overlaps without pushing anything. Their positions must stay within the park
    // zone's size set in BuildStand, or ParkAt no longer parks the bus fully.
    for (const auto& [name, x, z] : {std::tuple{"FL", -1.f, 4.f}, std::tuple{"FR", 1.f, 4.f},
                                     std::tuple{"BL", -1.f, -4.f}, std::tuple{"BR", 1.f, -4.f}}) {
        GameObject* corner = GameObject::Create(name, t);
        corner->transform().SetLocalPosition({x, 0.3f, z});
        auto* box = corner->AddComponent<engine::BoxCollider>();
        box->SetSize({0.3f, 0.3f, 0.3f});
        box->SetTrigger(true);
    }
    if (withController) bus->AddComponent<vehicle::VehicleController>();  // no wheels: it floats

    // The door and wipers are rigged by the game's own code, as on the game's buses.
    GameObject* door = GameObject::Create("Door", t);
    door->transform().SetLocalPosition({1.27f, 1.5f, 4.f});
    // The returned animator becomes GateAnimator below, and RouteWorld::DoorOpen reads its
    // "OpenDoors" flag.
    auto* gate = game::RigBusDoor(*door, {1.27f, 1.5f, 4.f}, {0.13f, 0, 0}, {0, 0, -1.2f});
    GameObject* wipers = GameObject::Create("Wipers", t);
    auto* wipe = game::RigBusWipers(*wipers, {GameObject::Create("WiperPivot", &wipers->transform())});
    std::vector<GameObject*> lamps;
    for (float x : {-0.9f, 0.9f}) {
        lamps.push_back(GameObject::Create("HeadLamp", t));
        lamps.back()->transform().SetLocalPosition({x, 1.f, 5.f});
    }
    game::RigBusHeadlights(*bus, lamps, nullptr, nullptr);

    auto* way = bus->AddComponent<game::BusWayPoint>();
    way->GateAnimator = gate;
    way->WipeAnimator = wipe;
    // Each boarding path starts outside the hull, whose side is at x = 1.25, steps in through it
    // at x = 1 and ends in the aisle at x = 0. The second path runs half a unit behind the first,
    // so two queues do not share points.
    way->wayPointDoor_1 = Path(t, "BoardA", {{2.5f, 0, 3}, {1.f, 0, 3}, {0, 0, 2}});
    way->wayPointDoor_2 = Path(t, "BoardB", {{2.5f, 0, 2.5f}, {1.f, 0, 2.5f}, {0, 0, 1.5f}});
    // Runs the other way from boarding: from x = 1 inside the hull to x = 2.5 on the kerb.
    way->DropWayPointDoor_1 = Path(t, "Alight", {{1.f, 0, 3}, {2.5f, 0, 3}});
    // Even seats are on the left and odd ones on the right, each half a unit further back than the
    // one before: seat 0 is at z = 3 and seat 13 at z = -3.5. A rider's seatNumber is an index
    // into this list, so its order matters.
    for (int i = 0; i < 14; ++i) {
        game::TotalSeats seat;
        seat.seatwp.WP.push_back(
            Point(t, "Seat" + std::to_string(i), {i % 2 ? 0.6f : -0.6f, 0.5f, 3.f - 0.5f * i}));
        way->totalSeat.push_back(seat);
    }
    GameObject* mirror = GameObject::Create("RightCamera", t);
    mirror->SetActive(false);
    way->rightCamera = mirror;
    GameObject* riders = GameObject::Create("Passenger", t);
    riders->SetActive(false);
    way->Passenger = riders;
    // Present but switched off, so it does nothing until some code enables it.
    bus->AddComponent<game::CarDistanceTracker>()->SetEnabled(false);
    return bus;
}

// Serves as the factory for both passenger templates; they differ in the object name and the
// isFeMale flag only. The name matters, because RouteWorld::PassengerObjects counts by it.
inline GameObject* BuildPassenger(const std::string& name, bool female) {
    GameObject* p = GameObject::Create(name);
    auto* anim = p->AddComponent<engine::Animator>();
    anim->AddState("Idle");
    anim->AddState("Walk");
    anim->SetDefaultState("Idle");
    anim->AddRule("walk", true, "Walk");
    auto* body = p->AddComponent<engine::RigidBody>();
    body->SetMass(70);
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    auto* sense = p->AddComponent<engine::SphereCollider>();
    // A walker waits 4.5 units to the side of the stand, 3.25 from the flank of a parked bus, so a
    // radius of 8 reaches that bus. Stands are 100 apart, so it cannot reach one at the next
    // stand.
    sense->SetRadius(8.f);
    sense->SetTrigger(true);
    p->AddComponent<game::passengerMoveAndSite>()->isFeMale = female;
    // Stays on the passenger after the walker component is removed on seating, which is why
    // AllPassengers counts by it.
    p->AddComponent<game::SeatReserved>();
    p->AddComponent<game::lookAt>();
    return p;
}

// The clips share the same half-second tone and differ by name alone, so a test can tell them
// apart only by name.
inline engine::AudioClipPtr Tone(const std::string& name) {
    engine::ClipSynth s(0.5f, false);
    engine::ClipSynth::Tone t;
    t.duration = 0.5f;
    s.AddTone(t);
    return s.Build(name);
}

// The audio manager with the four loops and the clips route play asks for.
inline game::AudioTemplate SmallAudio() {
    game::AudioTemplate t;
    t.LoopClip = {"Music", "Rain", "Cabin", "Horn"};
    for (const char* name :
         {"Music", "Rain", "Cabin", "Horn", "door", "MissionCompelte", "CheckPoint", "In Zone"}) {
        game::AudioData d;
        d.ClipName = name;
        d.AudioClip = Tone(name);
        t.audioDatas.push_back(d);
    }
    return t;
}

class RouteWorld {
public:
    // The seed is taken from options_ because the parameter has already been moved from at that
    // point.
    explicit RouteWorld(Options options = {})
        : options_(std::move(options)), runtime({.seed = options_.seed}) {
        world = runtime.AddSystem<engine::PhysicsWorld>();
        world->SetGravity({0, 0, 0});
        if (options_.audio) {
            runtime.AddSystem<engine::AudioSystem>();
            // Only registers the template; the manager itself is created by Load, which asks for
            // it by name.
            game::RegisterAudioManagerTemplate(SmallAudio());
        }
        // Preferences are kept in memory, so what a test stores does not end up on disk.
        engine::PlayerPrefs::OpenInMemory();
        engine::QualitySettings::Reset();
        engine::RenderSettings::SetFog(false);
        game::PrefManager::SetIsShowAd(true);
        // The service keeps the address of a member of this object, so the destructor has to take
        // it back.
        if (options_.ads) services::AdService::SetInstance(&ads);
        const bool controller = options_.vehicleController;
        // The flag is captured by value, so the factory does not depend on this object when it
        // builds a bus.
        engine::Resources::Register("TestBus", [controller] { return BuildBus(controller); });
        // The same bus under a second name, so a test can see which of the two vehicles was
        // spawned.
        engine::Resources::Register("TestBus2", [controller] {
            GameObject* b = BuildBus(controller);
            b->SetName("TestBus2");
            return b;
        });
        engine::Resources::Register("Rider", [] { return BuildPassenger("Rider", false); });
        engine::Resources::Register("RiderF", [] { return BuildPassenger("RiderF", true); });
        // Captures this, because BuildScene writes the scene's pointers into the world's own
        // fields. The scene must therefore be loaded only while this world exists.
        engine::SceneManager::Register("GamePlay", [this] { BuildScene(); });
        // An empty scene that gives code leaving the route a valid name to load.
        engine::SceneManager::Register("Garage", [] {});
    }
    ~RouteWorld() {
        // Members are destroyed after this body, and ads goes before runtime. Clearing the pointer
        // here keeps components torn down with the runtime from reaching a destroyed service.
        services::AdService::SetInstance(nullptr);
        // The time scale is shared by the whole process, so a test that ended while paused would
        // otherwise freeze the next one.
        engine::Time::SetTimeScale(1);
    }
    // The registered scene and the advertising service hold addresses inside this object, which a
    // copy would not update.
    RouteWorld(const RouteWorld&) = delete;
    RouteWorld& operator=(const RouteWorld&) = delete;

    // Loads the gameplay scene with what is stored now.
    void Load() {
        // The check keeps a second Load from creating another manager while one is still alive.
        if (options_.audio && !game::AudioManager::Instance)
            engine::Resources::Load(game::AudioManager::kTemplateName);
        runtime.LoadSceneNow("GamePlay");
    }
    // Loads the scene in the stored weather `weather` (0 clear, 1 rain) and runs its first
    // frame; the audio manager playing it, or null.
    game::AudioManager* LoadInWeather(int weather) {
        // Stored before Load, as the scene is built from the stored values.
        game::PrefManager::SetWeatherCycle(weather);
        Load();
        Frame();
        return game::AudioManager::Instance.Get();
    }

    // Run and RunUntil convert seconds to frames with this same 60 per second, so the three must
    // change together. Run(0.25f) gives 15.5, cut to 15 frames.
    void Frame() { runtime.Frame(1.f / 60.f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames for about `seconds` of real time.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }
    // Runs frames until `done` holds, at most `maxSeconds`; true when it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 60.f) {
        const int limit = static_cast<int>(maxSeconds * 60.f);
        for (int i = 0; i < limit; ++i) {
            // Tested before each frame, so a condition that already holds costs no frame. The
            // default 60 seconds allow 3600 frames.
            if (done()) return true;
            Frame();
        }
        // One more test, for a condition that became true in the very last frame.
        return done();
    }
    // Unscaled, so it keeps advancing while the game is paused with a time scale of 0.
    double Now() const { return engine::Runtime::Current().time().unscaledTime; }

    // These getters look the object up on each call, so they stay right after a scene reload. Each
    // passes null on: without a GameManager there is no bus, and without a bus neither way() nor
    // controller() finds anything.
    game::GameManager* gm() const { return game::GameManager::Instance.Get(); }
    GameObject* bus() const { return gm() ? gm()->PlayerCar.Get() : nullptr; }
    game::BusWayPoint* way() const { return bus() ? bus()->GetComponent<game::BusWayPoint>() : nullptr; }
    vehicle::VehicleController* controller() const {
        return bus() ? bus()->GetComponent<vehicle::VehicleController>() : nullptr;
    }
    // Covers route 0 only. An index out of range throws, and so does a negative one, since the
    // cast turns it into a huge number.
    GameObject* Stand(int k) const { return stands.at(static_cast<size_t>(k)); }
    game::CharacterSpawner* Spawner(int k) const { return Stand(k)->GetComponent<game::CharacterSpawner>(); }
    // Also false when there is no bus yet.
    bool DoorOpen() const { return way() && way()->GateAnimator->GetBool("OpenDoors"); }

    // Puts the bus at rest with its four corners inside stand k's zone of route 0.
    void ParkAt(int k) { MoveBus(Stand(k)->transform().position()); }
    // Needs a spawned bus. The velocity is cleared after the move, or the bus would drift on from
    // its new place with its old speed.
    void MoveBus(const Vector3& p, float yawDeg = 0) {
        bus()->transform().SetPositionAndRotation(p, engine::Euler(0, yawDeg, 0));
        SetBusVelocity({0, 0, 0});
    }
    void SetBusVelocity(const Vector3& v) { bus()->GetComponent<engine::RigidBody>()->SetVelocity(v); }

    // Every waiting (not yet seated, not alighting) passenger in the scene.
    std::vector<game::passengerMoveAndSite*> Waiting() const {
        // Objects marked for destruction are still listed until they are flushed, so they are
        // skipped here. The activity check leaves out hidden riders.
        std::vector<game::passengerMoveAndSite*> out;
        for (const auto& o : runtime.objects())
            if (o && !o->IsDestroyPending() && o->activeInHierarchy())
                if (auto* w = o->GetComponent<game::passengerMoveAndSite>()) out.push_back(w);
        return out;
    }
    // Matches the exact name and counts inactive objects too.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& o : runtime.objects())
            if (o && !o->IsDestroyPending() && o->name() == name) ++n;
        return n;
    }
    // Riders from SeatRiders are renamed to "Seated0" and so on, so they are missing here but
    // included in AllPassengers.
    int PassengerObjects() const { return Count("Rider") + Count("RiderF"); }
    // Every passenger object still in the scene, seated riders included.
    int AllPassengers() const {
        int n = 0;
        for (const auto& o : runtime.objects())
            if (o && !o->IsDestroyPending() && o->GetComponent<game::SeatReserved>()) ++n;
        return n;
    }

    // Seats `n` riders on the bus as boarding would leave them: hidden, children of the bus,
    // listed in boarding order, each holding the next free seat.
    void SeatRiders(int n) {
        // Needs a loaded scene with a bus in it, and n no larger than the number of free seats, 14
        // on an empty bus.
        game::BusWayPoint* w = way();
        for (int i = 0; i < n; ++i) {
            GameObject* p = engine::GameObject::Instantiate(i % 2 ? "RiderF" : "Rider",
                                                            bus()->transform().position(), {1, 0, 0, 0});
            p->SetName("Seated" + std::to_string(i));
            // A seated rider must follow its parent rather than be simulated, sense the bus or
            // walk, so these three components go. Destroy only marks them; the flush at the end of
            // this method removes them.
            GameObject::Destroy(p->GetComponent<engine::RigidBody>());
            GameObject::Destroy(p->GetComponent<engine::SphereCollider>());
            GameObject::Destroy(p->GetComponent<game::passengerMoveAndSite>());
            for (size_t s = 0; s < w->totalSeat.size(); ++s)
                if (!w->totalSeat[s].seatwp.isreserved) {
                    // Takes the lowest free index: with seats 0 and 1 reserved, the next rider
                    // gets seat 2. Repeated calls continue where the last one stopped.
                    w->totalSeat[s].seatwp.isreserved = true;
                    p->GetComponent<game::SeatReserved>()->seatNumber = static_cast<int>(s);
                    break;
                }
            p->transform().SetParent(&bus()->transform(), true);
            p->SetActive(false);
            w->totalPassenger.emplace_back(p);
        }
        // Completes the removals now, so a test sees finished riders without running a frame
        // first.
        runtime.FlushDestroyed();
    }

    // Must stay declared before runtime: members are initialised in declaration order and runtime
    // reads its seed from here.
    Options options_;
    engine::Runtime runtime;
    // Owned by the runtime, as are the scene objects pointed to below; nothing here deletes them.
    engine::PhysicsWorld* world = nullptr;
    FakeAds ads;

    // The scene's objects, valid while it is loaded.
    GameObject* controllerObject = nullptr;
    game::UIManager* ui = nullptr;
    engine::UiScreen hudScreen;
    engine::Canvas* controlsCanvas = nullptr;
    vehicle::PedalButton* brake = nullptr;
    vehicle::DrivingCamera* drivingCamera = nullptr;
    GameObject* level0 = nullptr;
    GameObject* level1 = nullptr;
    Transform* spawn0 = nullptr;
    std::vector<GameObject*> stands;     // route 0
    std::vector<GameObject*> mapTracks;  // one per route-0 stand
    std::vector<Transform*> waypoints0;  // route 0's path
    // Goes through Stand(k), so the same index check applies to zone and arrow.
    game::ParkZone* zone(int k) const { return Spawner(k)->parkZone; }
    GameObject* arrow(int k) const { return zone(k)->Arrow; }
    GameObject* rainObj = nullptr;
    GameObject* rainDropObj = nullptr;
    GameObject* environment = nullptr;
    game::AdBreak* adBreak = nullptr;
    GameObject* bgFill = nullptr;
    engine::Text* countText = nullptr;

private:
    // Panels start hidden unless asked otherwise, so one found active was switched on by the code
    // under test. A null parent makes a scene root.
    GameObject* Panel(const std::string& name, GameObject* parent, bool active = false) {
        GameObject* o = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        o->SetActive(active);
        return o;
    }
    // Unlike Panel, this needs a parent, and the label is left active: it shows whenever its
    // parent does.
    engine::Text* Label(const std::string& name, GameObject* parent) {
        GameObject* o = GameObject::Create(name, &parent->transform());
        return o->AddComponent<engine::Text>();
    }

    // Builds stands for both routes. level0 must be set before the first call, because the end of
    // this method compares root with it.
    GameObject* BuildStand(Transform* root, const std::string& name, const Vector3& at,
                           const StandPlan& plan) {
        GameObject* stand = GameObject::Create(name, root);
        // Sets the world position, so `at` does not depend on where the root lies.
        stand->transform().SetPosition(at);
        Transform* t = &stand->transform();
        auto* spawner = stand->AddComponent<game::CharacterSpawner>();
        spawner->isFinalBusStands = plan.final;
        spawner->CharacterPreFebs = {"Rider", "RiderF"};
        GameObject* zoneObject = GameObject::Create("ParkZone", t);
        zoneObject->transform().SetLocalPosition({0, 1.f, 0});
        auto* box = zoneObject->AddComponent<engine::BoxCollider>();
        // Reaches 2 units to each side and 5 along the lane. The outer edges of the bus's corner
        // triggers are at 1.15 and 4.15, so a straight bus may be up to 0.85 off in either
        // direction and still have all four inside.
        box->SetSize({4.f, 3.f, 10.f});
        box->SetTrigger(true);
        auto* park = zoneObject->AddComponent<game::ParkZone>();
        park->Arrow = GameObject::Create("Arrow", t);
        spawner->parkZone = park;
        // Runs zero times for a final stand. The yaw of -90 turns the waiting passengers toward
        // negative x, where the bus stops.
        for (int i = 0; i < plan.spawnPoints; ++i)
            spawner->SpawnPosition.push_back(
                Point(t, "Spawn" + std::to_string(i + 1), {4.5f, 0, -2.f + 2.f * i}, {0, -90, 0}));
        // Three ways off the kerb: A leads back along the lane, B forward, and C straight away
        // from it.
        spawner->WalkWp_1 = Path(t, "WalkA", {{5.f, 0, -5.f}, {6.f, 0, -8.f}});
        spawner->WalkWP_2 = Path(t, "WalkB", {{5.f, 0, 5.f}, {6.f, 0, 8.f}});
        spawner->WalkWP_3 = Path(t, "WalkC", {{6.f, 0, 0.f}, {9.f, 0, 0.f}});
        GameObject* track = GameObject::Create(name + "Track", root);
        track->SetActive(false);
        spawner->mapTrack = {track};
        // Keeps only route 0's tracks, pushed in the same order as the stands, so mapTracks[k]
        // belongs to stands[k].
        if (root == &level0->transform()) mapTracks.push_back(track);
        return stand;
    }

    void BuildScene() {
        stands.clear();
        mapTracks.clear();
        waypoints0.clear();
        // The HUD from the game's own screen file, the controller's record and the commercial
        // break's fields filled as the scene builder fills them; the test plays the break's
        // animation's part (ChnageTime, ShowAd).
        hudScreen = engine::UiLayout::Load(engine::Assets::Path("ui/hud.json"));
        GameObject* cameraObject = GameObject::Create("VehicleCamera");
        drivingCamera = cameraObject->AddComponent<vehicle::DrivingCamera>();
        drivingCamera->ChangeCamera(vehicle::CameraMode::FirstPerson);

        controllerObject = GameObject::Create("GameManager");
        ui = controllerObject->AddComponent<game::UIManager>();
        engine::UiFields record("ui");
        ui->Fields(record);
        EXPECT_TRUE(hudScreen.Fill(record)) << hudScreen.error();
        controlsCanvas = ui->ControlsCanvas;
        brake = hudScreen.Find("BrakePedal")->AddComponent<vehicle::PedalButton>();
        ui->breakBtn = brake;
        ui->VehicleCamera = cameraObject;
        adBreak = ui->CommercialBreak->AddComponent<game::AdBreak>();
        engine::UiFields breakFields("adBreak");
        adBreak->Fields(breakFields);
        EXPECT_TRUE(hudScreen.Fill(breakFields)) << hudScreen.error();
        bgFill = adBreak->BGFill;
        countText = adBreak->timeText;

        auto* gm = controllerObject->AddComponent<game::GameManager>();
        gm->Vehicle = {"TestBus", "TestBus2"};
        gm->setUp = game::ReadRouteSetUp(2, 2);  // as the game's scene builder does
        rainObj = Panel("Rain", nullptr, false);
        rainDropObj = hudScreen.Find("RainDrops");
        gm->rainObj = rainObj;
        gm->rainDropObj = rainDropObj;
        environment = Panel("Environment", nullptr, false);
        gm->Environment = environment;
        gm->audioSource = controllerObject->AddComponent<engine::AudioSource>();

        // Route 0.
        level0 = GameObject::Create("Level0");
        auto* lm0 = level0->AddComponent<game::LevelManager>();
        spawn0 = Point(&level0->transform(), "SpawnPoint", kRoute0Spawn);
        lm0->SpawnPoint = spawn0;
        for (size_t k = 0; k < options_.route0.size(); ++k) {
            GameObject* s = BuildStand(&level0->transform(), "BusStand" + std::to_string(k + 1),
                                       {0, 0, kStandGap * static_cast<float>(k)}, options_.route0[k]);
            if (k > 0) s->SetActive(false);
            stands.push_back(s);
            lm0->busStands.push_back(s);
        }
        level0->SetActive(false);
        for (float z : {-60.f, 40.f, 140.f, 240.f})
            waypoints0.push_back(Point(nullptr, "Waypoint", {0, 0, z}));

        // Route 1.
        level1 = GameObject::Create("Level1");
        auto* lm1 = level1->AddComponent<game::LevelManager>();
        lm1->SpawnPoint =
            Point(&level1->transform(), "SpawnPoint", kRoute1Origin + Vector3{0, 0, -60}, {0, 90, 0});
        for (int k = 0; k < 2; ++k) {
            GameObject* s = BuildStand(&level1->transform(), "R1Stand" + std::to_string(k + 1),
                                       kRoute1Origin + Vector3{0, 0, kStandGap * static_cast<float>(k)},
                                       k == 0 ? StandPlan{2, false} : StandPlan{0, true});
            if (k > 0) s->SetActive(false);
            lm1->busStands.push_back(s);
        }
        level1->SetActive(false);

        game::BusLevel r0;
        r0.levelNo = "Hillbrook - Easton";
        r0.LevelCash = 1500;
        r0.LevelTime = 10;
        r0.parkingLevels = level0;
        r0.waypoints = waypoints0;
        game::BusLevel r1;
        r1.levelNo = "Easton - Marlow";
        r1.LevelCash = 2400;
        r1.LevelTime = 20;
        r1.parkingLevels = level1;
        r1.waypoints = {Point(nullptr, "R1Waypoint", kRoute1Origin),
                        Point(nullptr, "R1Waypoint", kRoute1Origin + Vector3{0, 0, 300})};
        ui->LevelTaxi = {r0, r1};
    }
};

// The component class of each passenger object that is alighting now.
inline int Alighting(const RouteWorld& w) {
    // A passenger counts while it carries passengerDrop and is active; hidden ones and those about
    // to be destroyed do not.
    int n = 0;
    for (const auto& o : w.runtime.objects())
        if (o && !o->IsDestroyPending() && o->activeInHierarchy())
            if (o->GetComponent<game::passengerDrop>()) ++n;
    return n;
}

}  // namespace route_test

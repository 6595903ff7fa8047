// The gameplay scene as built from the assets: the HUD record is complete, every route has its
// level, the spawned bus carries what route play expects, and the result panel's controls work.
#include <gtest/gtest.h>

#include "content/BusBuilder.h"
#include "content/Content.h"
#include "content/RoadPath.h"
#include "content/RouteBuilder.h"
#include "content/RouteCatalog.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/LocalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "game/route/Autopilot.h"
#include "game/route/BusHeadlights.h"
#include "game/route/BusWayPoint.h"
#include "game/route/CarDistanceTracker.h"
#include "game/route/GameManager.h"
#include "game/route/LevelManager.h"
#include "game/route/UIManager.h"
#include "support/LogCapture.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/PedalButton.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"

namespace {
// Scans the runtime's object list in order and returns the first match, or null. Slots can be
// empty, hence the check on `o`. Whether an object is active plays no part, so the tests can look
// up hidden steering controls and the dormant objects of a background load. The runtime keeps
// ownership; the pointer is good for as long as the object lives.
engine::GameObject* Named(const engine::Runtime& runtime, const std::string& name) {
    for (const auto& o : runtime.objects())
        if (o && o->name() == name) return o.get();
    return nullptr;
}

// Whether the audio manager's loop `clip` is sounding.
bool LoopPlaying(const std::string& clip) {
    // A missing manager and an unknown clip name both read as "not playing". A false result alone
    // therefore proves little, so the rain test first asserts that the manager exists and pairs
    // each silent loop with one that must sound.
    game::AudioManager* audio = game::AudioManager::Instance.Get();
    if (!audio) return false;
    // The first entry that has both the name and a source decides; an entry whose source was not
    // made is passed over.
    for (const auto& d : audio->audioDatas)
        if (d.ClipName == clip && d._mySource) return d._mySource->isPlaying();
    return false;
}

// Loads the gameplay scene afresh for each test: GoogleTest builds a new fixture object, and so a
// new runtime, every time. The choices stored in SetUp are what the tests below rely on: route 4,
// bus 2 and weather 1, which is rain. A test that needs other stored values has to write them
// before the load, so it is a plain TEST with its own runtime.
class GamePlayScene : public ::testing::Test {
protected:
    // The order matters: the in-memory store is opened and filled before the load, because the
    // scene takes its route, bus and weather from it, and the systems and scene registrations are
    // in place before LoadSceneNow asks for them.
    void SetUp() override {
        engine::PlayerPrefs::OpenInMemory();
        game::PrefManager::SetMapId(4);
        game::PrefManager::SetPlayerSelectedCar(2);
        game::PrefManager::SetWeatherCycle(1);
        runtime.AddSystem<engine::PhysicsWorld>();
        runtime.AddSystem<engine::AudioSystem>();
        content::RegisterAll();
        runtime.LoadSceneNow("GamePlay");
        // One frame after the load, so the tests see a scene that has begun to run. The engine
        // test depends on this being short: the engine must still be off afterwards.
        runtime.Frame(1.f / 60.f);
        gm = game::GameManager::Instance.Get();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use `gm` and
        // `ui` without checking them again.
        ASSERT_NE(gm, nullptr);
        ui = gm->uiManager;
        ASSERT_NE(ui, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the store is already closed when
    // `runtime` goes.
    void TearDown() override { engine::PlayerPrefs::Close(); }
    engine::Runtime runtime;
    // Borrowed pointers into the loaded scene. A test that leaves the scene should not use them
    // after the switch; the one that ends in the garage reads only the runtime and the stored
    // money from then on.
    game::GameManager* gm = nullptr;
    game::UIManager* ui = nullptr;
};
}  // namespace

TEST_F(GamePlayScene, EveryHudReferenceIsBound) {
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ui->MissingReferences().empty()) << ui->MissingReferences().front();
    // Panels start hidden; the result panel's continue control waits for the tally.
    EXPECT_FALSE(ui->gameSettingCanvas->activeSelf());
    EXPECT_FALSE(ui->CommercialBreak->activeSelf());
    EXPECT_FALSE(ui->ContinueBtn->activeSelf());
    EXPECT_TRUE(ui->DoubleCashBtn->activeSelf());
}

TEST_F(GamePlayScene, NineRouteRecordsAndOnlyTheStoredRouteBuiltAndActive) {
    ASSERT_EQ(ui->LevelTaxi.size(), 9u);
    // Name, cash and time must be filled in for all nine records, played or not. A time of 0
    // passes the check, a cash of 0 does not.
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const game::BusLevel& level = ui->LevelTaxi[i];
        EXPECT_FALSE(level.levelNo.empty());
        EXPECT_GT(level.LevelCash, 0);
        EXPECT_GT(level.LevelTime, -1);
        // Index 4 is the route stored in SetUp; change one and the other has to follow.
        if (i != 4) {  // the routes not played carry no level content
            EXPECT_EQ(level.parkingLevels, nullptr);
            EXPECT_TRUE(level.waypoints.empty());
            EXPECT_EQ(engine::GameObject::Find("Route" + std::to_string(i)), nullptr);
            continue;
        }
        ASSERT_NE(level.parkingLevels, nullptr);
        auto* manager = level.parkingLevels->GetComponent<game::LevelManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_GE(manager->busStands.size(), 3u);
        EXPECT_LE(manager->busStands.size(), 6u);
        EXPECT_GE(level.waypoints.size(), 15u);  // a point every 100 m of 1.5 km or more
        EXPECT_TRUE(level.parkingLevels->activeSelf());
    }
}

// The bus driven along its lane from the spawn point to the final stand: the display keeps its
// text until the door first closes at the first stand, then counts the path left down, one
// kilometre-figure per point passed, and once the last point is reached starts again from the
// whole path.
TEST_F(GamePlayScene, TheDistanceDisplayCountsDownAsTheBusDrivesTheLane) {
    std::string error;
    // The test reads the route file itself and rebuilds road and lane from it, so the positions it
    // drives through come from the route's data and not from the waypoints under test.
    const auto catalog =
        content::RouteCatalog::Load(std::string(COACHWAY_ASSET_DIR) + "/routes.json", &error);
    ASSERT_TRUE(catalog) << error;
    const content::RouteData& route = catalog->routes[4];
    const content::RoadPath road(route.controlPoints);
    const float lane = content::LaneOffset(route);
    auto* tracker = gm->PlayerCar->GetComponent<game::CarDistanceTracker>();
    ASSERT_NE(tracker, nullptr);
    // Update is called by hand below, which would work on a disabled component too; this check
    // makes sure the tracker would also run in the game.
    ASSERT_TRUE(tracker->enabled());
    engine::Transform& bus = gm->PlayerCar->transform();
    const std::string untouched = ui->distanceTrackerText->text();
    std::vector<int> shown;  // the figure after each point met
    // Places the bus every 2 m along the lane and updates the tracker alone. No frame runs in
    // between, so physics and the other components cannot move the bus. A change of
    // `currentWaypoint` marks a point as met, and the figure shown then is recorded. stoi needs
    // the text to begin with a number and ignores whatever follows it.
    const auto drive = [&](float from, float to) {
        for (float d = from; d <= to; d += 2.f) {
            bus.SetPosition(road.PointAt(d) + road.RightAt(d) * lane);
            const int before = tracker->currentWaypoint;
            tracker->Update();
            if (tracker->currentWaypoint != before)
                shown.push_back(std::stoi(ui->distanceTrackerText->text()));
        }
    };
    const float first = route.stands.front().distance, last = route.stands.back().distance;
    // The flag is set by hand in place of the first door close: the stretch from the spawn point
    // to the first stand is driven with it off, the rest with it on.
    gm->isLevelStarted = false;
    drive(content::kSpawnDistance, first);
    EXPECT_TRUE(shown.empty());  // nothing before the first door close
    EXPECT_EQ(ui->distanceTrackerText->text(), untouched);
    gm->isLevelStarted = true;
    drive(first, last);

    const auto& path = ui->LevelTaxi[4].waypoints;
    // Fatal because the checks below index `shown` from both ends, and `size() - 2` would wrap
    // round on a shorter list.
    ASSERT_EQ(shown.size(), path.size()) << "every point of the path is met once";
    float whole = 0;
    // Adds the straight gaps between neighbours, one fewer than there are points: 15 points give
    // 14 gaps. Writing the bound as `i + 1 < size()` also keeps an empty path from wrapping round.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        whole += glm::length(path[i + 1]->position() - path[i]->position());
    // Met at the first stand: the path beyond its next point, about 14 km-figures on this route.
    EXPECT_GE(shown.front(), static_cast<int>((last - first) / 100.f) - 1);
    // Stops before the last entry, which jumps back up to the whole path. Between neighbours the
    // figure may stay or drop by one: 14, 13, 13, 12 passes, while 14, 12 fails for skipping a
    // figure and 13, 14 for rising.
    for (size_t i = 1; i + 1 < shown.size(); ++i) {
        EXPECT_LE(shown[i], shown[i - 1]) << "point " << i;
        EXPECT_GE(shown[i], shown[i - 1] - 1) << "point " << i;
    }
    // When the last point but one is met, the next point is the last, and no path is left beyond
    // it.
    EXPECT_EQ(shown[shown.size() - 2], 0);
    // Rounded to the nearest hundred metres, halves upward: 1,449 m shows 14 and 1,450 m shows 15.
    EXPECT_EQ(shown.back(), std::lround(whole / 100.f));  // past the last point: the whole path again
}

TEST_F(GamePlayScene, TheSpawnedBusCarriesWhatRoutePlayNeeds) {
    engine::GameObject* bus = gm->PlayerCar.Get();
    ASSERT_NE(bus, nullptr);
    // The 2 is the car stored in SetUp.
    EXPECT_EQ(bus->name(), "Bus2");
    EXPECT_TRUE(bus->CompareTag("Player"));
    for (const char* corner : {"FL", "FR", "BL", "BR"})
        EXPECT_NE(bus->transform().Find(corner), nullptr) << corner;
    auto* way = bus->GetComponent<game::BusWayPoint>();
    ASSERT_NE(way, nullptr);
    // The shared instance has to be this bus's own component, or code that goes through Instance
    // would act on another one.
    EXPECT_EQ(game::BusWayPoint::Instance.Get(), way);
    EXPECT_GE(way->totalSeat.size(), 12u);
    EXPECT_NE(way->GateAnimator, nullptr);
    EXPECT_NE(way->WipeAnimator, nullptr);
    EXPECT_NE(way->rightCamera, nullptr);
    EXPECT_NE(way->Passenger, nullptr);
    EXPECT_FALSE(way->wayPointDoor_1.empty());
    EXPECT_FALSE(way->wayPointDoor_2.empty());
    EXPECT_FALSE(way->DropWayPointDoor_1.empty());
}

// The bus's destination display names the town the route ends in.
TEST_F(GamePlayScene, TheSpawnedBusShowsTheRoutesDestination) {
    std::string error;
    const auto routes = content::RouteCatalog::Load(engine::Assets::Path("routes.json"), &error);
    ASSERT_TRUE(routes.has_value());
    // Guards the index used on the next line.
    ASSERT_GT(routes->routes.size(), 4u);
    const std::string& town = routes->routes[4].to;
    // With an empty town the expected material name would be just the prefix, and the comparison
    // would no longer show that a destination was chosen.
    ASSERT_FALSE(town.empty());
    engine::Transform* letters = gm->PlayerCar->transform().Find("DestinationDisplay/Letters");
    ASSERT_NE(letters, nullptr);
    const auto* display = letters->gameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(display->sharedMaterial()->name(), "Destination " + town);
    EXPECT_NE(display->sharedMaterial()->mainTexture(), nullptr);
}

TEST_F(GamePlayScene, NoThanksHidesItselfAndTheDoubleCashControlAndLeavesContinueToTheTally) {
    // A known balance before the route is completed, so the final sum shows exactly what was paid.
    game::PrefManager::SetPlayerLocalMoney(1000);
    gm->LevelComplete(1300);
    runtime.Frame(1.f / 60.f);
    auto* noThanks = ui->NoThanksBtn->GetComponent<engine::Button>();
    ASSERT_NE(noThanks, nullptr);
    // Invoking onClick runs the listeners directly, without a pointer or a hit test. That is also
    // how Continue can be pressed further down while it is still hidden.
    noThanks->onClick.Invoke();
    EXPECT_FALSE(ui->NoThanksBtn->activeSelf());
    EXPECT_FALSE(ui->DoubleCashBtn->activeSelf());
    EXPECT_FALSE(ui->ContinueBtn->activeSelf());  // the tally shows it once it has paid
    // Continue at once (as from a double tap) still pays the route before the menu loads.
    ui->ContinueBtn->GetComponent<engine::Button>()->onClick.Invoke();
    // Allows up to 300 frames, five simulated seconds, for the payment and the change of scene,
    // and stops as soon as the garage is active.
    for (int i = 0; i < 300 && runtime.activeScene() != "Garage"; ++i) runtime.Frame(1.f / 60.f);
    EXPECT_EQ(runtime.activeScene(), "Garage");
    // 1000 + 1300, paid once: 1000 would mean the early Continue lost the pay, 3600 that it was
    // paid twice.
    EXPECT_EQ(game::PrefManager::PlayerLocalMoney(), 2300);
}

TEST_F(GamePlayScene, TheDoorControlAwayFromAStandDoesNothing) {
    // The bus still stands where it spawned, with no stand in reach, so the press must leave door,
    // controls and button as they were.
    ui->gateOpenBtn->GetComponent<engine::Button>()->onClick.Invoke();
    runtime.Frame(1.f / 60.f);
    auto* way = gm->PlayerCar->GetComponent<game::BusWayPoint>();
    EXPECT_FALSE(way->GateAnimator->GetBool("OpenDoors"));
    EXPECT_TRUE(ui->ControlsCanvas->enabled());
    EXPECT_TRUE(ui->gateOpenBtn->activeSelf());
}

TEST_F(GamePlayScene, PauseButtonOpensTheOverlayAndResumeClosesIt) {
    engine::Transform* pause = nullptr;
    for (const auto& o : runtime.objects())
        if (o && o->name() == "PauseBtn") pause = &o->transform();
    ASSERT_NE(pause, nullptr);
    pause->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(ui->gameSettingCanvas->activeSelf());
    ASSERT_NE(ui->breakBtn, nullptr);
    EXPECT_TRUE(ui->breakBtn->pressed());  // held braking behind the overlay
    engine::Transform* resume = ui->gameSettingCanvas->transform().FindDeep("ResumeBtn");
    ASSERT_NE(resume, nullptr);
    resume->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(ui->gameSettingCanvas->activeSelf());
    // Resume has to let go of the brake that pausing pressed, or the bus would stay held after the
    // overlay closes.
    EXPECT_FALSE(ui->breakBtn->pressed());
}

TEST_F(GamePlayScene, InTheRainTheCabViewHearsItInsideAndEveryOtherViewOutside) {
    using vehicle::CameraMode;
    auto* camera = ui->VehicleCamera->GetComponent<vehicle::DrivingCamera>();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(game::AudioManager::Instance.Get(), nullptr);  // the scene made one, as the menu would
    EXPECT_TRUE(LoopPlaying("Rain Outside"));                // started by the weather at set-up
    // Each outside view is entered from the cab, so every pass checks the change of loop in both
    // directions. No frame runs after ChangeCamera: the swap has to happen within the call.
    for (CameraMode outside : {CameraMode::ThirdPerson, CameraMode::Wheel, CameraMode::Fixed,
                               CameraMode::Cinematic, CameraMode::Top}) {
        SCOPED_TRACE(static_cast<int>(outside));
        camera->ChangeCamera(CameraMode::FirstPerson);
        EXPECT_TRUE(LoopPlaying("Rain Inside"));
        EXPECT_FALSE(LoopPlaying("Rain Outside"));
        camera->ChangeCamera(outside);
        EXPECT_TRUE(LoopPlaying("Rain Outside"));
        EXPECT_FALSE(LoopPlaying("Rain Inside"));
    }
}

TEST_F(GamePlayScene, InTheRainTheRoadIsDarkAndWetAndTheWipersRun) {
    engine::GameObject* road = Named(runtime, "Road");
    ASSERT_NE(road, nullptr);
    const engine::Material* asphalt = road->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    ASSERT_NE(asphalt, nullptr);
    // Bounds and not exact values, so the wet look can be tuned without touching the test as long
    // as the road stays shiny and dark.
    EXPECT_GT(asphalt->glossiness(), 0.5f);
    EXPECT_LT(asphalt->color().r, 0.2f);
    EXPECT_TRUE(gm->iswiper);
}

TEST_F(GamePlayScene, TheEngineStartsAfterAShortDelayWithItsSound) {
    auto* bus = gm->PlayerCar->GetComponent<vehicle::VehicleController>();
    ASSERT_NE(bus, nullptr);
    // SetUp has already run one frame, so an engine that started at once would fail here.
    EXPECT_FALSE(bus->engineRunning());
    const engine::AudioSource* start = nullptr;
    for (const auto& d : game::AudioManager::Instance->audioDatas)
        if (d.ClipName == "StartGame") start = d._mySource.Get();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->playCount(), 0u);
    // Up to 180 frames, three simulated seconds; the loop ends on the first frame that finds the
    // engine running.
    for (int i = 0; i < 180 && !bus->engineRunning(); ++i) runtime.Frame(1.f / 60.f);
    EXPECT_TRUE(bus->engineRunning());
    // Exactly one play: a start sound triggered again on each frame of the wait would show a
    // higher count.
    EXPECT_EQ(start->playCount(), 1u);
}

TEST(GamePlaySceneSteering, TheStoredOptionShowsItsOwnSteeringAndAFreshInstallTheButtons) {
    using vehicle::MobileController;
    struct Case {
        int stored;  // -1: never stored
        MobileController mode;
        bool buttons, wheel, joystick;
    };
    // With nothing stored the buttons show; a stored 0 shows the wheel alone, and a stored 2
    // steers by tilt, so none of the three controls is on screen.
    const Case cases[] = {{-1, MobileController::TouchScreen, true, false, false},
                          {0, MobileController::SteeringWheel, false, true, false},
                          {2, MobileController::Gyro, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::OpenInMemory();
        if (c.stored >= 0) game::PrefManager::SetSettingCarControll(c.stored);
        // The settings object is shared by the whole process and outlives each runtime, so without
        // a reset the mode of one case could carry over into the next.
        vehicle::VehicleSettings::Instance().Reset();
        {
            engine::Runtime runtime;
            runtime.AddSystem<engine::PhysicsWorld>();
            content::RegisterAll();
            runtime.LoadSceneNow("GamePlay");
            EXPECT_EQ(vehicle::VehicleSettings::Instance().mobileController, c.mode);
            for (const char* name : {"SteerLeftBtn", "SteerRightBtn"}) {
                // The lookup must find hidden buttons too, because two of the three cases expect
                // them to exist but be inactive.
                engine::GameObject* button = Named(runtime, name);
                ASSERT_NE(button, nullptr) << name;
                EXPECT_EQ(button->activeSelf(), c.buttons) << name;
            }
            ASSERT_NE(Named(runtime, "SteeringWheel"), nullptr);
            EXPECT_EQ(Named(runtime, "SteeringWheel")->activeSelf(), c.wheel);
            ASSERT_NE(Named(runtime, "Joystick"), nullptr);
            EXPECT_EQ(Named(runtime, "Joystick")->activeSelf(), c.joystick);
        }
        engine::PlayerPrefs::Close();
    }
    // Leaves the shared settings at their defaults for whichever test runs next in the process.
    vehicle::VehicleSettings::Instance().Reset();
}

TEST(GamePlaySceneAutopilot, AStoredRouteOutsideTheTableIsDrivenAsTheRoutePlayed) {
    engine::PlayerPrefs::OpenInMemory();
    game::PrefManager::SetMapId(42);
    // Created before the load so that it catches the error logged while the scene is being built.
    testing_support::LogCapture log;
    {
        engine::Runtime runtime;
        runtime.AddSystem<engine::PhysicsWorld>();
        content::RegisterAll({.autopilot = true});
        runtime.LoadSceneNow("GamePlay");
        game::GameManager* gm = game::GameManager::Instance.Get();
        ASSERT_NE(gm, nullptr);
        // 42 lies outside the nine routes, and the game falls back to route 0. The autopilot has
        // to follow the same fallback, which the start of its line shows below.
        EXPECT_EQ(gm->levelNo, 0);
        auto* autopilot = gm->GetComponent<game::Autopilot>();
        ASSERT_NE(autopilot, nullptr);
        ASSERT_FALSE(autopilot->drivingLine.empty());
        // The line starts where route 0's bus stands.
        const engine::Vector3 start = autopilot->drivingLine.front();
        EXPECT_LT(glm::length(start - gm->PlayerCar->transform().position()), 30.f);
        // One read, one error line for it.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("MapId 42"), std::string::npos) << log.errors[0];
    }
    engine::PlayerPrefs::Close();
}

TEST(GamePlaySceneUpgrades, TheSpawnedBusDrivesWithItsOwnStoredUpgrades) {
    engine::PlayerPrefs::OpenInMemory();
    game::PrefManager::SetPlayerSelectedCar(3);
    // The arguments are the bus and then the level: bus 3 gets engine level 4 and tyre level 10.
    game::PrefManager::SetEnginUpgradeValue(3, 4);
    game::PrefManager::SetTyreUpgradeValue(3, 10);
    game::PrefManager::SetSuspensionUpgradeValue(0, 7);  // another bus's levels stay its own
    engine::Runtime runtime;
    runtime.AddSystem<engine::PhysicsWorld>();
    content::RegisterAll();
    runtime.LoadSceneNow("GamePlay");
    runtime.Frame(1.f / 60.f);
    game::GameManager* gm = game::GameManager::Instance.Get();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->PlayerCar.Get(), nullptr);
    EXPECT_EQ(gm->PlayerCar->name(), "Bus3");
    auto* v = gm->PlayerCar->GetComponent<vehicle::VehicleController>();
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->upgrades().engine, 4);
    EXPECT_FLOAT_EQ(v->upgrades().tyre, 10);
    EXPECT_FLOAT_EQ(v->upgrades().suspension, 0);
    const auto buses = content::LoadBusCatalogue(std::string(COACHWAY_ASSET_DIR) + "/vehicles.json");
    // Levels add up on the catalogue's base value and do not compound: with a share of 0.05 a
    // level, four levels would give 1.20 times the torque, not 1.05 to the fourth power. The base
    // is read from the vehicle file again, so a level applied twice would show.
    EXPECT_FLOAT_EQ(v->tuning.maxEngineTorque, buses[3].torque * (1 + 4 * vehicle::kTorquePerLevel));
    EXPECT_FLOAT_EQ(v->tuning.gripPeak, buses[3].grip * (1 + 10 * vehicle::kGripPerLevel));
    engine::PlayerPrefs::Close();
}

TEST(GamePlaySceneTimeOfDay, TheBusHeadlightsAndShadowsFollowTheTimeOfDayOnceTheSettingsScreenStarted) {
    // The settings screen starts with the scene and applies the stored shadows too: at night
    // they stay off, by a clear day they are on; the beams are on after dark (evening and night),
    // when the traffic's lamps and the street lamps are lit too.
    for (int day : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "DayCycle " << day);
        engine::PlayerPrefs::OpenInMemory();
        // Clear weather, so that only the time of day differs between the cases.
        game::PrefManager::SetWeatherCycle(0);
        game::PrefManager::SetDayCycle(day);
        game::PrefManager::SetSettingGraphicQuality(3);  // its preset has shadows on
        // The quality settings are static and keep their value from case to case. Starting from
        // Disable means the shadows expected for day 0 must have been switched on by this load.
        engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
        {
            engine::Runtime runtime;
            runtime.AddSystem<engine::PhysicsWorld>();
            content::RegisterAll();
            runtime.LoadSceneNow("GamePlay");
            for (int i = 0; i < 3; ++i) runtime.Frame(1.f / 60.f);
            game::GameManager* gm = game::GameManager::Instance.Get();
            ASSERT_NE(gm, nullptr);
            EXPECT_EQ(engine::QualitySettings::shadows(),
                      day == 0 ? engine::ShadowQuality::HardOnly : engine::ShadowQuality::Disable);
            auto* lights = gm->PlayerCar->GetComponent<game::BusHeadlights>();
            ASSERT_NE(lights, nullptr);
            EXPECT_EQ(lights->isOn(), day != 0);
            int beams = 0;
            // The list holds every enabled local light, street lamps and traffic included, so the
            // bus's beams are picked out by name; each match adds one.
            for (engine::LocalLight* l : engine::LocalLight::Enabled())
                beams += l->gameObject().name() == "HeadlightBeam";
            EXPECT_EQ(beams, day != 0 ? 2 : 0);
            // Dark overhead at night, with the glow at the horizon brighter than the zenith.
            const engine::SkyGradient& sky = engine::RenderSettings::sky();
            const float zenith = sky.zenith.r + sky.zenith.g + sky.zenith.b;
            if (day == 2) {
                EXPECT_LT(zenith, 0.15f);
                // A direction with no height looks straight at the horizon. The sum of its
                // channels must be more than three times the zenith's: with a zenith of 0.12 it
                // has to exceed 0.36.
                const engine::Color low = sky.At({1, 0, 0});
                EXPECT_GT(low.r + low.g + low.b, zenith * 3);
                EXPECT_GT(low.r, low.b);  // warm
            }
        }
        engine::PlayerPrefs::Close();
    }
}

TEST(GamePlaySceneLoad, ABackgroundLoadMakesTheHudAndRouteAheadAndTheSkyAtTheSwitch) {
    engine::PlayerPrefs::OpenInMemory();
    game::PrefManager::SetMapId(1);
    {
        engine::Runtime::Settings settings;
        // Frames wait for the load's background work, so the number of frames counted below does
        // not depend on how fast the worker thread is.
        settings.waitForLoadWork = true;
        engine::Runtime runtime(settings);
        runtime.AddSystem<engine::PhysicsWorld>();
        runtime.AddSystem<engine::AudioSystem>();
        content::RegisterAll();
        engine::SceneManager::Register("Empty", [] {});
        runtime.LoadSceneNow("Empty");
        // A colour set by the test, so any change to the fog before the switch can be told from
        // the old scene's own.
        const engine::Color fogBefore{0.1f, 0.2f, 0.3f, 1.f};
        engine::RenderSettings::SetFogColor(fogBefore);
        auto op = engine::SceneManager::LoadSceneAsync("GamePlay");
        ASSERT_NE(op, nullptr);
        // Holds the load at 0.9, fully prepared but not switched, which gives the checks below a
        // stable state to look at. The 60-frame limit keeps a stuck load from looping for ever.
        op->allowSceneActivation = false;
        int frames = 0;
        for (; frames < 60 && op->progress < 0.9f; ++frames) runtime.Frame(1.f / 60.f);
        // Read, then made a part a frame: never the whole scene in one frame.
        EXPECT_GE(frames, 3);
        EXPECT_EQ(runtime.activeScene(), "Empty");
        // The HUD, the camera and the route are there, dormant; the old scene keeps its sky.
        EXPECT_NE(Named(runtime, "SteeringWheel"), nullptr);
        EXPECT_NE(Named(runtime, "VehicleCamera"), nullptr);
        // The managers must come with the switch and not ahead of it: a live GameManager would
        // mean route play had begun while the old scene was still active.
        EXPECT_EQ(Named(runtime, "GenralManager"), nullptr);
        EXPECT_EQ(game::GameManager::Instance.Get(), nullptr);
        // The objects made ahead must not have enabled renderers yet, or they would be drawn in
        // the old scene.
        EXPECT_TRUE(engine::MeshRenderer::Enabled().empty());
        EXPECT_EQ(engine::RenderSettings::fogColor().r, fogBefore.r);
        op->allowSceneActivation = true;
        // With everything prepared, a single frame has to complete the switch.
        runtime.Frame(1.f / 60.f);
        EXPECT_EQ(runtime.activeScene(), "GamePlay");
        game::GameManager* gm = game::GameManager::Instance.Get();
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(gm->levelNo, 1);
        EXPECT_TRUE(gm->uiManager->MissingReferences().empty());
        EXPECT_NE(Named(runtime, "GenralManager"), nullptr);
        EXPECT_FALSE(engine::MeshRenderer::Enabled().empty());
        // Comparing the red channel is enough: the new scene must have replaced the 0.1 set above.
        EXPECT_NE(engine::RenderSettings::fogColor().r, fogBefore.r);
    }
    engine::PlayerPrefs::Close();
}

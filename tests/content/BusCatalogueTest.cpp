// The bus catalogue: six or more buses that look and price apart, one list for the route
// templates and the garage, and stats that are what each bus really does in the physics
// trials (a stored figure more than 5 % off fails here; coachway_bus_stats --write mends it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include "content/BusBuilder.h"
#include "content/BusTrials.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/garage/UpgradeLevels.h"
#include "game/route/BusWayPoint.h"
#include "support/TempDir.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/VehicleController.h"

namespace {
const std::string kCatalogue = std::string(COACHWAY_ASSET_DIR) + "/vehicles.json";

void ExpectWithin5Percent(float stored, float measured, const std::string& what) {
    EXPECT_LE(std::abs(stored - measured), 0.05f * std::abs(measured) + 1e-3f)
        << what << ": stored " << stored << ", measured " << measured;
}
}  // namespace

TEST(BusCatalogue, SixBusesThatLookAndPriceApart) {
    const auto buses = content::LoadBusCatalogue(kCatalogue);
    ASSERT_GE(buses.size(), 6u);
    EXPECT_EQ(buses[0].CarPrice, 0);
    EXPECT_EQ(buses[0].rewardCount, 0);
    std::set<float> lengths;
    std::set<int> doors;
    std::set<std::string> paints, styles;
    bool doubleDeck = false;
    for (size_t i = 0; i < buses.size(); ++i) {
        const auto& b = buses[i];
        lengths.insert(b.length);
        doors.insert(b.doors);
        paints.insert(b.body);
        styles.insert(b.style);
        doubleDeck = doubleDeck || b.decks == 2;
        if (i > 0) {
            EXPECT_GT(b.CarPrice, buses[i - 1].CarPrice) << b.name;
            EXPECT_GT(b.rewardCount, buses[i - 1].rewardCount) << b.name;
        }
    }
    // The garage's price tags are written from the prices, as they were authored before.
    const game::VehicleManager garage = content::MakeVehicleManager(buses);
    ASSERT_EQ(garage.carManager.size(), buses.size());
    const char* shipped[] = {"FREE", "5,000", "9,500", "15,000", "22,000", "30,000"};
    for (size_t i = 0; i < std::size(shipped); ++i)
        EXPECT_EQ(garage.carManager[i].displayPrice, shipped[i]) << buses[i].name;
    EXPECT_GE(lengths.size(), 5u);
    EXPECT_EQ(doors.size(), 3u);  // one, two and three doors
    EXPECT_EQ(paints.size(), buses.size());
    EXPECT_EQ(styles.size(), 2u);
    EXPECT_TRUE(doubleDeck);
    EXPECT_LT(*lengths.begin(), 10.f);    // a short city bus
    EXPECT_GT(*lengths.rbegin(), 13.9f);  // a long one
}

TEST(BusCatalogue, RouteTemplatesAndGarageShareOneOrder) {
    engine::Runtime runtime;
    const auto buses = content::LoadBusCatalogue(kCatalogue);
    const auto names = content::RegisterBusTemplates(buses);
    const game::VehicleManager garage = content::MakeVehicleManager(buses);
    ASSERT_EQ(names.size(), buses.size());
    ASSERT_EQ(garage.carManager.size(), buses.size());
    for (size_t i = 0; i < buses.size(); ++i) {
        EXPECT_EQ(names[i], "Bus" + std::to_string(i));
        EXPECT_EQ(garage.carManager[i].CarObj, "ShowroomBus" + std::to_string(i));
        EXPECT_EQ(garage.carManager[i].CarPrice, buses[i].CarPrice);
        EXPECT_TRUE(engine::Resources::Has(names[i]));
        EXPECT_TRUE(engine::Resources::Has(garage.carManager[i].CarObj));
    }
}

TEST(BusCatalogue, AnUnreadableOrOddCatalogueStillGivesAFreeDrivableBus) {
    const auto none = content::LoadBusCatalogue("/nonexistent/vehicles.json");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].templateName, "Bus0");
    EXPECT_EQ(none[0].CarPrice, 0);
}

// Measures every bus (about a minute and a half of simulated driving each).
TEST(BusCatalogue, StoredStatsAreWhatEachBusReallyDoes) {
    const auto buses = content::LoadBusCatalogue(kCatalogue);
    std::vector<content::BusFigures> figures;
    for (const auto& b : buses) figures.push_back(content::MeasureBus(b));
    const content::ScoreReference ref = content::ReferenceOf(figures);
    for (size_t i = 0; i < buses.size(); ++i) {
        const content::BusScore s = content::Score(figures[i], ref);
        std::printf("%-14s top %.1f km/h, lateral %.2f m/s2, stop from 60 %.1f m -> %.1f / %.1f / %.1f\n",
                    buses[i].name.c_str(), figures[i].topSpeedKmh, figures[i].lateralGrip,
                    figures[i].stopDistance, s.Speed, s.Handling, s.Break);
        ExpectWithin5Percent(buses[i].Speed, s.Speed, buses[i].name + " Speed");
        ExpectWithin5Percent(buses[i].Handling, s.Handling, buses[i].name + " Handling");
        ExpectWithin5Percent(buses[i].Break, s.Break, buses[i].name + " Break");
        EXPECT_GT(s.Handling, 40.f);
        EXPECT_GT(s.Break, 40.f);
    }

    // The garage's upgraded figures are what a fully upgraded bus does, too: the lightest and
    // the heaviest bus with engine and tyres at level 10.
    const game::VehicleManager garage = content::MakeVehicleManager(buses);
    const vehicle::UpgradeLevels full{10, 10, 0};
    for (size_t i : {size_t{0}, buses.size() - 1}) {
        const content::BusScore measured = content::Score(content::MeasureBus(buses[i], full), ref);
        const game::CarStats shown = game::UpgradedStats(garage.carManager[i], full);
        std::printf("%-14s fully upgraded: measured %.1f / %.1f / %.1f, shown %.1f / %.1f / %.1f\n",
                    buses[i].name.c_str(), measured.Speed, measured.Handling, measured.Break, shown.Speed,
                    shown.Handling, shown.Break);
        ExpectWithin5Percent(shown.Speed, measured.Speed, buses[i].name + " upgraded Speed");
        ExpectWithin5Percent(shown.Handling, measured.Handling, buses[i].name + " upgraded Handling");
        ExpectWithin5Percent(shown.Break, measured.Break, buses[i].name + " upgraded Break");
        EXPECT_GT(measured.Speed, buses[i].Speed * 1.05f);
    }
}

// Each route template parks in a stand's 14 m zone with room to spare, seats a full stand's
// riders, and boards them through its own front door.
TEST(BusCatalogue, EveryBusFitsTheStandsAndBoardsThroughItsFrontDoor) {
    engine::Runtime runtime;
    const auto buses = content::LoadBusCatalogue(kCatalogue);
    content::RegisterBusTemplates(buses);
    for (const auto& b : buses) {
        engine::GameObject* bus = engine::GameObject::Instantiate(b.templateName, {}, {});
        ASSERT_NE(bus, nullptr) << b.name;
        auto* way = bus->GetComponent<game::BusWayPoint>();
        ASSERT_NE(way, nullptr) << b.name;
        EXPECT_GE(way->totalSeat.size(), 16u) << b.name;
        for (const char* corner : {"FL", "FR", "BL", "BR"}) {
            engine::Transform* c = bus->transform().Find(corner);
            ASSERT_NE(c, nullptr) << b.name;
            EXPECT_LT(std::abs(c->localPosition().z), 7.f - 2.f) << b.name << " " << corner;
        }
        engine::Transform* door = bus->transform().Find("Door");
        ASSERT_NE(door, nullptr) << b.name;
        ASSERT_FALSE(way->wayPointDoor_1.empty());
        EXPECT_NEAR(way->wayPointDoor_1.front()->localPosition().z, door->localPosition().z, 0.5f) << b.name;
        int doors = 0;
        for (const char* name : {"Door", "MiddleDoor", "RearDoor"})
            doors += bus->transform().Find(name) ? 1 : 0;
        EXPECT_EQ(doors, b.doors) << b.name;
        // The showroom bus is the same bus without the route's parts, its engine off.
        engine::GameObject* shown = engine::GameObject::Instantiate(content::ShowroomTemplateName(b), {}, {});
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetComponent<game::BusWayPoint>(), nullptr);
        EXPECT_FALSE(shown->GetComponent<vehicle::VehicleController>()->autoStartEngine);
        engine::GameObject::Destroy(bus);
        engine::GameObject::Destroy(shown);
        runtime.Frame(1.f / 60.f);
    }
}

// The cab view looks from each bus's own driver's seat: at the driver's head, behind the
// windscreen, the hands just ahead; the side view sits outside the left flank a couple of
// metres behind the front wheel, whatever the bus's length.
TEST(BusCatalogue, EveryBusIsDrivenFromItsOwnDriversSeat) {
    using vehicle::CameraMode;
    engine::Runtime runtime;
    const auto buses = content::LoadBusCatalogue(kCatalogue);
    content::RegisterBusTemplates(buses);
    auto* camera = engine::GameObject::Create("VehicleCamera")->AddComponent<vehicle::DrivingCamera>();
    for (const auto& b : buses) {
        SCOPED_TRACE(b.name);
        engine::GameObject* bus = engine::GameObject::Instantiate(b.templateName, {}, {});
        ASSERT_NE(bus, nullptr);
        camera->target = bus->GetComponent<vehicle::VehicleController>();
        camera->ChangeCamera(CameraMode::FirstPerson);
        camera->Follow(0);
        const engine::Vector3 cab = camera->transform().position();  // the bus stands at the origin
        engine::Transform* head = bus->transform().Find("Driver/Head");
        engine::Transform* hands = bus->transform().Find("DriverHands");
        ASSERT_NE(head, nullptr);
        ASSERT_NE(hands, nullptr);
        EXPECT_LT(glm::length(cab - head->position()), 0.2f);
        EXPECT_LT(cab.z, b.length / 2 - 0.5f);  // behind the windscreen
        EXPECT_GT(cab.z, b.length / 2 - 2.f);   // and not back among the seats
        EXPECT_GT(hands->position().z, cab.z + 0.3f);
        EXPECT_LT(hands->position().z, cab.z + 1.f);

        camera->ChangeCamera(CameraMode::Wheel);
        camera->Follow(0);
        const engine::Vector3 side = camera->transform().position();
        EXPECT_LT(side.x, -content::kBusWidth / 2);
        EXPECT_GT(b.frontAxle - side.z, 1.5f);
        EXPECT_LT(b.frontAxle - side.z, 3.f);
        camera->ChangeCamera(CameraMode::ThirdPerson);
        engine::GameObject::Destroy(bus);
        runtime.Frame(1.f / 60.f);
    }
}

// The eye comes from the catalogue entry; one that is missing, malformed or outside the body
// gives a driver seated inside the cab.
TEST(BusCatalogue, TheDriversEyeIsReadAndKeptInsideTheCab) {
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/vehicles.json";
    std::ofstream(path) << R"({"buses": [
        {"length": 10, "driverEye": [-0.6, 2.5, 3.9]},
        {"length": 10},
        {"length": 10, "driverEye": "front"},
        {"length": 10, "driverEye": [1, 2]},
        {"length": 10, "driverEye": [-9, 40, 30]}]})";
    const auto buses = content::LoadBusCatalogue(path);
    ASSERT_EQ(buses.size(), 5u);
    const std::vector<engine::Vector3> expected = {{-0.6f, 2.5f, 3.9f},
                                                   {-0.7f, 2.4f, 3.9f},
                                                   {-0.7f, 2.4f, 3.9f},
                                                   {-0.7f, 2.4f, 3.9f},
                                                   {-0.95f, 2.95f, 4.2f}};
    for (size_t i = 0; i < buses.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(buses[i].driverEye.x, expected[i].x, 1e-4f);
        EXPECT_NEAR(buses[i].driverEye.y, expected[i].y, 1e-4f);
        EXPECT_NEAR(buses[i].driverEye.z, expected[i].z, 1e-4f);
    }
}

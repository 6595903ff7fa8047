// The cab of every bus as its driver sees it: the speedometer, the gear window, the wheel with
// the hands on it and the right mirror's screen in sight from the catalogue's eye at the
// phone's and the desktop's shape of screen; the dashboard hiding the glass's foot; the wheel
// and hands turning with the steering; the wipers crossing the glass in front of the driver
// (the outside pair hidden from the cab only); the mirror's screen showing the mirror camera's
// picture exactly while that camera is on.
#include <gtest/gtest.h>

#include "content/BusBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/route/BusWayPoint.h"
#include "game/route/CabInstruments.h"
#include "game/route/CabMirror.h"
#include "game/route/CabWipers.h"
#include "game/settings/GenralManager.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/VehicleController.h"

namespace {
const std::string kCatalogue = std::string(COACHWAY_ASSET_DIR) + "/vehicles.json";

engine::Vector3 Centre(engine::Transform* t) {
    auto* r = t ? t->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    return r && r->mesh() ? t->TransformPoint(r->mesh()->boundsCenter()) : (t ? t->position() : engine::Vector3{});
}
}  // namespace

TEST(CabKit, EveryBusesCabIsInSightFromItsDriversEyeAndWorks) {
    using vehicle::CameraMode;
    engine::Runtime runtime;
    const auto buses = content::LoadBusCatalogue(kCatalogue);
    content::RegisterBusTemplates(buses);
    engine::GameObject* cameraObject = engine::GameObject::Create("VehicleCamera");
    auto* lens = cameraObject->AddComponent<engine::Camera>();
    lens->SetFieldOfView(60);
    auto* camera = cameraObject->AddComponent<vehicle::DrivingCamera>();
    engine::GameObject::Create("GenralManager")->AddComponent<game::GenralManager>()->VehicleCamera = cameraObject;
    const auto frame = [&] { runtime.Frame(1.f / 60.f); };

    for (const auto& b : buses) {
        SCOPED_TRACE(b.name);
        engine::GameObject* bus = engine::GameObject::Instantiate(b.templateName, {}, {});
        ASSERT_NE(bus, nullptr);
        auto* controller = bus->GetComponent<vehicle::VehicleController>();
        camera->target = controller;
        camera->ChangeCamera(CameraMode::FirstPerson);
        frame();
        camera->Follow(0);
        const engine::Vector3 eye = camera->transform().position();
        EXPECT_LT(glm::length(eye - b.driverEye), 1e-3f);  // the bus stands at the origin

        // In sight at 16:9 and at a phone's 20:9, clear of the screen's edges.
        engine::Transform* cab = bus->transform().Find("Cab");
        ASSERT_NE(cab, nullptr);
        for (const char* part : {"Instruments/Speedometer", "Instruments/GearWindow", "SteeringColumn/SteeringWheel",
                                 "CabRightMirror/MirrorGlass"}) {
            engine::Transform* t = cab->Find(part);
            ASSERT_NE(t, nullptr) << part;
            for (int width : {1280, 2400}) {
                const int height = width == 1280 ? 720 : 1080;
                // Of the wheel, the top of its rim; of the others, their middle.
                const bool isWheel = std::string(part).find("Wheel") != std::string::npos;
                const engine::Vector3 at = isWheel ? t->TransformPoint({0, 0.19f, 0}) : Centre(t);
                const engine::Vector3 s = lens->WorldToScreenPoint(at, width, height);
                EXPECT_GT(s.z, 0.2f) << part;
                EXPECT_GT(s.x, width * 0.05f) << part << " at " << width;
                EXPECT_LT(s.x, width * 0.95f) << part << " at " << width;
                EXPECT_GT(s.y, height * 0.05f) << part << " at " << width;
                EXPECT_LT(s.y, height * 0.95f) << part << " at " << width;
            }
        }
        // The dashboard stands between the eye and the foot of the glass.
        auto* wipers = cab->gameObject().GetComponentInChildren<game::CabWipers>();
        ASSERT_NE(wipers, nullptr);
        const engine::Vector3 foot = lens->WorldToScreenPoint(wipers->glassFootWorld(), 1280, 720);
        const engine::Vector3 glassFoot =
            lens->WorldToScreenPoint({b.driverEye.x, 1.7f, b.length / 2 - 0.08f}, 1280, 720);
        EXPECT_LT(foot.y, glassFoot.y);
        EXPECT_GT(foot.y, 720 * 0.4f);

        // The wheel turns with the steering, and the hands stay on its rim.
        auto* instruments = cab->gameObject().GetComponent<game::CabInstruments>();
        ASSERT_NE(instruments, nullptr);
        engine::Transform* hands = bus->transform().Find("DriverHands");
        ASSERT_NE(hands, nullptr);
        hands->gameObject().SetActive(true);
        const engine::Vector3 handsAhead = hands->position();
        controller->SetInput({0, 0, 1, 0});
        for (int i = 0; i < 30; ++i) frame();
        EXPECT_NEAR(instruments->wheelDegrees(), game::SteeringWheelTurn::kLockDegrees, 1e-3f);
        EXPECT_GT(glm::length(hands->position() - handsAhead), 0.1f);
        engine::Transform* wheel = cab->Find("SteeringColumn/SteeringWheel");
        EXPECT_LT(glm::length(hands->position() - wheel->TransformPoint(instruments->handsOnWheel)), 1e-3f);
        EXPECT_EQ(instruments->gearShown(), "D");
        controller->SetInput({});

        // The wipers: parked out of sight, then across the glass in front of the driver.
        game::BusWayPoint* way = bus->GetComponent<game::BusWayPoint>();
        ASSERT_NE(way, nullptr);
        ASSERT_NE(way->WipeAnimator, nullptr);
        auto outside = way->WipeAnimator->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
        ASSERT_FALSE(outside.empty());
        std::vector<engine::MeshRenderer*> own;
        for (engine::GameObject* arm : wipers->arms)
            for (auto* r : arm->GetComponentsInChildren<engine::MeshRenderer>(true)) own.push_back(r);
        ASSERT_EQ(own.size(), 2u);
        for (auto* r : outside) EXPECT_FALSE(r->enabled());
        for (auto* r : own) EXPECT_TRUE(r->enabled());
        EXPECT_TRUE(wipers->strokes().empty());
        way->WipeAnimator->SetBool("wipe", true);
        bool crossedTheView = false;
        for (int i = 0; i < 90; ++i) {
            frame();
            for (const auto& s : wipers->strokes()) {
                const engine::Vector3 tip = lens->WorldToScreenPoint(s.tipNow, 1280, 720);
                crossedTheView |= tip.x > 400 && tip.x < 880 && tip.y > 100 && tip.y < foot.y;
                EXPECT_LT(std::abs(s.tipNow.x), content::kBusWidth / 2);  // on the glass
            }
        }
        EXPECT_TRUE(crossedTheView);
        camera->ChangeCamera(CameraMode::ThirdPerson);
        frame();
        for (auto* r : outside) EXPECT_TRUE(r->enabled());
        for (auto* r : own) EXPECT_FALSE(r->enabled());  // one pair on the glass from outside too

        // The mirror's screen shows the mirror camera's picture only while it is on.
        auto* mirror = cab->gameObject().GetComponentInChildren<game::CabMirror>();
        ASSERT_NE(mirror, nullptr);
        ASSERT_NE(way->rightCamera, nullptr);
        auto picture = std::make_shared<engine::Texture>(64, 32);
        picture->SetRenderTarget(true);
        way->rightCamera->GetComponent<engine::Camera>()->SetTargetTexture(picture);
        frame();
        EXPECT_FALSE(mirror->showsRoad());
        way->rightCamera->SetActive(true);
        frame();
        EXPECT_TRUE(mirror->showsRoad());
        EXPECT_EQ(mirror->glass->sharedMaterial()->mainTexture(), picture);
        way->rightCamera->SetActive(false);
        frame();
        EXPECT_FALSE(mirror->showsRoad());
        EXPECT_EQ(mirror->glass->sharedMaterial()->mainTexture(), nullptr);

        engine::GameObject::Destroy(bus);
        frame();
    }
}

// The showroom as the menu builds it from its data: wherever the rig's moves put the orbit's
// target, every preset view and every angle a drag can reach keeps the camera inside the room;
// and on the garage's screen a drag over the open floor turns the view while a press on a
// button, however the mouse moves before the release, does not.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/MenuManager.h"
#include "game/garage/MouseOrbit.h"
#include "game/garage/RigGlide.h"

using engine::GameObject;
using engine::Vector3;
using game::MouseOrbit;

namespace {

struct Box {
    Vector3 min, max;
};

// The world box of one of the room's panels (unrotated boxes under the room's root).
Box WorldBox(engine::Runtime& rt, const std::string& name) {
    for (const auto& o : rt.objects())
        if (o && o->name() == name)
            if (auto* r = o->GetComponent<engine::MeshRenderer>(); r && r->mesh()) {
                const Vector3 at = o->transform().position();
                return {at + r->mesh()->boundsMin(), at + r->mesh()->boundsMax()};
            }
    ADD_FAILURE() << "no panel " << name;
    return {};
}

}  // namespace

TEST(Showroom, EveryPresetAndEveryDragAngleKeepsTheCameraInsideTheRoom) {
    engine::PlayerPrefs::OpenInMemory();
    {
        engine::Runtime rt;
        rt.AddSystem<engine::PhysicsWorld>();
        rt.AddSystem<engine::AudioSystem>();
        content::RegisterAll();
        rt.LoadSceneNow("Garage");
        rt.Frame(1.f / 60.f);
        MouseOrbit* orbit = game::MenuManager::Instance->cameraOrbit.Get();
        ASSERT_NE(orbit, nullptr);
        orbit->inputMode = MouseOrbit::InputMode::Mouse;  // the mode every preset, TopView too, turns
        engine::Transform* target = orbit->target;
        auto* rig = target->gameObject().GetComponent<engine::Animator>();
        auto* glide = target->gameObject().GetComponent<game::RigGlide>();
        ASSERT_TRUE(rig && glide);

        // The room's inside: what the camera's near plane must never cut through.
        const Box floor = WorldBox(rt, "Floor"), ceiling = WorldBox(rt, "Ceiling");
        const Box left = WorldBox(rt, "WallLeft"), right = WorldBox(rt, "WallRight");
        const Box back = WorldBox(rt, "WallBack"), front = WorldBox(rt, "WallFront");
        const Box inside{{left.max.x, floor.max.y, back.max.z}, {right.min.x, ceiling.min.y, front.min.z}};
        engine::Camera* camera = orbit->sceneCamera;
        // The corners of the near plane on the widest screen the game is laid out for (20:9).
        const auto nearCorners = [&] {
            const engine::Transform& t = camera->transform();
            const float n = camera->nearClipPlane();
            const float h = n * std::tan(camera->fieldOfView() * 3.14159265f / 360.f), w = h * 20.f / 9.f;
            std::vector<Vector3> out;
            for (const float sx : {-1.f, 1.f})
                for (const float sy : {-1.f, 1.f})
                    out.push_back(t.position() + t.forward() * n + t.right() * (sx * w) + t.up() * (sy * h));
            return out;
        };

        // Where each move of the rig sends the target.
        std::ifstream in(engine::Assets::Path("showroom.json"));
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(doc.contains("moves"));
        std::map<std::string, Vector3> places;
        for (auto it = doc["moves"].begin(); it != doc["moves"].end(); ++it) {
            ASSERT_TRUE(rig->HasState(it.key())) << it.key();
            rig->Play(it.key());
            rt.Frame(1.f / 60.f);
            places[it.key()] = glide->goal();
        }

        using Preset = void (MouseOrbit::*)();
        struct View {
            std::string name;
            float pitch, yaw;
        };
        const auto preset = [&](const char* name, Preset p) {
            (orbit->*p)();
            return View{name, orbit->rotX, orbit->rotY};
        };
        // Where the player can turn the view (the main panel after the online panel, the garage,
        // the customize and paint-choice panels): every preset, the view keys and the drag limits
        // all the way round.
        std::vector<View> free = {
            preset("FrontView", &MouseOrbit::FrontView),         preset("TopView", &MouseOrbit::TopView),
            preset("LeftView", &MouseOrbit::LeftView),           preset("UpgradeView", &MouseOrbit::UpgradeView),
            preset("CustomizeView", &MouseOrbit::CustomizeView), preset("PaintBody", &MouseOrbit::PaintBody),
        };
        for (float yaw = 0; yaw < 360; yaw += 30)
            for (const float pitch : {orbit->minXRotAngle, orbit->maxXRotAngle})
                free.push_back({"drag limit", pitch, yaw});
        std::vector<std::pair<std::string, View>> checks;
        for (const char* move : {"Start", "Start Back", "Orginal", "Customise", "changewheelback", "spoilerback",
                                 "paint back"})
            for (const View& v : free) checks.emplace_back(move, v);
        // The screens that hold the view: each with its own move.
        const std::pair<const char*, View> held[] = {
            {"Customise", preset("UpgradeView", &MouseOrbit::UpgradeView)},
            {"changewheel", preset("ChangeWheelView", &MouseOrbit::ChangeWheelView)},
            {"changewheel", preset("RimPaintView", &MouseOrbit::RimPaintView)},
            {"cliperpaint", preset("CliperView", &MouseOrbit::CliperView)},
            {"paint", preset("WindowTintView", &MouseOrbit::WindowTintView)},
            {"paint", preset("PaintBody", &MouseOrbit::PaintBody)},
            {"spoiler", preset("SpolierView", &MouseOrbit::SpolierView)},
            {"smoke", preset("SmokeView", &MouseOrbit::SmokeView)},
            {"Customise", preset("SmokeView", &MouseOrbit::SmokeView)},  // vinyls: no move of its own
        };
        for (const auto& [move, v] : held) checks.emplace_back(move, v);

        for (const auto& [move, v] : checks) {
            SCOPED_TRACE(move + " / " + v.name + " pitch " + std::to_string(v.pitch) + " yaw " +
                         std::to_string(v.yaw));
            ASSERT_TRUE(places.count(move));
            target->SetPosition(places[move]);
            orbit->rotX = v.pitch;
            orbit->rotY = v.yaw;
            for (int i = 0; i < 80; ++i) orbit->LateUpdate();  // settled on the view
            for (const Vector3& c : nearCorners()) {
                EXPECT_GT(c.x, inside.min.x);
                EXPECT_LT(c.x, inside.max.x);
                EXPECT_GT(c.y, inside.min.y);
                EXPECT_LT(c.y, inside.max.y);
                EXPECT_GT(c.z, inside.min.z);
                EXPECT_LT(c.z, inside.max.z);
            }
        }
    }
    engine::PlayerPrefs::Close();
}

TEST(Showroom, OnTheGarageScreenOnlyADragFromTheOpenFloorTurnsTheView) {
    engine::PlayerPrefs::OpenInMemory();
    {
        engine::Runtime rt;
        rt.AddSystem<engine::PhysicsWorld>();
        rt.AddSystem<engine::AudioSystem>();
        auto* input = rt.AddSystem<engine::InputSystem>();
        rt.AddSystem<engine::UiSystem>()->SetScreenSize(1280, 720);
        rt.AddSystem<engine::EventSystem>();
        content::RegisterAll();
        rt.LoadSceneNow("Garage");
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) rt.Frame(1.f / 60.f);
        };
        frames(2);
        game::MenuManager* menu = game::MenuManager::Instance.Get();
        ASSERT_NE(menu, nullptr);
        MouseOrbit* orbit = menu->cameraOrbit.Get();
        orbit->inputMode = MouseOrbit::InputMode::Mouse;
        menu->GameMode(4);  // the garage, where the view turns
        frames(2);
        const auto centre = [&](const std::string& name) {
            for (const auto& o : rt.objects())
                if (o && o->name() == name && o->activeInHierarchy())
                    if (auto* r = o->GetComponent<engine::RectTransform>()) return r->screenRect().center();
            ADD_FAILURE() << "no widget " << name;
            return engine::Vector2{0, 0};
        };
        const auto drag = [&](engine::Vector2 from, engine::Vector2 by) {
            input->InjectMouseMove(from);
            frames(1);
            input->InjectMouseButton(engine::MouseButton::Left, true);
            frames(1);
            for (int i = 1; i <= 5; ++i) {
                input->InjectMouseMove(from + by * (i / 5.f));
                frames(1);
            }
            input->InjectMouseButton(engine::MouseButton::Left, false);
            frames(1);
        };
        // The bus arrows and the back button: pressed and moved a little (a click) or a lot
        // (let go off the button) before the release.
        for (const char* button : {"PrevBus", "NextBus", "BackBtn"})
            for (const engine::Vector2 by : {engine::Vector2{8, 6}, engine::Vector2{-200, 150}}) {
                SCOPED_TRACE(std::string(button) + " moved " + std::to_string(by.x));
                orbit->FrontView();
                drag(centre(button), by);
                EXPECT_FLOAT_EQ(orbit->rotX, 1);
                EXPECT_FLOAT_EQ(orbit->rotY, 17);
                if (!menu->navigation._GaragePanel->activeSelf())
                    menu->GameMode(4);  // the back button's click
                frames(2);
            }
        // Under the hint that tells the player to drag, the floor takes the drag.
        orbit->FrontView();
        drag(centre("DragHint"), {200, 0});
        EXPECT_GT(orbit->rotY, 17 + 50);
    }
    engine::PlayerPrefs::Close();
}

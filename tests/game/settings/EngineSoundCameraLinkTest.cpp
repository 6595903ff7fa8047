// The bus's engine sounds and cab objects following the driving camera and the stored settings.
#include <gtest/gtest.h>

#include "game/settings/EngineSoundCameraLink.h"
#include "game/settings/SettingsFixture.h"

using engine::GameObject;
using game::EngineSoundCameraLink;
using game::PrefManager;
using settings_test::SettingsWorld;
using vehicle::CameraMode;

namespace {

// A bus around one link. The sounds hang under the holder that carries the link, while the driver,
// hands and side camera hang under the bus, outside the holder. With registry false MakeRegistry()
// is skipped, and the link finds no driving camera.
struct LinkWorld : SettingsWorld {
    explicit LinkWorld(bool switchInterior = true, bool registry = true) {
        if (registry) MakeRegistry();
        engine::Runtime::BuildScope batch;
        GameObject* bus = GameObject::Create("Bus");
        GameObject* holder = GameObject::Create("EngineSounds", &bus->transform());
        link = holder->AddComponent<EngineSoundCameraLink>();
        // The first test looks for 21 and 7 on the driving camera, which shows that the figures
        // came from this bus.
        link->TPSDistance = 21;
        link->TPSHeight = 7;
        link->isSwitchInterior = switchInterior;
        link->exteriorSounds = exterior = GameObject::Create("Exterior", &holder->transform());
        link->interiorSounds = interior = GameObject::Create("Interior", &holder->transform());
        link->TPerson = driver = GameObject::Create("Driver", &bus->transform());
        link->FPerson = hands = GameObject::Create("Hands", &bus->transform());
        link->innerCamera = sideCamera = GameObject::Create("SideCamera", &bus->transform());
    }
    // The three cab switches as one value, so a check compares them together and in this order:
    // first person is {false, true, true}, third person {true, false, false}.
    struct Cab {
        bool driver, hands, side;
        bool operator==(const Cab&) const = default;
    };
    Cab cab() const { return {driver->activeSelf(), hands->activeSelf(), sideCamera->activeSelf()}; }

    EngineSoundCameraLink* link = nullptr;
    GameObject *exterior = nullptr, *interior = nullptr, *driver = nullptr, *hands = nullptr,
               *sideCamera = nullptr;
};

}  // namespace

// The mode is chosen before the first frame and not changed again, so the link has to read it at
// its start.
TEST(EngineSoundCameraLink, StartsOnTheDrivingCameraWithThisBusesChaseView) {
    LinkWorld w;
    w.drivingCamera->ChangeCamera(CameraMode::FirstPerson);
    w.Frame();
    EXPECT_EQ(w.link->drivingCamera.Get(), w.drivingCamera);
    EXPECT_FLOAT_EQ(w.drivingCamera->tpsDistance, 21.f);
    EXPECT_FLOAT_EQ(w.drivingCamera->tpsHeight, 7.f);
    EXPECT_FALSE(w.exterior->activeSelf());
    EXPECT_TRUE(w.interior->activeSelf());
    EXPECT_EQ(w.link->currentCamera, static_cast<int>(CameraMode::FirstPerson));
}

// The link switches off its own object, the holder. The cab objects are not under it, so what was
// set on them can still be read from their own switches.
TEST(EngineSoundCameraLink, WithoutADrivingCameraTheLinkSwitchesItselfOff) {
    LinkWorld w(true, false);
    w.Frame();
    EXPECT_FALSE(w.link->gameObject().activeSelf());
    EXPECT_TRUE(w.driver->activeSelf());  // the outside view's cab objects were set first
    EXPECT_FALSE(w.hands->activeSelf());
}

// The rows run in one world, and each starts from the cab the row before it left. The Wheel row
// expects {false, true, true} only because first person came just before it; after third person it
// would be {true, false, false}.
TEST(EngineSoundCameraLink, SoundsAndCabObjectsFollowEveryCameraMode) {
    LinkWorld w;
    w.Frame();
    const struct {
        CameraMode mode;
        bool exterior;
        LinkWorld::Cab cab;
    } cases[] = {
        {CameraMode::FirstPerson, false, {false, true, true}},
        {CameraMode::ThirdPerson, true, {true, false, false}},
        {CameraMode::FirstPerson, false, {false, true, true}},
        {CameraMode::Wheel, true, {false, true, true}},  // other views leave the cab as it was
        {CameraMode::Fixed, true, {false, true, true}},
        {CameraMode::Cinematic, true, {false, true, true}},
        {CameraMode::Top, true, {false, true, true}},
    };
    for (const auto& k : cases) {
        w.drivingCamera->ChangeCamera(k.mode);
        w.Frame();
        EXPECT_EQ(w.exterior->activeSelf(), k.exterior) << static_cast<int>(k.mode);
        EXPECT_EQ(w.interior->activeSelf(), !k.exterior) << static_cast<int>(k.mode);
        EXPECT_EQ(w.cab(), k.cab) << static_cast<int>(k.mode);
    }
}

TEST(EngineSoundCameraLink, TheThreeViewOptionsHideTheirObjectsWithinAFrame) {
    LinkWorld w;
    w.Frame();
    PrefManager::Setdriver(1);
    w.Frame();
    EXPECT_FALSE(w.driver->activeSelf());  // third person: no driver figure
    w.drivingCamera->ChangeCamera(CameraMode::FirstPerson);
    PrefManager::SetdriverHand(1);
    w.Frame();
    EXPECT_EQ(w.cab(), (LinkWorld::Cab{false, false, true}));
    PrefManager::SetsideCamera(1);
    w.Frame();
    EXPECT_EQ(w.cab(), (LinkWorld::Cab{false, false, false}));
    // The camera has not changed since first person, so the stored value alone brings the hands
    // back; the side camera stays hidden because its option is still 1.
    PrefManager::SetdriverHand(0);
    w.Frame();
    EXPECT_EQ(w.cab(), (LinkWorld::Cab{false, true, false}));
}

TEST(EngineSoundCameraLink, EngineSoundOffHidesBothAndLeavesTheCabAlone) {
    LinkWorld w;
    w.drivingCamera->ChangeCamera(CameraMode::FirstPerson);
    w.Frame();
    const LinkWorld::Cab before = w.cab();
    PrefManager::SetEngineSoundEffect(0);
    PrefManager::SetdriverHand(1);  // would hide the hands if the cab were switched
    // The cab was left in first person, {false, true, true}. Passing through third person would
    // turn all three around if the link still switched the cab while the sound is off.
    for (int m = 0; m < vehicle::DrivingCamera::kModeCount; ++m) {
        w.drivingCamera->ChangeCamera(static_cast<CameraMode>(m));
        w.Frame();
        EXPECT_FALSE(w.exterior->activeSelf()) << m;
        EXPECT_FALSE(w.interior->activeSelf()) << m;
        EXPECT_EQ(w.cab(), before) << m;
    }
    PrefManager::SetEngineSoundEffect(1);
    w.Frame();
    EXPECT_TRUE(w.exterior->activeSelf());  // the last mode, Top, is heard outside
}

TEST(EngineSoundCameraLink, ABusThatDoesNotSwitchItsCabKeepsItButItsSoundsFollow) {
    LinkWorld w(false);
    // First person would bring the hands back, so a link that switched this cab would show it in
    // the first round of the loop.
    w.hands->SetActive(false);
    w.Frame();
    const LinkWorld::Cab built = w.cab();
    for (CameraMode m : {CameraMode::FirstPerson, CameraMode::ThirdPerson, CameraMode::Wheel}) {
        w.drivingCamera->ChangeCamera(m);
        w.Frame();
        EXPECT_EQ(w.cab(), built);
        EXPECT_EQ(w.interior->activeSelf(), m == CameraMode::FirstPerson);
        EXPECT_EQ(w.exterior->activeSelf(), m != CameraMode::FirstPerson);
    }
}

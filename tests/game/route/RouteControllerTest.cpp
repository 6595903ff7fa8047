// The route controller's set-up from the stored choices, weather and time of day, the route
// clock, the pause overlay, the way back to the menu and time over.
#include <gtest/gtest.h>

#include "RouteFixture.h"
#include "engine/render/LocalLight.h"
#include "game/route/BusHeadlights.h"
#include "support/LogCapture.h"

using game::GlobalConstant;
using game::PrefManager;
using route_test::Options;
using route_test::RouteWorld;

// Both earlier values are tried, since a set-up that merely left the setting alone would pass with
// false stored.
TEST(RouteSetUp, CruiseControlIsStoredOffWhateverTheLastLevelLeft) {
    for (bool stored : {true, false}) {
        RouteWorld w;
        PrefManager::SetIsCruiseEnable(stored);
        w.Load();
        EXPECT_FALSE(PrefManager::IsCruiseEnable()) << "stored before: " << stored;
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("IsCruiseEnable", -1), 0);
    }
}

// These values are static and outlive a scene, so a route left in the middle of boarding would
// leak into the next one.
TEST(RouteSetUp, BoardingStateLeftByAnEarlierSceneIsReset) {
    RouteWorld w;
    GlobalConstant::sitInBus = true;  // a scene left during boarding
    GlobalConstant::totalPassengerOnStand = 7;
    GlobalConstant::totalPassengerSitInBus = 5;
    w.Load();
    EXPECT_FALSE(GlobalConstant::sitInBus);
    // The reset has to come before the first stand counts its passengers: 7 goes to 0 and then to
    // 3. Without the reset the 7 would carry over, and with the order reversed the result would be
    // 0.
    EXPECT_EQ(GlobalConstant::totalPassengerOnStand, 3);  // the first stand's own passengers
    EXPECT_EQ(GlobalConstant::totalPassengerSitInBus, 0);
}

// Uses entry 1 for both route and bus, so a set-up that ignored the stored choices and took entry
// 0 would fail.
TEST(RouteSetUp, SpawnsTheStoredBusAtTheRouteSpawnPointAndStartsTheClock) {
    RouteWorld w;
    PrefManager::SetMapId(1);
    PrefManager::SetPlayerSelectedCar(1);
    // A slowed clock left by an earlier scene. Loading must put the scale back to 1, or the route
    // clock would run at a quarter of its speed.
    engine::Time::SetTimeScale(0.25f);
    w.Load();
    game::GameManager* gm = w.gm();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(w.bus(), nullptr);
    EXPECT_EQ(w.bus()->name(), "TestBus2");
    EXPECT_TRUE(w.bus()->activeInHierarchy());
    const auto* spawn = w.level1->GetComponent<game::LevelManager>()->SpawnPoint;
    EXPECT_NEAR(glm::distance(w.bus()->transform().position(), spawn->position()), 0.f, 1e-4f);
    EXPECT_NEAR(w.bus()->transform().eulerAngles().y, 90.f, 1e-2f);
    // The respawn point starts out as the spawn point itself, the same transform and not just an
    // equal position.
    EXPECT_EQ(gm->RespawnPoint, spawn);
    EXPECT_TRUE(w.bus()->GetComponent<game::CarDistanceTracker>()->enabled());
    EXPECT_EQ(gm->levelNo, 1);
    EXPECT_EQ(gm->busStopNo, 0);
    EXPECT_FLOAT_EQ(gm->timeValue, 20.f);  // route 1's LevelTime
    EXPECT_TRUE(gm->isShowTime);
    EXPECT_FALSE(gm->isLevelComplete);
    EXPECT_FALSE(gm->isLevelStarted);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(w.environment->activeSelf());
    EXPECT_EQ(gm->uiManager, w.ui);

    w.Run(1.f);
    EXPECT_NEAR(gm->timeValue, 21.f, 0.05f);  // counts up from LevelTime
}

TEST(RouteSetUp, ActivatesTheRouteLevelWithOnlyItsFirstStandAndItsPassengers) {
    RouteWorld w;
    PrefManager::SetMapId(0);
    w.Load();
    EXPECT_TRUE(w.level0->activeSelf());
    EXPECT_FALSE(w.level1->activeSelf());
    EXPECT_TRUE(w.Stand(0)->activeInHierarchy());
    EXPECT_FALSE(w.Stand(1)->activeInHierarchy());
    EXPECT_FALSE(w.Stand(2)->activeInHierarchy());
    // One waiting passenger at each of the first stand's three points, there at once.
    EXPECT_EQ(w.PassengerObjects(), 3);
    const auto waiting = w.Waiting();
    ASSERT_EQ(waiting.size(), 3u);
    // The order of the passengers need not match that of the points, so each passenger is compared
    // with every point.
    for (auto* p : waiting) {
        bool atAPoint = false;
        for (auto* point : w.Spawner(0)->SpawnPosition)
            atAPoint |= glm::distance(p->transform().position(), point->position()) < 1e-4f;
        EXPECT_TRUE(atAPoint) << p->gameObject().name();
    }
}

// Both tables have two entries, so 0 and 1 are valid. Each index is checked separately: a bad
// MapId falls back to route 0 while a valid car is still honoured, and the other way round.
TEST(RouteSetUp, StoredIndicesOutsideTheTablesPlayEntryZeroAndStayStored) {
    struct Case {
        int mapId, car;
        const char* error;  // empty: no error expected
        int wantRoute;
        const char* wantBus;
    };
    const Case cases[] = {
        {0, 0, "", 0, "TestBus"},
        {1, 1, "", 1, "TestBus2"},
        {2, 0, "MapId", 0, "TestBus"},
        {-1, 1, "MapId", 0, "TestBus2"},
        {1, 2, "PlayerSelectedCar", 1, "TestBus"},
        {0, -5, "PlayerSelectedCar", 0, "TestBus"},
        {99, 99, "MapId", 0, "TestBus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "MapId " << c.mapId << ", car " << c.car);
        RouteWorld w;
        PrefManager::SetMapId(c.mapId);
        PrefManager::SetPlayerSelectedCar(c.car);
        testing_support::LogCapture log;
        w.Load();
        // One line per value outside its table, read once at the scene's build.
        const size_t bad = (c.mapId < 0 || c.mapId > 1) + (c.car < 0 || c.car > 1);
        // Adds one for each value out of range: 99 and 99 expect two errors, 2 and 0 expect one,
        // valid pairs none.
        EXPECT_EQ(log.errors.size(), bad);
        // Tests the first character, which is the terminator for an empty text, so cases without
        // an expected error skip the search.
        if (*c.error) {
            EXPECT_TRUE(log.HasErrorContaining(c.error));
        }
        ASSERT_NE(w.bus(), nullptr);
        EXPECT_EQ(w.bus()->name(), c.wantBus);
        EXPECT_EQ(w.gm()->levelNo, c.wantRoute);
        EXPECT_EQ((c.wantRoute == 0 ? w.level0 : w.level1)->activeSelf(), true);
        EXPECT_EQ((c.wantRoute == 0 ? w.level1 : w.level0)->activeSelf(), false);
        // The fallback is for this play only. The stored choices must not be overwritten with 0.
        EXPECT_EQ(PrefManager::MapId(), c.mapId);
        EXPECT_EQ(PrefManager::PlayerSelectedCar(), c.car);
        w.Run(0.5f);  // and it plays
    }
}

// Loads with route 1 in clear weather, then changes the stored values under the running scene. The
// door sound, the route text and the tracker's waypoints must all still follow the first choices.
TEST(RouteSetUp, TheChoicesAreReadOnceWhenTheSceneIsBuilt) {
    RouteWorld w({.audio = true});
    PrefManager::SetMapId(1);
    PrefManager::SetWeatherCycle(0);
    w.Load();
    w.Frame();
    // Changed behind the scene's back: route play keeps what it was set up with.
    PrefManager::SetMapId(0);
    PrefManager::SetWeatherCycle(1);
    game::AudioManager* audio = game::AudioManager::Instance.Get();
    engine::AudioSource* outside = audio->audioDatas[1]._mySource.Get();
    w.gm()->OpenBusGate();  // the door in clear weather leaves the rain alone
    EXPECT_FALSE(outside->isPlaying());
    w.gm()->LevelComplete(100);
    // The route text is filled in some time after LevelComplete, so the test waits for it instead
    // of reading it at once.
    ASSERT_TRUE(w.RunUntil([&] { return !w.ui->routText->text().empty(); }, 10.f));
    EXPECT_EQ(w.ui->routText->text(), "EASTON - MARLOW");
    auto* tracker = w.bus()->GetComponent<game::CarDistanceTracker>();
    EXPECT_EQ(tracker->waypoints, w.ui->LevelTaxi[1].waypoints);
    // The audio manager survives scene changes, so it is removed by hand, and the frame after it
    // lets the removal finish. Otherwise the next test would start with this one's manager.
    audio->DestroyAudioManager();
    w.Frame();
}

// A banner already on screen has to be hidden before it is shown again, so the order of the calls
// matters. With no banner up there is only the one call to show it.
TEST(RouteSetUp, BannerOnScreenIsHiddenThenShownAtTheTop) {
    for (bool onScreen : {true, false}) {
        RouteWorld w;
        w.ads.banner = onScreen;
        w.Load();
        const std::vector<std::string> want = onScreen ? std::vector<std::string>{"HideBanner", "ShowBanner"}
                                                       : std::vector<std::string>{"ShowBanner"};
        EXPECT_EQ(w.ads.calls, want);
        EXPECT_TRUE(w.ads.banner);
    }
}

TEST(RouteSetUp, RunsWithoutAdvertisingOrAudio) {
    RouteWorld w({.ads = false});
    w.Load();
    // Confirms the precondition: with either service present, the calls below would not exercise
    // the paths that do without it.
    ASSERT_EQ(services::AdService::Instance(), nullptr);
    ASSERT_EQ(game::AudioManager::Instance.Get(), nullptr);
    // Every operation that would ask for an advertisement or a sound still does its own part.
    w.gm()->GameSetting(true);
    EXPECT_TRUE(w.ui->gameSettingCanvas->activeSelf());
    w.gm()->GameSetting(false);
    EXPECT_FALSE(w.ui->gameSettingCanvas->activeSelf());
    EXPECT_TRUE(w.controlsCanvas->enabled());
    // Moves the bus well away from the spawn point first, so that the tow back is a real change of
    // position.
    w.MoveBus({20, 0, 50});
    w.gm()->Tow();
    EXPECT_LT(glm::length(w.bus()->transform().position() - route_test::kRoute0Spawn), 0.01f);
    w.gm()->Horn(true);
    w.Run(1.f);
    // Route 0 starts its clock at 10, so one second of play gives 11.
    EXPECT_NEAR(w.gm()->timeValue, 11.f, 0.05f);
}

// Runs all twelve pairs, including weather 2 and day 3, which have no effect of their own. Shadows
// go off for rain or for a dark hour, either one being enough, while the headlights follow the
// hour alone.
TEST(RouteSetUp, WeatherAndTimeOfDayTable) {
    // The settings screen left hard shadows; rain effects are on before weather applies.
    for (int weather : {0, 1, 2}) {
        for (int day : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "WeatherCycle " << weather << ", DayCycle " << day);
            RouteWorld w;
            PrefManager::SetWeatherCycle(weather);
            PrefManager::SetDayCycle(day);
            // A known starting value other than Disable, so that shadows being turned off can be
            // told from shadows left as they were.
            engine::QualitySettings::SetShadows(engine::ShadowQuality::HardOnly);
            w.Load();
            w.rainObj->SetActive(true);
            w.rainDropObj->SetActive(true);
            // Applied once every scene object exists, not during the build.
            EXPECT_EQ(engine::QualitySettings::shadows(), engine::ShadowQuality::HardOnly);
            EXPECT_FALSE(engine::RenderSettings::fog());
            w.Frame();
            // Fog comes on in every combination, but only with the first frame, like the rest of
            // the weather.
            EXPECT_TRUE(engine::RenderSettings::fog());
            const bool noShadows = weather == 1 || day == 1 || day == 2;
            // Weather 1 on day 0 gives Disable because of the rain, weather 0 on day 2 because of
            // the hour, and weather 2 on day 3 keeps HardOnly.
            EXPECT_EQ(engine::QualitySettings::shadows(),
                      noShadows ? engine::ShadowQuality::Disable : engine::ShadowQuality::HardOnly);
            EXPECT_EQ(w.rainObj->activeSelf(), weather != 0);  // 2 leaves them as they were
            EXPECT_EQ(w.rainDropObj->activeSelf(), weather != 0);
            // The bus drives with its beams on after dark, the hours the shadows are off for
            // (as the traffic's and the street's lamps): evening and night.
            auto* lights = w.bus()->GetComponent<game::BusHeadlights>();
            ASSERT_NE(lights, nullptr);
            const bool dark = day == 1 || day == 2;
            EXPECT_EQ(lights->isOn(), dark);
            for (engine::LocalLight* beam : lights->beams) EXPECT_EQ(beam->enabled(), dark);
        }
    }
}

// Shadows are restored only when all of these hold: clear weather, an hour that is not dark, the
// player's setting on, and the mode currently at Disable. Each case after the first two breaks one
// condition.
TEST(RouteSetUp, AClearDayGetsBackTheShadowsADarkOrRainyRouteTurnedOff) {
    // The shadow mode is engine-wide and outlives the scene: the route before left it off.
    struct Case {
        int weather, day, storedShadows;
        engine::ShadowQuality before, after;
    };
    using engine::ShadowQuality;
    const Case cases[] = {
        {0, 0, 1, ShadowQuality::Disable, ShadowQuality::HardOnly},  // shadows come back
        {0, 3, 1, ShadowQuality::Disable, ShadowQuality::HardOnly},  // an unknown time looks like day
        {0, 0, 0, ShadowQuality::Disable, ShadowQuality::Disable},   // the player has them off
        {0, 0, 1, ShadowQuality::All, ShadowQuality::All},           // what the settings made stays
        {1, 0, 1, ShadowQuality::Disable, ShadowQuality::Disable},   // rain keeps them off
        {0, 2, 1, ShadowQuality::Disable, ShadowQuality::Disable},   // so does the night
        {2, 0, 1, ShadowQuality::Disable, ShadowQuality::Disable},   // weather nobody chose: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "WeatherCycle " << c.weather << ", DayCycle " << c.day
                                        << ", stored shadows " << c.storedShadows);
        RouteWorld w;
        PrefManager::SetWeatherCycle(c.weather);
        PrefManager::SetDayCycle(c.day);
        // The stored setting is what separates shadows a former route turned off from shadows the
        // player does not want. The engine's mode is Disable in both cases.
        PrefManager::SetSettingGraphicShadow(c.storedShadows);
        engine::QualitySettings::SetShadows(c.before);
        w.Load();
        w.Frame();
        EXPECT_EQ(engine::QualitySettings::shadows(), c.after);
    }
}

// Clear weather is run as well, so that a loop or wipers that always start would be caught.
TEST(RouteSetUp, RainStartsTheOutdoorRainLoopAndTheWipers) {
    for (int weather : {0, 1}) {
        RouteWorld w({.audio = true});
        game::AudioManager* audio = w.LoadInWeather(weather);
        ASSERT_NE(audio, nullptr);
        engine::AudioSource* rain = audio->audioDatas[1]._mySource.Get();
        ASSERT_NE(rain, nullptr);
        // Playing and looping are checked separately: a sound that started without the loop flag
        // would fall silent partway through the route.
        EXPECT_EQ(rain->isPlaying(), weather == 1);
        EXPECT_EQ(rain->loop(), weather == 1);
        // In rain the wipers run from the start, their button lit.
        EXPECT_EQ(w.gm()->iswiper, weather == 1);
        // The controller's flag and the animator's parameter have to agree, or the button would
        // show one state and the wipers another.
        EXPECT_EQ(w.way()->WipeAnimator->GetBool("wipe"), weather == 1);
        audio->DestroyAudioManager();
        w.Frame();
    }
}

// The audio manager lives on into the menu, so its loops would go on playing there unless leaving
// the route stops them.
TEST(LeavingTheRoute, BothRainLoopsStopWhenTheSceneIsLeft) {
    RouteWorld w({.audio = true});
    game::AudioManager* audio = w.LoadInWeather(1);
    ASSERT_NE(audio, nullptr);
    // Starts the second loop by hand, so that both are playing when the route is left; stopping
    // only the outdoor one would not be enough.
    audio->BGSound(2, true);  // as the cab view would
    engine::AudioSource* outside = audio->audioDatas[1]._mySource.Get();
    engine::AudioSource* cabin = audio->audioDatas[2]._mySource.Get();
    ASSERT_TRUE(outside->isPlaying() && cabin->isPlaying());
    w.gm()->GameHome();
    // The two runs bracket the wait of two seconds: at 1.9 the route is still loaded, at 2.1 the
    // menu is.
    w.Run(1.9f);
    EXPECT_TRUE(outside->isPlaying() && cabin->isPlaying());  // until the wait is over
    w.Run(0.2f);
    ASSERT_EQ(w.runtime.activeScene(), "Garage");
    ASSERT_EQ(game::AudioManager::Instance.Get(), audio);  // the manager outlives the scene
    EXPECT_FALSE(outside->isPlaying());
    EXPECT_FALSE(cabin->isPlaying());
    audio->DestroyAudioManager();
    w.Frame();
}

TEST(PauseOverlay, EachCloseShowsOneInterstitialAndOpeningShowsNone) {
    RouteWorld w;
    w.Load();
    w.Frame();
    game::GameManager* gm = w.gm();
    for (int round = 1; round <= 3; ++round) {
        gm->GameSetting(true);
        // During round 1 the count is still 0 after opening and becomes 1 on closing. Three rounds
        // would show up a second advertisement or one skipped on reopening.
        EXPECT_EQ(w.ads.interstitials, round - 1);
        EXPECT_TRUE(w.ui->gameSettingCanvas->activeSelf());
        EXPECT_FALSE(w.controlsCanvas->enabled());
        EXPECT_TRUE(w.brake->pressed());  // held braking behind the overlay
        w.Run(0.5f);
        // Checked again after half a second, as the brake has to stay held for as long as the
        // overlay is up. The world is not paused and the bus could roll otherwise.
        EXPECT_TRUE(w.brake->pressed());
        EXPECT_EQ(engine::Time::timeScale(), 1.f);  // the world keeps running
        gm->GameSetting(false);
        EXPECT_EQ(w.ads.interstitials, round);
        EXPECT_FALSE(w.ui->gameSettingCanvas->activeSelf());
        EXPECT_TRUE(w.controlsCanvas->enabled());
        EXPECT_FALSE(w.brake->pressed());
    }
    // Route 0 starts at 10; three rounds of 0.5 seconds and the one frame at the start bring the
    // clock to about 11.52.
    EXPECT_NEAR(gm->timeValue, 10.f + 1.5f + 1.f / 60.f, 0.05f);  // the clock ran behind it

    gm->SettingWindow(true);
    EXPECT_TRUE(w.ui->settingWindow->activeSelf());
    gm->SettingWindow(false);
    EXPECT_FALSE(w.ui->settingWindow->activeSelf());
}

// Closing the pause must not simply switch the controls on. What it shows depends on the state of
// the route at that moment, tried here during a stop, after a drive-off and after time over.
TEST(PauseOverlay, ClosingGivesBackOnlyTheControlsThatWereShown) {
    // During a stop the pedals stay away until the drive-off, however the pause comes and goes.
    {
        SCOPED_TRACE("closed while passengers board");
        RouteWorld w;
        w.Load();
        w.ParkAt(0);
        w.Frames(3);
        ASSERT_TRUE(w.DoorOpen());
        w.gm()->GameSetting(true);
        w.Run(0.5f);
        w.gm()->GameSetting(false);
        EXPECT_TRUE(w.DoorOpen());
        // The door is still open, so the bus must not be drivable yet, although the overlay is
        // gone.
        EXPECT_FALSE(w.controlsCanvas->enabled());
        // Asks for the drive-off, which takes some time: 1.5 seconds later the stop is counted and
        // the controls are back.
        w.gm()->EnableCloseGateBtn();
        w.Run(1.5f);
        EXPECT_EQ(w.gm()->busStopNo, 1);
        EXPECT_TRUE(w.controlsCanvas->enabled());
    }
    {
        SCOPED_TRACE("the drive-off falls behind the pause");
        RouteWorld w;
        w.Load();
        w.ParkAt(0);
        w.Frames(3);
        w.gm()->GameSetting(true);
        // The stop ends while the overlay is up. The controls were hidden when the pause opened,
        // so restoring what was seen then would leave the player without pedals.
        w.gm()->EnableCloseGateBtn();
        w.Run(2.f);
        EXPECT_EQ(w.gm()->busStopNo, 1);
        EXPECT_FALSE(w.controlsCanvas->enabled());  // not under the overlay
        w.gm()->GameSetting(false);
        EXPECT_TRUE(w.controlsCanvas->enabled());
    }
    {
        SCOPED_TRACE("after time over");
        RouteWorld w;
        w.Load();
        w.Frame();
        w.gm()->TimeOver();
        w.gm()->GameSetting(true);
        w.gm()->GameSetting(false);
        // Time over has ended the drive for good, so opening and closing the pause must not give
        // the controls back.
        EXPECT_FALSE(w.controlsCanvas->enabled());
    }
}

TEST(LeavingTheRoute, GameHomeLoadsTheMenuAfterTwoSecondsWithTheClockRunning) {
    RouteWorld w;
    w.Load();
    w.Frame();
    game::GameManager* gm = w.gm();
    // Holds the brake as the pause overlay does, so that the release by GameHome can be seen.
    w.brake->SetForcePressed(true);
    const float clockAtHome = gm->timeValue;
    gm->GameHome();
    EXPECT_TRUE(w.ui->loadingPanel->activeSelf());
    EXPECT_FALSE(w.brake->pressed());
    w.Run(1.9f);
    EXPECT_EQ(w.runtime.activeScene(), "GamePlay");
    // The advertisement belongs to the scene change, not to the button: none at 1.9 seconds, one
    // once the menu is loaded.
    EXPECT_EQ(w.ads.interstitials, 0);
    EXPECT_NEAR(gm->timeValue - clockAtHome, 1.9f, 0.05f);  // only Continue stops it
    EXPECT_FALSE(gm->isLevelComplete);
    w.Run(0.2f);
    EXPECT_EQ(w.runtime.activeScene(), "Garage");
    EXPECT_EQ(w.ads.interstitials, 1);
    // The controller goes with its scene, so gm is dangling from here on and must not be read.
    EXPECT_EQ(game::GameManager::Instance.Get(), nullptr);
}

// Differs from GameHome in that the clock stops and the level counts as complete at the press,
// while the two-second wait before the menu is the same.
TEST(LeavingTheRoute, ContinueStopsTheClockAtOnceThenLoadsTheMenu) {
    RouteWorld w;
    w.Load();
    w.Run(1.f);
    game::GameManager* gm = w.gm();
    gm->Continue();
    const float stopped = gm->timeValue;
    EXPECT_FALSE(gm->isShowTime);
    EXPECT_TRUE(gm->isLevelComplete);
    w.Run(1.9f);
    // Exact equality is meant: a stopped clock adds nothing, not even a rounding error.
    EXPECT_EQ(gm->timeValue, stopped);
    EXPECT_EQ(w.runtime.activeScene(), "GamePlay");
    w.Run(0.2f);
    EXPECT_EQ(w.runtime.activeScene(), "Garage");
}

TEST(LeavingTheRoute, TimeOverStopsTheClockHidesTheControlsAndEndsCommercialBreaks) {
    RouteWorld w;
    w.Load();
    w.Run(2.f);
    game::GameManager* gm = w.gm();
    // Called directly, since the clock counts upward and this test needs only what follows the
    // call.
    gm->TimeOver();
    const float stopped = gm->timeValue;
    EXPECT_TRUE(w.ui->TimeOverPanel->activeSelf());
    EXPECT_FALSE(w.controlsCanvas->enabled());
    EXPECT_FALSE(gm->isShowTime);
    EXPECT_TRUE(gm->isLevelComplete);
    // Well past two break checks; the bus and the stands sleep meanwhile, to keep it quick.
    w.bus()->SetActive(false);
    w.level0->SetActive(false);
    // 2600 frames of 0.25 seconds make 650 seconds of game time. The panel is checked on every
    // frame, so even a short break would be caught.
    for (int i = 0; i < 4 * 650; ++i) {
        w.runtime.Frame(0.25f);
        ASSERT_FALSE(w.ui->CommercialBreak->activeSelf()) << "at " << w.Now() << " s";
    }
    EXPECT_EQ(gm->timeValue, stopped);
    EXPECT_FALSE(w.controlsCanvas->enabled());
    EXPECT_EQ(w.ads.interstitials, 0);
}

// Values from 0 to 30 are used as stored, both ends included. Anything outside moves to the nearer
// end and is reported: -4 becomes 0, and 31 and 1000000 both become 30.
TEST(RouteSetUp, TrafficDensityIsReadOnceAndKeptInsideItsRange) {
    struct Case {
        int stored, used;
        bool reported;
    };
    for (const Case c : {Case{15, 15, false}, Case{0, 0, false}, Case{30, 30, false}, Case{-4, 0, true},
                         Case{31, 30, true}, Case{1000000, 30, true}}) {
        // No RouteWorld is built here, so each case opens its own empty store in memory and
        // nothing carries over from the case before.
        engine::PlayerPrefs::OpenInMemory();
        PrefManager::SetTrafficDensity(c.stored);
        // Has to exist before the read below, which is when an out-of-range value is reported.
        testing_support::LogCapture log;
        const game::RouteSetUp s = game::ReadRouteSetUp(2, 2);
        EXPECT_EQ(s.trafficDensity, c.used) << c.stored;
        EXPECT_EQ(log.HasErrorContaining("TrafficDensity"), c.reported) << c.stored;
    }
}

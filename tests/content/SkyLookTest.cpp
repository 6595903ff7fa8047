// The light of each time of day: a high white sun by day, a low warm one with long shadows in
// the evening, a dark sky over a warm horizon at night, and an overcast grey in the rain.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Content.h"
#include "content/SkyLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/PrefManager.h"

namespace {
float Sum(const engine::Color& c) {
    return c.r + c.g + c.b;
}
}  // namespace

TEST(SkyLook, EachTimeOfDayReadsAtAGlance) {
    const content::SkyLook day = content::SkyLookFor(0, false);
    const content::SkyLook evening = content::SkyLookFor(1, false);
    const content::SkyLook night = content::SkyLookFor(2, false);
    // Evening: a sun low over the horizon, warm (red over green over blue), its shadows at
    // least three times as long as what casts them.
    EXPECT_LT(evening.sunPitch, 20.f);
    EXPECT_GT(evening.sunPitch, 5.f);
    EXPECT_GT(day.sunPitch, 40.f);
    EXPECT_GT(evening.sun.r, evening.sun.g + 0.2f);
    EXPECT_GT(evening.sun.g, evening.sun.b + 0.2f);
    const engine::Vector3 shadow = content::GroundShadowPerMetre(evening);
    EXPECT_GT(glm::length(shadow), 3.f);
    EXPECT_EQ(glm::length(content::GroundShadowPerMetre(day)), 0.f);
    EXPECT_EQ(glm::length(content::GroundShadowPerMetre(night)), 0.f);
    // The shadow falls away from the sun: along the light's own way over the ground.
    const engine::Vector3 travel = engine::Euler(evening.sunPitch, evening.sunYaw, 0) * engine::kForward;
    EXPECT_GT(glm::dot(glm::normalize(shadow), glm::normalize(engine::Vector3{travel.x, 0, travel.z})),
              0.999f);
    // The evening sky glows warm at the horizon.
    const engine::Color eveningLow = evening.sky.At({1, 0, 0});
    EXPECT_GT(eveningLow.r, eveningLow.b + 0.3f);
    // Night: a dark sky, several times brighter and warm at the horizon, dim moonlight.
    EXPECT_LT(Sum(night.sky.zenith), 0.1f);
    const engine::Color nightLow = night.sky.At({1, 0, 0});
    EXPECT_GT(Sum(nightLow), Sum(night.sky.zenith) * 4);
    EXPECT_GT(nightLow.r, nightLow.b);
    EXPECT_LT(night.sunIntensity, day.sunIntensity * 0.25f);
    EXPECT_LT(Sum(night.ambient), Sum(day.ambient) * 0.3f);
    // Rain: greyer, darker, no long shadows even in the evening.
    for (int dc : {0, 1, 2}) {
        const content::SkyLook dry = content::SkyLookFor(dc, false), wet = content::SkyLookFor(dc, true);
        EXPECT_LT(wet.sunIntensity, dry.sunIntensity) << dc;
        EXPECT_LE(wet.fogEnd, dry.fogEnd) << dc;
        EXPECT_EQ(glm::length(content::GroundShadowPerMetre(wet)), 0.f) << dc;
    }
}

TEST(SkyLook, SunMoonStarsAndCloudsFollowTheHourAndTheWeather) {
    for (int dc : {0, 1, 2}) {
        SCOPED_TRACE(dc);
        const content::SkyLook clear = content::SkyLookFor(dc, false), rain = content::SkyLookFor(dc, true);
        // The disc (the sun, or the moon at night) stands where the light comes from.
        EXPECT_GT(Sum(clear.sky.disc), 0.5f);
        const engine::Vector3 travel = engine::Euler(clear.sunPitch, clear.sunYaw, 0) * engine::kForward;
        EXPECT_GT(glm::dot(clear.sky.toSun, -travel), 0.9999f);
        EXPECT_GT(clear.sky.toSun.y, 0.f);
        // Stars at night only; some cloud in a clear sky, a lid of it in the rain hiding all.
        EXPECT_EQ(clear.sky.stars > 0, dc == 2);
        EXPECT_GT(clear.sky.cloudCover, 0.f);
        EXPECT_LT(clear.sky.cloudCover, 0.6f);
        EXPECT_GE(rain.sky.cloudCover, 0.9f);
        EXPECT_EQ(Sum(rain.sky.disc), 0.f);
        EXPECT_EQ(rain.sky.stars, 0.f);
    }
    // The moon is smaller and paler than the sun; the evening sun larger and redder.
    const content::SkyLook day = content::SkyLookFor(0, false), evening = content::SkyLookFor(1, false),
                           night = content::SkyLookFor(2, false);
    EXPECT_GT(night.sky.discSize, day.sky.discSize);
    EXPECT_LT(evening.sky.discSize, day.sky.discSize);
    EXPECT_GT(evening.sky.disc.r - evening.sky.disc.b, day.sky.disc.r - day.sky.disc.b);
    // By default (the showroom's sky) the gradient stands alone.
    const engine::SkyGradient plain;
    EXPECT_EQ(Sum(plain.disc), 0.f);
    EXPECT_EQ(plain.stars, 0.f);
    EXPECT_EQ(plain.cloudCover, 0.f);
}

TEST(SkyLook, OnlyAClearEveningRouteLaysLongShadows) {
    for (const auto& [weather, day] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{0, 2}}) {
        SCOPED_TRACE(testing::Message() << "WeatherCycle " << weather << ", DayCycle " << day);
        engine::PlayerPrefs::OpenInMemory();
        game::PrefManager::SetWeatherCycle(weather);
        game::PrefManager::SetDayCycle(day);
        {
            engine::Runtime runtime;
            runtime.AddSystem<engine::PhysicsWorld>();
            content::RegisterAll();
            runtime.LoadSceneNow("GamePlay");
            int patches = 0;
            for (const auto& o : runtime.objects()) patches += o && o->name() == "LongShadow";
            if (weather == 0 && day == 1)
                EXPECT_GT(patches, 50);  // every building, tree and lamp
            else
                EXPECT_EQ(patches, 0);
        }
        engine::PlayerPrefs::Close();
    }
}

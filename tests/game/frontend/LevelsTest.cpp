// Route selection: start-up from the store without clicks, every choice stored at once, the
// route texts from the table.
#include <gtest/gtest.h>

#include "FrontendFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/frontend/Levels.h"

using engine::GameObject;
using game::Levels;
using game::PrefManager;

namespace {

// Each test drives one route panel, built in code under the scene name "Garage". Loading that
// scene again builds a new panel while the in-memory store keeps its values, which is how
// reopening the menu is played out.
class LevelsTest : public frontend_test::FrontendTest {
protected:
    LevelsTest() {
        engine::SceneManager::Register("Garage", [this] { Build(); });
    }
    // Runs on each load of "Garage". Without an audio manager Clicked() is false whatever the
    // panel does, so a check that no click sounded would prove nothing; the manager is therefore
    // loaded before the panel exists.
    void Build() {
        // The menu makes the audio manager; the panel's start-up must not click through it.
        engine::Resources::Load(game::AudioManager::kTemplateName);
        GameObject* panel = GameObject::Create("LevelPanel");
        auto* l = panel->AddComponent<Levels>();
        auto text = [&](const char* n) {
            return GameObject::Create(n, &panel->transform())->AddComponent<engine::Text>();
        };
        l->fromText = text("From");
        l->toText = text("To");
        l->distance = text("Distance");
        // The sprites get names and nothing else, because Names() compares by name.
        l->grayPinSprite.name = "gray";
        l->orangePinSprite.name = "orange";
        l->blackWeatherSprite.name = "black";
        l->orangeWeatherSprite.name = "orangeW";
        auto images = [&](int n) {
            std::vector<game::SpriteImage> v(static_cast<size_t>(n));
            for (auto& s : v)
                s.image = GameObject::Create("Img", &panel->transform())->AddComponent<engine::Image>();
            return v;
        };
        // The sizes match the indexes the tests use: pins 0 to 8 for SelectMap, 0 and 1 for
        // WeatherCycle, 0 to 2 for DayCycle.
        l->pins = images(9);
        l->weatherCycle = images(2);
        l->dayCycle = images(3);
        for (int i = 0; i < 5; ++i) l->bestStars.push_back(text("Star"));
    }
    // The click player is silenced after the load and before the first frame. A click made in that
    // frame lasts 0.2 s, so it would still sound when Clicked() is asked. Fetch the pointer anew
    // after each call, since the load builds another panel.
    Levels* Open() {
        runtime_.LoadSceneNow("Garage");
        ArmClick();
        Frames(1);
        return GameObject::Find("LevelPanel")->GetComponent<Levels>();
    }
    static std::vector<std::string> Names(const std::vector<game::SpriteImage>& v) {
        std::vector<std::string> out;
        for (const auto& s : v) out.push_back(s.sprite().name);
        return out;
    }
};

}  // namespace

TEST_F(LevelsTest, FirstStartShowsRouteZeroAndTheFirstButtonsWithoutAClick) {
    Levels* l = Open();
    EXPECT_FALSE(Clicked());
    EXPECT_TRUE(l->isLoad);
    EXPECT_EQ(l->fromText->text(), "MORBI");
    EXPECT_EQ(l->toText->text(), "AMRELI");
    EXPECT_EQ(l->distance->text(), "030 KM");
    EXPECT_EQ(Names(l->pins)[0], "orange");
    for (size_t i = 1; i < 9; ++i) EXPECT_EQ(Names(l->pins)[i], "gray");
    EXPECT_EQ(Names(l->weatherCycle), (std::vector<std::string>{"orangeW", "black"}));
    EXPECT_EQ(Names(l->dayCycle), (std::vector<std::string>{"orangeW", "black", "black"}));
}

TEST_F(LevelsTest, EveryChoiceIsStoredAtOnceAndReopeningShowsItWithoutClicks) {
    Levels* l = Open();
    const struct {
        int route;
        const char *from, *to, *km;
    } rows[] = {{3, "JASDAN", "LIMBDI", "044 KM"},
                {6, "MANGROL", "AMRELI", "050 KM"},
                {8, "LIMBDI", "MAHUVA", "056 KM"},
                {8, "LIMBDI", "MAHUVA", "056 KM"}};
    // No frame runs between the rows, so the 0.2 s click of one row would still sound in the next.
    // ArmClick stops it, and Clicked() then speaks for this SelectMap alone.
    for (const auto& r : rows) {
        ArmClick();
        l->SelectMap(r.route);
        EXPECT_EQ(PrefManager::MapId(), r.route);
        EXPECT_EQ(l->fromText->text(), r.from);
        EXPECT_EQ(l->toText->text(), r.to);
        EXPECT_EQ(l->distance->text(), r.km);
        EXPECT_EQ(Names(l->pins)[static_cast<size_t>(r.route)], "orange");
        EXPECT_TRUE(Clicked());  // the same pin again clicks too
    }
    ArmClick();
    l->WeatherCycle(1);
    EXPECT_TRUE(Clicked());
    l->DayCycle(2);
    EXPECT_EQ(PrefManager::WeatherCycle(), 1);
    EXPECT_EQ(PrefManager::DayCycle(), 2);
    // An index outside the table keeps the texts.
    l->UpdateRout(9);
    EXPECT_EQ(l->fromText->text(), "LIMBDI");

    // The new panel has to take its state from the store: weather 1 lights the second of two
    // buttons, day 2 the third of three, and route 8 gives the texts.
    l = Open();  // the menu again
    EXPECT_FALSE(Clicked());
    EXPECT_EQ(l->fromText->text(), "LIMBDI");
    EXPECT_EQ(Names(l->weatherCycle), (std::vector<std::string>{"black", "orangeW"}));
    EXPECT_EQ(Names(l->dayCycle), (std::vector<std::string>{"black", "black", "orangeW"}));
}

// The map card lights as many stars as the chosen route's best comfort rating.
TEST_F(LevelsTest, TheCardShowsTheChosenRoutesBestComfortRating) {
    PrefManager::SetBestComfortRating(2, 4);
    PrefManager::SetBestComfortRating(5, 1);
    Levels* l = Open();
    // Counts the stars whose alpha and red equal those of kStarLit; green and blue are not
    // compared. Each comparison adds 0 or 1.
    auto lit = [&] {
        int n = 0;
        for (engine::Text* star : l->bestStars) n += star->color.a == Levels::kStarLit.a && star->color.r == Levels::kStarLit.r;
        return n;
    };
    // Route 2 comes twice, with an unrated route before its return, so stars must go out as well
    // as light up: 4, 1, 0, then 4 again.
    const struct {
        int route, stars;
    } rows[] = {{0, 0}, {2, 4}, {5, 1}, {8, 0}, {2, 4}};
    for (const auto& r : rows) {
        l->SelectMap(r.route);
        EXPECT_EQ(lit(), r.stars) << "route " << r.route;
    }
}

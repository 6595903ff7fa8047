/*
 * Stores each choice of map, weather and time of day and shows it by swapping button sprites.
 * Awake passes the stored choices through the same methods the buttons use, so display and store
 * follow one path. A map choice also refreshes the route's texts and comfort stars.
 */
#include "game/frontend/Levels.h"

#include <cctype>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"

namespace game {

namespace {
// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold in non-English text.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
bool InRange(int i, size_t n) {
    return i >= 0 && static_cast<size_t>(i) < n;
}
}  // namespace

void Levels::Awake() {
    WeatherCycle(PrefManager::WeatherCycle());
    DayCycle(PrefManager::DayCycle());
    SelectMap(PrefManager::MapId());
    // Set last, because Click stays silent while it is false and the three calls above each end in
    // Click.
    isLoad = true;
}

void Levels::Highlight(std::vector<SpriteImage>& images, int chosen, const MenuSprite& off,
                       const MenuSprite& on) {
    // Every image is reset first, so the former choice needs no tracking.
    for (SpriteImage& image : images) image.SetSprite(off);
    // A stored value outside the buttons (a hand-edited store) highlights none.
    if (InRange(chosen, images.size())) images[static_cast<size_t>(chosen)].SetSprite(on);
}

void Levels::SelectMap(int mp) {
    Highlight(pins, mp, grayPinSprite, orangePinSprite);
    PrefManager::SetMapId(mp);
    UpdateRout(mp);
    Click();
}

void Levels::WeatherCycle(int wc) {
    Highlight(weatherCycle, wc, blackWeatherSprite, orangeWeatherSprite);
    PrefManager::SetWeatherCycle(wc);
    Click();
}

void Levels::DayCycle(int dc) {
    Highlight(dayCycle, dc, blackWeatherSprite, orangeWeatherSprite);
    PrefManager::SetDayCycle(dc);
    Click();
}

void Levels::UpdateRout(int mp) {
    if (!InRange(mp, routes.size())) return;  // other indices keep the texts shown
    const Route& r = routes[static_cast<size_t>(mp)];
    if (fromText) fromText->SetText(Upper(r.from));
    if (toText) toText->SetText(Upper(r.to));
    if (distance) distance->SetText(r.distance);
    const int best = PrefManager::GetBestComfortRating(mp);
    // A best rating of 3 lights stars 0, 1 and 2 and dims the rest; 0 dims them all.
    for (size_t i = 0; i < bestStars.size(); ++i)
        if (bestStars[i]) bestStars[i]->color = static_cast<int>(i) < best ? kStarLit : kStarDim;
}

void Levels::Click() {
    if (!isLoad) return;
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->AudioOneShot("Button Click");
}

void Levels::Fields(engine::UiFields& f) {
    f.Add("fromText", "FromText", fromText);
    f.Add("toText", "ToText", toText);
    f.Add("distance", "DistanceText", distance);
    f.AddEach("bestStars", "BestStar", 5, bestStars);
    // Sized before the loops, which bind each element's image. A button's position is the value
    // that gets stored and highlighted.
    weatherCycle.assign(2, {});
    dayCycle.assign(3, {});
    for (size_t i = 0; i < weatherCycle.size(); ++i)
        f.Add("weatherCycle[" + std::to_string(i) + "]", "Weather" + std::to_string(i),
              weatherCycle[i].image);
    for (size_t i = 0; i < dayCycle.size(); ++i)
        f.Add("dayCycle[" + std::to_string(i) + "]", "Day" + std::to_string(i), dayCycle[i].image);
}

}  // namespace game

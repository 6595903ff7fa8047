#include "game/frontend/Levels.h"

#include <cctype>

#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"

namespace game {

namespace {
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
bool InRange(int i, size_t n) {
    return i >= 0 && static_cast<size_t>(i) < n;
}
}  // namespace

const std::vector<Levels::Route>& Levels::RouteTable() {
    // The distance is the one the route's display counts down from once its first stand is
    // served, in the display's format.
    static const std::vector<Route> table = {
        {"Morbi", "Amreli", "030 KM"},   {"Halved", "Amreli", "034 KM"},  {"Rajkot", "Jetpur", "039 KM"},
        {"Jasdan", "Limbdi", "044 KM"},  {"Jetpur", "Mangrol", "035 KM"}, {"Amreli", "Halved", "040 KM"},
        {"Mangrol", "Amreli", "050 KM"}, {"Mahuva", "Jasdan", "045 KM"},  {"Limbdi", "Mahuva", "056 KM"},
    };
    return table;
}

void Levels::Awake() {
    WeatherCycle(PrefManager::WeatherCycle());
    DayCycle(PrefManager::DayCycle());
    SelectMap(PrefManager::MapId());
    isLoad = true;
}

void Levels::Highlight(std::vector<SpriteImage>& images, int chosen, const MenuSprite& off,
                       const MenuSprite& on) {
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
    if (!InRange(mp, RouteTable().size())) return;  // other indices keep the texts shown
    const Route& r = RouteTable()[static_cast<size_t>(mp)];
    if (fromText) fromText->SetText(Upper(r.from));
    if (toText) toText->SetText(Upper(r.to));
    if (distance) distance->SetText(r.distance);
    const int best = PrefManager::GetBestComfortRating(mp);
    for (size_t i = 0; i < bestStars.size(); ++i)
        if (bestStars[i]) bestStars[i]->color = static_cast<int>(i) < best ? kStarLit : kStarDim;
}

void Levels::Click() {
    if (!isLoad) return;
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->AudioOneShot("Button Click");
}

}  // namespace game

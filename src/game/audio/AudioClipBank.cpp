#include "game/audio/AudioClipBank.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <future>
#include <map>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/audio/ClipSynth.h"

namespace game {

namespace {

using engine::ClipSynth;
using Env = ClipSynth::Envelope;
using Wave = ClipSynth::Wave;
using Filter = ClipSynth::Filter;
using engine::AudioClipPtr;

ClipSynth::Tone T(float start, float duration, float freq, float amp, Wave wave = Wave::Sine, Env env = {}) {
    ClipSynth::Tone t;
    t.start = start;
    t.duration = duration;
    t.frequency = freq;
    t.amplitude = amp;
    t.wave = wave;
    t.envelope = env;
    return t;
}

ClipSynth::Noise N(float start, float duration, float amp, Filter filter, float cutoff, Env env = {}) {
    ClipSynth::Noise n;
    n.start = start;
    n.duration = duration;
    n.amplitude = amp;
    n.filter = filter;
    n.cutoff = cutoff;
    n.envelope = env;
    return n;
}

// A struck bell: a fundamental with two inharmonic partials that die away faster.
void Bell(ClipSynth& s, float start, float freq, float amp, float ring) {
    s.AddTone(T(start, ring, freq, amp, Wave::Sine, {0.002f, ring * 0.9f, 0.f, ring * 0.1f}));
    s.AddTone(
        T(start, ring * 0.6f, freq * 2.76f, amp * 0.3f, Wave::Sine, {0.001f, ring * 0.5f, 0.f, ring * 0.1f}));
    s.AddTone(
        T(start, ring * 0.3f, freq * 5.40f, amp * 0.12f, Wave::Sine, {0.001f, ring * 0.25f, 0.f, 0.02f}));
}

// A short, dry tap of wood or plastic.
void Tap(ClipSynth& s, float start, float freq, float amp) {
    s.AddTone(T(start, 0.07f, freq, amp, Wave::Triangle, {0.001f, 0.05f, 0.f, 0.015f}));
    auto n = N(start, 0.012f, amp * 0.6f, Filter::BandPass, freq * 3.f, {0.0005f, 0.01f, 0.f, 0.002f});
    s.AddNoise(n);
}

// UI tick: a bright, very short pip with a soft body under it.
AudioClipPtr ButtonClick() {
    ClipSynth s(0.08f, false, 44100, 11);
    auto pip = T(0, 0.05f, 2400, 0.5f, Wave::Sine, {0.0008f, 0.035f, 0.f, 0.01f});
    pip.frequencyEnd = 1700;
    s.AddTone(pip);
    s.AddNoise(N(0, 0.01f, 0.35f, Filter::HighPass, 3000, {0.0005f, 0.008f, 0.f, 0.001f}));
    s.AddTone(T(0, 0.04f, 190, 0.3f, Wave::Sine, {0.001f, 0.03f, 0.f, 0.008f}));
    return s.Build("Button Click", 0.8f);
}

// Welcome chime: a rising major arpeggio of bells over a soft chord.
AudioClipPtr MainMenu() {
    ClipSynth s(1.8f, false, 44100, 12);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Bell(s, 0.12f * i, ClipSynth::Note(notes[i]), 0.45f, 1.2f);
    for (int m : {60, 67}) {
        auto pad = T(0, 1.6f, ClipSynth::Note(m), 0.15f, Wave::Triangle, {0.25f, 0.6f, 0.5f, 0.7f});
        pad.harmonics = 5;
        s.AddTone(pad);
    }
    s.ApplyEcho(0.18f, 0.28f);
    return s.Build("Main Menu", 0.85f);
}

// Power-up: a buzzy upward sweep that lands on a bright chord with sparkles.
AudioClipPtr Upgrade() {
    ClipSynth s(1.1f, false, 44100, 13);
    auto sweep = T(0, 0.38f, 220, 0.22f, Wave::Square, {0.01f, 0.f, 1.f, 0.04f});
    sweep.frequencyEnd = 880;
    sweep.harmonics = 7;
    sweep.vibratoHz = 14;
    sweep.vibratoCents = 30;
    s.AddTone(sweep);
    for (int m : {76, 80, 83, 88}) Bell(s, 0.36f, ClipSynth::Note(m), 0.22f, 0.7f);
    for (int i = 0; i < 7; ++i)
        s.AddTone(T(0.4f + 0.07f * i, 0.06f, 2500 + 2500 * s.Random01(), 0.08f, Wave::Sine,
                    {0.001f, 0.05f, 0.f, 0.008f}));
    s.ApplyEcho(0.11f, 0.2f);
    return s.Build("Upgrade", 0.85f);
}

// Switching a garage tab: two quick taps, the second higher.
AudioClipPtr GarageCategory() {
    ClipSynth s(0.22f, false, 44100, 14);
    Tap(s, 0.f, 620, 0.6f);
    Tap(s, 0.07f, 930, 0.55f);
    return s.Build("Garage Category", 0.8f);
}

// Confirming the bus: a low thump and a rising two-note "yes".
AudioClipPtr SelectVehicle() {
    ClipSynth s(0.75f, false, 44100, 15);
    auto thump = T(0, 0.22f, 110, 0.5f, Wave::Sine, {0.002f, 0.18f, 0.f, 0.03f});
    thump.frequencyEnd = 50;
    s.AddTone(thump);
    auto a = T(0.02f, 0.3f, ClipSynth::Note(79), 0.3f, Wave::Triangle, {0.004f, 0.25f, 0.f, 0.05f});
    auto b = T(0.13f, 0.55f, ClipSynth::Note(84), 0.32f, Wave::Triangle, {0.004f, 0.45f, 0.f, 0.1f});
    a.harmonics = b.harmonics = 6;
    s.AddTone(a);
    s.AddTone(b);
    return s.Build("Select Vehicle", 0.85f);
}

// Showing the next bus: a swish of air sweeping upwards.
AudioClipPtr ChooseVehicle() {
    ClipSynth s(0.42f, false, 44100, 16);
    auto swish = N(0, 0.4f, 0.9f, Filter::BandPass, 350, {0.16f, 0.2f, 0.2f, 0.04f});
    swish.cutoffEnd = 3200;
    swish.resonance = 1.6f;
    s.AddNoise(swish);
    auto glide = T(0, 0.3f, 180, 0.12f, Wave::Sine, {0.1f, 0.18f, 0.f, 0.02f});
    glide.frequencyEnd = 420;
    s.AddTone(glide);
    return s.Build("ChooseVehicle", 0.8f);
}

// The bus's pneumatic door: a hiss of air, then the leaves meeting with a clunk.
AudioClipPtr Door() {
    ClipSynth s(1.25f, false, 44100, 17);
    auto hiss = N(0, 0.75f, 0.55f, Filter::HighPass, 2600, {0.02f, 0.25f, 0.55f, 0.3f});
    s.AddNoise(hiss);
    auto air = N(0, 0.7f, 0.4f, Filter::LowPass, 700, {0.05f, 0.3f, 0.4f, 0.3f});
    air.cutoffEnd = 300;
    s.AddNoise(air);
    auto clunk = T(0.72f, 0.2f, 85, 0.75f, Wave::Sine, {0.002f, 0.15f, 0.f, 0.04f});
    clunk.frequencyEnd = 60;
    s.AddTone(clunk);
    s.AddNoise(N(0.72f, 0.08f, 0.7f, Filter::BandPass, 450, {0.001f, 0.06f, 0.f, 0.01f}));
    s.AddTone(T(0.74f, 0.25f, 310, 0.12f, Wave::Square, {0.002f, 0.2f, 0.f, 0.04f}));
    return s.Build("door", 0.85f);
}

// Route complete: a brass fanfare up the triad, a held chord and a timpani roll under it.
AudioClipPtr MissionComplete() {
    ClipSynth s(2.4f, false, 44100, 18);
    const struct {
        float at, len;
        int note;
    } melody[] = {{0.f, 0.16f, 67}, {0.16f, 0.16f, 72}, {0.32f, 0.16f, 76}, {0.48f, 0.45f, 79}};
    for (const auto& n : melody) {
        auto b = T(n.at, n.len, ClipSynth::Note(n.note), 0.3f, Wave::Saw, {0.02f, 0.08f, 0.7f, 0.05f});
        b.harmonics = 10;
        s.AddTone(b);
    }
    for (int m : {72, 76, 79, 84}) {
        auto c = T(0.95f, 1.4f, ClipSynth::Note(m), 0.18f, Wave::Saw, {0.03f, 0.3f, 0.6f, 0.6f});
        c.harmonics = 10;
        c.vibratoHz = 5;
        c.vibratoCents = 9;
        s.AddTone(c);
    }
    for (int i = 0; i < 3; ++i) {
        auto timp = T(0.95f + 0.09f * i, 0.5f, 70, 0.5f, Wave::Sine, {0.002f, 0.45f, 0.f, 0.05f});
        timp.frequencyEnd = 58;
        s.AddTone(timp);
    }
    s.ApplyFilter(Filter::LowPass, 4000);
    s.ApplyEcho(0.2f, 0.25f);
    return s.Build("MissionCompelte", 0.9f);
}

// Reaching a checkpoint: a bright ding-ding.
AudioClipPtr CheckPoint() {
    ClipSynth s(0.7f, false, 44100, 19);
    Bell(s, 0.f, ClipSynth::Note(88), 0.4f, 0.45f);
    Bell(s, 0.1f, ClipSynth::Note(93), 0.4f, 0.55f);
    return s.Build("CheckPoint", 0.85f);
}

// One wiper sweep: rubber dragging over wet glass, a squeak, and the blade stopping.
AudioClipPtr Wiper() {
    ClipSynth s(0.62f, false, 44100, 20);
    auto rub = N(0, 0.46f, 0.6f, Filter::BandPass, 1300, {0.05f, 0.2f, 0.6f, 0.1f});
    rub.cutoffEnd = 800;
    rub.resonance = 2.5f;
    s.AddNoise(rub);
    auto squeak = T(0.03f, 0.4f, 1450, 0.12f, Wave::Sine, {0.04f, 0.2f, 0.5f, 0.1f});
    squeak.frequencyEnd = 1100;
    squeak.vibratoHz = 19;
    squeak.vibratoCents = 45;
    s.AddTone(squeak);
    s.AddTone(T(0.47f, 0.12f, 95, 0.45f, Wave::Sine, {0.002f, 0.09f, 0.f, 0.02f}));
    s.AddNoise(N(0.47f, 0.06f, 0.3f, Filter::LowPass, 600, {0.001f, 0.05f, 0.f, 0.01f}));
    return s.Build("wiper", 0.8f);
}

// The diesel engine starting: the starter motor cranks, the engine catches, revs and settles.
AudioClipPtr StartGame() {
    ClipSynth s(2.4f, false, 44100, 21);
    for (int i = 0; i < 9; ++i) {
        const float at = 0.09f * i;
        s.AddNoise(N(at, 0.07f, 0.5f, Filter::LowPass, 500, {0.005f, 0.05f, 0.f, 0.015f}));
        auto crank = T(at, 0.07f, 58, 0.35f, Wave::Saw, {0.004f, 0.05f, 0.f, 0.015f});
        crank.harmonics = 12;
        s.AddTone(crank);
    }
    auto rev = T(0.8f, 0.55f, 40, 0.45f, Wave::Saw, {0.04f, 0.f, 1.f, 0.08f});
    rev.frequencyEnd = 66;
    rev.harmonics = 24;
    s.AddTone(rev);
    auto idle = T(1.28f, 1.1f, 64, 0.42f, Wave::Saw, {0.06f, 0.f, 1.f, 0.35f});
    idle.frequencyEnd = 42;
    idle.harmonics = 24;
    s.AddTone(idle);
    auto rumble = N(0.8f, 1.6f, 0.35f, Filter::LowPass, 260, {0.05f, 0.4f, 0.6f, 0.4f});
    s.AddNoise(rumble);
    s.ApplyFilter(Filter::LowPass, 1400);
    return s.Build("StartGame", 0.9f);
}

// Menu music: four bars of C, Am, F and G at 120 beats a minute, pad, bass, plucked arpeggio,
// kick and hi-hat. Everything wraps round the loop, so the last bar's tails lead into the first.
AudioClipPtr MenuMusic() {
    ClipSynth s(8.f, true, 44100, 22);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int roots[4] = {36, 33, 29, 31};
    for (int bar = 0; bar < 4; ++bar) {
        const float at = 2.f * bar;
        for (int m : chords[bar]) {
            auto pad = T(at, 2.3f, ClipSynth::Note(m), 0.09f, Wave::Triangle, {0.3f, 0.5f, 0.7f, 0.4f});
            pad.harmonics = 5;
            s.AddTone(pad);
        }
        for (int beat = 0; beat < 4; ++beat) {
            const float b = at + 0.5f * beat;
            auto bass =
                T(b, 0.45f, ClipSynth::Note(roots[bar] + 12), 0.22f, Wave::Saw, {0.005f, 0.3f, 0.3f, 0.08f});
            bass.harmonics = 6;
            s.AddTone(bass);
            if (beat % 2 == 0) {
                auto kick = T(b, 0.16f, 120, 0.35f, Wave::Sine, {0.002f, 0.13f, 0.f, 0.02f});
                kick.frequencyEnd = 45;
                s.AddTone(kick);
            }
            s.AddNoise(N(b + 0.25f, 0.035f, 0.06f, Filter::HighPass, 7000, {0.001f, 0.03f, 0.f, 0.004f}));
        }
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int step = 0; step < 8; ++step) {
            const int m = chords[bar][pattern[step]] + 12;
            auto pluck = T(at + 0.25f * step, 0.24f, ClipSynth::Note(m), 0.11f, Wave::Triangle,
                           {0.002f, 0.2f, 0.f, 0.03f});
            pluck.harmonics = 4;
            s.AddTone(pluck);
        }
    }
    s.ApplyEcho(0.375f, 0.22f);
    return s.Build("Menu Music", 0.8f);
}

// Rain heard outside: a bright hiss, a low wash, and many small drops splashing.
AudioClipPtr RainOutside() {
    ClipSynth s(4.f, true, 44100, 23);
    s.AddNoise(N(0, 4.f, 0.35f, Filter::HighPass, 1500, {}));
    s.AddNoise(N(0, 4.f, 0.25f, Filter::LowPass, 500, {}));
    for (int i = 0; i < 420; ++i) {
        const float at = 4.f * s.Random01();
        auto drop = N(at, 0.006f + 0.01f * s.Random01(), 0.15f + 0.35f * s.Random01(), Filter::BandPass,
                      2000 + 5000 * s.Random01(), {0.0005f, 0.008f, 0.f, 0.002f});
        s.AddNoise(drop);
    }
    for (int i = 0; i < 40; ++i) {
        auto plink = T(4.f * s.Random01(), 0.03f, 1200 + 1800 * s.Random01(), 0.06f, Wave::Sine,
                       {0.001f, 0.025f, 0.f, 0.004f});
        plink.frequencyEnd = plink.frequency * 0.7f;
        s.AddTone(plink);
    }
    return s.Build("Rain Outside", 0.7f);
}

// Rain heard from inside the bus: muffled, with drops drumming on the roof.
AudioClipPtr RainInside() {
    ClipSynth s(4.f, true, 44100, 24);
    s.AddNoise(N(0, 4.f, 0.5f, Filter::LowPass, 650, {}));
    for (int i = 0; i < 260; ++i) {
        auto thud = N(4.f * s.Random01(), 0.02f + 0.02f * s.Random01(), 0.4f + 0.5f * s.Random01(),
                      Filter::LowPass, 300 + 500 * s.Random01(), {0.001f, 0.02f, 0.f, 0.005f});
        s.AddNoise(thud);
    }
    s.ApplyFilter(Filter::LowPass, 1500);
    return s.Build("Rain Inside", 0.7f);
}

// The bus horn: two reedy tones a little under a fourth apart. Whole cycles fit the loop.
AudioClipPtr Horn() {
    ClipSynth s(1.f, true, 44100, 25);
    for (float f : {300.f, 378.f}) {
        auto t = T(0, 1.f, f, 0.4f, Wave::Saw, {0.f, 0.f, 1.f, 0.f});
        t.harmonics = 24;
        s.AddTone(t);
    }
    s.ApplyFilter(Filter::LowPass, 2600, 1.2f);
    s.ApplyFilter(Filter::HighPass, 180);
    return s.Build("Horn", 0.8f);
}

// The diesel engine at idle: a 45 Hz firing note with its harmonics, a clatter of one noise
// burst per firing and a low rumble. Players change its pitch with engine speed, so one idle
// loop serves every speed; whole cycles fit the one-second loop.
void EngineBody(ClipSynth& s, float clatter) {
    auto firing = T(0, 1.f, 45, 0.4f, Wave::Saw, {0.f, 0.f, 1.f, 0.f});
    firing.harmonics = 30;
    s.AddTone(firing);
    auto thump = T(0, 1.f, 90, 0.2f, Wave::Square, {0.f, 0.f, 1.f, 0.f});
    thump.harmonics = 9;
    s.AddTone(thump);
    for (int i = 0; i < 45; ++i)
        s.AddNoise(N(i / 45.f, 0.012f, clatter, Filter::BandPass, 1800, {0.001f, 0.01f, 0.f, 0.001f}));
    s.AddNoise(N(0, 1.f, 0.2f, Filter::LowPass, 220, {}));
}
// The engine heard outside the bus: bright, with the injector clatter.
AudioClipPtr EngineExterior() {
    ClipSynth s(1.f, true, 44100, 26);
    EngineBody(s, 0.35f);
    s.ApplyFilter(Filter::LowPass, 3000);
    return s.Build("Engine Exterior", 0.8f);
}
// The engine heard from the driver's seat: the cab walls keep the highs out.
AudioClipPtr EngineInterior() {
    ClipSynth s(1.f, true, 44100, 27);
    EngineBody(s, 0.12f);
    s.ApplyFilter(Filter::LowPass, 450, 0.9f);
    s.ApplyFilter(Filter::LowPass, 700);
    return s.Build("Engine Interior", 0.8f);
}
// The air brakes releasing their pressure as the bus comes to rest: a sharp hiss that fades.
AudioClipPtr AirBrake() {
    ClipSynth s(1.1f, false, 44100, 28);
    auto burst = N(0, 1.05f, 0.8f, Filter::HighPass, 3500, {0.004f, 0.35f, 0.35f, 0.6f});
    s.AddNoise(burst);
    auto body = N(0, 0.9f, 0.35f, Filter::BandPass, 1800, {0.004f, 0.3f, 0.2f, 0.5f});
    body.cutoffEnd = 1200;
    s.AddNoise(body);
    s.AddTone(T(0, 0.06f, 140, 0.3f, Wave::Sine, {0.002f, 0.05f, 0.f, 0.01f}));
    return s.Build("Air Brake", 0.75f);
}

const std::vector<std::pair<std::string, std::function<AudioClipPtr()>>>& Recipes() {
    static const std::vector<std::pair<std::string, std::function<AudioClipPtr()>>> recipes = {
        {"Button Click", ButtonClick},
        {"Main Menu", MainMenu},
        {"Upgrade", Upgrade},
        {"Garage Category", GarageCategory},
        {"Select Vehicle", SelectVehicle},
        {"ChooseVehicle", ChooseVehicle},
        {"door", Door},
        {"MissionCompelte", MissionComplete},
        {"CheckPoint", CheckPoint},
        {"wiper", Wiper},
        {"StartGame", StartGame},
        {"Air Brake", AirBrake},
        {"Menu Music", MenuMusic},
        {"Rain Outside", RainOutside},
        {"Rain Inside", RainInside},
        {"Horn", Horn},
        {"Engine Exterior", EngineExterior},
        {"Engine Interior", EngineInterior},
    };
    return recipes;
}

// The recipes are synthesised by two workers of low priority, started once (by Prepare or
// the first Get), in the order of the table: a clip asked for waits for its own recipe alone,
// and the frames of the start-up (the splash, the menu's load) keep the processor first.
constexpr size_t kSynthWorkers = 2;

struct BankState {
    std::map<std::string, std::shared_future<AudioClipPtr>> clips;
    std::vector<std::promise<AudioClipPtr>> promises;
    std::atomic<size_t> next{0};
    std::vector<std::future<void>> workers;  // waited for at exit
};

void LowerThisThreadsPriority() {
#if defined(__linux__)
    // On Linux a thread has a nice value of its own.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, tid);
    if (errno == 0) setpriority(PRIO_PROCESS, tid, std::min(nice + 10, 19));
#endif
}

const std::map<std::string, std::shared_future<AudioClipPtr>>& Bank() {
    static BankState state;
    static const bool started = [] {
        state.promises.resize(Recipes().size());
        for (size_t i = 0; i < Recipes().size(); ++i)
            state.clips[Recipes()[i].first] = state.promises[i].get_future().share();
        for (size_t w = 0; w < kSynthWorkers; ++w)
            state.workers.push_back(std::async(std::launch::async, [] {
                LowerThisThreadsPriority();
                for (size_t i = state.next++; i < Recipes().size(); i = state.next++) {
                    try {
                        state.promises[i].set_value(Recipes()[i].second());
                    } catch (...) {
                        state.promises[i].set_exception(std::current_exception());
                    }
                }
            }));
        return true;
    }();
    (void)started;
    return state.clips;
}

}  // namespace

void AudioClipBank::Prepare() {
    Bank();
}

engine::AudioClipPtr AudioClipBank::Get(const std::string& name) {
    const auto& bank = Bank();
    auto it = bank.find(name);
    return it == bank.end() ? nullptr : it->second.get();
}

bool AudioClipBank::Has(const std::string& name) {
    for (const auto& r : Recipes())
        if (r.first == name) return true;
    return false;
}

std::vector<std::string> AudioClipBank::Names() {
    std::vector<std::string> names;
    for (const auto& r : Recipes()) names.push_back(r.first);
    return names;
}

std::vector<std::string> AudioClipBank::LoopNames() {
    return {"Menu Music", "Rain Outside", "Rain Inside", "Horn", "Engine Exterior", "Engine Interior"};
}

}  // namespace game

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
#include "engine/core/Background.h"

namespace game {

namespace {

using engine::ClipSynth;
using Wave = ClipSynth::Wave;
using Filter = ClipSynth::Filter;
using engine::AudioClipPtr;

// Every tone and noise below names the fields it sets; the rest keep the synthesiser's defaults.

// A struck bell: a fundamental with two inharmonic partials that die away faster.
void Bell(ClipSynth& s, float start, float freq, float amp, float ring) {
    s.AddTone({.start = start,
               .duration = ring,
               .frequency = freq,
               .amplitude = amp,
               .envelope = {0.002f, ring * 0.9f, 0.f, ring * 0.1f}});
    s.AddTone({.start = start,
               .duration = ring * 0.6f,
               .frequency = freq * 2.76f,
               .amplitude = amp * 0.3f,
               .envelope = {0.001f, ring * 0.5f, 0.f, ring * 0.1f}});
    s.AddTone({.start = start,
               .duration = ring * 0.3f,
               .frequency = freq * 5.40f,
               .amplitude = amp * 0.12f,
               .envelope = {0.001f, ring * 0.25f, 0.f, 0.02f}});
}

// A short, dry tap of wood or plastic.
void Tap(ClipSynth& s, float start, float freq, float amp) {
    s.AddTone({.start = start,
               .duration = 0.07f,
               .frequency = freq,
               .amplitude = amp,
               .wave = Wave::Triangle,
               .envelope = {0.001f, 0.05f, 0.f, 0.015f}});
    s.AddNoise({.start = start,
                .duration = 0.012f,
                .amplitude = amp * 0.6f,
                .filter = Filter::BandPass,
                .cutoff = freq * 3.f,
                .envelope = {0.0005f, 0.01f, 0.f, 0.002f}});
}

// UI tick: a bright, very short pip with a soft body under it.
AudioClipPtr ButtonClick() {
    ClipSynth s(0.08f, false, 44100, 11);
    s.AddTone({.duration = 0.05f,
               .frequency = 2400,
               .frequencyEnd = 1700,
               .amplitude = 0.5f,
               .envelope = {0.0008f, 0.035f, 0.f, 0.01f}});
    s.AddNoise({.duration = 0.01f,
                .amplitude = 0.35f,
                .filter = Filter::HighPass,
                .cutoff = 3000,
                .envelope = {0.0005f, 0.008f, 0.f, 0.001f}});
    s.AddTone(
        {.duration = 0.04f, .frequency = 190, .amplitude = 0.3f, .envelope = {0.001f, 0.03f, 0.f, 0.008f}});
    return s.Build("Button Click", 0.8f);
}

// Welcome chime: a rising major arpeggio of bells over a soft chord.
AudioClipPtr MainMenu() {
    ClipSynth s(1.8f, false, 44100, 12);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Bell(s, 0.12f * i, ClipSynth::Note(notes[i]), 0.45f, 1.2f);
    for (int m : {60, 67})
        s.AddTone({.duration = 1.6f,
                   .frequency = ClipSynth::Note(m),
                   .amplitude = 0.15f,
                   .wave = Wave::Triangle,
                   .harmonics = 5,
                   .envelope = {0.25f, 0.6f, 0.5f, 0.7f}});
    s.ApplyEcho(0.18f, 0.28f);
    return s.Build("Main Menu", 0.85f);
}

// Power-up: a buzzy upward sweep that lands on a bright chord with sparkles.
AudioClipPtr Upgrade() {
    ClipSynth s(1.1f, false, 44100, 13);
    s.AddTone({.duration = 0.38f,
               .frequency = 220,
               .frequencyEnd = 880,
               .amplitude = 0.22f,
               .wave = Wave::Square,
               .harmonics = 7,
               .vibratoHz = 14,
               .vibratoCents = 30,
               .envelope = {0.01f, 0.f, 1.f, 0.04f}});
    for (int m : {76, 80, 83, 88}) Bell(s, 0.36f, ClipSynth::Note(m), 0.22f, 0.7f);
    for (int i = 0; i < 7; ++i)
        s.AddTone({.start = 0.4f + 0.07f * i,
                   .duration = 0.06f,
                   .frequency = 2500 + 2500 * s.Random01(),
                   .amplitude = 0.08f,
                   .envelope = {0.001f, 0.05f, 0.f, 0.008f}});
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
    s.AddTone({.duration = 0.22f,
               .frequency = 110,
               .frequencyEnd = 50,
               .amplitude = 0.5f,
               .envelope = {0.002f, 0.18f, 0.f, 0.03f}});
    s.AddTone({.start = 0.02f,
               .duration = 0.3f,
               .frequency = ClipSynth::Note(79),
               .amplitude = 0.3f,
               .wave = Wave::Triangle,
               .harmonics = 6,
               .envelope = {0.004f, 0.25f, 0.f, 0.05f}});
    s.AddTone({.start = 0.13f,
               .duration = 0.55f,
               .frequency = ClipSynth::Note(84),
               .amplitude = 0.32f,
               .wave = Wave::Triangle,
               .harmonics = 6,
               .envelope = {0.004f, 0.45f, 0.f, 0.1f}});
    return s.Build("Select Vehicle", 0.85f);
}

// Showing the next bus: a swish of air sweeping upwards.
AudioClipPtr ChooseVehicle() {
    ClipSynth s(0.42f, false, 44100, 16);
    s.AddNoise({.duration = 0.4f,
                .amplitude = 0.9f,
                .filter = Filter::BandPass,
                .cutoff = 350,
                .cutoffEnd = 3200,
                .resonance = 1.6f,
                .envelope = {0.16f, 0.2f, 0.2f, 0.04f}});
    s.AddTone({.duration = 0.3f,
               .frequency = 180,
               .frequencyEnd = 420,
               .amplitude = 0.12f,
               .envelope = {0.1f, 0.18f, 0.f, 0.02f}});
    return s.Build("ChooseVehicle", 0.8f);
}

// The bus's pneumatic door: a hiss of air, then the leaves meeting with a clunk.
AudioClipPtr Door() {
    ClipSynth s(1.25f, false, 44100, 17);
    s.AddNoise({.duration = 0.75f,
                .amplitude = 0.55f,
                .filter = Filter::HighPass,
                .cutoff = 2600,
                .envelope = {0.02f, 0.25f, 0.55f, 0.3f}});
    s.AddNoise({.duration = 0.7f,
                .amplitude = 0.4f,
                .filter = Filter::LowPass,
                .cutoff = 700,
                .cutoffEnd = 300,
                .envelope = {0.05f, 0.3f, 0.4f, 0.3f}});
    s.AddTone({.start = 0.72f,
               .duration = 0.2f,
               .frequency = 85,
               .frequencyEnd = 60,
               .amplitude = 0.75f,
               .envelope = {0.002f, 0.15f, 0.f, 0.04f}});
    s.AddNoise({.start = 0.72f,
                .duration = 0.08f,
                .amplitude = 0.7f,
                .filter = Filter::BandPass,
                .cutoff = 450,
                .envelope = {0.001f, 0.06f, 0.f, 0.01f}});
    s.AddTone({.start = 0.74f,
               .duration = 0.25f,
               .frequency = 310,
               .amplitude = 0.12f,
               .wave = Wave::Square,
               .envelope = {0.002f, 0.2f, 0.f, 0.04f}});
    return s.Build("door", 0.85f);
}

// Route complete: a brass fanfare up the triad, a held chord and a timpani roll under it.
AudioClipPtr MissionComplete() {
    ClipSynth s(2.4f, false, 44100, 18);
    const struct {
        float at, len;
        int note;
    } melody[] = {{0.f, 0.16f, 67}, {0.16f, 0.16f, 72}, {0.32f, 0.16f, 76}, {0.48f, 0.45f, 79}};
    for (const auto& n : melody)
        s.AddTone({.start = n.at,
                   .duration = n.len,
                   .frequency = ClipSynth::Note(n.note),
                   .amplitude = 0.3f,
                   .wave = Wave::Saw,
                   .harmonics = 10,
                   .envelope = {0.02f, 0.08f, 0.7f, 0.05f}});
    for (int m : {72, 76, 79, 84})
        s.AddTone({.start = 0.95f,
                   .duration = 1.4f,
                   .frequency = ClipSynth::Note(m),
                   .amplitude = 0.18f,
                   .wave = Wave::Saw,
                   .harmonics = 10,
                   .vibratoHz = 5,
                   .vibratoCents = 9,
                   .envelope = {0.03f, 0.3f, 0.6f, 0.6f}});
    for (int i = 0; i < 3; ++i)
        s.AddTone({.start = 0.95f + 0.09f * i,
                   .duration = 0.5f,
                   .frequency = 70,
                   .frequencyEnd = 58,
                   .amplitude = 0.5f,
                   .envelope = {0.002f, 0.45f, 0.f, 0.05f}});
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

// All four wheels inside a stand's zone: three soft rising notes, unlike the checkpoint's
// ding-ding, so a driver who hears it knows to stop here.
AudioClipPtr InZone() {
    ClipSynth s(0.62f, false, 44100, 23);
    const int notes[] = {76, 80, 83};
    for (int i = 0; i < 3; ++i) Bell(s, 0.08f * i, ClipSynth::Note(notes[i]), 0.3f, 0.32f);
    return s.Build("In Zone", 0.8f);
}

// One wiper sweep: rubber dragging over wet glass, a squeak, and the blade stopping.
AudioClipPtr Wiper() {
    ClipSynth s(0.62f, false, 44100, 20);
    s.AddNoise({.duration = 0.46f,
                .amplitude = 0.6f,
                .filter = Filter::BandPass,
                .cutoff = 1300,
                .cutoffEnd = 800,
                .resonance = 2.5f,
                .envelope = {0.05f, 0.2f, 0.6f, 0.1f}});
    s.AddTone({.start = 0.03f,
               .duration = 0.4f,
               .frequency = 1450,
               .frequencyEnd = 1100,
               .amplitude = 0.12f,
               .vibratoHz = 19,
               .vibratoCents = 45,
               .envelope = {0.04f, 0.2f, 0.5f, 0.1f}});
    s.AddTone({.start = 0.47f,
               .duration = 0.12f,
               .frequency = 95,
               .amplitude = 0.45f,
               .envelope = {0.002f, 0.09f, 0.f, 0.02f}});
    s.AddNoise({.start = 0.47f,
                .duration = 0.06f,
                .amplitude = 0.3f,
                .filter = Filter::LowPass,
                .cutoff = 600,
                .envelope = {0.001f, 0.05f, 0.f, 0.01f}});
    return s.Build("wiper", 0.8f);
}

// The diesel engine starting: the starter motor cranks, the engine catches, revs and settles.
AudioClipPtr StartGame() {
    ClipSynth s(2.4f, false, 44100, 21);
    for (int i = 0; i < 9; ++i) {
        const float at = 0.09f * i;
        s.AddNoise({.start = at,
                    .duration = 0.07f,
                    .amplitude = 0.5f,
                    .filter = Filter::LowPass,
                    .cutoff = 500,
                    .envelope = {0.005f, 0.05f, 0.f, 0.015f}});
        s.AddTone({.start = at,
                   .duration = 0.07f,
                   .frequency = 58,
                   .amplitude = 0.35f,
                   .wave = Wave::Saw,
                   .harmonics = 12,
                   .envelope = {0.004f, 0.05f, 0.f, 0.015f}});
    }
    s.AddTone({.start = 0.8f,
               .duration = 0.55f,
               .frequency = 40,
               .frequencyEnd = 66,
               .amplitude = 0.45f,
               .wave = Wave::Saw,
               .harmonics = 24,
               .envelope = {0.04f, 0.f, 1.f, 0.08f}});
    s.AddTone({.start = 1.28f,
               .duration = 1.1f,
               .frequency = 64,
               .frequencyEnd = 42,
               .amplitude = 0.42f,
               .wave = Wave::Saw,
               .harmonics = 24,
               .envelope = {0.06f, 0.f, 1.f, 0.35f}});
    s.AddNoise({.start = 0.8f,
                .duration = 1.6f,
                .amplitude = 0.35f,
                .filter = Filter::LowPass,
                .cutoff = 260,
                .envelope = {0.05f, 0.4f, 0.6f, 0.4f}});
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
        for (int m : chords[bar])
            s.AddTone({.start = at,
                       .duration = 2.3f,
                       .frequency = ClipSynth::Note(m),
                       .amplitude = 0.09f,
                       .wave = Wave::Triangle,
                       .harmonics = 5,
                       .envelope = {0.3f, 0.5f, 0.7f, 0.4f}});
        for (int beat = 0; beat < 4; ++beat) {
            const float b = at + 0.5f * beat;
            s.AddTone({.start = b,
                       .duration = 0.45f,
                       .frequency = ClipSynth::Note(roots[bar] + 12),
                       .amplitude = 0.22f,
                       .wave = Wave::Saw,
                       .harmonics = 6,
                       .envelope = {0.005f, 0.3f, 0.3f, 0.08f}});
            if (beat % 2 == 0)
                s.AddTone({.start = b,
                           .duration = 0.16f,
                           .frequency = 120,
                           .frequencyEnd = 45,
                           .amplitude = 0.35f,
                           .envelope = {0.002f, 0.13f, 0.f, 0.02f}});
            s.AddNoise({.start = b + 0.25f,
                        .duration = 0.035f,
                        .amplitude = 0.06f,
                        .filter = Filter::HighPass,
                        .cutoff = 7000,
                        .envelope = {0.001f, 0.03f, 0.f, 0.004f}});
        }
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int step = 0; step < 8; ++step)
            s.AddTone({.start = at + 0.25f * step,
                       .duration = 0.24f,
                       .frequency = ClipSynth::Note(chords[bar][pattern[step]] + 12),
                       .amplitude = 0.11f,
                       .wave = Wave::Triangle,
                       .harmonics = 4,
                       .envelope = {0.002f, 0.2f, 0.f, 0.03f}});
    }
    s.ApplyEcho(0.375f, 0.22f);
    return s.Build("Menu Music", 0.8f);
}

// The random draws of the rain recipes are taken one statement each, in a fixed order, so that
// the clips come out the same from every compiler.

// Rain heard outside: a bright hiss, a low wash, and many small drops splashing.
AudioClipPtr RainOutside() {
    ClipSynth s(4.f, true, 44100, 23);
    s.AddNoise(
        {.duration = 4.f, .amplitude = 0.35f, .filter = Filter::HighPass, .cutoff = 1500, .envelope = {}});
    s.AddNoise(
        {.duration = 4.f, .amplitude = 0.25f, .filter = Filter::LowPass, .cutoff = 500, .envelope = {}});
    for (int i = 0; i < 420; ++i) {
        const float at = 4.f * s.Random01();
        const float cutoff = 2000 + 5000 * s.Random01();
        const float amplitude = 0.15f + 0.35f * s.Random01();
        const float duration = 0.006f + 0.01f * s.Random01();
        s.AddNoise({.start = at,
                    .duration = duration,
                    .amplitude = amplitude,
                    .filter = Filter::BandPass,
                    .cutoff = cutoff,
                    .envelope = {0.0005f, 0.008f, 0.f, 0.002f}});
    }
    for (int i = 0; i < 40; ++i) {
        const float frequency = 1200 + 1800 * s.Random01();
        const float at = 4.f * s.Random01();
        s.AddTone({.start = at,
                   .duration = 0.03f,
                   .frequency = frequency,
                   .frequencyEnd = frequency * 0.7f,
                   .amplitude = 0.06f,
                   .envelope = {0.001f, 0.025f, 0.f, 0.004f}});
    }
    return s.Build("Rain Outside", 0.7f);
}

// Rain heard from inside the bus: muffled, with drops drumming on the roof.
AudioClipPtr RainInside() {
    ClipSynth s(4.f, true, 44100, 24);
    s.AddNoise(
        {.duration = 4.f, .amplitude = 0.5f, .filter = Filter::LowPass, .cutoff = 650, .envelope = {}});
    for (int i = 0; i < 260; ++i) {
        const float cutoff = 300 + 500 * s.Random01();
        const float amplitude = 0.4f + 0.5f * s.Random01();
        const float duration = 0.02f + 0.02f * s.Random01();
        const float at = 4.f * s.Random01();
        s.AddNoise({.start = at,
                    .duration = duration,
                    .amplitude = amplitude,
                    .filter = Filter::LowPass,
                    .cutoff = cutoff,
                    .envelope = {0.001f, 0.02f, 0.f, 0.005f}});
    }
    s.ApplyFilter(Filter::LowPass, 1500);
    return s.Build("Rain Inside", 0.7f);
}

// The bus horn: two reedy tones a little under a fourth apart. Whole cycles fit the loop.
AudioClipPtr Horn() {
    ClipSynth s(1.f, true, 44100, 25);
    for (float f : {300.f, 378.f})
        s.AddTone({.duration = 1.f,
                   .frequency = f,
                   .amplitude = 0.4f,
                   .wave = Wave::Saw,
                   .harmonics = 24,
                   .envelope = {0.f, 0.f, 1.f, 0.f}});
    s.ApplyFilter(Filter::LowPass, 2600, 1.2f);
    s.ApplyFilter(Filter::HighPass, 180);
    return s.Build("Horn", 0.8f);
}

// The diesel engine at idle: a 45 Hz firing note with its harmonics, a clatter of one noise
// burst per firing and a low rumble. Players change its pitch with engine speed, so one idle
// loop serves every speed; whole cycles fit the one-second loop.
void EngineBody(ClipSynth& s, float clatter) {
    s.AddTone({.duration = 1.f,
               .frequency = 45,
               .amplitude = 0.4f,
               .wave = Wave::Saw,
               .harmonics = 30,
               .envelope = {0.f, 0.f, 1.f, 0.f}});
    s.AddTone({.duration = 1.f,
               .frequency = 90,
               .amplitude = 0.2f,
               .wave = Wave::Square,
               .harmonics = 9,
               .envelope = {0.f, 0.f, 1.f, 0.f}});
    for (int i = 0; i < 45; ++i)
        s.AddNoise({.start = i / 45.f,
                    .duration = 0.012f,
                    .amplitude = clatter,
                    .filter = Filter::BandPass,
                    .cutoff = 1800,
                    .envelope = {0.001f, 0.01f, 0.f, 0.001f}});
    s.AddNoise(
        {.duration = 1.f, .amplitude = 0.2f, .filter = Filter::LowPass, .cutoff = 220, .envelope = {}});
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
    s.AddNoise({.duration = 1.05f,
                .amplitude = 0.8f,
                .filter = Filter::HighPass,
                .cutoff = 3500,
                .envelope = {0.004f, 0.35f, 0.35f, 0.6f}});
    s.AddNoise({.duration = 0.9f,
                .amplitude = 0.35f,
                .filter = Filter::BandPass,
                .cutoff = 1800,
                .cutoffEnd = 1200,
                .envelope = {0.004f, 0.3f, 0.2f, 0.5f}});
    s.AddTone(
        {.duration = 0.06f, .frequency = 140, .amplitude = 0.3f, .envelope = {0.002f, 0.05f, 0.f, 0.01f}});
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
        {"In Zone", InZone},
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
    std::vector<bool> made;  // without threads: which clips Get has synthesised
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

BankState& State() {
    static BankState state;
    return state;
}

// Without threads: synthesises the named clip on this thread if no one has yet.
void MakeNow(const std::string& name) {
    BankState& state = State();
    for (size_t i = 0; i < Recipes().size(); ++i) {
        if (Recipes()[i].first != name || state.made[i]) continue;
        state.made[i] = true;
        try {
            state.promises[i].set_value(Recipes()[i].second());
        } catch (...) {
            state.promises[i].set_exception(std::current_exception());
        }
    }
}

const std::map<std::string, std::shared_future<AudioClipPtr>>& Bank() {
    static BankState& state = State();
    static const bool started = [] {
        state.promises.resize(Recipes().size());
        for (size_t i = 0; i < Recipes().size(); ++i)
            state.clips[Recipes()[i].first] = state.promises[i].get_future().share();
        // Without threads each clip is made when first asked for, so the load that asks for
        // them can spread them over its frames.
        state.made.assign(Recipes().size(), false);
        for (size_t w = 0; w < (engine::kHasThreads ? kSynthWorkers : 0); ++w)
            state.workers.push_back(engine::RunInBackground([] {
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
    if constexpr (!engine::kHasThreads) MakeNow(name);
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

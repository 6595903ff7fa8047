#include "app/Program.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <thread>

#include "app/FrameTimes.h"
#include "app/PrefsCommandLine.h"
#include "app/RouteSoak.h"
#include "app/SaveNotice.h"
#include "app/ScriptPlayer.h"
#include "content/AppSettings.h"
#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/GraphicsSettings.h"
#include "game/PrefManager.h"
#include "game/audio/AudioClipBank.h"
#include "game/frontend/AdsIntialize.h"
#include "game/frontend/ConfigSetting.h"
#include "game/frontend/StorePages.h"
#include "game/route/RouteStats.h"
#include "services/ads/AdViewUi.h"
#include "services/ads/LocalAdService.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace app {

namespace {
void OnSignal(int) {
    engine::Application::Quit();
}

// How long the last commit at exit may wait for a refusing disk (a lock may go in moments).
constexpr auto kExitFlushBudget = std::chrono::seconds(3);

// Name paths of every object below the root canvases, in drawing order.
void ListUi() {
    std::vector<engine::Canvas*> roots;
    for (engine::Canvas* c : engine::Canvas::Enabled()) {
        bool nested = false;
        for (const engine::Transform* p = c->transform().parent(); p && !nested; p = p->parent())
            nested = p->gameObject().GetComponent<engine::Canvas>() != nullptr;
        if (!nested && c->isActiveAndEnabled()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (engine::Canvas* c : roots) {
        engine::UiScreen screen;
        screen.AddCanvas(&c->gameObject());
        for (const std::string& path : screen.NamePaths()) std::printf("%s\n", path.c_str());
    }
    std::fflush(stdout);
}

bool WriteReport(const std::string& path, nlohmann::json report) {
    std::ofstream out(path, std::ios::trunc);
    if (out) {
        out << report.dump(2) << "\n";
        out.close();  // a full disk shows when the buffer goes out, so look after closing
    }
    if (!out) {
        engine::Log::Error("cannot write the report to " + path);
        return false;
    }
    return true;
}

// An output file named on the command line must be writable before anything runs: a run
// of minutes should not end by failing to write its result. Leaves no file of its own.
bool CanWrite(const std::string& path, const char* option) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    const bool ok = static_cast<bool>(std::ofstream(path, std::ios::app));
    if (!existed) std::filesystem::remove(path, ec);
    if (!ok) engine::Log::Error(std::string("cannot write the ") + option + " file " + path);
    return ok;
}
}  // namespace

int Program::Run() {
    // First of all, so a quit signal at any point of start-up still ends in the flush below.
    engine::Application::ResetQuit();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A file-size limit then fails a write (which is reported) instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    int code = RunGame();
    // Every way out of the run ends here, a quit signal included: what the store could not
    // keep is said once, and a run that lost values does not end as a success.
    const engine::PrefStore::CloseResult saved = engine::PlayerPrefs::Close(kExitFlushBudget);
    if (!saved.kept) {
        engine::Log::Error("prefs: " + std::to_string(saved.notKept) + " value(s) not kept: " + saved.path +
                           ": " + std::string(engine::RefusalText(saved.refusal)));
        if (code == 0) code = 3;
    }
    return code;
}

int Program::RunGame() {
    const auto launched = std::chrono::steady_clock::now();
    std::string prefsError;
    const auto prefSets = PrefsCommandLine::Parse(options_.prefSets, options_.prefGets, &prefsError);
    if (!prefSets) {
        std::fprintf(stderr, "%s\n", prefsError.c_str());
        return 2;  // nothing written
    }
    // Every option is checked before the first value is stored.
    if (!options_.scene.empty() && !content::IsScene(options_.scene)) {
        engine::Log::Error("no scene named \"" + options_.scene + "\"");
        return 2;
    }
    if (!options_.reportPath.empty() && !CanWrite(options_.reportPath, "--report")) return 1;
    if (!options_.audioOut.empty() && !CanWrite(options_.audioOut, "--audio-out")) return 1;
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) {
        engine::Log::Error("cannot create the data folder " + options_.dataDir + ": " + ec.message());
        return 1;
    }
    std::optional<ScriptPlayer> script;
    if (!options_.scriptPath.empty()) {
        std::string scriptError;
        script = ScriptPlayer::Load(options_.scriptPath, &scriptError);
        if (!script) {
            std::fprintf(stderr, "%s\n", scriptError.c_str());
            return 1;
        }
    }
    // A windowed start opens the store on a worker while the window opens and the GL driver
    // links on another: none needs the others, and nothing reads the store before `storeOpen`
    // is waited for (its destructor waits too, on every way out).
    const auto openStore = [this, &prefSets] {
        engine::PlayerPrefs::Open(options_.dataDir);
        PrefsCommandLine::Apply(*prefSets);
    };
    std::future<void> storeOpen;
    if (!options_.headless && options_.prefGets.empty()) {
        engine::Window::PreloadDriver();
        storeOpen = std::async(std::launch::async, openStore);
    } else {
        openStore();
    }
    if (!options_.prefGets.empty()) {
        for (const auto& key : options_.prefGets) std::printf("%s\n", PrefsCommandLine::Read(key).c_str());
        return 0;
    }
    engine::Application::SetPersistentDataPath(options_.dataDir);
    const content::AppSettings appSettings = content::LoadAppSettings();
    engine::Application::SetIdentity(appSettings.appIdentifier, COACHWAY_VERSION);
    // Headless runs open no browser: the addresses are logged and listed in the report.
    engine::Application::SetOpenUrlEnabled(!options_.headless);
    game::StorePages::Configure({appSettings.storeBaseAddress, appSettings.developerName});

    engine::Runtime::Settings settings;
    if (options_.seed) settings.seed = *options_.seed;
    // Headless frames run on a simulated clock: a load's background work is waited for, so a
    // run sees the same frames however fast the machine is.
    settings.waitForLoadWork = options_.headless;
    std::unique_ptr<engine::Window> window;  // outlives the runtime, whose renderer draws into it
    // The ad service outlives the runtime too: its frame hook is one of the runtime's systems.
    std::unique_ptr<services::LocalAdService> ads;
    std::unique_ptr<services::AdViewUi> adView;
    // Outlives the runtime as well, so a fetch in flight is cancelled only after the last frame.
    services::RemoteConfigSettings remoteSettings;
    remoteSettings.baseAddress =
        options_.remoteConfig.empty() ? appSettings.remoteConfigAddress : options_.remoteConfig;
    remoteSettings.keptPath = options_.dataDir + "/remote-config.json";
    services::RemoteConfigService remoteConfig(remoteSettings);
    std::unique_ptr<engine::Renderer> renderer;
    if (!options_.headless) {
        // Only a run that takes pictures (a screenshot, a script's) reads frames back; every
        // other draws straight into the window, a window-sized buffer smaller.
        const bool takesPictures = !options_.screenshotPath.empty() || !options_.scriptPath.empty();
        engine::WindowSettings windowSettings{"Coachway", options_.width, options_.height, true};
        windowSettings.depthBuffer = !takesPictures;
        std::string whyNoWindow;
        window = engine::Window::Open(windowSettings, &whyNoWindow);
        if (!window) {
            // One line, and at once: a game nobody can see should not run on.
            engine::Log::Error(whyNoWindow + "; run with --headless to play without a window");
            return 1;
        }
        // Linked shader programs are kept in the data folder for the next start.
        auto gl = engine::GlRenderer::Create(*window, options_.dataDir + "/shader-cache");
        if (!gl) return 1;
        gl->SetKeepsFrames(takesPictures);
        renderer = std::move(gl);
    } else {
        renderer = std::make_unique<engine::NullRenderer>(options_.width, options_.height);
    }
    if (storeOpen.valid()) storeOpen.get();
    engine::Runtime runtime(settings);
    runtime.AddSystem<engine::PhysicsWorld>();
    runtime.AddSystem<engine::PrefsSystem>();

    // Headless runs open no sound card; a recording mixes through a loopback device instead.
    engine::AudioSystem::Options audioOptions;
    audioOptions.output =
        options_.headless ? engine::AudioSystem::Output::Silent : engine::AudioSystem::Output::Default;
    if (!options_.audioOut.empty()) {
        audioOptions.output = engine::AudioSystem::Output::Record;
        audioOptions.recordPath = options_.audioOut;
    }
    auto* audio = runtime.AddSystem<engine::AudioSystem>(audioOptions);
    if (!audio->ok()) return 1;

    auto* render = runtime.AddSystem<engine::RenderSystem>(std::move(renderer));
    if (options_.headless) render->SetCounting(false);  // nothing draws, nobody counts
    // The event system reads the input system's touches in BeginFrame, so it comes after it.
    auto* input = runtime.AddSystem<engine::InputSystem>();
    auto* ui = runtime.AddSystem<engine::UiSystem>();
    // The renderer asks for the UI when it draws, after every LateUpdate of the frame.
    render->SetUiProvider([ui] { return &ui->BuildFrame(); });
    runtime.AddSystem<engine::EventSystem>();
    if (window) runtime.AddSystem<SaveNotice>();  // "Progress can't be saved" while writes fail
    if (window) {
        window->SetEventListener([input](const void* e) { input->HandleSdlEvent(e); });
        // A phone may kill a backgrounded game without warning: write everything kept first.
        window->SetFocusListener([](bool focused) {
            if (!focused) engine::PlayerPrefs::Save();
        });
    }

    // Advertisements: the house-ad service, shown by the game itself. Headless runs script the
    // outcome of every ad; "none" runs without the service, as a game without ads would.
    if (!(options_.headless && options_.ads == "none")) {
        services::AdSettings adSettings;
        adSettings.consentFile = options_.dataDir + "/ads-consent";
        const auto outcome = !options_.headless       ? services::AdOutcome::Player
                             : options_.ads == "skip" ? services::AdOutcome::Skip
                                                      : services::AdOutcome::Watch;
        ads = std::make_unique<services::LocalAdService>(adSettings, outcome);
        if (!options_.headless) {
            adView = std::make_unique<services::AdViewUi>(*ads);
            ads->SetView(adView.get());
        }
        runtime.AddSystem<services::AdSystem>(*ads);
    }
    services::AdService::SetInstance(ads.get());
    services::RemoteConfigService::SetInstance(&remoteConfig);
    // Headless frames wait for a fetch as they wait for load work (same options, same values).
    runtime.AddSystem<services::RemoteConfigSystem>(remoteConfig, options_.headless);
    struct ServicesSession {
        ~ServicesSession() {
            services::AdService::SetInstance(nullptr);
            services::RemoteConfigService::SetInstance(nullptr);
        }
    } servicesSession;

    game::GraphicsSettings::ApplyStored();
    content::ContentOptions contentOptions;
    contentOptions.autopilot = options_.autopilot;
    contentOptions.touchInput = options_.touchInput || engine::Application::isMobilePlatform();
    content::RegisterAll(contentOptions);
    const std::string first = options_.scene.empty() ? content::FirstScene() : options_.scene;
    if (!engine::SceneManager::Exists(first)) {
        engine::Log::Error("no scene named \"" + first + "\"");
        return 2;
    }
    // The menu starts the advertising service (AdsIntialize); a run that opens elsewhere skips
    // the menu, so it is started here as the menu would have.
    if (first != content::FirstScene()) game::AdsIntialize::StartAdvertising();
    runtime.LoadSceneNow(first);

    using Clock = std::chrono::steady_clock;
    const auto wallStart = Clock::now();
    auto last = wallStart;
    constexpr double kHeadlessStep = 1.0 / 60.0;
    uint64_t frames = 0;
    double simulated = 0;
    std::optional<RouteSoak> soak;  // --repeat: routes in a row
    if (options_.repeat) soak.emplace(*options_.repeat);
    double worstFrameMs = 0;  // the longest time one frame took to run, wall clock
    uint64_t worstFrame = 0;  // its index, and the scene active after it
    std::string worstFrameScene;
    double firstFrameSeconds = -1, menuSeconds = -1, menuMs = -1;
    // The longest frame from the first one to the menu's first interactive frame (the splash
    // and the menu's load), and how many frames that took.
    double loadWorstFrameMs = 0;
    uint64_t loadFrames = 0;
    nlohmann::json loadFrameMs = nlohmann::json::array();  // each of those frames, in order
    int firstFrameQualityLevel = -1;  // what the stored setting gave the renderer
    int menuSceneFrames = 0;
    bool scriptFailed = false;
    ScriptPlayer::Hooks scriptHooks;
    scriptHooks.input = input;
    scriptHooks.activeScene = [&runtime] { return runtime.activeScene(); };
    if (window)
        scriptHooks.screenshot = [render](const std::string& path) { return render->SaveScreenshot(path); };
    const bool runLimited = options_.frames || options_.seconds || options_.autopilot;
    FrameTimes frameTimes;
    // Windowed frames keep to the engine's standard rate unless the display paces them;
    // headless ones run on a simulated clock, as fast as they can.
    engine::FramePacer pacer;
    nlohmann::json sceneFirstFrameMs = nlohmann::json::object();
    while (!engine::Application::quitRequested()) {
        if (options_.frames && frames >= *options_.frames) break;
        if (options_.seconds && simulated + 1e-9 >= *options_.seconds) break;
        double dt = kHeadlessStep;
        if (window) {
            // The vertical-sync setting may change in any frame (the settings screen's FPS).
            pacer.SetRate(engine::FramePacer::RateFor(engine::QualitySettings::vSyncCount()));
            std::this_thread::sleep_for(pacer.WaitBeforeNextFrame(Clock::now()));
            if (!window->PumpEvents()) break;
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            if (frames == 0) dt = kHeadlessStep;
        }
        const auto frameStart = Clock::now();
        runtime.Frame(static_cast<float>(dt));
        const auto frameEnd = Clock::now();
        frameTimes.Add(std::chrono::duration<double>(frameEnd - frameStart).count(),
                       std::chrono::duration<double>(frameStart - wallStart).count());
        if (!sceneFirstFrameMs.contains(runtime.activeScene()))
            sceneFirstFrameMs[runtime.activeScene()] = FrameTimes::MsSinceProcessStart();
        if (frames == 0) {
            frameTimes.SetFirstFrame(FrameTimes::MsSinceProcessStart());
            // The sounds are synthesised on workers of their own; started once the first
            // frame is up, they do not compete with the start-up. The menu's load waits for
            // the ones it plays.
            game::AudioClipBank::Prepare();
        }
        const double frameMs = std::chrono::duration<double, std::milli>(frameEnd - frameStart).count();
        if (frameMs > worstFrameMs) {
            worstFrameMs = frameMs;
            worstFrame = frames;
            worstFrameScene = runtime.activeScene();
        }
        ++frames;
        simulated += dt;
        // Launch figures: the first drawn frame, and the first frame drawn by the menu.
        const double sinceLaunch = std::chrono::duration<double>(Clock::now() - launched).count();
        if (frames == 1) {
            firstFrameSeconds = sinceLaunch;
            firstFrameQualityLevel = engine::QualitySettings::GetQualityLevel();
        }
        if (menuSeconds < 0) {
            loadWorstFrameMs = std::max(loadWorstFrameMs, frameMs);
            ++loadFrames;
            if (loadFrameMs.size() < 600) loadFrameMs.push_back(std::round(frameMs * 10) / 10);
        }
        if (menuSeconds < 0 && runtime.activeScene() == "Garage" && menuSceneFrames++ > 0) {
            menuSeconds = sinceLaunch;
            menuMs = FrameTimes::MsSinceProcessStart();
        }
        if (options_.listUi) {
            ListUi();
            break;
        }
        if (script) {
            const ScriptPlayer::State state = script->Update(dt, scriptHooks);
            if (state == ScriptPlayer::State::Failed) {
                std::fprintf(stderr, "%s\n", script->failure().c_str());
                scriptFailed = true;
                break;
            }
            // The script is over: the run goes on only to a limit given on the command line.
            if (state == ScriptPlayer::State::Done && !runLimited) {
                script.reset();
                break;
            }
            if (state == ScriptPlayer::State::Done) script.reset();
        }
        if (options_.autopilot && options_.headless) {
            const game::RouteStats& route = game::RouteStats::Current();
            if (soak ? soak->AfterFrame(runtime, simulated) : route.routeCompleted && route.menuLoadBegun)
                break;
            if (simulated - (soak ? soak->routeStartedAt() : 0.0) >= options_.autopilotTimeout) {
                engine::Log::Error("the autopilot did not complete the route in " +
                                   std::to_string(options_.autopilotTimeout) + " simulated seconds");
                break;
            }
        }
    }
    if (script && !scriptFailed && !script->Unfinished().empty()) {
        // A limit or a closed window ended the run first: what the script expected was not seen.
        std::fprintf(stderr, "%s\n", script->Unfinished().c_str());
        scriptFailed = true;
    }
    const game::RouteStats& route = game::RouteStats::Current();
    const bool autopilotFailed = options_.autopilot && options_.headless &&
                                 (soak ? !soak->done() : !(route.routeCompleted && route.menuLoadBegun));
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    if (!options_.screenshotPath.empty() && !render->SaveScreenshot(options_.screenshotPath)) return 1;
    const bool recorded = audio->FinishRecording();

    if (!options_.reportPath.empty()) {
        nlohmann::json report = engine::Report::Collect();
        report["frames"] = frames;
        report["simulatedSeconds"] = simulated;
        report["wallSeconds"] = wall;
        report["frameTimes"] = frameTimes.ToJson();
        report["frameTimes"]["sceneFirstFrameMs"] = sceneFirstFrameMs;
        report["worstFrameMs"] = frameTimes.worstFrameMs();
        report["peakResidentMiB"] = FrameTimes::PeakResidentMiB();
        // The longest frame of the whole run, the first second included, and where it fell.
        report["worstFrame"] = {{"ms", worstFrameMs}, {"index", worstFrame}, {"scene", worstFrameScene}};
        report["launch"] = {{"firstFrameSeconds", firstFrameSeconds},
                            {"menuSeconds", menuSeconds},
                            {"menuMsSinceProcessStart", menuMs},
                            {"loadWorstFrameMs", loadWorstFrameMs},
                            {"loadFrames", loadFrames},
                            {"loadFrameMs", loadFrameMs}};
        report["firstFrameQualityLevel"] = firstFrameQualityLevel;
        // The frames a second the windowed loop kept to at the end (0 while the display paced
        // it); null for headless runs.
        report["frameRateCap"] = window ? nlohmann::json(pacer.rate()) : nlohmann::json();
        report["scene"] = runtime.activeScene();
        report["routeCompleted"] = route.routeCompleted;
        report["mapId"] = route.mapId;
        report["raining"] = route.raining;
        report["vehicle"] = route.vehicle;
        report["standsServed"] = route.standsServed;
        report["passengersBoarded"] = route.passengersBoarded;
        report["passengersAlighted"] = route.passengersAlighted;
        report["routeCash"] = route.routeCash;
        report["traffic"] = {{"density", route.traffic.density},
                             {"peakVehicles", route.traffic.peakVehicles},
                             {"busCollisions", route.traffic.busCollisions},
                             {"longestStandstillSeconds", route.traffic.longestStandstillSeconds},
                             {"respawnedStuck", route.traffic.respawnedStuck},
                             {"redLightsRunByTraffic", route.traffic.redLightsRunByTraffic}};
        report["wallet"] = game::PrefManager::PlayerLocalMoney();
        if (soak) report["routes"] = soak->Report();
        const services::AdCounts counts = ads ? ads->counts() : services::AdCounts{};
        report["ads"] = {{"bannersShown", counts.bannersShown},
                         {"interstitialsShown", counts.interstitialsShown},
                         {"rewardedRequested", counts.rewardedRequested},
                         {"rewardedCompleted", counts.rewardedCompleted}};
        report["remoteConfig"] = {{"source", services::ToString(remoteConfig.source())},
                                  {"showAd", game::PrefManager::IsShowAd()},
                                  {"version", remoteConfig.GetString(game::ConfigSetting::kVersionKey,
                                                                     game::ConfigSetting::kVersionDefault)}};
        report["urlsOpened"] = engine::Application::openedUrls();
        if (!WriteReport(options_.reportPath, report)) return 1;
    }
    if (autopilotFailed || scriptFailed) return 1;
    return recorded ? 0 : 1;
}

}  // namespace app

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

#include "app/FrameDriver.h"
#include "app/FrameTimes.h"
#include "app/Monkey.h"
#include "app/PageSensors.h"
#include "app/PrefsCommandLine.h"
#include "app/RouteSoak.h"
#include "app/SaveNotice.h"
#include "app/ScriptPlayer.h"
#include "content/AppSettings.h"
#include "content/BusBuilder.h"
#include "content/Content.h"
#include "content/DataCheck.h"
#include "engine/core/Background.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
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
// Set by a quit signal, so a run can tell it from a quit asked for by the game's own controls.
volatile std::sig_atomic_t g_signalled = 0;

void OnSignal(int) {
    g_signalled = 1;
    engine::Application::Quit();
}

// How long the last commit at exit may wait for a refusing disk (a lock may go in moments).
constexpr auto kExitFlushBudget = std::chrono::seconds(3);

// Name paths of every object below the root canvases, in drawing order.
void ListUi() {
    for (engine::Canvas* c : engine::Canvas::Roots()) {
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

// One run's state from its start to its report: everything the frame loop carries from one
// frame to the next lives here, so frames can be driven by a loop or by the browser's callback.
class Session {
public:
    explicit Session(const AppOptions& options) : options_(options) {}
    ~Session() {
        ConnectPageSensors(nullptr);
        services::AdService::SetInstance(nullptr);
        services::RemoteConfigService::SetInstance(nullptr);
    }
    // Sets the run up and loads its first scene; an exit code when it cannot run, else -1.
    // In order: the options are checked, the store opened (and --get answered), the data
    // files checked, the application and remote configuration set up, the renderer made
    // (with the window), the runtime's systems and the services added, the first scene
    // loaded and the frames' drivers (script, random player, soak) prepared.
    int Start();
    // Runs one frame; false once the run is over (a limit, the window closed, a quit). In order:
    // 1. the run's limits (a quit, --frames, --seconds, the random player's time) end it first;
    // 2. the frame's step: 1/60 s headless; windowed, paced to the frame rate, after the
    //    window's events, read off the wall clock (the first frame takes 1/60 s too);
    // 3. the runtime's frame, timed; a scene fault ends the run;
    // 4. its figures: frame times, the route's drawing load, each scene's first frame, the
    //    page told of a new scene, the worst and slow frames, then the launch figures;
    // 5. what drives the run after the frame: --list-ui, the script, the random player, the
    //    autopilot's end and timeout.
    bool Frame();
    // Says what the run left unfinished, takes the screenshot, ends the recording, writes the
    // report (frame, route and service figures) and gives the exit code.
    int Finish();

private:
    // Start's steps; each returns an exit code that ends the run, or -1 to go on.
    int CheckOptions();  // every option checked before the first value is stored
    std::future<void> OpenStore();
    content::AppSettings ConfigureApplication();
    void MakeRemoteConfig(const content::AppSettings& appSettings);
    engine::Runtime::Settings RuntimeSettings() const;
    int MakeRenderer(std::unique_ptr<engine::Renderer>& renderer);
    int AddSystems(std::unique_ptr<engine::Renderer> renderer);
    void AddServices();
    int LoadFirstScene();
    void PrepareFrames(uint64_t seed);
    // Frame's steps.
    bool WithinLimits() const;
    std::optional<double> NextStep();  // nothing once the window is closed
    void RecordFrame(std::chrono::steady_clock::time_point frameStart,
                     std::chrono::steady_clock::time_point frameEnd);
    void RecordLaunch(double frameMs);
    bool DriveAfterFrame(double dt);
    // Finish's steps.
    void NoteUnfinished();
    bool AutopilotFailed() const;
    void AddFrameFigures(nlohmann::json& report) const;
    void AddRouteFigures(nlohmann::json& report) const;
    void AddServiceFigures(nlohmann::json& report) const;

    // Whether the run failed at what it was asked to do (drive, play a script, play at random,
    // build its scenes).
    bool Failed(bool autopilotFailed) const {
        return autopilotFailed || scriptFailed_ || monkeyFailed_ || content::SceneFault();
    }

    using Clock = std::chrono::steady_clock;
    static constexpr double kHeadlessStep = 1.0 / 60.0;

    const AppOptions options_;  // a copy: in a browser the caller's frame is gone by the first frame
    Clock::time_point launched_ = Clock::now();
    std::optional<ScriptPlayer> script_;
    std::unique_ptr<engine::Window> window_;  // outlives the runtime, whose renderer draws into it
    // The ad service outlives the runtime too: its frame hook is one of the runtime's systems.
    std::unique_ptr<services::LocalAdService> ads_;
    std::unique_ptr<services::AdViewUi> adView_;
    // Outlives the runtime as well, so a fetch in flight is cancelled only after the last frame.
    std::unique_ptr<services::RemoteConfigService> remoteConfig_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::AudioSystem* audio_ = nullptr;
    engine::RenderSystem* render_ = nullptr;
    engine::InputSystem* input_ = nullptr;
    std::optional<std::vector<PrefsCommandLine::Assignment>> prefSets_;

    Clock::time_point wallStart_, last_;
    uint64_t frames_ = 0;
    double simulated_ = 0;
    std::optional<RouteSoak> soak_;  // --repeat: routes in a row
    double worstFrameMs_ = 0;        // the longest time one frame took to run, wall clock
    uint64_t worstFrame_ = 0;        // its index, and the scene active after it
    std::string worstFrameScene_;
    // The same after the first frame (which builds the first scene at once), and every frame
    // over a browser's budget of 50 ms, with its index and scene.
    double worstLaterFrameMs_ = 0;
    uint64_t worstLaterFrame_ = 0;
    std::string worstLaterFrameScene_;
    struct SlowFrame {
        uint64_t index;
        double ms;
        std::string scene;
    };
    std::vector<SlowFrame> slowFrames_;
    double firstFrameSeconds_ = -1, menuSeconds_ = -1, menuMs_ = -1;
    // The longest frame from the first one to the menu's first interactive frame (the splash
    // and the menu's load), and how many frames that took.
    double loadWorstFrameMs_ = 0;
    uint64_t loadFrames_ = 0;
    nlohmann::json loadFrameMs_ = nlohmann::json::array();  // each of those frames, in order
    int firstFrameQualityLevel_ = -1;  // what the stored setting gave the renderer
    int menuSceneFrames_ = 0;
    bool scriptFailed_ = false;
    ScriptPlayer::Hooks scriptHooks_;
    bool runLimited_ = false;
    std::unique_ptr<Monkey> monkey_;
    bool monkeyFailed_ = false;
    Monkey::Hooks monkeyHooks_;
    FrameTimes frameTimes_;
    // What the route's frames asked of the renderer (windowed runs only: headless runs do not count).
    struct {
        uint64_t frames = 0;
        int64_t drawCalls = 0, triangles = 0;
        int maxDrawCalls = 0;
        int64_t maxTriangles = 0;
    } routeLoad_;
    // Windowed frames keep to the engine's standard rate unless the display paces them;
    // headless ones run on a simulated clock, as fast as they can.
    engine::FramePacer pacer_;
    nlohmann::json sceneFirstFrameMs_ = nlohmann::json::object();
    std::string shownScene_;  // the scene the page was last told of
};

int Program::Run() {
    // First of all, so a quit signal at any point of start-up still ends in the flush below.
    engine::Application::ResetQuit();
    g_signalled = 0;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A file-size limit then fails a write (which is reported) instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    // The session lives on the heap: in a browser the frames come after this call has returned.
    auto session = std::make_shared<Session>(options_);
    const int started = session->Start();
    if (started >= 0) {
        session.reset();
        return CloseStore(started);
    }
    auto result = std::make_shared<int>(0);
    DriveFrames([session] { return session->Frame(); },
                [session, result]() mutable {
                    const int code = session->Finish();
                    session.reset();
                    *result = CloseStore(code);
                    return *result;
                });
    return *result;
}

int Program::CloseStore(int code) {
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

int Session::Start() {
    if (const int code = CheckOptions(); code >= 0) return code;
    std::future<void> storeOpen = OpenStore();
    if (!options_.prefGets.empty()) {
        for (const auto& key : options_.prefGets) std::printf("%s\n", PrefsCommandLine::Read(key).c_str());
        return 0;
    }
    // The routes, the catalogue and the screens: without them nothing can be played, so a
    // damaged one stops the run here, before a scene is shown or a value stored.
    if (const auto fault = content::FirstDataFault()) {
        engine::Log::Error(*fault);
        return 1;
    }
    const content::AppSettings appSettings = ConfigureApplication();
    MakeRemoteConfig(appSettings);
    std::unique_ptr<engine::Renderer> renderer;
    if (const int code = MakeRenderer(renderer); code >= 0) return code;
    if (storeOpen.valid()) storeOpen.get();
    const engine::Runtime::Settings settings = RuntimeSettings();
    runtime_ = std::make_unique<engine::Runtime>(settings);
    if (const int code = AddSystems(std::move(renderer)); code >= 0) return code;
    AddServices();
    if (const int code = LoadFirstScene(); code >= 0) return code;
    PrepareFrames(settings.seed);
    return -1;
}

int Session::CheckOptions() {
    std::string prefsError;
    prefSets_ = PrefsCommandLine::Parse(options_.prefSets, options_.prefGets, &prefsError);
    if (!prefSets_) {
        std::fprintf(stderr, "%s\n", prefsError.c_str());
        return 2;  // nothing written
    }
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
    if (!options_.scriptPath.empty()) {
        std::string scriptError;
        script_ = ScriptPlayer::Load(options_.scriptPath, &scriptError);
        if (!script_) {
            std::fprintf(stderr, "%s\n", scriptError.c_str());
            return 1;
        }
    }
    return -1;
}

std::future<void> Session::OpenStore() {
    const auto openStore = [this] {
        engine::PrefStore::Options storeOptions;
        // The platform hears of every commit (a browser keeps the data folder elsewhere).
        storeOptions.onCommit = [] { engine::Application::PersistentDataChanged(); };
        engine::PlayerPrefs::Open(options_.dataDir, storeOptions);
        PrefsCommandLine::Apply(*prefSets_);
    };
    // A windowed start opens the store on a worker while the window opens and the GL driver
    // links on another: none needs the others, and nothing reads the store before the future
    // is waited for (its destructor waits too, on every way out).
    if (!options_.headless && options_.prefGets.empty()) {
        engine::Window::PreloadDriver();
        return engine::RunInBackground(openStore);
    }
    openStore();
    return {};
}

content::AppSettings Session::ConfigureApplication() {
    engine::Application::SetPersistentDataPath(options_.dataDir);
    content::AppSettings appSettings = content::LoadAppSettings();
    engine::Application::SetIdentity(appSettings.appIdentifier, COACHWAY_VERSION);
    // Headless runs open no browser, nor does the random player's: the addresses are logged
    // and listed in the report.
    engine::Application::SetOpenUrlEnabled(!options_.headless && !options_.monkey);
    game::StorePages::Configure({appSettings.storeBaseAddress, appSettings.developerName});
    return appSettings;
}

void Session::MakeRemoteConfig(const content::AppSettings& appSettings) {
    services::RemoteConfigSettings remoteSettings;
    remoteSettings.baseAddress =
        options_.remoteConfig.empty() ? appSettings.remoteConfigAddress : options_.remoteConfig;
    remoteSettings.keptPath = options_.dataDir + "/remote-config.json";
    remoteConfig_ = std::make_unique<services::RemoteConfigService>(remoteSettings);
}

engine::Runtime::Settings Session::RuntimeSettings() const {
    engine::Runtime::Settings settings;
    if (options_.seed) settings.seed = *options_.seed;
    // A random player's run is played again from its seed, so it always has one, and the
    // game's own random numbers follow the same seed.
    if (options_.monkey && !settings.seed)
        settings.seed =
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
    // Headless frames run on a simulated clock: a load's background work is waited for, so a
    // run sees the same frames however fast the machine is.
    settings.waitForLoadWork = options_.headless;
    return settings;
}

int Session::MakeRenderer(std::unique_ptr<engine::Renderer>& renderer) {
    if (options_.headless) {
        renderer = std::make_unique<engine::NullRenderer>(options_.width, options_.height);
        return -1;
    }
    // Only a run that takes pictures (a screenshot, a script's) reads frames back; every
    // other draws straight into the window, a window-sized buffer smaller.
    const bool takesPictures = !options_.screenshotPath.empty() || !options_.scriptPath.empty();
    engine::WindowSettings windowSettings{"Coachway", options_.width, options_.height, true};
    windowSettings.depthBuffer = !takesPictures;
    std::string whyNoWindow;
    window_ = engine::Window::Open(windowSettings, &whyNoWindow);
    if (!window_) {
        // One line, and at once: a game nobody can see should not run on.
        engine::Log::Error(whyNoWindow + "; run with --headless to play without a window");
        return 1;
    }
    // Linked shader programs are kept in the data folder for the next start.
    auto gl = engine::GlRenderer::Create(*window_, options_.dataDir + "/shader-cache");
    if (!gl) return 1;
    gl->SetKeepsFrames(takesPictures);
    // A page's GL waits for each shader compilation; one a frame keeps its frames short.
    if (kPageDrivesFrames) gl->SetVariantBuildsPerFrame(1);
    renderer = std::move(gl);
    return -1;
}

int Session::AddSystems(std::unique_ptr<engine::Renderer> renderer) {
    engine::Runtime& runtime = *runtime_;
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
    audio_ = runtime.AddSystem<engine::AudioSystem>(audioOptions);
    if (!audio_->ok()) return 1;

    auto* render = render_ = runtime.AddSystem<engine::RenderSystem>(std::move(renderer));
    if (options_.headless) render->SetCounting(false);  // nothing draws, nobody counts
    // The event system reads the input system's touches in BeginFrame, so it comes after it.
    auto* input = input_ = runtime.AddSystem<engine::InputSystem>();
    auto* ui = runtime.AddSystem<engine::UiSystem>();
    // The renderer asks for the UI when it draws, after every LateUpdate of the frame.
    render->SetUiProvider([ui] { return &ui->BuildFrame(); });
    runtime.AddSystem<engine::EventSystem>();
    if (window_) {
        runtime.AddSystem<SaveNotice>();  // "Progress can't be saved" while writes fail
        window_->SetEventListener([input](const void* e) { input->HandleSdlEvent(e); });
        ConnectPageSensors(input);  // a browser's motion sensor, for tilt steering
        // A phone may kill a backgrounded game without warning: write everything kept first.
        window_->SetFocusListener([](bool focused) {
            if (!focused) engine::PlayerPrefs::Save();
        });
    }
    return -1;
}

void Session::AddServices() {
    engine::Runtime& runtime = *runtime_;
    // Advertisements: the house-ad service, shown by the game itself. Headless runs script the
    // outcome of every ad; "none" runs without the service, as a game without ads would.
    if (!(options_.headless && options_.ads == "none")) {
        services::AdSettings adSettings;
        adSettings.consentFile = options_.dataDir + "/ads-consent";
        const auto outcome = !options_.headless       ? services::AdOutcome::Player
                             : options_.ads == "skip" ? services::AdOutcome::Skip
                                                      : services::AdOutcome::Watch;
        ads_ = std::make_unique<services::LocalAdService>(adSettings, outcome);
        if (!options_.headless) {
            adView_ = std::make_unique<services::AdViewUi>(*ads_);
            ads_->SetView(adView_.get());
        }
        runtime.AddSystem<services::AdSystem>(*ads_);
    }
    services::AdService::SetInstance(ads_.get());
    services::RemoteConfigService::SetInstance(remoteConfig_.get());
    // Headless frames wait for a fetch as they wait for load work (same options, same values).
    runtime.AddSystem<services::RemoteConfigSystem>(*remoteConfig_, options_.headless);
}

int Session::LoadFirstScene() {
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
    runtime_->LoadSceneNow(first);
    if (content::SceneFault()) return 1;
    return -1;
}

void Session::PrepareFrames(uint64_t seed) {
    wallStart_ = Clock::now();
    last_ = wallStart_;
    if (options_.repeat) soak_.emplace(*options_.repeat);
    scriptHooks_.input = input_;
    scriptHooks_.activeScene = [this] { return runtime_->activeScene(); };
    if (window_)
        scriptHooks_.screenshot = [render = render_](const std::string& path) {
            return render->SaveScreenshot(path);
        };
    runLimited_ = options_.frames || options_.seconds || options_.autopilot;
    if (options_.monkey) {
        // The prices it checks the wallet against, read once before the first frame.
        std::vector<WalletCheck::Bus> buses;
        for (const content::BusEntry& b : content::LoadBusCatalogue(engine::Assets::Path("vehicles.json")))
            buses.push_back({b.CarPrice, b.rewardCount});
        monkey_ = std::make_unique<Monkey>(seed, std::move(buses));
        monkeyHooks_.input = input_;
        monkeyHooks_.activeScene = [this] { return runtime_->activeScene(); };
        monkeyHooks_.rewardedCompleted = [this] { return ads_ ? ads_->counts().rewardedCompleted : 0; };
    }
}

bool Session::Frame() {
    if (!WithinLimits()) return false;
    const std::optional<double> dt = NextStep();
    if (!dt) return false;
    const auto frameStart = Clock::now();
    runtime_->Frame(static_cast<float>(*dt));
    const auto frameEnd = Clock::now();
    // A scene built from a damaged file is not played (the line is already logged).
    if (content::SceneFault()) return false;
    RecordFrame(frameStart, frameEnd);
    ++frames_;
    simulated_ += *dt;
    RecordLaunch(std::chrono::duration<double, std::milli>(frameEnd - frameStart).count());
    return DriveAfterFrame(*dt);
}

bool Session::WithinLimits() const {
    if (engine::Application::quitRequested()) return false;
    if (options_.frames && frames_ >= *options_.frames) return false;
    if (options_.seconds && simulated_ + 1e-9 >= *options_.seconds) return false;
    if (options_.monkey && simulated_ + 1e-9 >= *options_.monkey) return false;
    return true;
}

std::optional<double> Session::NextStep() {
    if (!window_) return kHeadlessStep;
    // The vertical-sync setting may change in any frame (the settings screen's FPS). A
    // browser's animation frame paces the page itself.
    if (!kPageDrivesFrames) {
        pacer_.SetRate(engine::FramePacer::RateFor(engine::QualitySettings::vSyncCount()));
        std::this_thread::sleep_for(pacer_.WaitBeforeNextFrame(Clock::now()));
    }
    if (!window_->PumpEvents()) return std::nullopt;
    const auto now = Clock::now();
    const double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return frames_ == 0 ? kHeadlessStep : dt;
}

void Session::RecordFrame(Clock::time_point frameStart, Clock::time_point frameEnd) {
    const engine::Runtime& runtime = *runtime_;
    frameTimes_.Add(std::chrono::duration<double>(frameEnd - frameStart).count(),
                    std::chrono::duration<double>(frameStart - wallStart_).count());
    if (window_ && runtime.activeScene() == "GamePlay") {
        const engine::RenderStats& st = render_->stats();
        ++routeLoad_.frames;
        routeLoad_.drawCalls += st.drawCalls;
        routeLoad_.triangles += st.triangles;
        routeLoad_.maxDrawCalls = std::max(routeLoad_.maxDrawCalls, st.drawCalls);
        routeLoad_.maxTriangles = std::max(routeLoad_.maxTriangles, st.triangles);
    }
    if (!sceneFirstFrameMs_.contains(runtime.activeScene()))
        sceneFirstFrameMs_[runtime.activeScene()] = FrameTimes::MsSinceProcessStart();
    if (runtime.activeScene() != shownScene_) {
        shownScene_ = runtime.activeScene();
        TellPage("scene", shownScene_);
    }
    if (frames_ == 0) {
        frameTimes_.SetFirstFrame(FrameTimes::MsSinceProcessStart());
        // The sounds are synthesised on workers of their own; started once the first
        // frame is up, they do not compete with the start-up. The menu's load waits for
        // the ones it plays.
        game::AudioClipBank::Prepare();
    }
    const double frameMs = std::chrono::duration<double, std::milli>(frameEnd - frameStart).count();
    if (frameMs > worstFrameMs_) {
        worstFrameMs_ = frameMs;
        worstFrame_ = frames_;
        worstFrameScene_ = runtime.activeScene();
    }
    if (frames_ > 0 && frameMs > worstLaterFrameMs_) {
        worstLaterFrameMs_ = frameMs;
        worstLaterFrame_ = frames_;
        worstLaterFrameScene_ = runtime.activeScene();
    }
    if (frameMs > 50 && slowFrames_.size() < 32)
        slowFrames_.push_back({frames_, std::round(frameMs * 10) / 10, runtime.activeScene()});
}

void Session::RecordLaunch(double frameMs) {
    // Launch figures: the first drawn frame, and the first frame drawn by the menu.
    const double sinceLaunch = std::chrono::duration<double>(Clock::now() - launched_).count();
    if (frames_ == 1) {
        firstFrameSeconds_ = sinceLaunch;
        firstFrameQualityLevel_ = engine::QualitySettings::GetQualityLevel();
    }
    if (menuSeconds_ < 0) {
        loadWorstFrameMs_ = std::max(loadWorstFrameMs_, frameMs);
        ++loadFrames_;
        if (loadFrameMs_.size() < 600) loadFrameMs_.push_back(std::round(frameMs * 10) / 10);
    }
    if (menuSeconds_ < 0 && runtime_->activeScene() == "Garage" && menuSceneFrames_++ > 0) {
        menuSeconds_ = sinceLaunch;
        menuMs_ = FrameTimes::MsSinceProcessStart();
        TellPage("menu", runtime_->activeScene());
    }
}

bool Session::DriveAfterFrame(double dt) {
    if (options_.listUi) {
        ListUi();
        return false;
    }
    if (script_) {
        const ScriptPlayer::State state = script_->Update(dt, scriptHooks_);
        if (state == ScriptPlayer::State::Failed) {
            std::fprintf(stderr, "%s\n", script_->failure().c_str());
            scriptFailed_ = true;
            return false;
        }
        // The script is over: the run goes on only to a limit given on the command line.
        if (state == ScriptPlayer::State::Done && !runLimited_) {
            script_.reset();
            return false;
        }
        if (state == ScriptPlayer::State::Done) script_.reset();
    }
    if (monkey_ && monkey_->Update(dt, monkeyHooks_) == Monkey::State::Failed) {
        std::fprintf(stderr, "%s\n", monkey_->failure().c_str());
        monkeyFailed_ = true;
        return false;
    }
    if (options_.autopilot && (options_.headless || options_.autopilotEndsRun)) {
        const game::RouteStats& route = game::RouteStats::Current();
        if (soak_ ? soak_->AfterFrame(*runtime_, simulated_) : route.routeCompleted && route.menuLoadBegun)
            return false;
        if (simulated_ - (soak_ ? soak_->routeStartedAt() : 0.0) >= options_.autopilotTimeout) {
            engine::Log::Error("the autopilot did not complete the route in " +
                               std::to_string(options_.autopilotTimeout) + " simulated seconds");
            return false;
        }
    }
    return true;
}

int Session::Finish() {
    NoteUnfinished();
    const bool autopilotFailed = AutopilotFailed();
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart_).count();
    if (!options_.screenshotPath.empty() && !render_->SaveScreenshot(options_.screenshotPath)) return 1;
    const bool recorded = audio_->FinishRecording();
    const int code = Failed(autopilotFailed) ? 1 : recorded ? 0 : 1;
    if (!options_.reportPath.empty() || options_.reportToConsole) {
        nlohmann::json report = engine::Report::Collect();
        report["wallSeconds"] = wall;
        AddFrameFigures(report);
        AddRouteFigures(report);
        AddServiceFigures(report);
        report["exitCode"] = code;
        // One line a page's test can find among the console's.
        if (options_.reportToConsole) std::printf("COACHWAY-REPORT %s\n", report.dump().c_str());
        std::fflush(stdout);
        if (!options_.reportPath.empty() && !WriteReport(options_.reportPath, report)) return 1;
    }
    return code;
}

void Session::NoteUnfinished() {
    if (monkey_ && !monkeyFailed_ && engine::Application::quitRequested() && !g_signalled &&
        simulated_ + 1e-9 < *options_.monkey) {
        // The random player leaves the controls that close the game alone; one it did not
        // know of ended its run early.
        monkey_->Stop("the game was closed by the player's actions, before the run's time",
                      runtime_->activeScene());
        std::fprintf(stderr, "%s\n", monkey_->failure().c_str());
        monkeyFailed_ = true;
    }
    if (script_ && !scriptFailed_ && !content::SceneFault() && !script_->Unfinished().empty()) {
        // A limit or a closed window ended the run first: what the script expected was not seen.
        std::fprintf(stderr, "%s\n", script_->Unfinished().c_str());
        scriptFailed_ = true;
    }
}

bool Session::AutopilotFailed() const {
    const game::RouteStats& route = game::RouteStats::Current();
    return options_.autopilot && (options_.headless || options_.autopilotEndsRun) &&
           (soak_ ? !soak_->done() : !(route.routeCompleted && route.menuLoadBegun));
}

void Session::AddFrameFigures(nlohmann::json& report) const {
    report["frames"] = frames_;
    report["simulatedSeconds"] = simulated_;
    report["frameTimes"] = frameTimes_.ToJson();
    report["frameTimes"]["sceneFirstFrameMs"] = sceneFirstFrameMs_;
    report["worstFrameMs"] = frameTimes_.worstFrameMs();
    report["peakResidentMiB"] = FrameTimes::PeakResidentMiB();
    if (routeLoad_.frames) {
        const double n = static_cast<double>(routeLoad_.frames);
        report["routeRender"] = {{"frames", routeLoad_.frames},
                                 {"drawCallsPerFrame", std::round(static_cast<double>(routeLoad_.drawCalls) / n)},
                                 {"trianglesPerFrame", std::round(static_cast<double>(routeLoad_.triangles) / n)},
                                 {"maxDrawCalls", routeLoad_.maxDrawCalls},
                                 {"maxTriangles", routeLoad_.maxTriangles}};
    }
    // The longest frame of the whole run, the first second included, and where it fell.
    report["worstFrame"] = {{"ms", worstFrameMs_}, {"index", worstFrame_}, {"scene", worstFrameScene_}};
    report["worstLaterFrame"] = {
        {"ms", worstLaterFrameMs_}, {"index", worstLaterFrame_}, {"scene", worstLaterFrameScene_}};
    report["slowFrames"] = nlohmann::json::array();
    for (const SlowFrame& f : slowFrames_)
        report["slowFrames"].push_back({{"index", f.index}, {"ms", f.ms}, {"scene", f.scene}});
    report["launch"] = {{"firstFrameSeconds", firstFrameSeconds_},
                        {"menuSeconds", menuSeconds_},
                        {"menuMsSinceProcessStart", menuMs_},
                        {"loadWorstFrameMs", loadWorstFrameMs_},
                        {"loadFrames", loadFrames_},
                        {"loadFrameMs", loadFrameMs_}};
    report["firstFrameQualityLevel"] = firstFrameQualityLevel_;
    // The frames a second the windowed loop kept to at the end (0 while the display paced
    // it); null for headless runs.
    report["frameRateCap"] = window_ ? nlohmann::json(pacer_.rate()) : nlohmann::json();
}

void Session::AddRouteFigures(nlohmann::json& report) const {
    const game::RouteStats& route = game::RouteStats::Current();
    report["scene"] = runtime_->activeScene();
    report["routeCompleted"] = route.routeCompleted;
    report["mapId"] = route.mapId;
    report["raining"] = route.raining;
    report["vehicle"] = route.vehicle;
    report["standsServed"] = route.standsServed;
    report["passengersBoarded"] = route.passengersBoarded;
    report["passengersAlighted"] = route.passengersAlighted;
    report["routeCash"] = route.routeCash;
    report["guide"] = {{"shown", route.guideShown},
                       {"stepsCompleted", route.guideSteps},
                       {"skipped", route.guideSkipped}};
    nlohmann::json reasons = nlohmann::json::object();
    for (const auto& [name, count] : route.comfortReasons) reasons[name] = count;
    report["comfort"] = {{"rating", route.comfortRating},
                         {"level", route.comfortLevel},
                         {"text", route.comfortText},
                         {"reasons", reasons}};
    report["traffic"] = {{"density", route.traffic.density},
                         {"peakVehicles", route.traffic.peakVehicles},
                         {"busCollisions", route.traffic.busCollisions},
                         {"longestStandstillSeconds", route.traffic.longestStandstillSeconds},
                         {"respawnedStuck", route.traffic.respawnedStuck},
                         {"redLightsRunByTraffic", route.traffic.redLightsRunByTraffic},
                         {"crossTraffic", route.traffic.crossTraffic},
                         {"turnedOff", route.traffic.turnedOff}};
    report["wallet"] = game::PrefManager::PlayerLocalMoney();
    if (soak_) report["routes"] = soak_->Report();
    if (monkey_) report["monkey"] = monkey_->Report();
}

void Session::AddServiceFigures(nlohmann::json& report) const {
    const services::AdCounts counts = ads_ ? ads_->counts() : services::AdCounts{};
    report["ads"] = {{"bannersShown", counts.bannersShown},
                     {"interstitialsShown", counts.interstitialsShown},
                     {"rewardedRequested", counts.rewardedRequested},
                     {"rewardedCompleted", counts.rewardedCompleted}};
    report["remoteConfig"] = {{"source", services::ToString(remoteConfig_->source())},
                              {"showAd", game::PrefManager::IsShowAd()},
                              {"version", remoteConfig_->GetString(game::ConfigSetting::kVersionKey,
                                                                   game::ConfigSetting::kVersionDefault)}};
    report["urlsOpened"] = engine::Application::openedUrls();
}

}  // namespace app

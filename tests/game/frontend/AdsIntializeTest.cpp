// The advertising start-up: a consent of true only when none was ever recorded, then the
// service is initialised; an earlier answer, given or refused, is never overwritten.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/frontend/AdsIntialize.h"
#include "services/ads/LocalAdService.h"
#include "support/TempDir.h"

namespace {

// One start of the program with its own service and runtime. The service is installed globally, so
// two of these must not overlap: the end of one clears the instance for the other.
struct AdsRun {
    explicit AdsRun(const std::string& consentFile)
        : ads({.consentFile = consentFile}, services::AdOutcome::Watch) {
        services::AdService::SetInstance(&ads);
    }
    ~AdsRun() { services::AdService::SetInstance(nullptr); }
    void CreateStartUp() {
        engine::GameObject::Create("AdsIntialize")->AddComponent<game::AdsIntialize>();
        runtime.Frame(1.f / 60.f);
    }
    // Declared before the runtime so that it is destroyed after it.
    services::LocalAdService ads;
    engine::Runtime runtime;
};

// Reads the first word only, so a trailing newline does not matter; a missing file gives an empty
// string.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::string s;
    in >> s;
    return s;
}

}  // namespace

TEST(AdsIntialize, RecordsConsentOnceOnFirstStartThenInitialises) {
    testing_support::TempDir dir;
    const std::string consent = dir.str() + "/ads-consent";
    {
        AdsRun first(consent);
        EXPECT_FALSE(first.ads.HasConsent());
        first.CreateStartUp();
        EXPECT_TRUE(first.ads.HasConsent());
        EXPECT_TRUE(first.ads.consent());
        EXPECT_TRUE(first.ads.IsInitialized());
    }
    EXPECT_EQ(Read(consent), "granted");
    // A second write would store the same word, so the time of the last write is compared as well.
    const auto written = std::filesystem::last_write_time(consent);
    // Later runs find it recorded and leave the file alone.
    AdsRun second(consent);
    second.CreateStartUp();
    EXPECT_TRUE(second.ads.IsInitialized());
    EXPECT_EQ(std::filesystem::last_write_time(consent), written);
}

TEST(AdsIntialize, ARefusedConsentStaysRefused) {
    testing_support::TempDir dir;
    const std::string consent = dir.str() + "/ads-consent";
    std::ofstream(consent) << "denied\n";
    AdsRun run(consent);
    run.CreateStartUp();
    EXPECT_TRUE(run.ads.HasConsent());
    EXPECT_FALSE(run.ads.consent());
    // A refusal does not hold back the initialisation; it only has to stay recorded.
    EXPECT_TRUE(run.ads.IsInitialized());
    EXPECT_EQ(Read(consent), "denied");
}

// Documents and kept files that no fetch should have produced: each is one error line, the
// values held before stay (the kept document or the defaults), the kept file is never replaced
// by them or blown up, and nothing blocks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "services/remoteconfig/KeptConfig.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using services::ConfigSource;
using services::FetchResponse;
using services::RemoteConfigService;
using services::RemoteConfigSettings;

namespace {

// Puts damaged or unusual entries where the service expects its remote document or its kept file,
// and checks what RemoteConfigService makes of them. Tables pair a label with a callback that
// builds the entry at a given path, and a loop runs each row in a folder of its own. Remote rows
// go through FetchFrom; kept rows only construct the service, since the kept file is read there.
// The nested bodies have one object around `depth` arrays, so Nested(kMaxDocumentDepth) is one
// level too deep and Nested(kMaxDocumentDepth - 1) just fits.
std::string Nested(int depth) {
    return "{\"AndroidShowAd\": false, \"x\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Binary mode keeps the bytes as they are, so two reads can be compared exactly. A path that
// cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One fetch from a file:// folder; the responses delivered as the frame hook does.
FetchResponse FetchFrom(RemoteConfigService& service, std::chrono::seconds limit = std::chrono::seconds(10)) {
    std::vector<FetchResponse> got;
    // The handler fills a local by reference, so it has to be removed again before this function
    // returns.
    const auto id = service.AddFetchCompleted([&got](const FetchResponse& r) { got.push_back(r); });
    service.SetEnvironmentID("production");
    service.RequestFetch();
    // A fetch that blocks, say on opening a FIFO without a writer, ends here as a Failed response
    // reading "no response in time". Its status alone would look right, so the caller compares the
    // error text as well.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (got.empty() && std::chrono::steady_clock::now() < until) {
        service.DeliverCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    service.RemoveFetchCompleted(id);
    return got.empty() ? FetchResponse{FetchResponse::Status::Failed, "no response in time"} : got.back();
}

struct DamagedDocument {
    const char* what;
    std::function<void(const std::string& documentPath)> make;
    const char* error;  // in the failed fetch's reason
};

TEST(DamagedRemoteDocument, FailsTheFetchAndLeavesTheKeptDocumentAsItWas) {
    const DamagedDocument cases[] = {
        {"nested 32,000 deep", [](const std::string& p) { std::ofstream(p) << Nested(32000); },
         "nested deeper"},
        {"nested just past the limit",
         [](const std::string& p) { std::ofstream(p) << Nested(services::kMaxDocumentDepth); },
         "nested deeper"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }, ""},
    };
    for (const DamagedDocument& c : cases) {
        testing_support::TempDir dir;
        const std::string kept = dir.str() + "/remote-config.json";
        // The kept document says true, the nested ones say false and the default passed to GetBool
        // below is false, so reading true means the kept values are still in use.
        ASSERT_TRUE(services::SaveKeptConfig(kept, {"file://elsewhere", "", {{"AndroidShowAd", true}}}));
        const std::string keptBefore = ReadAll(kept);
        // The file name has to match the environment that FetchFrom sets, "production".
        c.make(dir.str() + "/production.json");
        testing_support::LogCapture log;
        RemoteConfigSettings settings;
        settings.baseAddress = "file://" + dir.str();
        settings.keptPath = kept;
        RemoteConfigService service(settings);
        const FetchResponse response = FetchFrom(service);
        EXPECT_EQ(response.status, FetchResponse::Status::Failed) << c.what;
        EXPECT_NE(response.error.find(c.error), std::string::npos) << c.what << ": " << response.error;
        EXPECT_EQ(service.source(), ConfigSource::Kept) << c.what;
        EXPECT_TRUE(service.GetBool("AndroidShowAd", false)) << c.what;
        EXPECT_EQ(ReadAll(kept), keptBefore) << c.what;
    }
}

TEST(DamagedRemoteDocument, ADeepButAllowedDocumentIsKeptCompact) {
    testing_support::TempDir dir;
    const std::string body = Nested(services::kMaxDocumentDepth - 1);
    std::ofstream(dir.path() / "production.json") << body;
    const std::string kept = dir.str() + "/remote-config.json";
    RemoteConfigSettings settings;
    settings.baseAddress = "file://" + dir.str();
    settings.keptPath = kept;
    {
        // This service is gone before the second one starts, so the second can know the document
        // only from the file.
        RemoteConfigService service(settings);
        EXPECT_EQ(FetchFrom(service).status, FetchResponse::Status::Fetched);
    }
    // The document, its address and the frame around them; no indentation per level.
    EXPECT_LE(ReadAll(kept).size(), body.size() + settings.baseAddress.size() + 64);
    // The kept file holds the document under "config", one level further down, so loading has to
    // accept a depth of kMaxDocumentDepth + 1.
    RemoteConfigService again(settings);
    EXPECT_EQ(again.source(), ConfigSource::Kept);
}

struct OddKeptEntry {
    const char* what;
    std::function<void(const std::string& keptPath)> make;
};

TEST(DamagedKeptDocument, AnOddEntryInItsPlaceIsOneErrorLineAndTheDefaults) {
    // Opening a FIFO for reading blocks while it has no writer, and /dev/zero never ends, so a
    // plain open and read to the end would hang on those rows.
    const OddKeptEntry cases[] = {
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"nested 32,000 deep",
         [](const std::string& p) { std::ofstream(p) << "{\"config\": " + Nested(32000) + "}"; }},
        {"larger than any fetch could write",
         [](const std::string& p) {
             // The value alone is kMaxKeptBytes long, so the text around it takes the file over
             // the limit.
             std::ofstream(p) << "{\"config\": {\"x\": \"" << std::string(services::kMaxKeptBytes, 'x')
                              << "\"}}";
         }},
        {"a symbolic link to a device",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    for (const OddKeptEntry& c : cases) {
        testing_support::TempDir dir;
        const std::string kept = dir.str() + "/remote-config.json";
        c.make(kept);
        testing_support::LogCapture log;
        RemoteConfigSettings settings;
        settings.keptPath = kept;
        RemoteConfigService service(settings);
        EXPECT_EQ(service.source(), ConfigSource::Defaults) << c.what;
        ASSERT_EQ(log.errors.size(), 1u) << c.what;
        EXPECT_NE(log.errors[0].find("remote-config.json"), std::string::npos)
            << c.what << ": " << log.errors[0];
        // A message that quoted the nested or oversized input would be far longer than this.
        EXPECT_LT(log.errors[0].size(), 400u) << c.what;
    }
}

}  // namespace

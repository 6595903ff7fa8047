// The remote configuration client: a JSON object of key -> value fetched from
// "<base address>/<environment>.json". Fetches run on a worker thread; the fetch-completed
// handlers run on the main thread (from the frame hook, RemoteConfigSystem), once per fetch,
// successful or not, so the main thread never waits on the network. The last good document
// is kept in the data folder and loaded at start, and is sent back as If-None-Match; a 304
// keeps it. Reads are typed with a default, and a value of another type reads as the default.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/RuntimeSystem.h"
#include "engine/platform/HttpFetch.h"
#include "services/remoteconfig/ConfigFetch.h"

namespace services {

struct RemoteConfigSettings {
    // http(s):// or file://; empty: no address, so nothing is fetched and every fetch completes
    // at once as failed (a set-up without a server, logged as information, not as an error)
    std::string baseAddress;
    std::string keptPath;  // the kept document; empty keeps nothing
    FetchLimits limits;
};

// Where the values read now come from.
enum class ConfigSource { Defaults, Kept, Network };
const char* ToString(ConfigSource source);  // "defaults", "kept", "network"

// The values a reader of the document takes, by key and kind.
struct ExpectedValue {
    enum class Kind { Bool, String, Int, Float };
    std::string key;
    Kind kind;
};

// A fetched body as the service takes it: a JSON object nested at most kMaxDocumentDepth
// levels that gives at least one of `expected` (any object when none is named). Null with the
// reason in `error` otherwise.
std::optional<nlohmann::json> ParseConfigDocument(const std::string& body, const std::vector<ExpectedValue>& expected,
                                                  std::string* error);

struct FetchResponse {
    enum class Status { Fetched, NotModified, Failed } status = Status::Failed;
    std::string error;  // Failed: why
};

class RemoteConfigService {
public:
    using FetchCompletedHandler = std::function<void(const FetchResponse&)>;
    using HandlerId = std::uint64_t;

    // The service of the run, or null when the game runs without one.
    static RemoteConfigService* Instance() { return instance_; }
    static void SetInstance(RemoteConfigService* service) { instance_ = service; }

    // Loads the kept document, if any.
    explicit RemoteConfigService(RemoteConfigSettings settings);
    // Cancels a fetch in flight; its handlers are never called.
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    void SetEnvironmentID(const std::string& environmentId) { environmentId_ = environmentId; }
    const std::string& environmentID() const { return environmentId_; }
    // "<base>/<environment>.json", the environment percent-encoded; empty without a base address.
    std::string FetchAddress() const;

    // What the readers take. A fetched document with none of these values (each of its kind) is
    // a failed fetch, so it never replaces the one held or kept; with none named, any object is
    // taken.
    void SetExpectedValues(std::vector<ExpectedValue> expected) { expected_ = std::move(expected); }

    HandlerId AddFetchCompleted(FetchCompletedHandler handler);
    void RemoveFetchCompleted(HandlerId id);

    // Requests one fetch. This client sends no attributes with it: the records must be empty.
    template <typename UserAttributes, typename AppAttributes>
    void FetchConfigs(const UserAttributes&, const AppAttributes&) {
        static_assert(std::is_empty_v<UserAttributes> && std::is_empty_v<AppAttributes>,
                      "the configuration request carries no attributes");
        RequestFetch();
    }
    void RequestFetch();

    // Reads from the application configuration held now.
    bool GetBool(const std::string& key, bool defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    int GetInt(const std::string& key, int defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;

    ConfigSource source() const { return source_; }
    int fetchesCompleted() const { return fetchesCompleted_; }

    // Main thread: applies the fetches that finished and calls the handlers for each.
    void DeliverCompleted();
    // Blocks until every fetch requested so far has finished (each within its own limits),
    // so the next DeliverCompleted hands them all over. For runs on a simulated clock only.
    void WaitForOutstanding();

private:
    struct Job {
        std::string url;
        std::string etag;
        std::vector<ExpectedValue> expected;
    };
    struct Done {
        FetchResponse response;
        nlohmann::json config;  // Fetched: the new document
        std::string url, etag;
        bool noAddress = false;  // Failed because nothing is configured to fetch from
    };

    void WorkerLoop();
    Done RunJob(const Job& job);
    Done Complete(const Job& job, const FetchOutcome& outcome);
    void StartWithoutThreads(const Job& job);
    const nlohmann::json* Find(const std::string& key) const;

    static inline RemoteConfigService* instance_ = nullptr;

    RemoteConfigSettings settings_;
    std::string environmentId_;
    std::vector<ExpectedValue> expected_;
    // Main thread only.
    nlohmann::json config_ = nlohmann::json::object();
    std::string configUrl_, configEtag_;
    ConfigSource source_ = ConfigSource::Defaults;
    std::vector<std::pair<HandlerId, FetchCompletedHandler>> handlers_;
    HandlerId nextHandlerId_ = 1;
    int fetchesCompleted_ = 0;
    // Shared with the worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;  // a fetch moved to done_
    int outstanding_ = 0;               // requested and not yet in done_
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
    // A build without threads: the browser's downloads in flight (dropping one cancels it).
    std::vector<std::unique_ptr<engine::HttpGet>> downloads_;
};

// Delivers finished fetches once per frame, at the start of it. A run on a simulated clock
// (headless) waits for the fetches still running first, as it waits for load work: the frame
// a fetch completes in, and what it stores, then do not depend on the machine's speed.
class RemoteConfigSystem : public engine::RuntimeSystem {
public:
    explicit RemoteConfigSystem(RemoteConfigService& service, bool waitForFetches = false)
        : service_(service), waitForFetches_(waitForFetches) {}
    void BeginFrame() override {
        if (waitForFetches_) service_.WaitForOutstanding();
        service_.DeliverCompleted();
    }

private:
    RemoteConfigService& service_;
    bool waitForFetches_;
};

}  // namespace services

/*
 * Fetches a configuration document in the background and serves typed values from the last good
 * one, or the caller's default where it gives none. A request becomes a job, the worker downloads,
 * checks and saves it, and the result waits in a queue until DeliverCompleted puts it in place and
 * calls the handlers. The mutex guards the job and result queues, the outstanding count and the
 * stop flag. The document in use, its address and tag, and the handler list are changed without
 * it, so requests, delivery, handler registration and the getters belong on one thread.
 */
#include "services/remoteconfig/RemoteConfigService.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/JsonText.h"
#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/PercentEncode.h"
#include "services/remoteconfig/KeptConfig.h"

namespace services {

namespace {
// The int read (GetInt) of a value, if it has one.
std::optional<int> IntOf(const nlohmann::json& v) {
    // The unsigned test comes first because is_number_integer is also true for unsigned values.
    // Read as signed, 18446744073709551615 would turn into -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// Whole numbers are accepted too, so 2 reads as 2.0. The range is checked as a double because
// converting a double beyond float's range is undefined; 1e39 gives nothing.
std::optional<float> FloatOf(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    const double most = std::numeric_limits<float>::max();
    if (d >= -most && d <= most) return static_cast<float>(d);
    return std::nullopt;
}

// Int and Float go through the same readers as GetInt and GetFloat, so a value that counts as
// usable here is one the getter will really return.
bool Reads(const nlohmann::json& v, ExpectedValue::Kind kind) {
    switch (kind) {
        case ExpectedValue::Kind::Bool:
            return v.is_boolean();
        case ExpectedValue::Kind::String:
            return v.is_string();
        case ExpectedValue::Kind::Int:
            return IntOf(v).has_value();
        case ExpectedValue::Kind::Float:
            return FloatOf(v).has_value();
    }
    return false;
}

// One readable value is enough, and an empty list accepts any object, even one without keys. With
// an Int expected under "speed", a document holding only "speed": "fast" is refused.
bool GivesAValue(const nlohmann::json& doc, const std::vector<ExpectedValue>& expected) {
    if (expected.empty()) return true;
    for (const ExpectedValue& e : expected) {
        const auto it = doc.find(e.key);
        if (it != doc.end() && Reads(*it, e.kind)) return true;
    }
    return false;
}
}  // namespace

std::optional<nlohmann::json> ParseConfigDocument(const std::string& body,
                                                  const std::vector<ExpectedValue>& expected,
                                                  std::string* error) {
    std::string why;
    // The depth limit counts the bare document. LoadKeptConfig allows one level more because the
    // kept file wraps the document in an object of its own.
    auto parsed = engine::ParseJson(body, kMaxDocumentDepth, &why);
    if (!parsed || !parsed->is_object()) {
        // Only the parser's message about nesting is passed on; any other parse failure is
        // reported simply as not JSON.
        if (error)
            *error = "the document is " + (parsed                        ? std::string("not a JSON object")
                                           : why.rfind("nested", 0) == 0 ? why
                                                                         : std::string("not JSON"));
        return std::nullopt;
    }
    if (!GivesAValue(*parsed, expected)) {
        if (error) *error = "the document gives no usable value";
        return std::nullopt;
    }
    return parsed;
}

const char* ToString(ConfigSource source) {
    switch (source) {
        case ConfigSource::Kept:
            return "kept";
        case ConfigSource::Network:
            return "network";
        case ConfigSource::Defaults:
            break;
    }
    return "defaults";
}

RemoteConfigService::RemoteConfigService(RemoteConfigSettings settings) : settings_(std::move(settings)) {
    if (settings_.keptPath.empty()) return;
    std::string error;
    // A missing file leaves the error empty, so a first run starts from the defaults without
    // logging anything.
    if (auto kept = LoadKeptConfig(settings_.keptPath, &error)) {
        config_ = std::move(kept->config);
        configUrl_ = std::move(kept->url);
        configEtag_ = std::move(kept->etag);
        source_ = ConfigSource::Kept;
    } else if (!error.empty()) {
        engine::Log::Error(error);
    }
}

RemoteConfigService::~RemoteConfigService() {
    {
        // The flag is set under the mutex so that the worker cannot check its wait condition, miss
        // the change and then sleep through the notification. Jobs not yet begun are dropped.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // The worker uses the members of this object, so it must have ended before they are destroyed.
    // A running download watches the stop flag and gives up early.
    if (worker_.joinable()) worker_.join();
}

// Trailing slashes of the base are dropped, so "base//" with the environment "live" gives
// "base/live.json". An empty result means there is no address to ask.
std::string RemoteConfigService::FetchAddress() const {
    if (settings_.baseAddress.empty()) return "";
    std::string base = settings_.baseAddress;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + engine::PercentEncode(environmentId_) + ".json";
}

RemoteConfigService::HandlerId RemoteConfigService::AddFetchCompleted(FetchCompletedHandler handler) {
    const HandlerId id = nextHandlerId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void RemoteConfigService::RemoveFetchCompleted(HandlerId id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void RemoteConfigService::RequestFetch() {
    const std::string url = FetchAddress();
    std::lock_guard lock(mutex_);
    if (url.empty()) {
        // Nothing to ask: the fetch fails at once, and is still delivered from the frame hook.
        Done done;
        done.response.error = "no remote configuration address is set";
        done.noAddress = true;
        done_.push_back(std::move(done));
        return;
    }
    // The kept tag is only worth sending to the address that gave it.
    Job job{url, url == configUrl_ ? configEtag_ : std::string(), expected_};
    if (!engine::kHasThreads) {
        StartWithoutThreads(job);
        return;
    }
    jobs_.push_back(std::move(job));
    // Counts jobs queued or running on the worker. Jobs run without threads return above and are
    // never counted.
    ++outstanding_;
    // The thread is created by the first job that needs it and then reused. It blocks on the mutex
    // until this method returns.
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    wake_.notify_one();
}

void RemoteConfigService::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping wins over waiting jobs.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Run with the mutex free, so that requests and delivery do not block for the length of a
        // download.
        Done done = RunJob(job);
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        done_.push_back(std::move(done));
        // Lowered under the same lock that queued the result: whoever sees zero also finds every
        // result in the queue.
        --outstanding_;
        finished_.notify_all();
    }
}

// Waits for the worker only and delivers nothing: DeliverCompleted must still be called
// afterwards. Without threads the count stays zero, so this returns at once even while a browser
// download is running.
void RemoteConfigService::WaitForOutstanding() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return outstanding_ == 0; });
}

void RemoteConfigService::StartWithoutThreads(const Job& job) {
    // With mutex_ held. No worker to hand the job to: an http(s) address goes to the
    // browser's fetch, whose answer comes between frames; a file is read now.
    const bool web = job.url.rfind("http://", 0) == 0 || job.url.rfind("https://", 0) == 0;
    if (!web || !engine::HttpGet::Available()) {
        // This blocks the caller with the mutex held, so neither RunJob nor Complete may lock it.
        done_.push_back(RunJob(job));
        return;
    }
    engine::HttpGetRequest request;
    request.url = job.url;
    request.ifNoneMatch = job.etag;
    request.timeout = settings_.limits.totalTimeout;
    request.maxBodyBytes = settings_.limits.maxBodyBytes;
    // The callback locks the mutex held here, so it must not run before Start returns. It captures
    // the job by value because it outlives this call.
    auto get = engine::HttpGet::Start(request, [this, job](const engine::HttpGetResult& result) {
        FetchOutcome outcome;
        if (result.status == 304) {
            outcome.kind = FetchOutcome::Kind::NotModified;
        } else if (result.status >= 200 && result.status < 300 && result.error.empty()) {
            outcome.kind = FetchOutcome::Kind::Body;
            outcome.body = result.body;
            outcome.etag = result.etag;
        } else {
            outcome.error = !result.error.empty() ? result.error : "HTTP status " + std::to_string(result.status);
        }
        Done done = Complete(job, outcome);
        std::lock_guard lock(mutex_);
        done_.push_back(std::move(done));
    });
    if (!get) {
        Done done;
        done.url = job.url;
        done.response.error = "the browser refused to start the download";
        done_.push_back(std::move(done));
        return;
    }
    downloads_.push_back(std::move(get));
}

RemoteConfigService::Done RemoteConfigService::RunJob(const Job& job) {
    return Complete(job, FetchDocument({job.url, job.etag, settings_.limits}, stopping_));
}

// Normally runs on the worker, so it leaves the configuration in use alone and hands everything
// over in the returned result.
RemoteConfigService::Done RemoteConfigService::Complete(const Job& job, const FetchOutcome& outcome) {
    Done done;
    done.url = job.url;
    if (outcome.kind == FetchOutcome::Kind::NotModified) {
        done.response.status = FetchResponse::Status::NotModified;
        return done;
    }
    if (outcome.kind == FetchOutcome::Kind::Failed) {
        // Only the error is filled in: the failure rests on the status a new response starts with.
        done.response.error = outcome.error;
        return done;
    }
    auto parsed = ParseConfigDocument(outcome.body, job.expected, &done.response.error);
    // Leaving before the save keeps the previous good document on disk when the new one is
    // unusable.
    if (!parsed) return done;
    nlohmann::json doc = std::move(*parsed);
    done.response.status = FetchResponse::Status::Fetched;
    done.config = std::move(doc);
    // A tag that could not be sent back is not worth keeping (nor safe to write out).
    done.etag = IsSendableEtag(outcome.etag) ? outcome.etag : std::string();
    // Saved before delivery, so the file may be newer than the values in use. A failed save is
    // only logged, and the document is still delivered.
    if (!settings_.keptPath.empty()) {
        std::string error;
        if (!SaveKeptConfig(settings_.keptPath, {done.url, done.etag, done.config}, &error))
            engine::Log::Error(error);
    }
    return done;
}

void RemoteConfigService::DeliverCompleted() {
    std::deque<Done> finished;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets handlers run with the mutex free, so one may call
        // RequestFetch. A result queued meanwhile waits for the next call.
        finished.swap(done_);
    }
    for (Done& done : finished) {
        switch (done.response.status) {
            case FetchResponse::Status::Fetched:
                // The document is replaced whole, not merged: a key the new one lacks falls back
                // to the caller's default. This happens before the handlers run, so they read the
                // new values.
                config_ = std::move(done.config);
                configUrl_ = std::move(done.url);
                configEtag_ = std::move(done.etag);
                source_ = ConfigSource::Network;
                break;
            case FetchResponse::Status::NotModified:
                // The server confirmed the kept document: it is what the network serves now.
                source_ = ConfigSource::Network;
                break;
            // The configuration and its source stay as they were, so values from an earlier fetch
            // remain in use.
            case FetchResponse::Status::Failed:
                if (done.noAddress)
                    // A build without a server is configured that way: nothing went wrong.
                    engine::Log::Info(done.response.error + "; " +
                                      (source_ == ConfigSource::Kept ? "the kept configuration applies"
                                                                     : "the defaults apply"));
                else
                    engine::Log::Error("remote configuration fetch failed: " + done.response.error);
                break;
        }
        ++fetchesCompleted_;
        // A handler may remove itself (or another) while it runs: call only those still registered.
        std::vector<HandlerId> ids;
        // A handler added during these calls is not in the snapshot and first hears of the next
        // result.
        for (const auto& h : handlers_) ids.push_back(h.first);
        for (const HandlerId id : ids) {
            auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                   [id](const auto& h) { return h.first == id; });
            if (it == handlers_.end()) continue;
            FetchCompletedHandler handler = it->second;  // a copy: the list may change under it
            handler(done.response);
        }
    }
}

// The pointer is good only until a delivery replaces the document, so the getters copy the value
// out at once.
const nlohmann::json* RemoteConfigService::Find(const std::string& key) const {
    auto it = config_.find(key);
    return it == config_.end() ? nullptr : &*it;
}

// Nothing is converted: 1 or "true" under the key gives the default.
bool RemoteConfigService::GetBool(const std::string& key, bool defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

std::string RemoteConfigService::GetString(const std::string& key, const std::string& defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

// A value with a fraction part, even 3.0, or one outside int's range, such as 3000000000, gives
// the default instead of being rounded or cut.
int RemoteConfigService::GetInt(const std::string& key, int defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v ? IntOf(*v).value_or(defaultValue) : defaultValue;
}

float RemoteConfigService::GetFloat(const std::string& key, float defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v ? FloatOf(*v).value_or(defaultValue) : defaultValue;
}

}  // namespace services

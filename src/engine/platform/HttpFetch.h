// One HTTP GET through the browser's fetch, for a build without threads (the browser build):
// it starts at once and its outcome comes from the browser's event loop, between frames. The
// desktop downloads on a worker with its own client instead, and has none of this.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpGetRequest {
    std::string url;
    std::string ifNoneMatch;  // empty sends none
    std::chrono::milliseconds timeout{10000};
    std::size_t maxBodyBytes = 64 * 1024;
};

struct HttpGetResult {
    int status = 0;     // 0: no response (refused, timed out, cancelled)
    std::string body;   // at most maxBodyBytes; longer bodies fail
    std::string etag;   // the response's ETag header, if it sent one
    std::string error;  // why it failed, for the log
};

class HttpGet {
public:
    // Whether this build fetches this way.
    static bool Available();
    // Starts the download; `done` is called once, later, unless the handle is gone first
    // (dropping it cancels the download). Null when none can be started.
    static std::unique_ptr<HttpGet> Start(const HttpGetRequest& request,
                                          std::function<void(const HttpGetResult&)> done);
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    struct State;  // the download's, shared with the browser's callback

private:
    HttpGet() = default;
    std::shared_ptr<State> state_;
};

}  // namespace engine

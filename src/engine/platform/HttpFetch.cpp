/*
 * Runs an HTTP GET through the browser's fetch in an Emscripten build; elsewhere Available is
 * false and Start returns null. Start fills a shared State and passes its raw pointer to the
 * browser, while State holds a reference to itself until the answer comes. Finished takes that
 * reference back, builds the result, closes the fetch and calls done unless the handle was
 * destroyed first.
 */
#include "engine/platform/HttpFetch.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#endif

namespace engine {

struct HttpGet::State {
    std::function<void(const HttpGetResult&)> done;
    HttpGetRequest request;
    bool cancelled = false;
#if defined(__EMSCRIPTEN__)
    emscripten_fetch_t* fetch = nullptr;
    std::shared_ptr<State> self;  // alive while the browser may still call back
#endif
};

#if defined(__EMSCRIPTEN__)
namespace {
// `wanted` must be in lower case, since only the header's side is lowered. The first matching line
// wins, and a missing header gives an empty string.
std::string HeaderValue(emscripten_fetch_t* fetch, const char* wanted) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    // One byte more than the length, for the terminator the call writes; the resize below drops it
    // again.
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    text.resize(length);
    // Lines of "name: value"; names are matched without case.
    size_t start = 0;
    const size_t wantedLength = std::strlen(wanted);
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t colon = line.find(':');
        // Compares lengths first: "ETag: x" has its colon at 4, the length of "etag". A line
        // without a colon gives npos and is skipped too.
        if (colon != wantedLength) continue;
        bool same = true;
        for (size_t i = 0; i < colon && same; ++i)
            same = std::tolower(static_cast<unsigned char>(line[i])) == wanted[i];
        if (!same) continue;
        std::string value = line.substr(colon + 1);
        const auto first = value.find_first_not_of(" \t\r");
        const auto last = value.find_last_not_of(" \t\r");
        return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
    return {};
}

// Serves both success and error, so statuses such as 304 and 404 arrive here as well and are told
// apart by result.status.
void Finished(emscripten_fetch_t* fetch) {
    auto* raw = static_cast<HttpGet::State*>(fetch->userData);
    // Moving self out breaks the cycle that kept State alive. The local pointer holds it until
    // this function returns, even if done destroys the HttpGet.
    std::shared_ptr<HttpGet::State> state = std::move(raw->self);
    state->fetch = nullptr;
    HttpGetResult result;
    result.status = fetch->status;
    if (fetch->status == 0) {
        result.error = "no response (refused, offline or timed out)";
    } else if (fetch->numBytes > state->request.maxBodyBytes) {
        result.error = "the document is over " + std::to_string(state->request.maxBodyBytes) + " bytes";
    } else {
        // Body and tag are copied out because closing the fetch releases its memory. error stays
        // empty here whatever the status, so the caller must check both.
        result.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        result.etag = HeaderValue(fetch, "etag");
    }
    emscripten_fetch_close(fetch);
    if (!state->cancelled && state->done) state->done(result);
}
}  // namespace

bool HttpGet::Available() {
    return true;
}

std::unique_ptr<HttpGet> HttpGet::Start(const HttpGetRequest& request,
                                        std::function<void(const HttpGetResult&)> done) {
    std::unique_ptr<HttpGet> handle(new HttpGet());
    handle->state_ = std::make_shared<State>();
    State& state = *handle->state_;
    state.done = std::move(done);
    state.request = request;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // At least 1 ms, because a timeout of zero means no limit to the browser.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max<long long>(1, request.timeout.count()));
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    // The kept document's tag: a server that still holds it answers 304 without a body.
    const char* headers[] = {"If-None-Match", request.ifNoneMatch.c_str(), nullptr};
    if (!request.ifNoneMatch.empty()) attr.requestHeaders = headers;
    attr.userData = &state;
    // Set before the fetch begins, so that State outlives a handle dropped while the request is
    // running.
    state.self = handle->state_;
    state.fetch = emscripten_fetch(&attr, request.url.c_str());
    if (!state.fetch) {
        // With no fetch there will be no callback to release self, so the cycle is broken here.
        state.self.reset();
        return nullptr;
    }
    return handle;
}

HttpGet::~HttpGet() {
    if (!state_) return;
    // Does not abort the request; Finished reads this flag and skips done.
    state_->cancelled = true;
    // The browser still calls back once; the state stays until then and tells no one.
}
#else
bool HttpGet::Available() {
    return false;
}

// Null means nothing was started, and done is never called.
std::unique_ptr<HttpGet> HttpGet::Start(const HttpGetRequest&, std::function<void(const HttpGetResult&)>) {
    return nullptr;
}

HttpGet::~HttpGet() = default;
#endif

}  // namespace engine

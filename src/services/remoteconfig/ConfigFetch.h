// One download of a configuration document over libcurl (loaded for the download only), within
// hard limits: the connect and whole-transfer timeouts, a body cap, http and https only
// (redirects too, and only a few of them), TLS verified. A file:// address is read the same
// way for play-testing.
// Blocking: the remote configuration service calls it on its worker thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace services {

struct FetchLimits {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{10000};
    std::size_t maxBodyBytes = 64 * 1024;
    long maxRedirects = 3;
};

struct FetchRequest {
    std::string url;
    std::string ifNoneMatch;  // the kept document's entity tag; empty sends none
    FetchLimits limits;
};

struct FetchOutcome {
    enum class Kind { Body, NotModified, Failed } kind = Kind::Failed;
    std::string body;   // Kind::Body: the whole document, at most maxBodyBytes
    std::string etag;   // the server's entity tag for it, if it sent one
    std::string error;  // Kind::Failed: why, for the log
};

// Downloads `request.url`. Returns early, as failed, once `cancel` turns true.
FetchOutcome FetchDocument(const FetchRequest& request, const std::atomic<bool>& cancel);

// An entity tag fit to send back: printable ASCII, no line breaks, of sane length.
bool IsSendableEtag(const std::string& etag);

}  // namespace services

#include "services/remoteconfig/ConfigFetch.h"

#include <sys/stat.h>

#include <memory>
#include <optional>

#include "services/remoteconfig/CurlLibrary.h"

namespace services {

namespace {

// Shared by the two callbacks and read once the loop ends; tooLarge tells a stop at the size limit
// from other write failures.
struct Transfer {
    std::string body;
    std::string etag;
    std::size_t maxBody = 0;
    bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Counts the bytes that really arrive, which covers a response that announces no length. With
    // a cap of 65536 and 60000 held, another 6000 is refused; reaching the cap exactly is allowed.
    if (t->body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Called with one header line at a time, not null-terminated, hence the explicit length. Header
// names ignore case, so the name is lowered before comparing; the value keeps its case and its
// quotes, and loses the line ending in Trim.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    const std::string line(data, n);
    // Each response of a redirect chain starts with its status line: only the last one counts.
    if (line.rfind("HTTP/", 0) == 0) t->etag.clear();
    constexpr std::string_view kName = "etag:";
    if (line.size() > kName.size()) {
        std::string name = line.substr(0, kName.size());
        // The cast matters: tolower is undefined for negative values, which a signed char can
        // hold.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == kName) t->etag = Trim(line.substr(kName.size()));
    }
    return n;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The local path a file:// address names ("file:///p" or "file://localhost/p", percent-
// decoded); empty when it names another host or cannot be read as one.
std::string LocalPathOf(const std::string& url) {
    std::string rest = url.substr(std::string_view("file://").size());
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(std::string_view("localhost").size());
    if (rest.empty() || rest[0] != '/') return "";
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && HexDigit(rest[i + 1]) >= 0 &&
            HexDigit(rest[i + 2]) >= 0) {
            path += static_cast<char>(HexDigit(rest[i + 1]) * 16 + HexDigit(rest[i + 2]));
            i += 2;
        } else if (rest[i] == '?' || rest[i] == '#') {
            break;
        } else {
            path += rest[i];
        }
    }
    return path;
}

// Handles that give themselves back through the loaded library.
struct EasyDeleter {
    // Borrowed from the lease, which must outlive the handle.
    const CurlApi* api;
    void operator()(CURL* c) const { api->easy_cleanup(c); }
};
struct MultiDeleter {
    const CurlApi* api;
    void operator()(CURLM* m) const { api->multi_cleanup(m); }
};
struct ListDeleter {
    const CurlApi* api;
    void operator()(curl_slist* l) const { api->slist_free_all(l); }
};

}  // namespace

// The tag is copied as it stands into a request header, where a line break would start another
// header. Spaces and quotes pass; 256 characters are accepted, 257 are not.
bool IsSendableEtag(const std::string& etag) {
    if (etag.empty() || etag.size() > 256) return false;
    for (const char c : etag)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return false;
    return true;
}

namespace {
// Reading a FIFO or a device would block the worker past any timeout (and past cancelling):
// only a regular file is a document.
bool IrregularLocalFile(const std::string& url) {
    struct stat st {};
    const std::string path = LocalPathOf(url);
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// The transfer's limits, protocols, checks and callbacks.
void SetTransferOptions(const CurlApi& api, CURL* c, const FetchRequest& request, bool isFile, Transfer& t) {
    api.easy_setopt(c, CURLOPT_URL, request.url.c_str());
    // A file:// address comes only from the game's settings or its command line; no server
    // may redirect to one.
    api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, isFile ? "file" : "http,https");
    api.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(c, CURLOPT_MAXREDIRS, request.limits.maxRedirects);
    api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.limits.connectTimeout.count()));
    api.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.limits.totalTimeout.count()));
    api.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.limits.maxBodyBytes));
    api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // timeouts must not raise signals in a thread
    api.easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    api.easy_setopt(c, CURLOPT_WRITEDATA, &t);
    api.easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    api.easy_setopt(c, CURLOPT_HEADERDATA, &t);
}

// Runs the transfer to its end; nothing when `cancel` was set first. The multi interface
// lets the worker look at `cancel` while the transfer waits.
std::optional<CURLcode> RunTransfer(const CurlApi& api, CURLM* multi, CURL* c, const std::atomic<bool>& cancel) {
    api.multi_add_handle(multi, c);
    int running = 1;
    while (running > 0) {
        if (cancel) {
            api.multi_remove_handle(multi, c);
            return std::nullopt;
        }
        if (api.multi_perform(multi, &running) != CURLM_OK) break;
        if (running > 0) api.multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    CURLcode result = CURLE_FAILED_INIT;
    int queued = 0;
    while (CURLMsg* msg = api.multi_info_read(multi, &queued))
        if (msg->msg == CURLMSG_DONE) result = msg->data.result;
    api.multi_remove_handle(multi, c);
    return result;
}

// What a finished transfer gave: a document, not modified, or why neither.
FetchOutcome Outcome(const CurlApi& api, CURL* c, const FetchRequest& request, CURLcode result, bool isFile,
                     bool sentEtag, Transfer& t) {
    FetchOutcome out;
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        out.error = "the document is larger than " + std::to_string(request.limits.maxBodyBytes) + " bytes";
        return out;
    }
    if (result != CURLE_OK) {
        out.error = api.easy_strerror(result);
        return out;
    }
    long status = 0;
    api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (isFile) status = 200;  // a read file has no status
    if (status == 304 && sentEtag) {
        out.kind = FetchOutcome::Kind::NotModified;
        return out;
    }
    if (status != 200) {
        out.error = "HTTP status " + std::to_string(status);
        return out;
    }
    out.kind = FetchOutcome::Kind::Body;
    out.body = std::move(t.body);
    out.etag = std::move(t.etag);
    return out;
}
}  // namespace

// In steps: the library and its handles, the local file's kind, the transfer's options and
// headers, the transfer, then its outcome.
FetchOutcome FetchDocument(const FetchRequest& request, const std::atomic<bool>& cancel) {
    FetchOutcome out;
    // Declared first, so the handles below are given back before the library may unload.
    const CurlLease curl = AcquireCurl(out.error);
    if (!curl) return out;
    const CurlApi& api = *curl;
    std::unique_ptr<CURL, EasyDeleter> easy(api.easy_init(), EasyDeleter{&api});
    std::unique_ptr<CURLM, MultiDeleter> multi(api.multi_init(), MultiDeleter{&api});
    if (!easy || !multi) {
        out.error = "cannot start a transfer";
        return out;
    }
    const bool isFile = request.url.rfind("file://", 0) == 0;
    if (isFile && IrregularLocalFile(request.url)) {
        out.error = "the document is not a regular file";
        return out;
    }
    Transfer t;
    t.maxBody = request.limits.maxBodyBytes;
    CURL* c = easy.get();
    SetTransferOptions(api, c, request, isFile, t);
    std::unique_ptr<curl_slist, ListDeleter> headers(api.slist_append(nullptr, "Accept: application/json"),
                                                     ListDeleter{&api});
    const bool sendsEtag = !isFile && IsSendableEtag(request.ifNoneMatch);
    if (sendsEtag)
        headers.reset(api.slist_append(headers.release(), ("If-None-Match: " + request.ifNoneMatch).c_str()));
    api.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    const std::optional<CURLcode> result = RunTransfer(api, multi.get(), c, cancel);
    if (!result) {
        out.error = "cancelled";
        return out;
    }
    return Outcome(api, c, request, *result, isFile, sendsEtag, t);
}

}  // namespace services

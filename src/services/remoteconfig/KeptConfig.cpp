#include "services/remoteconfig/KeptConfig.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/JsonText.h"
#include "engine/core/TextFile.h"

namespace services {

namespace {
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// write() may take fewer bytes than asked, so each pass resumes at the first unwritten byte. An
// interrupted call is retried; another error, or a zero return, is a failure.
bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

std::optional<KeptConfig> LoadKeptConfig(const std::string& path, std::string* error) {
    // A directory, FIFO or device in its place is refused without blocking, as is a file no
    // fetch could have written (too big, nested too deep).
    const engine::TextFile file = engine::ReadTextFile(path, kMaxKeptBytes);
    if (file.status == engine::TextFile::Status::Missing) {
        SetError(error, "");
        return std::nullopt;
    }
    if (!file) {
        SetError(error, file.error + "; starting from the defaults");
        return std::nullopt;
    }
    std::string why;
    const auto parsed = engine::ParseJson(file.text, kMaxDocumentDepth + 1, &why);
    const nlohmann::json doc = parsed ? *parsed : nlohmann::json();
    if (!doc.is_object() || !doc.contains("config") || !doc["config"].is_object()) {
        SetError(error, engine::QuoteForLog(path) + " is not a kept configuration" +
                            (parsed ? std::string() : " (" + why + ")") + "; starting from the defaults");
        return std::nullopt;
    }
    KeptConfig kept;
    if (doc.contains("url") && doc["url"].is_string()) kept.url = doc["url"].get<std::string>();
    if (doc.contains("etag") && doc["etag"].is_string()) kept.etag = doc["etag"].get<std::string>();
    kept.config = doc["config"];
    return kept;
}

bool SaveKeptConfig(const std::string& path, const KeptConfig& kept, std::string* error) {
    const nlohmann::json doc = {{"url", kept.url}, {"etag", kept.etag}, {"config", kept.config}};
    // Compact: the file is as small as the document received. An address given on the command
    // line may hold any bytes; writing it must not throw.
    const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot write " + temp + ": " + std::strerror(errno));
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot write " + path + ": " + std::strerror(written ? errno : writeErrno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is synced.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace services

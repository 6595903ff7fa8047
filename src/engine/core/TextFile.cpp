/*
 * Reads a file through POSIX descriptors and turns each outcome into a status plus a one-line
 * message. The path goes through the quoting helper before the open, so error messages can start
 * with it. Text is handed over only on success: bytes read before a failure are dropped.
 */
#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

TextFile ReadTextFile(const std::string& path, std::size_t maxBytes) {
    TextFile out;
    const std::string name = QuoteForLog(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        out.status = errno == ENOENT ? TextFile::Status::Missing : TextFile::Status::Unreadable;
        out.error = name + ": cannot read: " + std::strerror(errno);
        return out;
    }
    struct stat st {};
    // Checks the open descriptor, not the path, so the file tested is the one read. A failing
    // fstat also ends up here as NotRegular.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.status = TextFile::Status::NotRegular;
        out.error = name + ": not a regular file";
        return out;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        out.status = TextFile::Status::TooLarge;
        out.error = name + ": larger than " + std::to_string(maxBytes) + " bytes";
        return out;
    }
    // The file may grow while it is read: never take more than the cap.
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is built before close, which could change errno. The status keeps its
            // default, Unreadable.
            out.error = name + ": cannot read: " + std::strerror(errno);
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        // Tested before appending, so a file of exactly maxBytes passes. With a cap of 100000,
        // reads of 65536 and 34464 bytes fit; one more byte gives TooLarge.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            out.status = TextFile::Status::TooLarge;
            out.error = name + ": larger than " + std::to_string(maxBytes) + " bytes";
            return out;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    out.status = TextFile::Status::Ok;
    out.text = std::move(text);
    return out;
}

std::string QuoteForLog(const std::string& text, std::size_t maxBytes) {
    static const char* kHex = "0123456789abcdef";
    std::string out = "\"";
    std::size_t shown = 0;
    // The limit counts escaped output, with 1 added for the opening quote. An escape is never
    // split, so the last one may overrun by up to three characters.
    for (; shown < text.size() && out.size() < maxBytes + 1; ++shown) {
        const auto c = static_cast<unsigned char>(text[shown]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c >= 0x7f) {
            // Byte 0x1b becomes \x1b: high half 1, low half 11, which is 'b'.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace engine

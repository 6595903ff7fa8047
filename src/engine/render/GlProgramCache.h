// Linked shader programs kept in the data folder (GL_ARB_get_program_binary), so a start after
// the first skips compiling them. A program's key is a hash of the driver's identity and its
// full source; a kept file is checked (its key, size and checksum) before the driver sees it,
// and the driver may still refuse it (another driver build), in which case the program is
// compiled again and the file replaced. Files are read while the renderer starts, never on a
// frame's path, and written on a worker thread.
#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GlProgramCache {
public:
    struct Blob {
        uint32_t format = 0;
        std::vector<uint8_t> data;
    };

    // `directory` empty: nothing is kept.
    explicit GlProgramCache(std::string directory) : directory_(std::move(directory)) {}
    ~GlProgramCache();  // waits for the writes
    GlProgramCache(const GlProgramCache&) = delete;
    GlProgramCache& operator=(const GlProgramCache&) = delete;

    bool enabled() const { return !directory_.empty(); }
    // FNV-1a over the parts, each ended by a zero byte.
    static uint64_t Key(const std::vector<std::string>& parts);
    // The kept program of a key, checked; none when absent, damaged or of another key.
    std::optional<Blob> Read(uint64_t key) const;
    // Keeps a program (written atomically on a worker thread).
    void Write(uint64_t key, Blob blob);
    std::string PathOf(uint64_t key) const;

    // The file's layout: "CWPROG1\n", key, format, size (u32), FNV-1a of the data (u64), data.
    static std::vector<uint8_t> Encode(uint64_t key, const Blob& blob);
    static std::optional<Blob> Decode(uint64_t key, const std::vector<uint8_t>& file);

private:
    std::string directory_;
    std::vector<std::future<void>> writes_;
};

}  // namespace engine

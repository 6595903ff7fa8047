/*
 * Stores a linked program's binary as one file per key and gives it back after checking it. Write
 * encodes a header and the data on a background task; Read loads the file and hands it to Decode,
 * where a mismatch reads as no entry, so the caller falls back to compiling. Failed writes are
 * dropped silently for the same reason.
 */
#include "engine/render/GlProgramCache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Background.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr char kMagic[8] = {'C', 'W', 'P', 'R', 'O', 'G', '1', '\n'};
// 32 bytes: 8 magic, 8 key, 4 format, 4 size, 8 checksum; Encode and Decode must keep this order.
constexpr size_t kHeader = sizeof(kMagic) + 8 + 4 + 4 + 8;
constexpr uint32_t kMaxSize = 64u << 20;  // no program is near this; a bigger size is damage

// Passing the last result as h continues the hash, so several calls equal one over the joined
// bytes.
uint64_t Fnv(const uint8_t* p, size_t n, uint64_t h = 1469598103934665603ull) {
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}
// Bytes go out in the machine's own order, and Take reads them the same way.
template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &v, sizeof(T));
}
// Does no bounds check: Decode first makes sure the whole header is there.
template <typename T>
T Take(const std::vector<uint8_t>& in, size_t& at) {
    T v;
    std::memcpy(&v, in.data() + at, sizeof(T));
    at += sizeof(T);
    return v;
}
}  // namespace

GlProgramCache::~GlProgramCache() {
    for (auto& w : writes_)
        if (w.valid()) w.wait();
}

uint64_t GlProgramCache::Key(const std::vector<std::string>& parts) {
    uint64_t h = 1469598103934665603ull;
    const uint8_t zero = 0;
    for (const std::string& part : parts) {
        h = Fnv(reinterpret_cast<const uint8_t*>(part.data()), part.size(), h);
        // The zero byte keeps {"ab", "c"} and {"a", "bc"} apart.
        h = Fnv(&zero, 1, h);
    }
    return h;
}

std::string GlProgramCache::PathOf(uint64_t key) const {
    char name[40];
    std::snprintf(name, sizeof name, "program-%016llx.bin", static_cast<unsigned long long>(key));
    return (std::filesystem::path(directory_) / name).string();
}

std::vector<uint8_t> GlProgramCache::Encode(uint64_t key, const Blob& blob) {
    std::vector<uint8_t> out(sizeof(kMagic));
    out.reserve(kHeader + blob.data.size());
    std::memcpy(out.data(), kMagic, sizeof(kMagic));
    Put<uint64_t>(out, key);
    Put<uint32_t>(out, blob.format);
    Put<uint32_t>(out, static_cast<uint32_t>(blob.data.size()));
    Put<uint64_t>(out, Fnv(blob.data.data(), blob.data.size()));
    out.insert(out.end(), blob.data.begin(), blob.data.end());
    return out;
}

std::optional<GlProgramCache::Blob> GlProgramCache::Decode(uint64_t key, const std::vector<uint8_t>& file) {
    if (file.size() < kHeader || std::memcmp(file.data(), kMagic, sizeof(kMagic)) != 0) return std::nullopt;
    size_t at = sizeof(kMagic);
    if (Take<uint64_t>(file, at) != key) return std::nullopt;
    Blob blob;
    blob.format = Take<uint32_t>(file, at);
    const uint32_t size = Take<uint32_t>(file, at);
    const uint64_t sum = Take<uint64_t>(file, at);
    // The exact match turns away a truncated file and one with extra bytes: a 132-byte file must
    // state size 100.
    if (size == 0 || size > kMaxSize || file.size() - kHeader != size) return std::nullopt;
    blob.data.assign(file.begin() + static_cast<std::ptrdiff_t>(kHeader), file.end());
    if (Fnv(blob.data.data(), blob.data.size()) != sum) return std::nullopt;
    return blob;
}

std::optional<GlProgramCache::Blob> GlProgramCache::Read(uint64_t key) const {
    if (!enabled()) return std::nullopt;
    // Opened at the end so that tellg gives the size.
    std::ifstream in(PathOf(key), std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > static_cast<std::streamoff>(kMaxSize + kHeader)) return std::nullopt;
    std::vector<uint8_t> file(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(file.data()), size)) return std::nullopt;
    return Decode(key, file);
}

void GlProgramCache::Write(uint64_t key, Blob blob) {
    if (!enabled() || blob.data.empty()) return;
    // The task holds copies of what it needs, and the stored future lets the destructor wait for
    // it.
    writes_.push_back(RunInBackground([dir = directory_, path = PathOf(key), key,
                                                      blob = std::move(blob)] {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // Written beside the target and renamed over it, so a reader doesn't meet a half-written
        // file.
        const std::string temp = path + ".tmp";
        const std::vector<uint8_t> file = Encode(key, blob);
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
            out.close();
            // Checked after close, since buffered bytes may fail only when they are flushed.
            if (!out) {
                std::filesystem::remove(temp, ec);
                return;  // a full disk or a read-only folder: the next start compiles again
            }
        }
        std::filesystem::rename(temp, path, ec);
        if (ec) std::filesystem::remove(temp, ec);
    }));
}

}  // namespace engine

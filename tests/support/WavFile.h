// Reads the 16-bit PCM WAV files the game records, for tests that measure what was played.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// Loads a WAV file by walking its chunks and measures loudness over a stretch of time. Read sets
// `ok` only once a whole 16-bit PCM data chunk has been copied, so check it first: after a failure
// the format fields may already be filled.
struct WavFile {
    bool ok = false;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;  // interleaved

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }

    // Root mean square of all channels over [from, to) seconds, as a fraction of full scale.
    double Rms(double from, double to) const {
        // Negative times count as 0 and the end is capped at the last frame. At 48000 Hz, 0.5 to 1
        // s covers frames 24000 to 47999. An empty stretch gives 0, just as silence does.
        const auto a = static_cast<size_t>(std::max(0.0, from) * sampleRate);
        const auto b = std::min(frames(), static_cast<size_t>(std::max(0.0, to) * sampleRate));
        if (b <= a) return 0;
        double sum = 0;
        for (size_t f = a; f < b; ++f)
            for (int c = 0; c < channels; ++c) {
                const double v =
                    samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0;
                sum += v * v;
            }
        return std::sqrt(sum / static_cast<double>((b - a) * static_cast<size_t>(channels)));
    }

    static WavFile Read(const std::string& path) {
        WavFile w;
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // WAV numbers are stored low byte first. The uint8_t casts keep bytes of 0x80 and above
        // from being sign-extended.
        auto u16 = [&](size_t at) {
            return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                         (static_cast<uint8_t>(bytes[at + 1]) << 8));
        };
        auto u32 = [&](size_t at) {
            return static_cast<uint32_t>(u16(at)) | (static_cast<uint32_t>(u16(at + 2)) << 16);
        };
        // A file that cannot be opened yields no bytes and ends here too, with `ok` still false.
        if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
            std::memcmp(&bytes[8], "WAVE", 4) != 0)
            return w;
        size_t at = 12;
        bool haveFormat = false;
        while (at + 8 <= bytes.size()) {
            const uint32_t size = u32(at + 4);
            const size_t body = at + 8;
            if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
                // Format code 1 is plain PCM.
                if (u16(body) != 1) return w;
                w.channels = u16(body + 2);
                w.sampleRate = static_cast<int>(u32(body + 4));
                w.bitsPerSample = u16(body + 14);
                haveFormat = true;
            } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
                if (!haveFormat || w.bitsPerSample != 16 || body + size > bytes.size()) return w;
                w.samples.resize(size / 2);
                for (size_t i = 0; i < w.samples.size(); ++i)
                    w.samples[i] = static_cast<int16_t>(u16(body + 2 * i));
                w.ok = true;
                return w;
            }
            // Chunks are padded to an even length that `size` leaves out: a 5-byte body moves on
            // by 6.
            at = body + size + (size & 1);
        }
        return w;
    }
};

}  // namespace testing_support

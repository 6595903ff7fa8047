// Writes 16-bit PCM WAV files as they grow: the header is written with empty sizes on Open
// and completed on Close, so a long recording never has to sit in memory.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace engine {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False when the file cannot be created.
    bool Open(const std::string& path, int sampleRate, int channels);
    // Appends interleaved frames (frames * channels samples).
    void Write(const int16_t* samples, size_t frames);
    // Completes the header and closes the file; false when any write failed.
    bool Close();
    bool isOpen() const { return out_.is_open(); }
    uint64_t frames() const { return frames_; }

private:
    std::ofstream out_;
    int channels_ = 2;
    uint64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace engine

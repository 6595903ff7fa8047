/*
 * Streams samples to disk behind a 44-byte header whose two size fields are filled in when the
 * file closes. Header numbers are split into bytes by hand, low byte first, so they come out the
 * same on any machine. A failed write is remembered until the next Open, and Close reports it.
 */
#include "engine/audio/WavWriter.h"

#include <bit>

namespace engine {

namespace {
void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    out.write(b, 4);
}
}  // namespace

bool WavWriter::Open(const std::string& path, int sampleRate, int channels) {
    // Completes any recording still open before its counters are reset.
    Close();
    channels_ = channels;
    frames_ = 0;
    failed_ = false;
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return false;
    out_.write("RIFF", 4);
    Put32(out_, 36);  // completed on Close
    out_.write("WAVEfmt ", 8);
    Put32(out_, 16);
    Put16(out_, 1);  // PCM
    Put16(out_, static_cast<uint16_t>(channels));
    Put32(out_, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(out_, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out_, static_cast<uint16_t>(channels * 2));
    Put16(out_, 16);
    out_.write("data", 4);
    Put32(out_, 0);
    return static_cast<bool>(out_);
}

void WavWriter::Write(const int16_t* samples, size_t frames) {
    if (!out_.is_open() || frames == 0) return;
    const size_t count = frames * static_cast<size_t>(channels_);
    // WAV samples are little-endian, so a machine of that order can write the block unchanged.
    if constexpr (std::endian::native == std::endian::little) {
        out_.write(reinterpret_cast<const char*>(samples), static_cast<std::streamsize>(count * 2));
    } else {
        for (size_t i = 0; i < count; ++i) Put16(out_, static_cast<uint16_t>(samples[i]));
    }
    if (!out_) failed_ = true;
    frames_ += frames;
}

bool WavWriter::Close() {
    if (!out_.is_open()) return !failed_;
    const uint64_t bytes = frames_ * static_cast<uint64_t>(channels_) * 2;
    // A RIFF file cannot describe more than 4 GiB; the sizes saturate and the data stays readable.
    const uint32_t data = bytes > 0xffffffffull - 36 ? 0xffffffffu - 36 : static_cast<uint32_t>(bytes);
    // The field at 4 counts everything after itself, the one at 40 only the samples: 100 stereo
    // frames give 436 and 400.
    out_.seekp(4);
    Put32(out_, 36 + data);
    out_.seekp(40);
    Put32(out_, data);
    out_.flush();
    if (!out_) failed_ = true;
    out_.close();
    return !failed_;
}

}  // namespace engine

// A sound as the engine plays it: a named mono buffer of 16-bit PCM samples at a fixed rate.
// Clips are immutable once made and shared between every player that uses them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    size_t frames() const { return samples_.size(); }
    // Length in seconds at pitch 1.
    double length() const {
        return sampleRate_ > 0 ? static_cast<double>(samples_.size()) / sampleRate_ : 0.0;
    }
    // Unique per clip made in this process, so devices can cache uploads without aliasing.
    uint64_t serial() const { return serial_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<int16_t> samples_;
    uint64_t serial_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine

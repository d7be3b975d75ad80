#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace sound {

// A 16-bit stereo 44.1 kHz WAV file written as the samples come; Close() sets its lengths.
class WavFile {
public:
    explicit WavFile(const std::string& path);

    // Frames of interleaved left and right samples.
    void Write(const std::int16_t* frames, std::size_t count);
    // Whether everything reached the file.
    bool Close();

private:
    std::ofstream out_;
    std::uint32_t dataBytes_ = 0;
};

}  // namespace sound

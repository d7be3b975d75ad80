/*
 * Writes a WAV file whose length is not known until the end. The constructor puts down a header
 * with zero lengths, Write appends samples and counts their bytes in dataBytes_, and Close goes
 * back to rewrite the header with that count, so it must come after the last Write.
 */
#include "stage/sound/WavFile.h"

#include <array>

#include "stage/sound/Mixer.h"

namespace sound {

namespace {

// Least significant byte first, whatever the machine's own order, as RIFF requires.
void PutU32(char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::array<char, 44> Header(std::uint32_t dataBytes) {
    std::array<char, 44> header{'R', 'I', 'F', 'F', 0,   0,   0,   0, 'W', 'A', 'V',
                                'E', 'f', 'm', 't', ' ', 16,  0,   0, 0,   1,   0,
                                2,   0,   0,   0,   0,   0,   0,   0, 0,   0,   4,
                                0,   16,  0,   'd', 'a', 't', 'a', 0, 0,   0,   0};
    // The RIFF length leaves out the file's first 8 bytes: 44 - 8 = 36, plus the samples.
    PutU32(&header[4], 36 + dataBytes);
    PutU32(&header[24], kOutputRate);
    PutU32(&header[28], kOutputRate * 4);
    PutU32(&header[40], dataBytes);
    return header;
}

}  // namespace

WavFile::WavFile(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {
    out_.write(Header(0).data(), 44);
}

void WavFile::Write(const std::int16_t* frames, std::size_t count) {
    for (std::size_t i = 0; i < 2 * count; ++i) {
        const char bytes[2] = {static_cast<char>(frames[i] & 0xFF),
                               static_cast<char>((frames[i] >> 8) & 0xFF)};
        out_.write(bytes, 2);
    }
    dataBytes_ += static_cast<std::uint32_t>(4 * count);
}

bool WavFile::Close() {
    out_.seekp(0);
    out_.write(Header(dataBytes_).data(), 44);
    out_.close();
    // The fail state of an earlier write stays set, so it shows here too.
    return !out_.fail();
}

}  // namespace sound

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Just enough of an SWF reader to check what the writer produced: the
// header, and the tags as code and body.
struct SwfTag {
    uint16_t code = 0;
    std::vector<uint8_t> body;
};

struct SwfFile {
    std::string signature;  // "FWS" or "CWS"
    int version = 0;
    uint32_t fileLength = 0;
    size_t decodedLength = 0;  // 8 + the bytes after the header, inflated
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    uint16_t frameRate88 = 0;  // 8.8 fixed point
    uint16_t frameCount = 0;
    std::vector<SwfTag> tags;  // up to and including End
};

// Throws std::runtime_error on anything malformed.
SwfFile ReadSwf(const std::vector<uint8_t>& bytes);
// The tags inside a tag list (a DefineSprite body after its id and frame count).
std::vector<SwfTag> ReadTags(const std::vector<uint8_t>& data, size_t offset);

// Most-significant-first bit fields over a byte buffer.
class TestBitReader {
public:
    TestBitReader(const std::vector<uint8_t>& data, size_t offset)
        : data_(data), bit_(offset * 8) {}
    uint32_t UB(int bits);
    int32_t SB(int bits);
    void Align() { bit_ = (bit_ + 7) / 8 * 8; }
    size_t ByteOffset() const { return bit_ / 8; }

private:
    const std::vector<uint8_t>& data_;
    size_t bit_;
};

/*
 * A small SWF reader for tests that takes a file apart into header fields and raw tags. It checks
 * the signature, unpacks the body if it is compressed, reads the stage rectangle bit by bit, and
 * then splits the byte-aligned rest into tags. Malformed input ends in a std::runtime_error, not
 * in a partial result.
 */
#include "movies/tests/SwfTestReader.h"

#include <zlib.h>

#include <stdexcept>

// Bits come from the top of each byte down: three bits of 0xa0 give 101, which is 5. The bound is
// checked for each bit, and a width of 0 reads nothing and returns 0.
uint32_t TestBitReader::UB(int bits) {
    uint32_t value = 0;
    for (int i = 0; i < bits; ++i, ++bit_) {
        if (bit_ / 8 >= data_.size()) {
            throw std::runtime_error("bit field runs past the end");
        }
        value = value << 1 | ((data_[bit_ / 8] >> (7 - bit_ % 8)) & 1u);
    }
    return value;
}

int32_t TestBitReader::SB(int bits) {
    // Without this the sign mask below would shift by -1.
    if (bits == 0) {
        return 0;
    }
    const uint32_t raw = UB(bits);
    const uint32_t sign = 1u << (bits - 1);
    // Extends the sign: for six bits, 44 ^ 32 is 12, and 12 - 32 is -20.
    return static_cast<int32_t>((raw ^ sign) - sign);
}

namespace {

uint16_t U16(const std::vector<uint8_t>& data, size_t at) {
    if (at + 2 > data.size()) {
        throw std::runtime_error("truncated");
    }
    return static_cast<uint16_t>(data[at] | data[at + 1] << 8);
}

uint32_t U32(const std::vector<uint8_t>& data, size_t at) {
    // The upper half is widened to unsigned first, so the shift cannot run into an int's sign bit.
    return U16(data, at) | static_cast<uint32_t>(U16(data, at + 2)) << 16;
}

}  // namespace

std::vector<SwfTag> ReadTags(const std::vector<uint8_t>& data, size_t at) {
    std::vector<SwfTag> tags;
    while (true) {
        const uint16_t header = U16(data, at);
        at += 2;
        SwfTag tag;
        // The upper ten bits are the code and the lower six the length: 0x0243 is code 9 with 3
        // bytes. A length of 0x3f means that a 32-bit length follows.
        tag.code = header >> 6;
        size_t length = header & 0x3f;
        if (length == 0x3f) {
            length = U32(data, at);
            at += 4;
        }
        if (at + length > data.size()) {
            throw std::runtime_error("tag runs past the end");
        }
        tag.body.assign(data.begin() + static_cast<long>(at),
                        data.begin() + static_cast<long>(at + length));
        at += length;
        tags.push_back(std::move(tag));
        // Code 0 ends the list and must use up the data. If it is absent, the next header read
        // throws, so the loop still ends.
        if (tags.back().code == 0) {
            if (at != data.size()) {
                throw std::runtime_error("bytes after End");
            }
            return tags;
        }
    }
}

SwfFile ReadSwf(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 8) {
        throw std::runtime_error("too short");
    }
    SwfFile file;
    file.signature.assign(bytes.begin(), bytes.begin() + 3);
    file.version = bytes[3];
    file.fileLength = U32(bytes, 4);
    std::vector<uint8_t> data(bytes.begin(), bytes.begin() + 8);
    if (file.signature == "FWS") {
        data = bytes;
    } else if (file.signature == "CWS") {
        data.resize(file.fileLength);
        // uncompress takes the room available in size and returns the bytes it wrote, which the
        // resize below then uses.
        uLongf size = file.fileLength - 8;
        if (uncompress(data.data() + 8, &size, bytes.data() + 8,
                       static_cast<uLong>(bytes.size() - 8)) != Z_OK) {
            throw std::runtime_error("bad zlib stream");
        }
        data.resize(8 + size);
    } else {
        throw std::runtime_error("not SWF");
    }
    file.decodedLength = data.size();
    TestBitReader bits(data, 8);
    const int n = static_cast<int>(bits.UB(5));
    file.xMin = bits.SB(n);
    file.xMax = bits.SB(n);
    file.yMin = bits.SB(n);
    file.yMax = bits.SB(n);
    // The rectangle may end in mid-byte, while the fields after it start on a whole one.
    bits.Align();
    size_t at = bits.ByteOffset();
    file.frameRate88 = U16(data, at);
    file.frameCount = U16(data, at + 2);
    file.tags = ReadTags(data, at + 4);
    return file;
}

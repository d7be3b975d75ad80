/*
 * Packs SWF bit fields and little-endian numbers into one growing byte vector. Bit writes use up
 * the last byte from its top bit down, with freeBits_ counting what is left of it; byte writes
 * first set that count to zero, so the two kinds can be mixed. The width helpers give the field
 * size to pass to the bit writers.
 */
#include "movies/BitWriter.h"

#include <cmath>

namespace movies {

void BitWriter::WriteUB(int bits, uint32_t value) {
    for (int bit = bits - 1; bit >= 0; --bit) {
        if (freeBits_ == 0) {
            // A new byte starts as zero, so only set bits need storing and any padding is already
            // in place.
            bytes_.push_back(0);
            freeBits_ = 8;
        }
        --freeBits_;
        if ((value >> bit) & 1u) {
            bytes_.back() = static_cast<uint8_t>(bytes_.back() | (1u << freeBits_));
        }
    }
}

void BitWriter::WriteSB(int bits, int32_t value) {
    // WriteUB sends just the low bits of the two's complement form: -3 in 3 bits goes out as 101.
    WriteUB(bits, static_cast<uint32_t>(value));
}

void BitWriter::WriteFB(int bits, double value) {
    WriteSB(bits, ToFixed16(value));
}

void BitWriter::Align() {
    freeBits_ = 0;
}

void BitWriter::WriteU8(uint8_t value) {
    Align();
    bytes_.push_back(value);
}

void BitWriter::WriteU16(uint16_t value) {
    WriteU8(static_cast<uint8_t>(value & 0xff));
    WriteU8(static_cast<uint8_t>(value >> 8));
}

void BitWriter::WriteU32(uint32_t value) {
    WriteU16(static_cast<uint16_t>(value & 0xffff));
    WriteU16(static_cast<uint16_t>(value >> 16));
}

void BitWriter::WriteS16(int16_t value) {
    WriteU16(static_cast<uint16_t>(value));
}

void BitWriter::WriteBytes(const std::vector<uint8_t>& bytes) {
    Align();
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void BitWriter::WriteString(std::string_view text) {
    for (char c : text) {
        WriteU8(static_cast<uint8_t>(c));
    }
    WriteU8(0);
}

const std::vector<uint8_t>& BitWriter::Bytes() {
    Align();
    return bytes_;
}

int UnsignedBits(uint32_t value) {
    int bits = 0;
    while (value != 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

int SignedBits(int32_t value) {
    if (value == 0) {
        return 0;
    }
    // A negative value needs as many bits as its complement, plus the sign.
    const uint32_t magnitude =
        value < 0 ? ~static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // For -3 the complement is 2, which takes two bits, and the sign makes three.
    return UnsignedBits(magnitude) + 1;
}

int32_t ToFixed16(double value) {
    return static_cast<int32_t>(std::lround(value * 65536.0));
}

}  // namespace movies

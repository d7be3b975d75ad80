#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace movies {

// Little-endian bytes and most-significant-first bit fields, as SWF packs them.
// Bit fields fill a byte from its top bit; Align() pads the open byte with
// zeros, and every byte-sized write aligns first.
class BitWriter {
public:
    void WriteUB(int bits, uint32_t value);
    void WriteSB(int bits, int32_t value);
    // 16.16 signed fixed point, stored in `bits` bits like a signed field.
    void WriteFB(int bits, double value);
    void Align();

    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteS16(int16_t value);
    void WriteBytes(const std::vector<uint8_t>& bytes);
    void WriteString(std::string_view text);

    // Aligns, then hands over the bytes written so far.
    const std::vector<uint8_t>& Bytes();

private:
    std::vector<uint8_t> bytes_;
    int freeBits_ = 0;  // unused low bits of the last byte
};

// Smallest field widths that hold a value (0 for zero, as the format allows).
int UnsignedBits(uint32_t value);
int SignedBits(int32_t value);
// The 16.16 fixed-point form of value, rounded to the nearest step.
int32_t ToFixed16(double value);

}  // namespace movies

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stage/read/SwfError.h"

namespace stage {

// Reads the SWF's little-endian bytes and big-endian bit fields from a bounded span.
// A read past the end yields zeros and records the first error; check Failed() after a structure.
class SwfBitReader {
public:
    SwfBitReader(const std::uint8_t* data, std::size_t size, std::size_t baseOffset = 0);

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    double Fixed8();  // 8.8 signed
    std::uint32_t Ub(int bits);
    std::int32_t Sb(int bits);
    double Fb(int bits);  // 16.16 signed bit field
    bool Flag() { return Ub(1) != 0; }
    std::string String();  // null-terminated
    std::vector<std::uint8_t> Bytes(std::size_t count);
    std::vector<std::uint8_t> Rest() { return Bytes(size_ - pos_); }
    void AlignToByte() { bitCount_ = 0; }

    // A reader over the next `bytes` bytes; this one moves past them.
    SwfBitReader Take(std::size_t bytes);

    void Fail(const std::string& message);
    void Fail(const SwfError& error);  // keeps the error's own offset
    bool Failed() const { return error_.has_value(); }
    const std::optional<SwfError>& Error() const { return error_; }

    std::size_t Offset() const { return baseOffset_ + pos_; }
    bool AtEnd() const { return pos_ >= size_; }

private:
    bool Need(std::size_t bytes);

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t baseOffset_;
    std::size_t pos_ = 0;
    std::uint8_t bitBuffer_ = 0;
    int bitCount_ = 0;
    std::optional<SwfError> error_;
};

}  // namespace stage

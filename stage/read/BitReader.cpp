/*
 * Reads bytes and bit fields from a span while one cursor, pos_, moves forward through it. Reads
 * first ask Need whether enough bytes remain. The first failure is stored and the cursor jumps to
 * the end, so later reads return zeros or empty results and callers can check once after a whole
 * structure. Bit reads share a one-byte buffer that byte-sized reads discard.
 */
#include "stage/read/BitReader.h"

namespace stage {

SwfBitReader::SwfBitReader(const std::uint8_t* data, std::size_t size, std::size_t baseOffset)
    : data_(data), size_(size), baseOffset_(baseOffset) {}

void SwfBitReader::Fail(const std::string& message) {
    // The offset is taken before pos_ jumps to the end, so it names the place of the failure.
    // Later errors never replace the first.
    if (!error_) {
        error_ = SwfError{message, Offset()};
    }
    pos_ = size_;
    bitCount_ = 0;
}

void SwfBitReader::Fail(const SwfError& error) {
    if (!error_) {
        error_ = error;
    }
    pos_ = size_;
    bitCount_ = 0;
}

bool SwfBitReader::Need(std::size_t bytes) {
    if (error_) {
        return false;
    }
    // pos_ never exceeds size_, so the subtraction cannot wrap, whereas pos_ + bytes could for a
    // huge count.
    if (bytes > size_ - pos_) {
        Fail("unexpected end of data");
        return false;
    }
    return true;
}

std::uint8_t SwfBitReader::U8() {
    bitCount_ = 0;
    if (!Need(1)) {
        return 0;
    }
    return data_[pos_++];
}

std::uint16_t SwfBitReader::U16() {
    bitCount_ = 0;
    if (!Need(2)) {
        return 0;
    }
    const std::uint16_t value = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return value;
}

std::uint32_t SwfBitReader::U32() {
    bitCount_ = 0;
    if (!Need(4)) {
        return 0;
    }
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | data_[pos_ + static_cast<std::size_t>(i)];
    }
    pos_ += 4;
    return value;
}

double SwfBitReader::Fixed8() {
    return static_cast<std::int16_t>(U16()) / 256.0;
}

// Takes bits from the top of each byte and keeps the rest for the next call: on 0xB5, Ub(5) gives
// 22 and then Ub(3) gives 5. Running out midway returns 0, not the partial value.
std::uint32_t SwfBitReader::Ub(int bits) {
    std::uint32_t value = 0;
    for (int i = 0; i < bits; ++i) {
        if (bitCount_ == 0) {
            if (!Need(1)) {
                return 0;
            }
            bitBuffer_ = data_[pos_++];
            bitCount_ = 8;
        }
        --bitCount_;
        value = (value << 1) | ((bitBuffer_ >> bitCount_) & 1u);
    }
    return value;
}

std::int32_t SwfBitReader::Sb(int bits) {
    if (bits == 0) {
        return 0;
    }
    const std::uint32_t raw = Ub(bits);
    // Extends the sign bit upwards: five bits 11110 are 30 and become -2. A full 32-bit field
    // skips this, since shifting by 32 is undefined.
    if (bits < 32 && (raw & (1u << (bits - 1))) != 0) {
        return static_cast<std::int32_t>(raw | ~((1u << bits) - 1));
    }
    return static_cast<std::int32_t>(raw);
}

double SwfBitReader::Fb(int bits) {
    return Sb(bits) / 65536.0;
}

std::string SwfBitReader::String() {
    bitCount_ = 0;
    std::string text;
    while (Need(1)) {
        const char c = static_cast<char>(data_[pos_++]);
        if (c == '\0') {
            return text;
        }
        text.push_back(c);
    }
    // Without a terminator the text gathered so far is returned and the reader has failed.
    return text;
}

std::vector<std::uint8_t> SwfBitReader::Bytes(std::size_t count) {
    bitCount_ = 0;
    if (!Need(count)) {
        return {};
    }
    std::vector<std::uint8_t> bytes(data_ + pos_, data_ + pos_ + count);
    pos_ += count;
    return bytes;
}

SwfBitReader SwfBitReader::Take(std::size_t bytes) {
    bitCount_ = 0;
    if (!Need(bytes)) {
        // Both readers end up failed here. Otherwise errors in the part stay in the part, so its
        // user must check it separately.
        SwfBitReader empty(data_, 0, Offset());
        empty.Fail("unexpected end of data");
        return empty;
    }
    SwfBitReader part(data_ + pos_, bytes, Offset());
    pos_ += bytes;
    return part;
}

}  // namespace stage

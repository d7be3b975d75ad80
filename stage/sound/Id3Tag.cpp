/*
 * Reads the text and comment frames of an ID3v2.3 or 2.4 tag at the start of a buffer, giving
 * their text as UTF-8. ReadId3Frames checks the header, steps over an extended header, then goes
 * from frame to frame by their lengths. For each frame it keeps, Text decodes one string in the
 * frame's encoding and moves the offset on, which is how a comment's description is passed over to
 * reach its text.
 */
#include "stage/sound/Id3Tag.h"

#include <algorithm>

namespace sound {

namespace {

constexpr std::size_t kHeaderLength = 10;
// The text encodings of ID3v2.
constexpr std::uint8_t kLatin1 = 0;
constexpr std::uint8_t kUtf16 = 1;    // with a byte order mark
constexpr std::uint8_t kUtf16Be = 2;  // 2.4
constexpr std::uint8_t kUtf8 = 3;     // 2.4

// Seven bits a byte, the top bit ignored: 00 00 02 01 gives 2 * 128 + 1 = 257, where Big32 gives
// 513. Swapping the two misplaces every frame after a longer one.
std::size_t SyncSafe(const std::uint8_t* p) {
    return std::size_t(p[0] & 0x7F) << 21 | std::size_t(p[1] & 0x7F) << 14 |
           std::size_t(p[2] & 0x7F) << 7 | std::size_t(p[3] & 0x7F);
}

std::size_t Big32(const std::uint8_t* p) {
    return std::size_t(p[0]) << 24 | std::size_t(p[1]) << 16 | std::size_t(p[2]) << 8 | p[3];
}

// The lead byte tells the length and each later byte carries six bits: 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | c >> 6));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | c >> 12));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | c >> 18));
        out.push_back(char(0x80 | (c >> 12 & 0x3F)));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Text of an encoding from `at` up to its terminator or the end; `at` moves past the
// terminator.
std::string Text(const std::uint8_t* data, std::size_t size, std::size_t& at,
                 std::uint8_t encoding) {
    std::string out;
    if (encoding == kLatin1 || encoding == kUtf8) {
        for (; at < size && data[at] != 0; ++at) {
            if (encoding == kUtf8) {
                out.push_back(char(data[at]));
            } else {
                AppendUtf8(out, data[at]);
            }
        }
        // Moves on even when no terminator was found, leaving `at` beyond size; ReadId3Frames
        // relies on that to notice a description that never ended.
        ++at;
        return out;
    }
    // UTF-16 without a byte order mark is read as little-endian.
    bool bigEndian = encoding == kUtf16Be;
    if (encoding == kUtf16 && at + 1 < size) {
        if (data[at] == 0xFE && data[at + 1] == 0xFF) {
            bigEndian = true;
            at += 2;
        } else if (data[at] == 0xFF && data[at + 1] == 0xFE) {
            at += 2;
        }
    }
    auto unit = [&](std::size_t i) -> std::uint32_t {
        return bigEndian ? std::uint32_t(data[i]) << 8 | data[i + 1]
                         : std::uint32_t(data[i + 1]) << 8 | data[i];
    };
    // Needs two whole bytes, so an odd byte at the end is ignored.
    for (; at + 1 < size; at += 2) {
        std::uint32_t c = unit(at);
        if (c == 0) {
            break;
        }
        if (c >= 0xD800 && c < 0xDC00 && at + 3 < size) {
            const std::uint32_t low = unit(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // A surrogate pair joins into one character: D83D DE00 gives 0x10000 + 0xF400 +
                // 0x200 = 0x1F600. The extra step of 2 skips the low half.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        AppendUtf8(out, c);
    }
    at += 2;
    return out;
}

}  // namespace

std::vector<Id3Frame> ReadId3Frames(const std::uint8_t* data, std::size_t size) {
    std::vector<Id3Frame> frames;
    if (size < kHeaderLength || data[0] != 'I' || data[1] != 'D' || data[2] != '3' ||
        (data[3] != 3 && data[3] != 4)) {
        return frames;
    }
    const bool v24 = data[3] == 4;
    const bool extended = (data[5] & 0x40) != 0;
    // The tag's size leaves out its own header, hence the addition; a tag claiming more than the
    // buffer holds is cut to it.
    const std::size_t end = std::min(size, kHeaderLength + SyncSafe(data + 6));
    std::size_t at = kHeaderLength;
    if (extended && at + 4 <= end) {
        // 2.3 counts the extended header's bytes after its size field; 2.4 counts them all.
        at += v24 ? SyncSafe(data + at) : 4 + Big32(data + at);
    }
    // A zero where a frame's name should start means padding, which ends the frames.
    while (at + kHeaderLength <= end && data[at] != 0) {
        const std::string id(reinterpret_cast<const char*>(data + at), 4);
        const std::size_t length = v24 ? SyncSafe(data + at + 4) : Big32(data + at + 4);
        const std::size_t body = at + kHeaderLength;
        // The loop condition makes body at most end, so this cannot wrap, whereas body + length
        // might.
        if (length > end - body) {
            break;
        }
        const std::size_t bodyEnd = body + length;
        // TXXX holds a description before its value, so it is not read as a plain text frame.
        const bool text = id[0] == 'T' && id != "TXXX";
        if ((text || id == "COMM") && length > 0 && data[body] <= kUtf8) {
            const std::uint8_t encoding = data[body];
            std::size_t from = body + 1;
            if (id == "COMM") {
                from += 3;                            // language
                Text(data, bodyEnd, from, encoding);  // short description
            }
            // Fails when a comment is too short for its language or its description has no
            // terminator; the frame is then left out and reading goes on with the next.
            if (from <= bodyEnd) {
                frames.push_back({id, Text(data, bodyEnd, from, encoding)});
            }
        }
        at = bodyEnd;
    }
    return frames;
}

}  // namespace sound

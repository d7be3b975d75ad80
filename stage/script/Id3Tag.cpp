/*
 * Walks the ID3v2 tag at the start of a byte buffer and collects its readable text. ReadId3Frames
 * checks the tag header, then steps from frame to frame with a single offset, and Text decodes
 * each wanted body. The tag's version selects how sizes are read, through SyncSafe or Big32.
 */
#include "stage/script/Id3Tag.h"

#include <algorithm>

#include "stage/script/StringUnits.h"

namespace script {

namespace {

constexpr std::size_t kHeaderLength = 10;
// The text encodings of ID3v2.
constexpr std::uint8_t kLatin1 = 0;
constexpr std::uint8_t kUtf16 = 1;    // with a byte order mark
constexpr std::uint8_t kUtf16Be = 2;  // 2.4
constexpr std::uint8_t kUtf8 = 3;     // 2.4
// The SWF version from which strings hold UTF-8, as the text is given.
constexpr int kUnicodeVersion = 6;

// Seven bits count in each byte, so 00 00 02 01 is 2 * 128 + 1 = 257. Big32 reads the same bytes
// as 513.
std::size_t SyncSafe(const std::uint8_t* p) {
    return std::size_t(p[0] & 0x7F) << 21 | std::size_t(p[1] & 0x7F) << 14 |
           std::size_t(p[2] & 0x7F) << 7 | std::size_t(p[3] & 0x7F);
}

std::size_t Big32(const std::uint8_t* p) {
    return std::size_t(p[0]) << 24 | std::size_t(p[1]) << 16 | std::size_t(p[2]) << 8 | p[3];
}

// UTF-8 text of an encoding from `at` up to its terminator or the end; `at` moves past the
// terminator.
std::string Text(const std::uint8_t* data, std::size_t size, std::size_t& at,
                 std::uint8_t encoding) {
    if (encoding == kUtf8) {
        std::string out;
        for (; at < size && data[at] != 0; ++at) {
            out.push_back(char(data[at]));
        }
        ++at;
        return out;
    }
    std::u16string units;
    if (encoding == kLatin1) {
        for (; at < size && data[at] != 0; ++at) {
            units.push_back(data[at]);
        }
        ++at;
        return FromUnits(units, kUnicodeVersion);
    }
    bool bigEndian = encoding == kUtf16Be;
    // Only this encoding looks for a byte order mark. Without one the units are read as little
    // endian.
    if (encoding == kUtf16 && at + 1 < size) {
        if (data[at] == 0xFE && data[at + 1] == 0xFF) {
            bigEndian = true;
            at += 2;
        } else if (data[at] == 0xFF && data[at + 1] == 0xFE) {
            at += 2;
        }
    }
    for (; at + 1 < size; at += 2) {
        const char16_t unit = bigEndian ? char16_t(data[at] << 8 | data[at + 1])
                                        : char16_t(data[at + 1] << 8 | data[at]);
        if (unit == 0) {
            break;
        }
        units.push_back(unit);
    }
    // Steps over the terminator even when none was found, so `at` can end up past `size`. Callers
    // must compare it before reading on.
    at += 2;
    return FromUnits(units, kUnicodeVersion);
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
    // The size in the header does not count the header itself, and it may claim more than the
    // buffer holds.
    const std::size_t end = std::min(size, kHeaderLength + SyncSafe(data + 6));
    std::size_t at = kHeaderLength;
    if (extended && at + 4 <= end) {
        // 2.3 counts the extended header's bytes after its size field; 2.4 counts them all.
        at += v24 ? SyncSafe(data + at) : 4 + Big32(data + at);
    }
    // A zero byte where an id should start means padding, which ends the frames.
    while (at + kHeaderLength <= end && data[at] != 0) {
        const std::string id(reinterpret_cast<const char*>(data + at), 4);
        const std::size_t length = v24 ? SyncSafe(data + at + 4) : Big32(data + at + 4);
        const std::size_t body = at + kHeaderLength;
        // The loop condition guarantees body <= end, so the subtraction cannot wrap, whereas
        // adding an untested length to body could.
        if (length > end - body) {
            break;
        }
        const std::size_t bodyEnd = body + length;
        const bool text = id[0] == 'T' && id != "TXXX";
        // The first body byte names the encoding. Frames with an unknown one are left out, but the
        // walk still steps over them.
        if ((text || id == "COMM") && length > 0 && data[body] <= kUtf8) {
            const std::uint8_t encoding = data[body];
            std::size_t from = body + 1;
            if (id == "COMM") {
                from += 3;                            // language
                Text(data, bodyEnd, from, encoding);  // short description
            }
            // A comment too short for its language and description leaves `from` beyond the body
            // and is dropped. If `from` equals bodyEnd, the frame is kept with empty text.
            if (from <= bodyEnd) {
                frames.push_back({id, Text(data, bodyEnd, from, encoding)});
            }
        }
        at = bodyEnd;
    }
    return frames;
}

}  // namespace script

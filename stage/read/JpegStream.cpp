#include "stage/read/JpegStream.h"

#include <algorithm>

namespace stage {

namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;

// Markers that stand alone, without a length: TEM and the restart markers.
bool StandsAlone(std::uint8_t code) {
    return code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

// Appends the marker segments of one piece up to its scan; true when the scan was reached
// (and copied with everything after it).
bool AppendSegments(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    std::size_t pos = 0;
    while (pos < size) {
        if (data[pos] != kMarker) {
            out.insert(out.end(), data + pos, data + size);
            return true;
        }
        std::size_t codeAt = pos + 1;
        while (codeAt < size && data[codeAt] == kMarker) {
            ++codeAt;
        }
        if (codeAt >= size) {
            return false;
        }
        const std::uint8_t code = data[codeAt];
        const std::size_t afterCode = codeAt + 1;
        if (code == kStartOfImage || code == kEndOfImage) {
            pos = afterCode;
            continue;
        }
        if (code == kStartOfScan) {
            out.push_back(kMarker);
            out.insert(out.end(), data + codeAt, data + size);
            return true;
        }
        std::size_t end = afterCode;
        if (!StandsAlone(code)) {
            if (afterCode + 2 > size) {
                out.insert(out.end(), data + pos, data + size);
                return false;
            }
            end = std::min(size,
                           afterCode + (std::size_t{data[afterCode]} << 8 | data[afterCode + 1]));
        }
        out.push_back(kMarker);
        out.insert(out.end(), data + codeAt, data + end);
        pos = end;
    }
    return false;
}

}  // namespace

std::vector<std::uint8_t> JoinJpegStream(const std::vector<std::uint8_t>& tables,
                                         const std::uint8_t* image, std::size_t imageSize) {
    std::vector<std::uint8_t> out;
    out.reserve(tables.size() + imageSize + 2);
    out.push_back(kMarker);
    out.push_back(kStartOfImage);
    if (!tables.empty() && AppendSegments(tables.data(), tables.size(), out)) {
        return out;  // tables that hold a scan: a whole image, taken as it is
    }
    AppendSegments(image, imageSize, out);
    return out;
}

}  // namespace stage

/*
 * Wraps an encoded picture file in a one-frame movie. The PNG, GIF and JPEG probes run in turn,
 * each returning a size only if it recognises the bytes. The size is checked against the bitmap
 * limits and converted to twips. A control then places a shape whose fill is the bitmap, the three
 * being tied together by the fixed ids.
 */
#include "stage/read/ImageMovie.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "swf/Limits.h"
#include "swf/Units.h"

namespace stage {

namespace {

struct PictureSize {
    int width = 0;
    int height = 0;
};

constexpr std::uint16_t kBitmapId = 1;
constexpr std::uint16_t kShapeId = 2;

int Big16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

std::optional<PictureSize> PngSize(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, then the IHDR chunk: length, type, width and height, big-endian.
    if (size < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), data) ||
        !std::equal(data + 12, data + 16, "IHDR")) {
        return std::nullopt;
    }
    // Width and height are four bytes each. With the upper two known to be zero, the lower two
    // hold the whole value and Big16 is enough.
    if (data[16] != 0 || data[17] != 0 || data[20] != 0 || data[21] != 0) {
        return std::nullopt;  // past any side Flash shows
    }
    return PictureSize{Big16(data + 18), Big16(data + 22)};
}

std::optional<PictureSize> GifSize(const std::uint8_t* data, std::size_t size) {
    // "GIF87a" or "GIF89a", then the logical screen's width and height, little-endian.
    if (size < 10 || !std::equal(data, data + 4, "GIF8") || (data[4] != '7' && data[4] != '9') ||
        data[5] != 'a') {
        return std::nullopt;
    }
    // The low byte comes first: 0x40 0x01 is 64 + 256 = 320.
    return PictureSize{data[6] | (data[7] << 8), data[8] | (data[9] << 8)};
}

// The size in the first start-of-frame segment; the segments before it are stepped over.
std::optional<PictureSize> JpegSize(const std::uint8_t* data, std::size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        return std::nullopt;
    }
    // Starts just after the two-byte start-of-image marker.
    std::size_t at = 2;
    // Four bytes cover a marker and its length, so both can be read below without another check.
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
            at += 2;
            continue;
        }
        const std::size_t length = std::size_t(Big16(data + at + 2));
        // C4, C8 and CC lie in the same range but are not frame headers: they are Huffman tables,
        // a reserved code and arithmetic conditioning.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Length, sample precision, then height and width.
            if (length < 7 || at + 9 > size) {
                return std::nullopt;
            }
            // Height is stored before width, so the two are read in swapped order.
            return PictureSize{Big16(data + at + 7), Big16(data + at + 5)};
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2) {
            return std::nullopt;  // the image data began with no frame header
        }
        // The length counts its own two bytes but not the marker. A segment at 2 with length 16
        // puts the next marker at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

// A rectangle of w x h twips filled with the bitmap, clipped and unsmoothed.
swf::Shape PictureShape(std::int32_t w, std::int32_t h) {
    swf::Shape shape;
    shape.id = kShapeId;
    shape.bounds = swf::Rect{0, w, 0, h};
    swf::FillStyle fill;
    fill.type = swf::FillType::Bitmap;
    fill.bitmapId = kBitmapId;
    // Bitmap fills are measured in pixels and the shape in twips, so the scale makes each pixel
    // cover 20 twips.
    fill.matrix.a = swf::kTwipsPerPixel;
    fill.matrix.d = swf::kTwipsPerPixel;
    shape.styles.fills.push_back(fill);
    swf::ShapeRecord start;
    start.hasMove = true;
    start.hasFill1 = true;
    // Fill indexes start at 1, so this is the only entry of fills; 0 would mean no fill.
    start.fill1 = 1;
    shape.records.push_back(start);
    // Right, down, left and up: the offsets add up to zero, so the outline closes where it began.
    for (const auto& [dx, dy] : {std::pair{w, 0}, {0, h}, {-w, 0}, {0, -h}}) {
        swf::ShapeRecord edge;
        edge.kind = swf::ShapeRecord::Kind::StraightEdge;
        edge.anchorDx = dx;
        edge.anchorDy = dy;
        shape.records.push_back(edge);
    }
    return shape;
}

}  // namespace

std::shared_ptr<const swf::Movie> ReadImageMovie(const std::uint8_t* data, std::size_t size) {
    std::optional<PictureSize> picture = PngSize(data, size);
    if (!picture) {
        picture = GifSize(data, size);
    }
    if (!picture) {
        picture = JpegSize(data, size);
    }
    // A GIF or JPEG header may state a side of 0, which is refused here. The sides are tested
    // before the area, and the product is taken in size_t.
    if (!picture || picture->width <= 0 || picture->height <= 0 ||
        picture->width > swf::kMaxBitmapSide || picture->height > swf::kMaxBitmapSide ||
        std::size_t(picture->width) * std::size_t(picture->height) > swf::kMaxBitmapPixels) {
        return nullptr;
    }
    const std::int32_t w = picture->width * swf::kTwipsPerPixel;
    const std::int32_t h = picture->height * swf::kTwipsPerPixel;
    auto movie = std::make_shared<swf::Movie>();
    movie->stage = swf::Rect{0, w, 0, h};
    movie->frameCount = 1;
    movie->fileLength = std::uint32_t(size);
    auto bitmap = std::make_shared<swf::Bitmap>();
    bitmap->id = kBitmapId;
    // The bytes are copied, so the movie does not depend on the caller's buffer.
    bitmap->data.assign(data, data + size);
    movie->bitmaps.emplace(kBitmapId, std::move(bitmap));
    movie->shapes.emplace(kShapeId, std::make_shared<const swf::Shape>(PictureShape(w, h)));
    // The control places the shape, not the bitmap; the bitmap is reached through the shape's
    // fill.
    swf::Control show;
    show.place.depth = 1;
    show.place.hasCharacter = true;
    show.place.characterId = kShapeId;
    movie->timeline.frames.resize(1);
    movie->timeline.frames[0].controls.push_back(show);
    return movie;
}

}  // namespace stage

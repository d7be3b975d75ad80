/*
 * Turns bitmap tag bodies into swf::Bitmap records without decoding any pixels. Each function
 * reads the id and the few header fields, then keeps the remaining bytes encoded. The order of
 * reads follows the tag layout, and a short body shows up as a failure on the reader passed in.
 */
#include "stage/read/BitmapTags.h"

#include <algorithm>
#include <initializer_list>

namespace stage {

namespace {

bool StartsWith(const std::vector<std::uint8_t>& data, std::initializer_list<std::uint8_t> prefix) {
    // The size test comes first because std::equal would otherwise read past the end of short
    // data.
    return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

}  // namespace

bool IsPngOrGif(const std::vector<std::uint8_t>& data) {
    return StartsWith(data, {0x89, 'P', 'N', 'G'}) || StartsWith(data, {'G', 'I', 'F', '8'});
}

std::shared_ptr<const std::vector<std::uint8_t>> ReadJpegTables(SwfBitReader& in) {
    return std::make_shared<const std::vector<std::uint8_t>>(in.Rest());
}

swf::Bitmap ReadDefineBits(SwfBitReader& in,
                           std::shared_ptr<const std::vector<std::uint8_t>> jpegTables) {
    swf::Bitmap bitmap;
    bitmap.id = in.U16();
    bitmap.data = in.Rest();
    bitmap.jpegTables = std::move(jpegTables);
    return bitmap;
}

swf::Bitmap ReadDefineBitsJpeg(SwfBitReader& in, int version) {
    swf::Bitmap bitmap;
    bitmap.id = in.U16();
    if (version == 2) {
        bitmap.data = in.Rest();
        return bitmap;
    }
    // From version 3 on, the image length is stored, because an alpha plane can follow the image
    // in the same body.
    const std::uint32_t imageLength = in.U32();
    if (version >= 4) {
        in.U16();  // deblocking filter strength
    }
    bitmap.data = in.Bytes(imageLength);
    if (!IsPngOrGif(bitmap.data)) {  // PNG and GIF carry their own alpha
        bitmap.alpha = in.Rest();
    }
    return bitmap;
}

swf::Bitmap ReadDefineBitsLossless(SwfBitReader& in, int version) {
    swf::Bitmap bitmap;
    bitmap.kind = swf::Bitmap::Kind::Lossless;
    bitmap.hasAlpha = version >= 2;
    bitmap.id = in.U16();
    const std::uint8_t format = in.U8();
    bitmap.width = in.U16();
    bitmap.height = in.U16();
    switch (format) {
        case 3:
            bitmap.format = swf::Bitmap::Format::ColorMapped;
            // The count is stored less one, so a byte of 255 means 256 colours, which needs the
            // 16-bit type. The table itself stays at the front of data.
            bitmap.colorTableSize = static_cast<std::uint16_t>(in.U8() + 1);
            break;
        case 4:
            bitmap.format = swf::Bitmap::Format::Rgb15;
            break;
        case 5:
            bitmap.format = swf::Bitmap::Format::Rgb32;
            break;
        default:
            return bitmap;  // no pixels: decoding it fails, and the bitmap is not drawn
    }
    bitmap.data = in.Rest();
    return bitmap;
}

}  // namespace stage

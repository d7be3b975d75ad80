/*
 * Turns a SWF bitmap character into premultiplied 32-bit pixels along one of two paths, chosen by
 * its kind. Embedded image files go through Qt's reader, with a separately compressed alpha plane
 * merged into JPEGs, while lossless bitmaps are inflated and unpacked row by row. Both paths
 * charge the movie's shared budget from the dimensions before they make the pixels, and give the
 * charge back when reading or inflating then fails. The budget thus carries over from one bitmap
 * to the next, and the order of decoding decides which still fit.
 */
#include "stage/draw/BitmapDecoder.h"

#include <zlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <vector>

#include "stage/read/BitmapTags.h"
#include "stage/read/JpegStream.h"
#include "swf/Limits.h"

namespace stage {

namespace {

// Reserves the pixels of a width x height image in the budget; false when they do not fit.
bool Reserve(int width, int height, BitmapBudget& budget) {
    if (width <= 0 || height <= 0 || width > swf::kMaxBitmapSide || height > swf::kMaxBitmapSide) {
        return false;
    }
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    const std::size_t bytes = pixels * sizeof(QRgb);
    // Subtracting from the limit cannot wrap, since budget.bytes grows only here and only after
    // this check.
    if (pixels > swf::kMaxBitmapPixels || bytes > swf::kMaxBitmapBytes - budget.bytes) {
        return false;
    }
    budget.bytes += bytes;
    return true;
}

// Inflates a zlib stream into exactly `size` bytes; what the stream does not hold stays 0.
// False when not a byte came out.
bool InflateExactly(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
                    std::size_t size) {
    out.assign(size, 0);
    // Zeroed fields give zlib its default allocators, and inflateInit needs next_in set
    // beforehand.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    // A truncated stream ends the loop too: with no input left, inflate makes no progress and
    // returns Z_BUF_ERROR.
    while (status == Z_OK && stream.avail_out > 0) {
        status = inflate(&stream, Z_NO_FLUSH);
    }
    const bool any = stream.total_out > 0 || size == 0;
    inflateEnd(&stream);
    return any;
}

// A premultiplied pixel whose colour channels are not above its alpha, so that compositing
// cannot overflow; Flash clamps JPEG colours under an alpha plane the same way.
QRgb Premultiplied(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    // Colours are clamped, not multiplied: red 200 under alpha 128 becomes 128, while red 100
    // stays 100.
    return qRgba(int(std::min(r, a)), int(std::min(g, a)), int(std::min(b, a)), int(a));
}

QImage DecodeEncoded(const swf::Bitmap& bitmap, BitmapBudget& budget) {
    std::vector<std::uint8_t> file;
    const bool jpeg = !IsPngOrGif(bitmap.data);
    if (jpeg) {
        static const std::vector<std::uint8_t> kNoTables;
        file = JoinJpegStream(bitmap.jpegTables ? *bitmap.jpegTables : kNoTables,
                              bitmap.data.data(), bitmap.data.size());
    }
    const std::vector<std::uint8_t>& bytes = jpeg ? file : bitmap.data;
    // fromRawData does not copy, so the vector behind bytes must outlive data, buffer and reader.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Orientation metadata is ignored, so the image keeps the size reported below and its rows
    // line up with the alpha plane.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || !Reserve(size.width(), size.height(), budget)) {
        return {};
    }
    QImage image;
    if (!reader.read(&image) || image.size() != size) {
        budget.bytes -= std::size_t(size.width()) * std::size_t(size.height()) * sizeof(QRgb);
        return {};
    }
    // In place for the 32-bit images JPEG and most PNG files decode to: no second copy.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    std::vector<std::uint8_t> alpha;
    // Only JPEGs take the separate alpha plane. If nothing of it inflates, the image is returned
    // without it; if it is merely short, the remaining pixels get alpha 0.
    if (image.isNull() || !jpeg || bitmap.alpha.empty() ||
        !InflateExactly(bitmap.alpha, alpha, std::size_t(size.width()) * size.height())) {
        return image;
    }
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The plane has one byte per pixel and no row padding.
        const std::uint8_t* a = alpha.data() + std::size_t(y) * size.width();
        for (int x = 0; x < size.width(); ++x) {
            line[x] = Premultiplied(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), a[x]);
        }
    }
    return image;
}

QImage DecodeLossless(const swf::Bitmap& bitmap, BitmapBudget& budget) {
    const int width = bitmap.width;
    const int height = bitmap.height;
    if (bitmap.data.empty() || !Reserve(width, height, budget)) {
        return {};
    }
    const std::size_t entryBytes = bitmap.hasAlpha ? 4 : 3;
    std::size_t tableBytes = 0;
    std::size_t rowBytes = std::size_t(width) * 4;
    if (bitmap.format == swf::Bitmap::Format::ColorMapped) {
        tableBytes = bitmap.colorTableSize * entryBytes;
        // Rows are padded to a multiple of 4 bytes: a width of 5 takes 8.
        rowBytes = (std::size_t(width) + 3) & ~std::size_t(3);
    } else if (bitmap.format == swf::Bitmap::Format::Rgb15) {
        // Two bytes per pixel, padded likewise: a width of 3 needs 6 bytes and takes 8.
        rowBytes = (std::size_t(width) * 2 + 3) & ~std::size_t(3);
    }
    std::vector<std::uint8_t> raw;
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    // The colour table and the rows share one stream, table first. Ten 3-byte colours and two
    // 8-byte rows make 46 bytes.
    if (out.isNull() || !InflateExactly(bitmap.data, raw, tableBytes + rowBytes * height)) {
        budget.bytes -= std::size_t(width) * std::size_t(height) * sizeof(QRgb);
        return {};
    }
    // With 256 entries, every index byte is in range; those past the colour table are transparent.
    std::vector<QRgb> table(256, qRgba(0, 0, 0, 0));
    for (std::size_t i = 0; i < bitmap.colorTableSize; ++i) {
        const std::uint8_t* e = raw.data() + i * entryBytes;
        table[i] = Premultiplied(e[0], e[1], e[2], bitmap.hasAlpha ? e[3] : 255);
    }
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = raw.data() + tableBytes + std::size_t(y) * rowBytes;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (bitmap.format) {
                case swf::Bitmap::Format::ColorMapped:
                    line[x] = table[row[x]];
                    break;
                case swf::Bitmap::Format::Rgb15: {
                    // The 16-bit value is stored high byte first, with five bits per channel and
                    // the top bit unused.
                    const std::uint32_t v = std::uint32_t(row[2 * x]) << 8 | row[2 * x + 1];
                    // Repeating the high bits fills the 8-bit range: 31 gives 248 | 7 = 255, and
                    // 16 gives 128 | 4 = 132.
                    const auto five = [](std::uint32_t c) { return (c << 3) | (c >> 2); };
                    line[x] = qRgb(int(five((v >> 10) & 31)), int(five((v >> 5) & 31)),
                                   int(five(v & 31)));
                    break;
                }
                case swf::Bitmap::Format::Rgb32: {
                    const std::uint8_t* p = row + 4 * std::size_t(x);
                    // Alpha comes first here, unlike in the colour table, where it is last.
                    line[x] = Premultiplied(p[1], p[2], p[3], bitmap.hasAlpha ? p[0] : 255);
                    break;
                }
            }
        }
    }
    return out;
}

}  // namespace

QImage DecodeBitmap(const swf::Bitmap& bitmap, BitmapBudget& budget) {
    return bitmap.kind == swf::Bitmap::Kind::Encoded ? DecodeEncoded(bitmap, budget)
                                                     : DecodeLossless(bitmap, budget);
}

}  // namespace stage

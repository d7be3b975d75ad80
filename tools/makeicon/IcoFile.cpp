/*
 * Packs images into one icon file in memory: a header, one entry per image, then the PNG data in
 * the same order. The PNGs are encoded first because each entry states the size and position of
 * its data, which come before the data itself.
 */
#include "IcoFile.h"

#include <QBuffer>

namespace {

// Writes the lowest byte first on any machine: 0x0120 in 2 bytes becomes 20 01. Higher bytes
// beyond the count are dropped.
void PutLittleEndian(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

QByteArray IcoFile(const std::vector<QImage>& images) {
    constexpr int kHeader = 6;
    constexpr int kEntry = 16;
    std::vector<QByteArray> pngs;
    for (const QImage& image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        pngs.push_back(png);
    }
    QByteArray out;
    PutLittleEndian(out, 0, 2);  // reserved
    PutLittleEndian(out, 1, 2);  // an icon, not a cursor
    PutLittleEndian(out, quint32(images.size()), 2);
    // The first PNG follows the whole table: with 3 images it starts at 6 + 16 * 3 = 54.
    quint32 offset = kHeader + kEntry * quint32(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A side of 256 is written as 0.
        PutLittleEndian(out, quint32(images[i].width() & 0xFF), 1);
        PutLittleEndian(out, quint32(images[i].height() & 0xFF), 1);
        PutLittleEndian(out, 0, 1);   // no palette
        PutLittleEndian(out, 0, 1);   // reserved
        PutLittleEndian(out, 1, 2);   // colour planes
        PutLittleEndian(out, 32, 2);  // bits per pixel
        PutLittleEndian(out, quint32(pngs[i].size()), 4);
        PutLittleEndian(out, offset, 4);
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs) {
        out.append(png);
    }
    return out;
}

/*
 * Owns the faces a movie's texts draw with and hands out plain pointers, valid as long as this
 * object lives. Embedded faces are built up front and refer to the movie's fonts, which must
 * outlive them.
 */
#include "stage/text/TextFaces.h"

#include <QString>

#include "swf/Text.h"

namespace stage {

TextFaces::TextFaces(const swf::Movie& movie) {
    for (const auto& [id, font] : movie.fonts) {
        embedded_.emplace(id, std::make_unique<EmbeddedFace>(*font));
    }
}

const EmbeddedFace* TextFaces::ById(std::uint16_t fontId) const {
    const auto it = embedded_.find(fontId);
    return it != embedded_.end() ? it->second.get() : nullptr;
}

const EmbeddedFace* TextFaces::ByName(const std::string& name, bool bold, bool italic) const {
    const QString wanted = QString::fromUtf8(name);
    const EmbeddedFace* sameName = nullptr;
    for (const auto& [id, face] : embedded_) {
        const swf::Font& font = face->Font();
        if (!face->HasOutlines() ||
            QString::fromUtf8(font.name).compare(wanted, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (font.bold == bold && font.italic == italic) {
            return face.get();
        }
        // Remembers the first match by name, the one with the lowest id, in case no style fits
        // exactly.
        if (sameName == nullptr) {
            sameName = face.get();
        }
    }
    return sameName;
}

const GlyphFace* TextFaces::Device(const std::string& fontName, bool bold, bool italic) const {
    const DeviceFamily family = DeviceFamilyFor(fontName);
    // Four styles per family: Serif bold italic is 1 * 4 + 2 + 1 = 7, and the highest index is 11.
    std::unique_ptr<DeviceFace>& face =
        device_[std::size_t(family) * 4 + (bold ? 2 : 0) + (italic ? 1 : 0)];
    if (!face) {
        face = std::make_unique<DeviceFace>(family, bold, italic);
    }
    return face.get();
}

}  // namespace stage

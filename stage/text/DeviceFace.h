#pragma once

#include <QPainterPath>
#include <map>
#include <memory>
#include <string>

#include "stage/text/GlyphFace.h"

namespace stage {

// The Liberation faces stand in for the fonts Flash movies name for device text: Sans for
// Arial, Helvetica, _sans and any other, Serif for Times and _serif, Mono for Courier and
// _typewriter. They have those fonts' metrics.
enum class DeviceFamily : std::uint8_t { Sans, Serif, Mono };

DeviceFamily DeviceFamilyFor(const std::string& fontName);

// A Liberation face from the system's fonts, for text drawn without embedded outlines.
// Loaded through FreeType, which needs no display; a face that cannot be loaded has no glyphs.
class DeviceFace : public GlyphFace {
public:
    DeviceFace(DeviceFamily family, bool bold, bool italic);
    ~DeviceFace() override;
    DeviceFace(const DeviceFace&) = delete;
    DeviceFace& operator=(const DeviceFace&) = delete;

    bool Loaded() const { return face_ != nullptr; }

    double EmSquare() const override { return emSquare_; }
    double Ascent() const override { return ascent_; }
    double Descent() const override { return descent_; }
    std::optional<std::uint32_t> GlyphFor(char32_t character) const override;
    double Advance(std::uint32_t glyph) const override;
    QPainterPath Outline(std::uint32_t glyph) const override;

private:
    struct Library;

    std::unique_ptr<Library> library_;
    void* face_ = nullptr;  // FT_Face
    double emSquare_ = 2048;
    double ascent_ = 1854;
    double descent_ = 434;
};

}  // namespace stage

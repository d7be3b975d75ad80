#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "stage/text/DeviceFace.h"
#include "stage/text/EmbeddedFace.h"
#include "swf/Movie.h"

namespace stage {

// The fonts a movie's texts draw with: its embedded fonts, and Liberation Sans for the rest.
class TextFaces {
public:
    explicit TextFaces(const swf::Movie& movie);

    const EmbeddedFace* ById(std::uint16_t fontId) const;
    // An embedded font of that name, the one of the same style first; nullptr if none.
    const EmbeddedFace* ByName(const std::string& name, bool bold, bool italic) const;
    // The device face that stands in for the named font; loaded on first use.
    const GlyphFace* Device(const std::string& fontName, bool bold, bool italic) const;

private:
    std::map<std::uint16_t, std::unique_ptr<EmbeddedFace>> embedded_;
    mutable std::array<std::unique_ptr<DeviceFace>, 12> device_;  // by family and style
};

}  // namespace stage

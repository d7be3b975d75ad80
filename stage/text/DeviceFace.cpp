/*
 * Reads glyph shapes and metrics from a font file with FreeType, for a family chosen from a font's
 * name. The constructor keeps the first candidate file that opens; without one, GlyphFor gives
 * nothing, Advance 0 and Outline an empty path. Measures stay in the font's own units, of which
 * emSquare_ make one em.
 */
#include "stage/text/DeviceFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <QString>

#include "stage/text/DeviceFaceFiles.h"

namespace stage {

namespace {

FT_Face Face(void* face) {
    return static_cast<FT_Face>(face);
}

// Outline points are in font units, y up; paths here are y down.
struct OutlineSink {
    QPainterPath path;
    bool open = false;
};

QPointF ToPoint(const FT_Vector* v) {
    return QPointF(double(v->x), -double(v->y));
}

// FreeType reports where a contour starts but not where it ends, so each start closes the contour
// before it and Outline closes the last. Returning 0 lets the walk go on.
int MoveTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    if (sink->open) {
        sink->path.closeSubpath();
    }
    sink->path.moveTo(ToPoint(to));
    sink->open = true;
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    static_cast<OutlineSink*>(user)->path.lineTo(ToPoint(to));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    static_cast<OutlineSink*>(user)->path.quadTo(ToPoint(control), ToPoint(to));
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    static_cast<OutlineSink*>(user)->path.cubicTo(ToPoint(c1), ToPoint(c2), ToPoint(to));
    return 0;
}

}  // namespace

DeviceFamily DeviceFamilyFor(const std::string& fontName) {
    const QString name = QString::fromUtf8(fontName).toLower();
    // The order of the tests decides: a name with both "sans" and "mono" is Mono, and "sans-serif"
    // must meet the sans test before the serif one, which it would also match.
    for (const char* mono : {"_typewriter", "courier", "mono", "consol"}) {
        if (name.contains(QLatin1String(mono))) {
            return DeviceFamily::Mono;
        }
    }
    if (name.contains(QLatin1String("sans"))) {
        return DeviceFamily::Sans;
    }
    for (const char* serif : {"_serif", "times", "serif", "georgia", "garamond"}) {
        if (name.contains(QLatin1String(serif))) {
            return DeviceFamily::Serif;
        }
    }
    return DeviceFamily::Sans;
}

struct DeviceFace::Library {
    FT_Library library = nullptr;
};

DeviceFace::DeviceFace(DeviceFamily family, bool bold, bool italic)
    : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->library) != 0) {
        library_->library = nullptr;
        return;
    }
    for (const std::string& path : DeviceFaceFiles(family, bold, italic)) {
        FT_Face face = nullptr;
        if (FT_New_Face(library_->library, path.c_str(), 0, &face) == 0) {
            face_ = face;
            break;
        }
    }
    if (face_ == nullptr) {
        return;
    }
    const FT_Face face = Face(face_);
    // A face without scalable outlines can report 0 units per em; 2048 keeps the em square from
    // being zero.
    emSquare_ = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    ascent_ = face->ascender;
    // FreeType gives the depth below the baseline as a negative number: -410 is kept as 410.
    descent_ = -face->descender;
}

DeviceFace::~DeviceFace() {
    if (face_ != nullptr) {
        // The face goes first: FT_Done_FreeType frees the library's faces with it, and releasing
        // one afterwards would touch freed memory.
        FT_Done_Face(Face(face_));
    }
    if (library_->library != nullptr) {
        FT_Done_FreeType(library_->library);
    }
}

std::optional<std::uint32_t> DeviceFace::GlyphFor(char32_t character) const {
    if (face_ == nullptr) {
        return std::nullopt;
    }
    const FT_UInt index = FT_Get_Char_Index(Face(face_), FT_ULong(character));
    // Index 0 is the font's missing-glyph shape, reported here as no glyph.
    if (index == 0) {
        return std::nullopt;
    }
    return std::uint32_t(index);
}

double DeviceFace::Advance(std::uint32_t glyph) const {
    // FT_LOAD_NO_SCALE leaves the advance in font units. Though the method is const, the load
    // replaces what the face's glyph slot held, so calls on one DeviceFace must not overlap.
    if (face_ == nullptr || FT_Load_Glyph(Face(face_), glyph, FT_LOAD_NO_SCALE) != 0) {
        return 0;
    }
    return double(Face(face_)->glyph->advance.x);
}

QPainterPath DeviceFace::Outline(std::uint32_t glyph) const {
    if (face_ == nullptr || FT_Load_Glyph(Face(face_), glyph, FT_LOAD_NO_SCALE) != 0 ||
        Face(face_)->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return {};
    }
    const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    OutlineSink sink;
    FT_Outline_Decompose(&Face(face_)->glyph->outline, &funcs, &sink);
    if (sink.open) {
        sink.path.closeSubpath();
    }
    // Non-zero winding keeps overlapping contours filled, where Qt's default odd-even rule would
    // cut holes in them.
    sink.path.setFillRule(Qt::WindingFill);
    return sink.path;
}

}  // namespace stage

/*
 * Converts between the byte strings that scripts hold and the 16-bit units in which string
 * positions are counted. Below version 6 a byte is a unit; from 6 on the bytes are UTF-8 and the
 * units UTF-16. Callers must pass the same version both ways to get their text back.
 */
#include "stage/script/StringUnits.h"

namespace script {

std::u16string ToUnits(std::string_view text, int version) {
    std::u16string out;
    out.reserve(text.size());
    if (version < 6) {
        for (char c : text) {
            out.push_back(char16_t(static_cast<unsigned char>(c)));
        }
        return out;
    }
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        std::size_t n = 1;
        // The lead byte gives the length and the top bits: for C3 A9, n is 2 and cp starts at 3,
        // then 3 << 6 | 0x29 makes U+00E9.
        if (c >= 0xF0) {
            n = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            n = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            n = 2;
            cp = c & 0x1F;
        }
        // A sequence cut off by the end of the text is not read past it; its lead byte becomes a
        // unit by itself.
        if (n > 1 && i + n > text.size()) {
            n = 1;
            cp = c;
        }
        for (std::size_t k = 1; k < n; ++k) {
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += n;
        // U+1F600 leaves 0xF600, which splits into D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

std::string FromUnits(std::u16string_view units, int version) {
    std::string out;
    out.reserve(units.size());
    if (version < 6) {
        for (char16_t u : units) {
            out.push_back(char(u & 0xFF));
        }
        return out;
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        // Joins a pair into one character. A half without its partner, as charAt can cut out, is
        // written as three bytes, which ToUnits reads back as the same unit.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | cp >> 6));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | cp >> 12));
            out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | cp >> 18));
            out.push_back(char(0x80 | (cp >> 12 & 0x3F)));
            out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Equals the size of what ToUnits returns; from version 6 on it builds that whole string to count
// it.
std::size_t UnitLength(std::string_view text, int version) {
    if (version < 6) {
        return text.size();
    }
    return ToUnits(text, version).size();
}

}  // namespace script

#include "stage/script/Codepages.h"

#include "stage/script/StringUnits.h"

namespace script {

namespace {

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t n = b < 0x80                ? 1
                              : b >= 0xC2 && b < 0xE0 ? 2
                              : b >= 0xE0 && b < 0xF0 ? 3
                              : b >= 0xF0 && b < 0xF5 ? 4
                                                      : 0;
        if (n == 0 || i + n > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

// Whether the bytes read as Japanese text: every byte past ASCII starts or ends a two-byte
// character, and some character has a lead byte of 0x81 to 0x9F. Those are control codes in
// the Latin code pages and left out of the Cyrillic ones' letters; half-width katakana, rare
// in Japanese text, would take most Latin letters, so they rule Shift-JIS out.
bool ReadsAsShiftJis(std::string_view bytes) {
    bool lowLead = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            continue;
        }
        if (!((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF)) || i + 1 == bytes.size()) {
            return false;
        }
        const auto trail = static_cast<unsigned char>(bytes[++i]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC) {
            return false;
        }
        lowLead = lowLead || b <= 0x9F;
    }
    return lowLead;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    // 0x80 to 0x9F; the five unassigned bytes stand for the control codes of their value.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::u16string units;
    units.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        units.push_back(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return FromUnits(units, 6);
}

}  // namespace

std::string CodepageTextToUtf8(std::string_view bytes) {
    if (IsUtf8(bytes)) {
        return std::string(bytes);
    }
    if (ReadsAsShiftJis(bytes)) {
        if (std::optional<std::string> text = ShiftJisToUtf8(bytes)) {
            return *text;
        }
    }
    return Windows1252ToUtf8(bytes);
}

}  // namespace script

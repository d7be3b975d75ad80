#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace script {

// Strings count and index by units: bytes up to SWF 5, UTF-16 units of the UTF-8 text from
// SWF 6 (as Flash counts them).
std::u16string ToUnits(std::string_view text, int version);
std::string FromUnits(std::u16string_view units, int version);
std::size_t UnitLength(std::string_view text, int version);

}  // namespace script

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace script {

// Loaded text as System.useCodepage reads it, in UTF-8. Flash reads such text in the system's
// code page; a movie's files come from anywhere, so the bytes choose: valid UTF-8 stays,
// Japanese Shift-JIS is converted, and anything else is read as Windows-1252.
std::string CodepageTextToUtf8(std::string_view bytes);

// Shift-JIS (Windows code page 932) in UTF-8, by the system's converter; nothing when the
// converter refuses the bytes.
std::optional<std::string> ShiftJisToUtf8(std::string_view bytes);

}  // namespace script

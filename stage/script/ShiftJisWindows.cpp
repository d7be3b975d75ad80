/*
 * Decodes CP932 bytes to UTF-8 by way of UTF-16, measuring in a first call and filling in a
 * second; invalid input gives nullopt.
 */
#include <windows.h>

#include "stage/script/Codepages.h"
#include "stage/script/StringUnits.h"

namespace script {

std::optional<std::string> ShiftJisToUtf8(std::string_view bytes) {
    // MultiByteToWideChar fails on a zero size, which would turn empty text into nullopt.
    if (bytes.empty()) {
        return std::string();
    }
    const int size = int(bytes.size());
    const int length =
        MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::u16string units(std::size_t(length), u'\0');
    MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), size,
                        reinterpret_cast<wchar_t*>(units.data()), length);
    return FromUnits(units, 6);
}

}  // namespace script

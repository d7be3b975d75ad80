#include <iconv.h>

#include "stage/script/Codepages.h"

namespace script {

std::optional<std::string> ShiftJisToUtf8(std::string_view bytes) {
    // CP932 rather than SHIFT_JIS: the latter turns the backslash into a yen sign.
    iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == iconv_t(-1)) {
        return std::nullopt;
    }
    std::string in(bytes);
    std::string out(bytes.size() * 3, '\0');  // a half-width katakana byte takes three
    char* from = in.data();
    std::size_t left = in.size();
    char* to = out.data();
    std::size_t room = out.size();
    const std::size_t done = iconv(converter, &from, &left, &to, &room);
    iconv_close(converter);
    if (done == std::size_t(-1) || left != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - room);
    return out;
}

}  // namespace script

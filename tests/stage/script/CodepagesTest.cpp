#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "stage/script/Codepages.h"

namespace {

TEST(ScriptCodepages, LoadedTextIsReadInTheCodePageItsBytesSuggest) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"utf8=\xC3\x84 \xE7\x89\x87", "utf8=\xC3\x84 \xE7\x89\x87"},  // valid UTF-8 stays
        {"iso=\xC4\xD6\xDC \xDF", "iso=\xC3\x84\xC3\x96\xC3\x9C \xC3\x9F"},
        {"M\xE9nage", "M\xC3\xA9nage"},              // a Latin letter pair is no kanji
        {"\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"},  // Windows-1252 quotes
        {"sjis=\x95\xD0\x89\xBC\x96\xBC", "sjis=\xE7\x89\x87\xE4\xBB\xAE\xE5\x90\x8D"},
        {"\\\x95\xD0~", "\\\xE7\x89\x87~"},  // the backslash and tilde stay themselves
        {"cut \x95", "cut \xE2\x80\xA2"},    // a lead byte at the end: not Shift-JIS
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(script::CodepageTextToUtf8(bytes), text) << bytes;
    }
}

}  // namespace

#include "save/ProfileFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(ProfileFile, ReadsValuesAsTheProfileReaderReturnsThem) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> value;  // of key "nastr" in section "param"
    };
    const Case cases[] = {
        {"plain", "[param]\nnastr=5\n", "5"},
        {"names in any case", "[PaRaM]\nNASTR=5\n", "5"},
        {"first key wins", "[param]\nnastr=5\nnastr=6\n", "5"},
        {"first section wins", "[param]\nmed=1\n[param]\nnastr=6\n", std::nullopt},
        {"blanks around everything", "  [ param ]  \n \t nastr  =  \t5 \t\n", "5"},
        {"double quotes", "[param]\nnastr=\" 5 \"\n", " 5 "},
        {"single quotes", "[param]\nnastr='5'\n", "5"},
        {"unmatched quotes", "[param]\nnastr=\"5'\n", "\"5'"},
        {"lone quote", "[param]\nnastr=\"\n", "\""},
        {"only one pair", "[param]\nnastr=\"\"5\"\"\n", "\"5\""},
        {"equals sign in value", "[param]\nnastr=a=b\n", "a=b"},
        {"empty value", "[param]\nnastr=\n", ""},
        {"windows line ends", "[param]\r\nnastr=5\r\n", "5"},
        {"header without bracket, no final line end", "[param\nnastr=5", "5"},
        {"carriage returns are blanks", "[param\r\r\nnastr=5\r", "5"},
        {"text after the header", "[param] ; pet\nnastr=5\n", "5"},
        {"key before any section", "nastr=5\n[param]\n", std::nullopt},
        {"other section", "[other]\nnastr=5\n", std::nullopt},
        {"line without equals sign", "[param]\nnastr 5\n", std::nullopt},
        {"cut at 2047", "[param]\nnastr=" + std::string(3000, '7') + "\n", std::string(2047, '7')},
        {"empty file", "", std::nullopt},
        {"byte-order mark before the header", "\xEF\xBB\xBF[param]\nnastr=5\n", "5"},
        {"a mark later on is part of its line", "[x]\n\xEF\xBB\xBF[param]\nnastr=5\n",
         std::nullopt},
        {"half a mark is part of the line", "\xEF\xBB[param]\nnastr=5\n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileFile(c.text).ReadString("param", "nastr"), c.value) << c.name;
    }
}

TEST(ProfileFile, WritesOnlyTheLinesItMust) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        std::string after;
    };
    const Case cases[] = {
        {"new file", "", "param", "nastr", "[param]\nnastr=1\n"},
        {"replaces the first matching line, keeps the rest byte for byte",
         "; mine\r\n[Param]\r\n  NASTR = 5 \r\nnastr=6\r\n\xff\x01junk\r\n[z]\r\nz=2", "param",
         "nastr", "; mine\r\n[Param]\r\nnastr=1\r\nnastr=6\r\n\xff\x01junk\r\n[z]\r\nz=2"},
        {"adds a key after the section's last line, before blank lines",
         "[param]\nmed=1\n; note\n\n[z]\nz=2\n", "param", "eat",
         "[param]\nmed=1\n; note\neat=1\n\n[z]\nz=2\n"},
        {"adds a key to a bare last header", "[param]", "param", "nastr", "[param]\nnastr=1\n"},
        {"adds a section after a blank line, with the file's line ends", "[a]\r\nb=1", "z", "z",
         "[a]\r\nb=1\r\n\r\n[z]\r\nz=1\r\n"},
        {"no second blank line", "[a]\nb=1\n\n", "z", "z", "[a]\nb=1\n\n[z]\nz=1\n"},
        {"a lone carriage return ends no line", "[x]\n[param\r", "param", "nastr",
         "[x]\n[param\r\nnastr=1\n"},
        {"writes into the first of two sections", "[param]\n[param]\nnastr=5\n", "param", "nastr",
         "[param]\nnastr=1\n[param]\nnastr=5\n"},
        {"keeps the byte-order mark in front", "\xEF\xBB\xBF[param]\r\nnastr=5\r\n", "param",
         "nastr", "\xEF\xBB\xBF[param]\r\nnastr=1\r\n"},
        {"a file of only the mark", "\xEF\xBB\xBF", "param", "nastr",
         "\xEF\xBB\xBF[param]\nnastr=1\n"},
    };
    for (const Case& c : cases) {
        ProfileFile profile(c.before);
        profile.WriteString(c.section, c.key, "1");
        EXPECT_EQ(profile.Text(), c.after) << c.name;
    }
}

TEST(ProfileFile, KeepsArbitraryBytesAsTheyWere) {
    std::string junk;
    for (int i = 0; i < 256; ++i) {
        junk += static_cast<char>(i);
    }
    junk += "\r\r\n\n\r";
    EXPECT_EQ(ProfileFile(junk).Text(), junk);
}

}  // namespace

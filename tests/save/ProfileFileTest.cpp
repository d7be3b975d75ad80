/*
 * Checks how ini text is read and edited in memory, without touching a disk. Tables feed a text to
 * ProfileFile, then compare either the value ReadString finds or the whole Text after one
 * WriteString. Whole texts are compared because an edit must leave foreign lines, odd bytes and
 * line ends as they were.
 */
#include "save/ProfileFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

// The search takes the first section of that name and the first matching key in it, ignoring case.
// A second [param] is not searched, even when the first one lacks the key.
TEST(ProfileFile, ReadsValuesAsTheProfileReaderReturnsThem) {
    struct Case {
        const char* name;
        // CR LF, a lone LF and a lone CR each end a line. "\r\r\n" is therefore one line end and
        // an empty line, and a CR within "nastr" cuts the key in two so that it is not found.
        std::string text;
        // A key without a value gives "", while nullopt means the key was not found.
        std::optional<std::string> value;  // of key "nastr" in section "param"
    };
    // Blanks are trimmed first, then one pair of matching quotes is removed: the quoted " 5 "
    // keeps its inner blanks, doubled quotes lose just the outer pair, and a lone quote stays
    // because it has no partner.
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
        {"lines ending in CR", "[other]\rnastr=1\r[param]\rmed=2\rnastr=5\r", "5"},
        {"a CR ends the value", "[param]\rnastr=5\rmed=6\r", "5"},
        {"mixed line ends", "[param]\r\nmed=1\rnastr=5\n", "5"},
        {"CR CR LF is a line end and an empty line", "[param\r\r\nnastr=5\r", "5"},
        {"LF CR is two line ends", "[param]\n\rnastr=5\n\r", "5"},
        {"a CR inside a key splits it", "[param]\rnas\rtr=5\n", std::nullopt},
        {"a header in a CR file ends its section", "[param]\r[other]\rnastr=5\r", std::nullopt},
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

// A replaced line is written afresh with the caller's spelling and without the old blanks, so "
// NASTR = 5 " becomes "nastr=1". Later duplicates of the key stay.
TEST(ProfileFile, WritesOnlyTheLinesItMust) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        // A new key goes below the section's last line that is not blank, so "eat=1" lands under
        // "; note". A new section goes to the end after one blank line, which is not added again
        // if already there.
        std::string after;
    };
    // The line end for new text matters where CR and LF would meet: after "[param]\n" the key
    // takes LF, since "nastr=1\r" before the next LF would merge into one CR LF and swallow the
    // blank line.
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
        {"a file of CR line ends gets CR line ends", "[param]\rnastr=5\rmed=1\r", "param", "eat",
         "[param]\rnastr=5\rmed=1\reat=1\r"},
        {"replaces a key between CR line ends", "[param]\rnastr=5\rmed=1\r", "param", "nastr",
         "[param]\rnastr=1\rmed=1\r"},
        {"adds a section to a CR file without a final line end", "[a]\rb=1", "z", "z",
         "[a]\rb=1\r\r[z]\rz=1\r"},
        {"a new key takes the line end above it, not running into an LF below", "[x]\r[param]\n\n",
         "param", "nastr", "[x]\r[param]\nnastr=1\n\n"},
        {"a new section's blank line cannot join a CR above into a CR LF", "[a]\nb=1\r", "z", "z",
         "[a]\nb=1\r\r[z]\rz=1\r"},
        {"a header cut by a lone CR", "[x]\n[param\r", "param", "nastr", "[x]\n[param\rnastr=1\r"},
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

// The line end asked for a new file is used only where the file has none.
TEST(ProfileFile, NewFileTakesTheLineEndAskedFor) {
    // "[a]" contains no line end, so the CR LF asked for is used, while "[a]\n" already has LF and
    // keeps to it.
    const std::pair<std::string, std::string> cases[] = {
        {"", "[param]\r\nnastr=1\r\n"},
        {"\xEF\xBB\xBF", "\xEF\xBB\xBF[param]\r\nnastr=1\r\n"},
        {"[a]", "[a]\r\n\r\n[param]\r\nnastr=1\r\n"},
        {"[a]\n", "[a]\n\n[param]\nnastr=1\n"},
    };
    for (const auto& [before, after] : cases) {
        ProfileFile profile(before, "\r\n");
        profile.WriteString("param", "nastr", "1");
        EXPECT_EQ(profile.Text(), after) << before;
    }
}

TEST(ProfileFile, KeepsArbitraryBytesAsTheyWere) {
    std::string junk;
    // An int counter is needed, as no 8-bit type could reach 256 and end the loop.
    for (int i = 0; i < 256; ++i) {
        junk += static_cast<char>(i);
    }
    // Adds doubled and mixed line ends, which must not be evened out when the text is put together
    // again.
    junk += "\r\r\n\n\r";
    EXPECT_EQ(ProfileFile(junk).Text(), junk);
}

}  // namespace

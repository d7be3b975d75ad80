/*
 * Assembles ID3v2 tags byte by byte and checks the frames script::ReadId3Frames finds in them.
 * Frame and Tag nest each body behind its size field, and Read flattens the result to "id=text"
 * lines, so a row compares the order of the frames as well as their decoded text. Files with
 * nothing readable expect an empty list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stage/script/Id3Tag.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& out, const Bytes& more) {
    for (std::uint8_t b : more) {
        out.push_back(b);
    }
}

// A size in four bytes, big-endian, seven bits to a byte when sync-safe.
void AppendSize(Bytes& out, std::size_t n, bool syncSafe) {
    // A size of 201 gives 0, 0, 1, 73 when sync-safe, as 128 + 73, and 0, 0, 0, 201 otherwise.
    const int bits = syncSafe ? 7 : 8;
    for (int i = 3; i >= 0; --i) {
        out.push_back(std::uint8_t(n >> (bits * i) & ((1u << bits) - 1)));
    }
}

Bytes Frame(const std::string& id, const Bytes& body, bool syncSafe) {
    Bytes out(id.begin(), id.end());
    AppendSize(out, body.size(), syncSafe);
    Append(out, {0, 0});  // flags
    Append(out, body);
    return out;
}

// The tag's own size is sync-safe in either version, while the frames arrive with theirs already
// written. Padding is zero bytes and counts into the size.
Bytes Tag(std::uint8_t version, const std::vector<Bytes>& frames, std::size_t padding = 0) {
    Bytes body;
    for (const Bytes& f : frames) {
        Append(body, f);
    }
    body.resize(body.size() + padding);
    Bytes out = {'I', 'D', '3', version, 0, 0};
    AppendSize(out, body.size(), true);
    Append(out, body);
    return out;
}

Bytes Latin1(const std::string& text) {
    Bytes out = {0};
    Append(out, Bytes(text.begin(), text.end()));
    return out;
}

std::vector<std::string> Read(const Bytes& file) {
    std::vector<std::string> out;
    for (const script::Id3Frame& f : script::ReadId3Frames(file.data(), file.size())) {
        out.push_back(f.id + "=" + f.text);
    }
    return out;
}

TEST(Id3TagTest, TextFramesAndCommentsInTheirOrder) {
    // "é" in Latin-1, UTF-16 with either byte order mark, UTF-16BE and UTF-8.
    const Bytes utf16Le = {1, 0xFF, 0xFE, 'h', 0, 0xE9, 0, 0, 0};
    const Bytes utf16Be = {1, 0xFE, 0xFF, 0, 'h', 0, 0xE9};
    // Encoding, language, a description ended by zero, then the text, which alone is expected
    // back.
    const Bytes comment = {3, 'e', 'n', 'g', 'd', 0, 'n', 'o', 't', 'e'};
    // Here two zero bytes end the description, counted in whole characters. The high byte of 'd'
    // is zero too, so a search by single bytes would stop one byte early.
    const Bytes utf16Comment = {1, 'e', 'n', 'g', 0xFF, 0xFE, 'd', 0, 0, 0, 0xFF, 0xFE, 'n', 0};
    struct Row {
        const char* what;
        Bytes file;
        std::vector<std::string> frames;
    };
    // WOAR and TXXX frames are passed over, and the zero character that ends the UTF-16 text is
    // dropped.
    const std::vector<Row> rows = {
        {"2.3 frames, padding after",
         Tag(3,
             {Frame("TIT2", Latin1("Song"), false), Frame("WOAR", {'u', 'r', 'l'}, false),
              Frame("TXXX", Latin1("mine"), false), Frame("TPE1", {0, 'h', 0xE9}, false),
              Frame("TRCK", utf16Le, false), Frame("TALB", utf16Be, false)},
             16),
         {"TIT2=Song", "TPE1=h\u00e9", "TRCK=h\u00e9", "TALB=h\u00e9"}},
        {"2.4 sizes are sync-safe",
         Tag(4, {Frame("TIT2", Latin1(std::string(200, 'a')), true),
                 Frame("TCON", {3, 'h', 0xC3, 0xA9}, true), Frame("COMM", comment, true),
                 Frame("COMM", utf16Comment, true)}),
         {"TIT2=" + std::string(200, 'a'), "TCON=h\u00e9", "COMM=note", "COMM=n"}},
        {"a frame past the tag ends it",
         [] {
             Bytes file = Tag(
                 3, {Frame("TIT2", Latin1("Song"), false), Frame("TALB", Latin1("Album"), false)});
             // 10 bytes of tag header, 15 of first frame (10 of header, 5 of body), then the
             // lowest byte of the size, which fills bytes 4 to 7 of a frame.
             file[10 + 15 + 7] = 100;  // the second frame's size, past the tag
             return file;
         }(),
         {"TIT2=Song"}},
        {"an unknown text encoding", Tag(3, {Frame("TIT2", {7, 'x'}, false)}), {}},
        {"ID3v2.2", Tag(2, {Frame("TIT2", Latin1("Song"), false)}), {}},
        {"no tag", Bytes{0xFF, 0xFB, 0x90, 0x00}, {}},
        {"a header alone", Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 0x7F, 0x7F}, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Read(row.file), row.frames) << row.what;
    }
}

}  // namespace

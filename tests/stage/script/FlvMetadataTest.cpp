/*
 * Builds small FLV files in memory and checks what script::FlvMetadata reads from their script
 * tag. Name, Number and Cat put together the AMF bytes, Flv wraps them in a container, and each
 * row reads one property of the returned object and compares its printed form. A file cut short or
 * one that is no FLV must still give an object, only without the property.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace {

class QuietStage : public script::Stage {
public:
    void Trace(const std::string&) override {}
    double Milliseconds() override { return 0; }
    script::Clip* Level(int) override { return nullptr; }
    double StageWidth() override { return 550; }
    double StageHeight() override { return 400; }
};

// Two length bytes, the high one first, then the characters: "duration" starts with 0, 8. No type
// marker is written, so a string used as a value needs "\x02" before it, as "vp6" has.
std::string Name(const std::string& s) {
    std::string out;
    out.push_back(char(s.size() >> 8));
    out.push_back(char(s.size()));
    out.append(s);
    return out;
}

// Marker 0, then the eight bytes of the double from the highest down: 2.5 gives 40 04 and six zero
// bytes.
std::string Number(double n) {
    const auto bits = std::bit_cast<std::uint64_t>(n);
    std::string s(1, '\x00');
    for (int shift = 56; shift >= 0; shift -= 8) {
        s.push_back(char(bits >> shift));
    }
    return s;
}

std::string Cat(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& part : parts) {
        out.append(part);
    }
    return out;
}

// An FLV file of one script tag holding `amf`, after a header and an audio tag.
std::string Flv(const std::string& amf) {
    std::string file("FLV\x01\x05\x00\x00\x00\x09", 9);
    file.append(4, '\0');
    const auto tag = [&file](char type, const std::string& body) {
        file.push_back(type);
        for (int shift : {16, 8, 0}) {
            file.push_back(char(body.size() >> shift));
        }
        // Timestamp and stream id, left at zero, as are the four bytes after the body, where the
        // size of the previous tag goes.
        file.append(7, '\0');
        file.append(body);
        file.append(4, '\0');
    };
    tag(8, "\x2f");
    tag(18, amf);
    return file;
}

TEST(FlvMetadata, TheFirstOnMetaDataGivesItsValues) {
    const std::string metadata = Cat({"\x02",
                                      Name("onMetaData"),
                                      {"\x08\x00\x00\x00\x03", 5},
                                      Name("duration"),
                                      Number(2.5),
                                      Name("codec"),
                                      "\x02",
                                      Name("vp6"),
                                      Name("sizes"),
                                      {"\x0A\x00\x00\x00\x02", 5},
                                      Number(1),
                                      Number(2),
                                      {"\x00\x00\x09", 3}});
    // The AMF data starts at byte 40: 13 bytes of header, 16 of audio tag, 11 of script tag
    // header. Cut to 60 bytes, the file ends right after the length of the name "duration".
    const struct {
        const char* name;
        std::string file;
        const char* expression;  // the property read
        const char* printed;
    } rows[] = {
        {"a number", Flv(metadata), "duration", "2.5"},
        {"a string", Flv(metadata), "codec", "vp6"},
        {"an array", Flv(metadata), "sizes", "1,2"},
        {"cut short", Flv(metadata).substr(0, 60), "duration", "undefined"},
        {"no FLV", "GIF89a", "duration", "undefined"},
    };
    for (const auto& row : rows) {
        QuietStage stage;
        script::Vm vm(8, stage);
        const script::Value data = script::FlvMetadata(vm, row.file);
        ASSERT_TRUE(data.IsObject()) << row.name;
        EXPECT_EQ(script::ToString(vm, data.AsObject()->Get(vm, row.expression)), row.printed)
            << row.name;
    }
}

}  // namespace

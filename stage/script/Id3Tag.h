#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace script {

// One frame of an ID3v2 tag: its four-letter id and its text in UTF-8.
struct Id3Frame {
    std::string id;
    std::string text;
};

// The text frames ("TIT2", ...; not the user-defined "TXXX") and comments ("COMM") of the
// ID3v2.3 or 2.4 tag an MP3 file starts with, in the tag's order, their text in UTF-8 (up to a
// frame's first terminator); none when the file starts with no such tag. Bounded by the bytes
// given: a frame that runs past them ends the tag.
std::vector<Id3Frame> ReadId3Frames(const std::uint8_t* data, std::size_t size);

}  // namespace script

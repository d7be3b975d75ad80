#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "movies/Shape.h"
#include "movies/SwfRecords.h"
#include "movies/Timeline.h"

namespace movies {

// A whole SWF file: header, FileAttributes, SetBackgroundColor, the character
// definitions in the order they were made, the root timeline and End.
class SwfWriter {
public:
    enum class Compression { None, Zlib };  // FWS or CWS

    SwfWriter(int widthTwips, int heightTwips, double frameRate, Rgba background);

    // Each returns the new character's id, counting up from 1.
    uint16_t Define(const Shape& shape);
    uint16_t DefineSprite(Timeline& sprite);

    Timeline& Root() { return root_; }
    const Timeline& Root() const { return root_; }
    // What each character id was defined as, so that a file can be checked against it.
    const std::map<uint16_t, Shape>& Shapes() const { return shapes_; }
    const std::map<uint16_t, std::vector<Scene>>& Sprites() const { return sprites_; }
    std::vector<uint8_t> Write(Compression compression);

    static constexpr uint8_t kVersion = 10;

private:
    uint16_t NextId() { return ++lastId_; }

    Rect frame_;
    double frameRate_;
    Rgba background_;
    BitWriter definitions_;
    std::map<uint16_t, Shape> shapes_;
    std::map<uint16_t, std::vector<Scene>> sprites_;
    Timeline root_;
    uint16_t lastId_ = 0;
};

}  // namespace movies

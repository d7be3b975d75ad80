#pragma once

#include "stage/read/BitReader.h"
#include "stage/read/Structures.h"
#include "swf/Movie.h"
#include "swf/TagCode.h"

namespace stage {

// One tag: its code and a reader bounded by its body.
struct SwfTag {
    swf::TagCode code = swf::TagCode::End;
    SwfBitReader body;
};

// Reads a RECORDHEADER and moves past the body it announces; check in.Failed() after.
SwfTag ReadTag(SwfBitReader& in);

// Tag bodies. Each reads one tag's body from a reader bounded by the tag's length.
swf::Shape ReadDefineShape(SwfBitReader& in, int shapeVersion, SwfBudget& budget);
// The character id, depth and matrix that PlaceObject and a button's records open with.
swf::Place ReadPlacedCharacter(SwfBitReader& in);
swf::Place ReadPlaceObject(SwfBitReader& in);
swf::Place ReadPlaceObject2(SwfBitReader& in);
swf::Place ReadPlaceObject3(SwfBitReader& in);
swf::Remove ReadRemoveObject(SwfBitReader& in);
swf::Remove ReadRemoveObject2(SwfBitReader& in);
swf::Sprite ReadDefineSprite(SwfBitReader& in, SwfBudget& budget);

// Reads the tag list of the root (movie != nullptr: definitions are kept) or of a sprite
// (movie == nullptr: only control tags count) into timeline.
void ReadTagList(SwfBitReader& in, SwfBudget& budget, swf::Movie* movie, swf::Timeline& timeline);

}  // namespace stage

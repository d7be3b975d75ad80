#pragma once

#include "stage/SwfBitReader.h"
#include "stage/SwfStructures.h"
#include "stage/SwfTypes.h"

// Tag bodies. Each reads one tag's body from a reader bounded by the tag's length.
SwfShape ReadDefineShape(SwfBitReader& in, int shapeVersion, SwfBudget& budget);
SwfPlace ReadPlaceObject(SwfBitReader& in);
SwfPlace ReadPlaceObject2(SwfBitReader& in);
SwfPlace ReadPlaceObject3(SwfBitReader& in);
SwfRemove ReadRemoveObject(SwfBitReader& in);
SwfRemove ReadRemoveObject2(SwfBitReader& in);
SwfSprite ReadDefineSprite(SwfBitReader& in, SwfBudget& budget);

// Reads the tag list of the root (movie != nullptr: definitions are kept) or of a sprite
// (movie == nullptr: only control tags count) into timeline.
void ReadTagList(SwfBitReader& in, SwfBudget& budget, SwfMovie* movie, SwfTimeline& timeline);

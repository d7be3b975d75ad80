/*
 * Declares the parsers that turn SWF sound tags into swf structures.
 */
#pragma once

#include "stage/read/BitReader.h"
#include "swf/Sound.h"

namespace stage {

// Takes the bytes left as sound data, so bound the reader by the tag.
swf::Sound ReadDefineSound(SwfBitReader& in);
swf::SoundInfo ReadSoundInfo(SwfBitReader& in);
swf::SoundStart ReadStartSound(SwfBitReader& in);
swf::SoundStart ReadStartSound2(SwfBitReader& in);
// SoundStreamHead and SoundStreamHead2 share their layout.
swf::StreamHead ReadSoundStreamHead(SwfBitReader& in);
swf::StreamBlock ReadSoundStreamBlock(SwfBitReader& in);

}  // namespace stage

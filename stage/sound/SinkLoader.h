#pragma once

#include "stage/sound/SoundSink.h"

namespace sound {

// The program's one sink, its module loaded on the first call (from any thread); null when
// the module is missing or will not load, and from then on.
SoundSink* DesktopSoundSink();

}  // namespace sound

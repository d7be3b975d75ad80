#pragma once

#include <memory>
#include <string>

#include "stage/sound/Pcm.h"

namespace sound {

// Whether this player decodes the format; the others play as silence.
bool Plays(swf::SoundFormat format);
// The format's name, as swfrender --info gives it.
std::string FormatName(swf::SoundFormat format);

// A DefineSound's samples, decoded whole; at most its sample count when that is smaller
// than what the data holds. A format left out, or data that decodes to nothing, gives none.
std::shared_ptr<const Pcm> DecodeSound(const swf::Sound& sound);

}  // namespace sound

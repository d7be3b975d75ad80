#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "swf/Movie.h"

namespace stage {

// A JPEG, PNG or GIF file as a movie of one frame that shows the picture at its own size from
// the origin, one pixel to 20 twips: what a script gets when it loads an image into a clip.
// The picture is kept encoded as the bitmap character's data; only its size is read here.
// Null when the bytes are none of the three, or name no size within Flash's bitmap limits.
std::shared_ptr<const swf::Movie> ReadImageMovie(const std::uint8_t* data, std::size_t size);

}  // namespace stage

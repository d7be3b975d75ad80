#pragma once

namespace stage {

// "High" draws anti-aliased edges, "Low" aliased ones.
enum class RenderQuality { Low, High };

}  // namespace stage

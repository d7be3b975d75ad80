#include "ui/FontConfigWarmUp.h"

// Windows' font list comes from the system, with no configuration to read.
FontConfigWarmUp::FontConfigWarmUp() = default;

FontConfigWarmUp::~FontConfigWarmUp() = default;

void FontConfigWarmUp::Join() {}

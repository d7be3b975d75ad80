/*
 * Runs FcInit on its own thread and joins it once.
 */
#include "ui/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

FontConfigWarmUp::FontConfigWarmUp() : thread_([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp() {
    // Destroying a std::thread that is still joinable terminates the program.
    Join();
}

void FontConfigWarmUp::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

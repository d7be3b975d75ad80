#include <QImage>
#include <cstddef>
#include <cstdint>

#include "stage/MoviePlayback.h"
#include "stage/SwfReader.h"

// Reads the input as a SWF file and, when it reads, draws its first two frames.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const stage::SwfReadResult read = stage::ReadSwf(data, size);
    if (!read.Ok()) {
        return 0;
    }
    stage::MoviePlayback playback(read.movie);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    playback.Render(image, stage::RenderQuality::High);
    playback.NextFrame();
    playback.Render(image, stage::RenderQuality::Low);
    return 0;
}

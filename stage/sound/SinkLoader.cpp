#include "stage/sound/SinkLoader.h"

#include <QCoreApplication>
#include <QLibrary>
#include <memory>
#include <mutex>

namespace sound {

namespace {

// Beside the program, as the build and a portable copy lay it out, or in the system
// layout's library folder.
SoundSink* LoadSink() {
    const QString folder = QCoreApplication::applicationDirPath();
    for (const QString& path : {folder + QStringLiteral("/pukh_audio"),
                                folder + QStringLiteral("/../lib/pukhlyonysh/pukh_audio")}) {
        QLibrary module(path);
        const auto make = reinterpret_cast<NewSoundSink>(module.resolve(kNewSoundSink));
        if (make != nullptr) {
            return make();
        }
    }
    return nullptr;
}

}  // namespace

SoundSink* DesktopSoundSink() {
    // Lives as long as the program: a sink must not be unloaded under its own thread.
    static SoundSink* const sink = LoadSink();
    return sink;
}

}  // namespace sound

#pragma once

#include <thread>

// Fontconfig reads its configuration files and font caches on first use, a
// few milliseconds at every start. Made first thing in main, this does that
// on a thread of its own while the application object connects to the
// display; Join waits for it before the first text is measured. Fontconfig
// is thread-safe, so a toolkit call that comes early only waits for it.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    void Join();

private:
    std::thread thread_;
};

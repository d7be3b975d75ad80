/*
 * Turns MPEG audio bytes into 16-bit samples through a libmpg123 handle in feed mode. Decode feeds
 * its bytes and reads until the library wants more, so a frame split between two calls is
 * completed by the later one. failed_ is sticky: once set, later calls leave out untouched.
 */
#include "stage/sound/Mp3Decode.h"

#include <mpg123.h>

#include <algorithm>
#include <array>

namespace sound {

struct Mp3Decoder::Handle {
    mpg123_handle* mh = nullptr;
    ~Handle() {
        if (mh != nullptr) {
            mpg123_delete(mh);
        }
    }
};

Mp3Decoder::Mp3Decoder() : handle_(std::make_unique<Handle>()) {
    int error = MPG123_OK;
    handle_->mh = mpg123_new(nullptr, &error);
    // The default formats are cleared so that the loop below can allow signed 16-bit alone, which
    // is what Decode's int16_t buffer holds.
    if (handle_->mh == nullptr ||
        mpg123_param(handle_->mh, MPG123_FLAGS, MPG123_QUIET, 0) != MPG123_OK ||
        mpg123_format_none(handle_->mh) != MPG123_OK) {
        failed_ = true;
        return;
    }
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(handle_->mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    failed_ = mpg123_open_feed(handle_->mh) != MPG123_OK;
}

// Defined here because the unique_ptr needs the complete Handle to delete it.
Mp3Decoder::~Mp3Decoder() = default;

void Mp3Decoder::Decode(const std::uint8_t* data, std::size_t size, Pcm& out,
                        std::size_t maxFrames) {
    if (failed_) {
        return;
    }
    if (size > 0 && mpg123_feed(handle_->mh, data, size) != MPG123_OK) {
        failed_ = true;
        return;
    }
    // The library announces a format once, not per call, so a fresh out given to a later call
    // takes the remembered one.
    if (formatKnown_ && out.samples.empty()) {
        out.rate = static_cast<double>(rate_);
        out.channels = channels_;
    }
    std::array<std::int16_t, 4608> buffer;
    std::size_t added = 0;
    for (;;) {
        std::size_t bytes = 0;
        const int result = mpg123_read(handle_->mh, buffer.data(), sizeof buffer, &bytes);
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle_->mh, &rate, &channels, &encoding);
            if (formatKnown_ && (rate != rate_ || channels != channels_)) {
                failed_ = true;
                return;
            }
            if (!formatKnown_ && out.samples.empty()) {
                out.rate = static_cast<double>(rate);
                out.channels = channels;
            }
            formatKnown_ = true;
            rate_ = rate;
            channels_ = channels;
            continue;
        }
        // Samples are taken before result is judged, since mpg123_read can return some together
        // with MPG123_NEED_MORE. Those that do not match out's format are read and dropped.
        if (formatKnown_ && bytes > 0 && out.channels == channels_ &&
            out.rate == static_cast<double>(rate_)) {
            // A full stereo buffer is 9216 bytes, so 9216 / 2 / 2 = 2304 frames. The subtraction
            // cannot wrap, as the loop returns once added reaches maxFrames.
            const std::size_t frames =
                std::min(bytes / sizeof(std::int16_t) / static_cast<std::size_t>(channels_),
                         maxFrames - added);
            out.samples.insert(out.samples.end(), buffer.begin(),
                               buffer.begin() + static_cast<std::ptrdiff_t>(
                                                    frames * static_cast<std::size_t>(channels_)));
            added += frames;
        }
        if (result == MPG123_NEED_MORE || result == MPG123_DONE || added >= maxFrames) {
            return;
        }
        if (result != MPG123_OK) {
            failed_ = true;
            return;
        }
    }
}

Pcm DecodeMp3(const std::uint8_t* data, std::size_t size, std::size_t maxFrames) {
    Pcm pcm;
    Mp3Decoder decoder;
    decoder.Decode(data, size, pcm, maxFrames);
    return pcm;
}

}  // namespace sound

/*
 * Unpacks a raw LZMA1 stream preceded by a four-byte compressed length and five bytes of
 * properties. The properties set up a liblzma decoder, which then writes at most the expected
 * number of bytes. Damaged or short input still succeeds if it yielded some output.
 */
#include "stage/read/Lzma.h"

#include <lzma.h>

#include <algorithm>
#include <cstdlib>

namespace stage {

namespace {

constexpr std::size_t kCompressedLengthBytes = 4;
constexpr std::size_t kPropertiesBytes = 5;

}  // namespace

bool InflateLzma(const std::uint8_t* data, std::size_t size, std::size_t expected,
                 std::vector<std::uint8_t>& out) {
    if (size < kCompressedLengthBytes + kPropertiesBytes) {
        return false;
    }
    lzma_options_lzma* options = nullptr;
    // liblzma reads the filter chain up to the LZMA_VLI_UNKNOWN entry.
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, data + kCompressedLengthBytes,
                               kPropertiesBytes) != LZMA_OK) {
        return false;
    }
    options = static_cast<lzma_options_lzma*>(filters[0].options);
    // No match reaches further back than the output is long, so a dictionary the properties
    // declare larger (up to 4 GiB) is cut to that before the decoder allocates it.
    options->dict_size = std::clamp<std::uint32_t>(
        options->dict_size, LZMA_DICT_SIZE_MIN,
        static_cast<std::uint32_t>(std::max<std::size_t>(expected, LZMA_DICT_SIZE_MIN)));
    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret init = lzma_raw_decoder(&stream, filters);
    // lzma_properties_decode allocated the options with malloc, as no allocator was given. The
    // decoder no longer needs them once initialised, so this covers both outcomes.
    free(options);
    if (init != LZMA_OK) {
        return false;
    }
    out.resize(expected);
    const std::size_t header = kCompressedLengthBytes + kPropertiesBytes;
    stream.next_in = data + header;
    stream.avail_in = size - header;
    stream.next_out = out.data();
    stream.avail_out = out.size();
    lzma_ret status = LZMA_OK;
    while (status == LZMA_OK && stream.avail_out > 0 && stream.avail_in > 0) {
        status = lzma_code(&stream, LZMA_FINISH);
    }
    // Cuts out to the bytes really written, so out.size() may be below expected and callers must
    // go by it.
    out.resize(stream.total_out);
    lzma_end(&stream);
    return !out.empty() && (status == LZMA_OK || status == LZMA_STREAM_END ||
                            status == LZMA_BUF_ERROR || status == LZMA_DATA_ERROR);
}

}  // namespace stage

/*
 * Turns the bytes of a SWF file into an immutable swf::Movie, or an error with its offset. ReadSwf
 * checks the 8-byte header and lets the first letter decide whether the body is used as it is,
 * inflated by zlib or decoded by LZMA, then ReadBody parses the plain body. A failing step returns
 * at once, so the movie pointer is set only after the tag list was read without failure.
 */
#include "stage/read/SwfReader.h"

#include <zlib.h>

#include "stage/read/BitReader.h"
#include "stage/read/Lzma.h"
#include "stage/read/MovieFile.h"
#include "stage/read/Structures.h"
#include "stage/read/Tags.h"
#include "swf/Limits.h"

namespace stage {

namespace {

// Signature, version and length; these bytes stay uncompressed in each form of the file.
constexpr std::size_t kHeaderLength = 8;

SwfReadResult Failure(std::string message, std::size_t offset) {
    return SwfReadResult{nullptr, SwfError{std::move(message), offset}};
}

// Inflates the body of a CWS file into at most `expected` bytes; a short stream keeps what it has.
bool Inflate(const std::uint8_t* data, std::size_t size, std::size_t expected,
             std::vector<std::uint8_t>& out) {
    // The output buffer is fixed at the declared size, so a stream that expands further is cut off
    // there.
    out.resize(expected);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    while (status == Z_OK && stream.avail_out > 0) {
        status = inflate(&stream, Z_NO_FLUSH);
    }
    out.resize(stream.total_out);
    inflateEnd(&stream);
    // A stream that runs out of input ends in Z_BUF_ERROR and is accepted; a corrupt one is
    // accepted if it gave at least one byte.
    return status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR ||
           (status == Z_DATA_ERROR && !out.empty());
}

SwfReadResult ReadBody(const std::uint8_t* body, std::size_t size, swf::Movie movie) {
    // The body starts after the header, so this base makes error offsets count from the start of
    // the uncompressed file.
    SwfBitReader in(body, size, kHeaderLength);
    movie.stage = ReadRect(in);
    // Fixed point with 8 fraction bits: 0x1800 is 6144, and 6144 / 256 gives 24 frames per second.
    movie.frameRate = in.U16() / 256.0;
    movie.frameCount = in.U16();
    if (in.Failed()) {
        return Failure("truncated header", in.Error()->offset);
    }
    SwfBudget budget;
    budget.swfVersion = movie.version;
    ReadTagList(in, budget, &movie, movie.timeline);
    if (in.Failed()) {
        return Failure(in.Error()->message, in.Error()->offset);
    }
    return SwfReadResult{std::make_shared<const swf::Movie>(std::move(movie)), {}};
}

}  // namespace

SwfReadResult ReadSwf(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderLength) {
        return Failure("not a SWF file", 0);
    }
    const bool lzma = data[0] == 'Z';
    const bool compressed = data[0] == 'C' || lzma;
    if ((data[0] != 'F' && !compressed) || data[1] != 'W' || data[2] != 'S') {
        return Failure("not a SWF file", 0);
    }
    swf::Movie movie;
    movie.version = data[3];
    movie.compressed = compressed;
    // Little-endian. The top byte is widened first, because shifting 0x80 or more by 24 would
    // overflow an int.
    const std::size_t fileLength =
        data[4] | (data[5] << 8) | (data[6] << 16) | (static_cast<std::size_t>(data[7]) << 24);
    // An uncompressed body is parsed by its real size, so that is limited as well as the declared
    // length.
    if (fileLength > swf::kMaxUncompressedLength ||
        (!compressed && size > swf::kMaxUncompressedLength)) {
        return Failure("uncompressed length exceeds 64 MiB", 4);
    }
    movie.fileLength = std::uint32_t(size);
    if (!compressed) {
        return ReadBody(data + kHeaderLength, size - kHeaderLength, std::move(movie));
    }
    // The decoders get fileLength - kHeaderLength as output size, which would be 0 or wrap around
    // here.
    if (fileLength <= kHeaderLength) {
        return Failure("bad file length", 4);
    }
    std::vector<std::uint8_t> body;
    if (lzma) {
        if (!InflateLzma(data + kHeaderLength, size - kHeaderLength, fileLength - kHeaderLength,
                         body)) {
            return Failure("bad LZMA data", kHeaderLength);
        }
        return ReadBody(body.data(), body.size(), std::move(movie));
    }
    if (!Inflate(data + kHeaderLength, size - kHeaderLength, fileLength - kHeaderLength, body)) {
        return Failure("bad zlib data", kHeaderLength);
    }
    return ReadBody(body.data(), body.size(), std::move(movie));
}

SwfReadResult ReadSwf(const std::vector<std::uint8_t>& bytes) {
    return ReadSwf(bytes.data(), bytes.size());
}

// The limit applies to the file as stored, compressed or not.
SwfReadResult ReadSwfFile(const std::string& path) {
    const MovieFileBytes file = ReadMovieFile(path, swf::kMaxUncompressedLength);
    if (!file.Ok()) {
        return Failure(file.error, 0);
    }
    return ReadSwf(file.bytes);
}

}  // namespace stage

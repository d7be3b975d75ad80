/*
 * Collects character definitions and a root timeline and joins them into one SWF file. Define and
 * DefineSprite draw ids from one counter and append to one tag buffer, so a sprite is defined
 * after the characters it places, and its frames must be added before DefineSprite takes its tags.
 * Write puts that buffer ahead of the root timeline, so each definition precedes the frames that
 * use it.
 */
#include "movies/SwfWriter.h"

#include <zlib.h>

#include <cmath>
#include <stdexcept>

#include "movies/TagWriter.h"

namespace movies {

namespace {

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
    // compressBound gives the worst case, so the buffer is large enough for any result. compress2
    // then replaces size with the real length, which the resize below needs.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib could not compress the movie");
    }
    packed.resize(size);
    return packed;
}

}  // namespace

SwfWriter::SwfWriter(int widthTwips, int heightTwips, double frameRate, Rgba background)
    : frame_{0, widthTwips, 0, heightTwips}, frameRate_(frameRate), background_(background) {}

uint16_t SwfWriter::Define(const Shape& shape) {
    const uint16_t id = NextId();
    WriteTag(definitions_, shape.TagCode(), shape.TagBody(id));
    shapes_.emplace(id, shape);
    return id;
}

uint16_t SwfWriter::DefineSprite(Timeline& sprite) {
    const uint16_t id = NextId();
    BitWriter body;
    body.WriteU16(id);
    body.WriteU16(sprite.FrameCount());
    body.WriteBytes(sprite.Tags());
    // This End closes the sprite's own tag list inside the DefineSprite body; Write adds another
    // for the movie.
    WriteTag(body, swf::TagCode::End, {});
    WriteTag(definitions_, swf::TagCode::DefineSprite, body.Bytes());
    sprites_.emplace(id, sprite.Scenes());
    return id;
}

std::vector<uint8_t> SwfWriter::Write(Compression compression) {
    BitWriter rest;  // everything after the 8-byte file header
    WriteRect(rest, frame_);
    // The rate is 8.8 fixed point: 24 frames a second is stored as 6144.
    rest.WriteU16(static_cast<uint16_t>(std::lround(frameRate_ * 256)));
    rest.WriteU16(root_.FrameCount());

    BitWriter attributes;
    attributes.WriteU32(0);  // no ActionScript 3, no network access, no metadata
    WriteTag(rest, swf::TagCode::FileAttributes, attributes.Bytes());
    BitWriter background;
    WriteRgb(background, background_);
    WriteTag(rest, swf::TagCode::SetBackgroundColor, background.Bytes());
    rest.WriteBytes(definitions_.Bytes());
    rest.WriteBytes(root_.Tags());
    WriteTag(rest, swf::TagCode::End, {});

    const std::vector<uint8_t>& body = rest.Bytes();
    BitWriter file;
    file.WriteU8(compression == Compression::Zlib ? 'C' : 'F');
    file.WriteU8('W');
    file.WriteU8('S');
    file.WriteU8(kVersion);
    // The length counts the header and the unpacked body, even when the body is then compressed;
    // these eight bytes stay outside the zlib stream.
    file.WriteU32(static_cast<uint32_t>(8 + body.size()));
    file.WriteBytes(compression == Compression::Zlib ? Deflate(body) : body);
    return file.Bytes();
}

}  // namespace movies

/*
 * Turns whole scenes into display list changes. AddFrame compares a scene with shown_, first
 * removes what is gone or cannot be moved, then has Place write what is new or changed, and ends
 * with ShowFrame. Place compares encoded bytes, so a change lost in rounding produces no tag.
 */
#include "movies/Timeline.h"

#include "movies/TagWriter.h"

namespace movies {

namespace {

std::vector<uint8_t> Encoded(const Matrix& matrix) {
    BitWriter out;
    WriteMatrix(out, matrix);
    return out.Bytes();
}

std::vector<uint8_t> Encoded(const ColorTransform& color) {
    BitWriter out;
    WriteColorTransformWithAlpha(out, color);
    return out.Bytes();
}

}  // namespace

void Timeline::AddFrame(const Scene& scene) {
    for (auto it = shown_.begin(); it != shown_.end();) {
        const auto next = scene.find(it->first);
        // A move carries neither character nor clip depth, so a change in either takes a removal
        // and a fresh placement at the same depth.
        const bool kept = next != scene.end() && next->second.character == it->second.character &&
                          next->second.clipDepth == it->second.clipDepth;
        if (kept) {
            ++it;
            continue;
        }
        BitWriter body;
        body.WriteU16(it->first);
        WriteTag(tags_, swf::TagCode::RemoveObject2, body.Bytes());
        // Dropping the entry makes the second loop treat a replacement at this depth as new.
        it = shown_.erase(it);
    }
    for (const auto& [depth, placement] : scene) {
        const auto before = shown_.find(depth);
        Place(depth, placement, before == shown_.end() ? nullptr : &before->second);
        shown_[depth] = placement;
    }
    WriteTag(tags_, swf::TagCode::ShowFrame, {});
    ++frames_;
    scenes_.push_back(scene);
}

void Timeline::Place(uint16_t depth, const Placement& placement, const Placement* before) {
    const std::vector<uint8_t> matrix = Encoded(placement.matrix);
    const std::vector<uint8_t> color = Encoded(placement.color);
    const bool isNew = before == nullptr;
    const bool hasMatrix = isNew || matrix != Encoded(before->matrix);
    // A new object starts without a colour change, so a default one is left out. On a move, going
    // back to the default has to be written, since a missing field keeps the old colour.
    const bool hasColor = (isNew && !(placement.color == ColorTransform{})) ||
                          (!isNew && color != Encoded(before->color));
    const bool hasClipDepth = isNew && placement.clipDepth > 0;
    if (!isNew && !hasMatrix && !hasColor) {
        return;
    }
    BitWriter body;
    // The eight flags fill one byte, so the depth starts on a byte boundary. The fields after it
    // keep a fixed order.
    body.WriteUB(1, 0);  // no clip actions
    body.WriteUB(1, hasClipDepth);
    body.WriteUB(1, 0);  // no name
    body.WriteUB(1, 0);  // no ratio
    body.WriteUB(1, hasColor);
    body.WriteUB(1, hasMatrix);
    body.WriteUB(1, isNew);   // character
    body.WriteUB(1, !isNew);  // move
    body.WriteU16(depth);
    if (isNew) {
        body.WriteU16(placement.character);
    }
    if (hasMatrix) {
        body.WriteBytes(matrix);
    }
    if (hasColor) {
        body.WriteBytes(color);
    }
    if (hasClipDepth) {
        body.WriteU16(placement.clipDepth);
    }
    WriteTag(tags_, swf::TagCode::PlaceObject2, body.Bytes());
}

}  // namespace movies

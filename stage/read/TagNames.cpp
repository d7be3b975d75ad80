/*
 * Answers questions about a tag code from what swf::FindTag returns; a code it does not know still
 * gets a name, counts as affecting the picture and is no timeline tag.
 */
#include "stage/read/TagNames.h"

#include "swf/TagCode.h"

namespace stage {

std::string SwfTagName(std::uint16_t code) {
    const swf::TagInfo* tag = swf::FindTag(code);
    return tag != nullptr ? tag->name : "tag " + std::to_string(code);
}

bool SwfTagAffectsPicture(std::uint16_t code) {
    const swf::TagInfo* tag = swf::FindTag(code);
    return tag == nullptr || tag->kind != swf::TagKind::Unseen;
}

bool IsTimelineTag(std::uint16_t code) {
    const swf::TagInfo* tag = swf::FindTag(code);
    return tag != nullptr && tag->kind == swf::TagKind::Timeline;
}

}  // namespace stage

/*
 * Expands one X-macro list into an enum, a compile-time table and a lookup over that table.
 * SWF_TAGS is passed a row macro twice, once to emit enumerators and once to emit TagInfo rows, so
 * both come from the same entries and cannot disagree on a code. A raw 16-bit code goes through
 * FindTag to its row, which yields the typed code, the display name and the kind. A static_assert
 * checks the table's order during compilation, and the list macro is undefined at the end, so a
 * further expansion has to be placed above that point.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace swf {

// Every tag code the format defines, once: the enumerator, the code in a tag's RECORDHEADER,
// the name a user is shown, and what the tag is to a timeline:
// - Timeline: a frame's own tags (showing, placing and removing, actions, labels, sounds);
// - Picture: a definition or setting that can change what the stage shows;
// - Unseen: never changes what the stage shows (metadata, sound definitions, hints).
// Readers skip codes they do not know, so any value may appear in a file.
#define SWF_TAGS(TAG)                                                             \
    TAG(End, 0, "End", Unseen)                                                    \
    TAG(ShowFrame, 1, "ShowFrame", Timeline)                                      \
    TAG(DefineShape, 2, "DefineShape", Picture)                                   \
    TAG(PlaceObject, 4, "PlaceObject", Timeline)                                  \
    TAG(RemoveObject, 5, "RemoveObject", Timeline)                                \
    TAG(DefineBits, 6, "DefineBits", Picture)                                     \
    TAG(DefineButton, 7, "DefineButton", Picture)                                 \
    TAG(JpegTables, 8, "JPEGTables", Picture)                                     \
    TAG(SetBackgroundColor, 9, "SetBackgroundColor", Picture)                     \
    TAG(DefineFont, 10, "DefineFont", Picture)                                    \
    TAG(DefineText, 11, "DefineText", Picture)                                    \
    TAG(DoAction, 12, "DoAction", Timeline)                                       \
    TAG(DefineFontInfo, 13, "DefineFontInfo", Picture)                            \
    TAG(DefineSound, 14, "DefineSound", Unseen)                                   \
    TAG(StartSound, 15, "StartSound", Timeline)                                   \
    TAG(DefineButtonSound, 17, "DefineButtonSound", Unseen)                       \
    TAG(SoundStreamHead, 18, "SoundStreamHead", Timeline)                         \
    TAG(SoundStreamBlock, 19, "SoundStreamBlock", Timeline)                       \
    TAG(DefineBitsLossless, 20, "DefineBitsLossless", Picture)                    \
    TAG(DefineBitsJpeg2, 21, "DefineBitsJPEG2", Picture)                          \
    TAG(DefineShape2, 22, "DefineShape2", Picture)                                \
    TAG(DefineButtonCxform, 23, "DefineButtonCxform", Picture)                    \
    TAG(Protect, 24, "Protect", Unseen)                                           \
    TAG(PlaceObject2, 26, "PlaceObject2", Timeline)                               \
    TAG(RemoveObject2, 28, "RemoveObject2", Timeline)                             \
    TAG(DefineShape3, 32, "DefineShape3", Picture)                                \
    TAG(DefineText2, 33, "DefineText2", Picture)                                  \
    TAG(DefineButton2, 34, "DefineButton2", Picture)                              \
    TAG(DefineBitsJpeg3, 35, "DefineBitsJPEG3", Picture)                          \
    TAG(DefineBitsLossless2, 36, "DefineBitsLossless2", Picture)                  \
    TAG(DefineEditText, 37, "DefineEditText", Picture)                            \
    TAG(DefineSprite, 39, "DefineSprite", Picture)                                \
    TAG(ProductInfo, 41, "ProductInfo", Unseen)                                   \
    TAG(FrameLabel, 43, "FrameLabel", Timeline)                                   \
    TAG(SoundStreamHead2, 45, "SoundStreamHead2", Timeline)                       \
    TAG(DefineMorphShape, 46, "DefineMorphShape", Picture)                        \
    TAG(DefineFont2, 48, "DefineFont2", Picture)                                  \
    TAG(ExportAssets, 56, "ExportAssets", Unseen)                                 \
    TAG(ImportAssets, 57, "ImportAssets", Picture)                                \
    TAG(EnableDebugger, 58, "EnableDebugger", Unseen)                             \
    TAG(DoInitAction, 59, "DoInitAction", Timeline)                               \
    TAG(DefineVideoStream, 60, "DefineVideoStream", Picture)                      \
    TAG(VideoFrame, 61, "VideoFrame", Picture)                                    \
    TAG(DefineFontInfo2, 62, "DefineFontInfo2", Picture)                          \
    TAG(DebugId, 63, "DebugID", Unseen)                                           \
    TAG(EnableDebugger2, 64, "EnableDebugger2", Unseen)                           \
    TAG(ScriptLimits, 65, "ScriptLimits", Unseen)                                 \
    TAG(SetTabIndex, 66, "SetTabIndex", Unseen)                                   \
    TAG(FileAttributes, 69, "FileAttributes", Unseen)                             \
    TAG(PlaceObject3, 70, "PlaceObject3", Timeline)                               \
    TAG(ImportAssets2, 71, "ImportAssets2", Picture)                              \
    TAG(DoAbcDefine, 72, "DoABC", Picture)                                        \
    TAG(DefineFontAlignZones, 73, "DefineFontAlignZones", Unseen)                 \
    TAG(CsmTextSettings, 74, "CSMTextSettings", Unseen)                           \
    TAG(DefineFont3, 75, "DefineFont3", Picture)                                  \
    TAG(SymbolClass, 76, "SymbolClass", Unseen)                                   \
    TAG(Metadata, 77, "Metadata", Unseen)                                         \
    TAG(DefineScalingGrid, 78, "DefineScalingGrid", Picture)                      \
    TAG(DoAbc, 82, "DoABC", Picture)                                              \
    TAG(DefineShape4, 83, "DefineShape4", Picture)                                \
    TAG(DefineMorphShape2, 84, "DefineMorphShape2", Picture)                      \
    TAG(DefineSceneAndFrameLabelData, 86, "DefineSceneAndFrameLabelData", Unseen) \
    TAG(DefineBinaryData, 87, "DefineBinaryData", Unseen)                         \
    TAG(DefineFontName, 88, "DefineFontName", Unseen)                             \
    TAG(StartSound2, 89, "StartSound2", Timeline)                                 \
    TAG(DefineBitsJpeg4, 90, "DefineBitsJPEG4", Picture)                          \
    TAG(DefineFont4, 91, "DefineFont4", Picture)                                  \
    TAG(EnableTelemetry, 93, "EnableTelemetry", Unseen)

// The fixed 16-bit underlying type lets any std::uint16_t be cast to TagCode, even one without an
// enumerator such as 3 or 16. A switch over a cast code therefore still needs a path for values
// that are not named here.
enum class TagCode : std::uint16_t {
// Uses the first two columns and ignores the others, so the entry for ShowFrame becomes ShowFrame
// = 1. The comma belongs to the row macro because the list itself has no separators; C++ accepts
// the one left after the last enumerator.
#define SWF_TAG_ENUMERATOR(name, code, shown, kind) name = code,
    SWF_TAGS(SWF_TAG_ENUMERATOR)
#undef SWF_TAG_ENUMERATOR
};

// The fourth column of the list is pasted after TagKind::, so these enumerators must keep the
// spelling used there. A new kind needs its enumerator here before an entry can use it.
enum class TagKind : std::uint8_t { Timeline, Picture, Unseen };

// The member order matters: the rows are built by position from code, shown name and kind.
struct TagInfo {
    TagCode code;
    // Points at a string literal, so it stays valid for the whole run and nobody frees it. It is
    // for display and cannot serve as a key: codes 72 and 82 both show DoABC. It can also differ
    // from the enumerator, as JPEGTables does from JpegTables.
    const char* name;
    TagKind kind;
};

// Being inline, the table is one object shared by all the sources that include this header, so
// pointers to its rows can be compared across them. Its rows keep the order of the list.
inline constexpr TagInfo kTags[] = {
#define SWF_TAG_INFO(name, code, shown, kind) {TagCode::name, shown, TagKind::kind},
    SWF_TAGS(SWF_TAG_INFO)
#undef SWF_TAG_INFO
};

// The lambda is called on the spot, and its result must be a constant, so a misplaced or repeated
// code stops the build rather than showing up at run time. Names and kinds are not compared.
static_assert(
    [] {
        // Starts at 1 because each row is compared with the one before it.
        for (std::size_t i = 1; i < std::size(kTags); ++i) {
            // Comparing neighbours is enough, since strict ascent carries over the whole table.
            // Codes 2 then 4 pass, gaps being allowed; a second 4 after 4 makes 4 <= 4 true and
            // fails, as would a 3 placed after 4.
            if (kTags[i].code <= kTags[i - 1].code) {
                return false;
            }
        }
        return true;
    }(),
    "the table holds each code once, in ascending order");

// The row of a code, null for a code the format does not define.
constexpr const TagInfo* FindTag(std::uint16_t code) {
    // A linear scan that does not rely on the ascending order. At most one row can match, because
    // the codes are distinct.
    for (const TagInfo& tag : kTags) {
        if (static_cast<std::uint16_t>(tag.code) == code) {
            // The address of a row in the static table: the caller does not own it, and it never
            // dangles.
            return &tag;
        }
    }
    // Reached for gaps such as 3 and for codes past the last row, so a caller with a code read
    // from a file must test for null before using the row.
    return nullptr;
}

#undef SWF_TAGS

// A RECORDHEADER holds the body length in its low 6 bits; this value there means a 32-bit
// length follows.
inline constexpr std::uint16_t kLongTagLength = 0x3f;

}  // namespace swf

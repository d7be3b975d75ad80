#include "stage/read/TagNames.h"

#include <algorithm>
#include <iterator>

namespace stage {

namespace {

struct TagInfo {
    std::uint16_t code;
    const char* name;
    bool picture;
};

constexpr TagInfo kTags[] = {
    {0, "End", false},
    {1, "ShowFrame", true},
    {2, "DefineShape", true},
    {4, "PlaceObject", true},
    {5, "RemoveObject", true},
    {6, "DefineBits", true},
    {7, "DefineButton", true},
    {8, "JPEGTables", true},
    {9, "SetBackgroundColor", true},
    {10, "DefineFont", true},
    {11, "DefineText", true},
    {12, "DoAction", true},
    {13, "DefineFontInfo", true},
    {14, "DefineSound", false},
    {15, "StartSound", false},
    {17, "DefineButtonSound", false},
    {18, "SoundStreamHead", false},
    {19, "SoundStreamBlock", false},
    {20, "DefineBitsLossless", true},
    {21, "DefineBitsJPEG2", true},
    {22, "DefineShape2", true},
    {23, "DefineButtonCxform", true},
    {24, "Protect", false},
    {26, "PlaceObject2", true},
    {28, "RemoveObject2", true},
    {32, "DefineShape3", true},
    {33, "DefineText2", true},
    {34, "DefineButton2", true},
    {35, "DefineBitsJPEG3", true},
    {36, "DefineBitsLossless2", true},
    {37, "DefineEditText", true},
    {39, "DefineSprite", true},
    {41, "ProductInfo", false},
    {43, "FrameLabel", true},
    {45, "SoundStreamHead2", false},
    {46, "DefineMorphShape", true},
    {48, "DefineFont2", true},
    {56, "ExportAssets", false},
    {57, "ImportAssets", true},
    {58, "EnableDebugger", false},
    {59, "DoInitAction", true},
    {60, "DefineVideoStream", true},
    {61, "VideoFrame", true},
    {62, "DefineFontInfo2", true},
    {63, "DebugID", false},
    {64, "EnableDebugger2", false},
    {65, "ScriptLimits", false},
    {66, "SetTabIndex", false},
    {69, "FileAttributes", false},
    {70, "PlaceObject3", true},
    {71, "ImportAssets2", true},
    {72, "DoABC", true},
    {73, "DefineFontAlignZones", false},
    {74, "CSMTextSettings", false},
    {75, "DefineFont3", true},
    {76, "SymbolClass", false},
    {77, "Metadata", false},
    {78, "DefineScalingGrid", true},
    {82, "DoABC", true},
    {83, "DefineShape4", true},
    {84, "DefineMorphShape2", true},
    {86, "DefineSceneAndFrameLabelData", false},
    {87, "DefineBinaryData", false},
    {88, "DefineFontName", false},
    {89, "StartSound2", false},
    {90, "DefineBitsJPEG4", true},
    {91, "DefineFont4", true},
    {93, "EnableTelemetry", false},
};

const TagInfo* Find(std::uint16_t code) {
    const auto it = std::find_if(std::begin(kTags), std::end(kTags),
                                 [code](const TagInfo& tag) { return tag.code == code; });
    return it != std::end(kTags) ? it : nullptr;
}

}  // namespace

std::string SwfTagName(std::uint16_t code) {
    const TagInfo* tag = Find(code);
    return tag != nullptr ? tag->name : "tag " + std::to_string(code);
}

bool SwfTagAffectsPicture(std::uint16_t code) {
    const TagInfo* tag = Find(code);
    return tag == nullptr || tag->picture;
}

}  // namespace stage

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "swf/Actions.h"
#include "swf/Bitmap.h"
#include "swf/Effects.h"
#include "swf/Morph.h"
#include "swf/Records.h"
#include "swf/Sound.h"

// A whole movie as plain data: its characters and its timelines of control tags.
namespace swf {

struct Shape {
    std::uint16_t id = 0;
    Rect bounds;
    bool nonZeroWinding = false;
    Styles styles;
    std::vector<Styles> extraStyles;  // style arrays that start new layers
    std::vector<ShapeRecord> records;
};

// One PlaceObject tag.
struct Place {
    std::uint16_t depth = 0;
    bool move = false;  // modifies the object already at depth
    bool hasCharacter = false;
    bool hasMatrix = false;
    bool hasCxform = false;
    bool hasRatio = false;
    bool hasName = false;
    bool hasClipDepth = false;
    bool hasClipActions = false;
    std::uint16_t characterId = 0;
    Matrix matrix;
    Cxform cxform;
    std::uint16_t ratio = 0;
    std::string name;
    std::uint16_t clipDepth = 0;
    // PlaceObject3 and button records, and clip actions, when set.
    std::shared_ptr<const PlaceEffects> effects;
};

struct Remove {
    std::uint16_t depth = 0;
};

// One control tag of a timeline frame.
struct Control {
    enum class Kind : std::uint8_t { Place, Remove };
    Kind kind = Kind::Place;
    Place place;    // Place
    Remove remove;  // Remove
};

struct Frame {
    std::vector<Control> controls;
    std::vector<ActionBlock> actions;      // run after the controls, in order
    std::vector<ActionBlock> initActions;  // DoInitAction: run once, before the frame's actions
    std::vector<SoundStart> sounds;        // started or stopped as the frame is shown
    StreamBlock streamBlock;               // null: none in this frame
};

struct Timeline {
    std::vector<Frame> frames;                  // at least one
    std::map<std::string, std::size_t> labels;  // frame label to 0-based frame
    std::shared_ptr<const StreamHead> stream;   // null: the frames carry no stream
};

struct Sprite {
    std::uint16_t id = 0;
    Timeline timeline;
};

struct Font;
struct Text;
struct EditText;
// A button as it shows while the pointer is away: its up-state records as a one-frame timeline.
struct Button {
    std::uint16_t id = 0;
    Timeline upState;
};

struct Movie {
    std::uint8_t version = 0;      // 0: a picture loaded from an image file, no SWF at all
    std::uint32_t fileLength = 0;  // the bytes of the file as it was read, compressed or not
    bool compressed = false;
    Rect stage;
    double frameRate = 0;          // frames per second
    std::uint16_t frameCount = 0;  // as the header says
    Rgba background{255, 255, 255, 255};
    std::map<std::uint16_t, std::shared_ptr<const Shape>> shapes;
    std::map<std::uint16_t, std::shared_ptr<const Sprite>> sprites;
    std::map<std::uint16_t, std::shared_ptr<const Bitmap>> bitmaps;
    std::map<std::uint16_t, std::shared_ptr<const MorphShape>> morphShapes;
    std::map<std::uint16_t, std::shared_ptr<const Font>> fonts;
    std::map<std::uint16_t, std::shared_ptr<const Text>> texts;
    std::map<std::uint16_t, std::shared_ptr<const EditText>> editTexts;
    std::map<std::uint16_t, std::size_t> undrawnTags;  // tag code to count: read past, not shown
    std::map<std::uint16_t, std::shared_ptr<const Button>> buttons;
    std::map<std::uint16_t, std::shared_ptr<const Sound>> sounds;
    std::map<std::string, std::uint16_t> exports;  // ExportAssets: name to character
    std::uint16_t maxRecursionDepth = 256;         // ScriptLimits: calls nest below this
    Timeline timeline;
};

}  // namespace swf

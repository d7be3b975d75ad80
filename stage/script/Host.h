#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/script/Code.h"
#include "stage/script/TextFormat.h"

namespace script {

class Object;

// The numbered properties of GetProperty and SetProperty, in their order.
enum class ClipProperty : std::uint8_t {
    X,
    Y,
    XScale,
    YScale,
    CurrentFrame,
    TotalFrames,
    Alpha,
    Visible,
    Width,
    Height,
    Rotation,
    Target,
    FramesLoaded,
    Name,
    DropTarget,
    Url,
    HighQuality,
    FocusRect,
    SoundBufTime,
    Quality,
    XMouse,
    YMouse,
    Count,
};

// How loud a clip's sounds play, as its Sound objects set it: the volume (100 is full) and
// how much of each input side reaches each output side (ll: left to left, in percent).
struct SoundTransform {
    double volume = 100;
    double ll = 100, lr = 0, rr = 100, rl = 0;
};

struct ClipRect {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// What scripts read and change of a text field. Text is UTF-8 (bytes up to SWF 5); the box is
// in pixels of the field's own space; the selection counts string units.
struct TextFieldState {
    std::string text;
    std::string placedText;  // the text the field was placed with
    bool html = false;
    bool multiline = false;
    bool wordWrap = false;
    bool password = false;
    bool border = false;
    bool background = false;
    bool selectable = true;
    bool input = false;
    bool embedFonts = false;
    std::uint32_t textColor = 0;
    std::uint32_t backgroundColor = 0xFFFFFF;
    std::uint32_t borderColor = 0;
    int maxChars = 0;  // 0: no limit
    std::string autoSize = "none";
    std::string variable;
    Object* styleSheet = nullptr;           // the machine keeps it alive while the field lives
    std::optional<std::string> styledHtml;  // the HTML set while a style sheet is on
    // How the field draws and takes input, as scripts set it; the stage keeps them only.
    std::string antiAliasType = "normal";
    std::string gridFitType = "pixel";
    double sharpness = 0;
    double thickness = 0;
    bool condenseWhite = false;
    std::optional<std::string> restrict;  // the characters input may type; unset: any
    ClipRect box;
    std::size_t selectionBegin = 0;
    std::size_t selectionEnd = 0;
    std::vector<FormatSpan> spans;  // the formats of the text's units
    TextFormat newFormat = DefaultTextFormat();
};

// How far a field's text reaches as it is laid out in its box, in pixels.
struct TextExtent {
    double width = 0;
    double height = 0;
};

// One display object as the scripts reach it. The timeline that owns the object implements
// this; the machine keeps no display state of its own. Depths are the scripts' numbers (the
// timeline's depth less 16384). Calls that change the display list return the new object or
// null when they were refused.
class Clip {
public:
    virtual ~Clip() = default;

    // Tree.
    virtual Clip* Parent() = 0;
    virtual std::vector<Clip*> Children() = 0;  // by depth
    virtual Clip* ChildNamed(std::string_view name, bool caseSensitive) = 0;
    virtual const std::string& Name() = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual int Depth() = 0;
    // A movie clip (sprite, or root); other objects (shapes, text, buttons) answer false.
    virtual bool IsMovieClip() = 0;
    virtual bool IsTextField() { return TextField() != nullptr; }
    virtual TextFieldState* TextField() { return nullptr; }
    virtual TextExtent MeasureText() { return {}; }
    virtual bool IsButton() { return false; }
    // The name the movie exports this object's symbol under, or empty.
    virtual std::string ExportName() { return ""; }
    // The SWF version of the movie the object comes from.
    virtual int Version() = 0;

    // Numbered properties as numbers (_target, _name, _url, _droptarget are strings: below).
    virtual double Get(ClipProperty property) = 0;
    virtual void Set(ClipProperty property, double value) = 0;
    virtual std::string Url() { return ""; }
    // The bytes of the file the clip's movie came from when the clip is that movie's root
    // (the stage's or one loaded into a clip), else 0.
    virtual double BytesTotal() { return 0; }

    // Timeline. Frames are 0-based here.
    virtual std::size_t CurrentFrame() = 0;
    virtual std::size_t TotalFrames() = 0;
    virtual void GotoFrame(std::size_t frame, bool play) = 0;
    virtual bool GotoLabel(std::string_view label, bool play) = 0;
    virtual void SetPlaying(bool playing) = 0;
    virtual bool Playing() = 0;
    // The frame a label names, or false.
    virtual bool FindLabel(std::string_view label, std::size_t& frame) = 0;
    // The action lists of a frame, for ActionCall.
    virtual std::vector<Code> FrameActions(std::size_t frame) = 0;

    // Display list of a movie clip.
    virtual Clip* Duplicate(const std::string& name, int depth) = 0;
    virtual Clip* Attach(std::string_view exportName, const std::string& name, int depth) = 0;
    virtual Clip* CreateEmpty(const std::string& name, int depth) = 0;
    virtual Clip* CreateText(const std::string& name, int depth, const ClipRect& box) = 0;
    virtual bool Remove() = 0;  // only objects made by scripts, or at a script's depth
    virtual void SwapDepths(int depth) = 0;
    virtual int NextHighestDepth() = 0;
    virtual Clip* AtDepth(int depth) = 0;

    // Geometry, in the parent's space unless said; `space` null is the object's own.
    virtual ClipRect Bounds(Clip* space) = 0;
    virtual void LocalToGlobal(double& x, double& y) = 0;
    virtual void GlobalToLocal(double& x, double& y) = 0;
    virtual bool HitTestPoint(double x, double y, bool shape) = 0;

    // Blend mode as the numbers of PlaceObject3 (1 normal .. 14 hard light).
    virtual int BlendMode() { return 1; }
    virtual void SetBlendMode(int) {}

    // The script object bound to this display object (kept by the machine).
    Object* scriptObject = nullptr;
    // The transform the clip's Sound objects set; it lives as long as the clip.
    SoundTransform sound;
};

}  // namespace script

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stage/draw/RenderShape.h"
#include "stage/effects/LayerEffects.h"
#include "stage/script/Drawing.h"
#include "stage/script/Host.h"
#include "stage/text/TextFaces.h"
#include "swf/Movie.h"

namespace stage {

// The live display list of a movie: objects by depth, each sprite with its own timeline.

// Counts the objects alive in one movie's tree so that no file can make it grow without bound.
struct DisplayBudget {
    std::size_t liveObjects = 0;
    std::size_t placed = 0;  // clips placed so far: unnamed ones are "instanceN" to scripts
    // The sound starts of the sprites' frames entered since the host last took them (the
    // root's frames are played by their number).
    std::vector<const swf::SoundStart*> spriteSounds;
};

class TimelineInstance;
class ScriptStage;

struct DisplayObject {
    std::uint16_t characterId = 0;
    swf::Matrix matrix;
    swf::Cxform cxform;
    std::uint16_t ratio = 0;
    std::string name;
    std::uint16_t clipDepth = 0;  // > 0: masks the depths above this one up to clipDepth
    std::unique_ptr<TimelineInstance> sprite;  // sprites, and buttons in their up state
    // From PlaceObject3 or a button record; a move that does not set one keeps it.
    LayerEffects effects;
    bool visible = true;
    // Set once a script moves, scales, turns or fades it: the timeline's moves then leave its
    // matrix and colour transform alone.
    bool scriptTransformed = false;
    // The scales (signed, in percent) and turn (degrees) a script last set, read back as set:
    // a matrix cannot tell a negative scale from a half turn.
    struct Pose {
        double xScale = 100, yScale = 100, rotation = 0;
    };
    std::optional<Pose> pose;
};

// With scripts, a timeline is also the display object the scripts see (script::Clip): its
// frame actions are queued on the script stage, and scripts move it, name it and add to it.
class TimelineInstance : public script::Clip {
public:
    // Shows the timeline's first frame. nesting counts the sprites this one lies in.
    TimelineInstance(const swf::Movie& movie, const swf::Timeline& timeline, DisplayBudget& budget,
                     int nesting, ScriptStage* scripts = nullptr,
                     TimelineInstance* parent = nullptr, DisplayObject* owner = nullptr);
    ~TimelineInstance() override;
    TimelineInstance(const TimelineInstance&) = delete;
    TimelineInstance& operator=(const TimelineInstance&) = delete;

    // Advances the sprites already shown, then this timeline by one frame (looping) unless
    // its actions stopped it.
    void Advance();

    std::size_t FrameIndex() const { return frameIndex_; }
    bool Playing() const { return playing_; }

    const std::map<std::uint16_t, DisplayObject>& Objects() const { return objects_; }
    // The movie whose characters the timeline shows: the root's, or one a script loaded.
    const swf::Movie& Movie() const { return movie_; }
    // Puts a timeline of `movie`'s root in this clip's place, where it stands and by its
    // name, and gives it back; this clip is gone. Null, and nothing changes, for a root.
    TimelineInstance* ReplaceWithMovie(const swf::Movie& movie);
    // Appends bytes that describe what the tree shows: equal bytes, equal pictures.
    void AppendState(std::string& out) const { Append(out, false); }
    // Appends what the tree shows and where each timeline in it stands and whether it plays:
    // from two points with equal bytes on, the tree goes through the same frames.
    void AppendPhase(std::string& out) const { Append(out, true); }

    // onClipEvent handlers of the PlaceObject that made this sprite; the load ones are queued.
    void SetClipActions(std::shared_ptr<const std::vector<swf::ClipAction>> actions);
    // A text field that scripts made or changed: it shows its state, not its tag's text.
    bool ShowsScriptText() const;
    // Such a field's picture in its own space, built on first use after each change.
    const RenderShape& ScriptTextShape(const TextFaces& faces);
    const std::vector<swf::ClipAction>* ClipActions() const { return clipActions_.get(); }
    // Out of the display list with its unload handlers still to run, it outlives its parent.
    void ParentGone() { parent_ = nullptr; }

    // script::Clip
    Clip* Parent() override { return parent_; }
    std::vector<Clip*> Children() override;
    Clip* ChildNamed(std::string_view name, bool caseSensitive) override;
    const std::string& Name() override;
    void SetName(const std::string& name) override;
    int Depth() override;
    // A root shown on _levelN stands at that level's depth.
    void SetLevel(int level) { level_ = level; }
    bool IsMovieClip() override { return !button_ && !text_; }
    script::TextFieldState* TextField() override { return text_.get(); }
    script::TextExtent MeasureText() override;
    bool IsButton() override { return button_; }
    int Version() override { return movie_.version; }
    std::string Url() override;
    double BytesTotal() override {
        return &timeline_ == &movie_.timeline && !text_ ? double(movie_.fileLength) : 0;
    }
    std::string ExportName() override;
    double Get(script::ClipProperty property) override;
    void Set(script::ClipProperty property, double value) override;
    std::size_t CurrentFrame() override { return frameIndex_; }
    std::size_t TotalFrames() override { return timeline_.frames.size(); }
    void GotoFrame(std::size_t frame, bool play) override;
    bool GotoLabel(std::string_view label, bool play) override;
    void SetPlaying(bool playing) override { playing_ = playing; }
    bool Playing() override { return playing_; }
    bool FindLabel(std::string_view label, std::size_t& frame) override;
    std::vector<script::Code> FrameActions(std::size_t frame) override;
    Clip* Duplicate(const std::string& name, int depth) override;
    Clip* Attach(std::string_view exportName, const std::string& name, int depth) override;
    Clip* CreateEmpty(const std::string& name, int depth) override;
    Clip* CreateText(const std::string& name, int depth, const script::ClipRect& box) override;
    Clip* AttachBitmap(std::shared_ptr<const script::BitmapPixels> pixels, int depth,
                       bool smoothing) override;
    // A bitmap a script attached, shown as this clip's content: one pixel to 20 twips.
    struct AttachedBitmap {
        std::shared_ptr<const script::BitmapPixels> pixels;
        bool smoothing = false;
        std::uint64_t stamp = 0;  // differs between bitmaps
    };
    const AttachedBitmap* Bitmap() const { return bitmap_.get(); }
    bool Remove() override;
    void SwapDepths(int depth) override;
    int NextHighestDepth() override;
    Clip* AtDepth(int depth) override;
    script::ClipRect Bounds(Clip* space) override;
    void LocalToGlobal(double& x, double& y) override;
    void GlobalToLocal(double& x, double& y) override;
    bool HitTestPoint(double x, double y, bool shape) override;
    int BlendMode() override;
    void SetBlendMode(int mode) override;
    bool CacheAsBitmap() override { return Placement().effects.cacheAsBitmap; }
    void SetCacheAsBitmap(bool cached) override { Placement().effects.cacheAsBitmap = cached; }
    std::optional<std::uint32_t> OpaqueBackground() override;
    void SetOpaqueBackground(std::optional<std::uint32_t> color) override;
    script::Drawing* Graphics(bool create) override;
    script::ClipMatrix Matrix() override;
    void SetMatrix(const script::ClipMatrix& m) override;
    script::ClipColors Colors() override;
    void SetColors(const script::ClipColors& c) override;
    // Where scripts put the root on the stage; the identity unless they move it.
    const swf::Matrix& RootMatrix() const { return rootPlace_.matrix; }
    // What scripts drew into this clip, beneath its children; null when nothing.
    const script::Drawing* Drawn() const {
        return drawing_ && !drawing_->Empty() ? drawing_.get() : nullptr;
    }

private:
    void Append(std::string& out, bool withPlayheads) const;
    // Places a script-made sprite of `timeline` at a script depth; null when refused.
    TimelineInstance* PlaceScripted(const swf::Timeline& timeline, std::uint16_t characterId,
                                    const std::string& name, int depth);
    swf::Matrix WorldMatrix() const;
    // The scales and turn as scripts read them.
    DisplayObject::Pose Pose() const;
    // _width and _height: the box in the parent's space.
    std::pair<double, double> OuterSize();
    void Rebind();
    void ApplyFrame(std::size_t index);
    void QueueSpriteSounds(std::size_t index);
    // Runs the actions of the frame shown, and of the frames they go to.
    void RunFrameActions();
    // Shows frame `index` as if played up to it, adding the control tags it applied to passed;
    // false when it is the frame already shown.
    bool GoTo(std::size_t index, std::size_t& passed);
    void Place(const swf::Place& place);
    static void ApplyEffects(DisplayObject& object, const swf::PlaceEffects& effects);
    void Remove(std::uint16_t depth);
    using ObjectList = std::map<std::uint16_t, DisplayObject>;
    // Takes an object out of the display list; a sprite with unload handlers goes to the
    // scripts, which keep it until the handlers have run.
    ObjectList::iterator Unplace(ObjectList::iterator it);
    void Rewind();
    // Back to an earlier frame as scripts go there: objects that stand at the same depth with
    // the same character in that frame stay (sprites keep playing); the rest go.
    void RewindTo(std::size_t index);
    void SetCharacter(DisplayObject& object, std::uint16_t characterId);
    // Makes `object` a text field scripts reach, showing `field` (null: an empty one).
    TimelineInstance* MakeTextField(DisplayObject& object, const swf::EditText* field);

    const swf::Movie& movie_;
    const swf::Timeline& timeline_;
    DisplayBudget& budget_;
    int nesting_;
    ScriptStage* scripts_;
    TimelineInstance* parent_;
    DisplayObject* owner_;  // the object that shows this timeline; null for the root
    std::size_t frameIndex_ = 0;
    bool playing_ = true;
    std::map<std::uint16_t, DisplayObject> objects_;
    const std::map<std::uint16_t, std::uint16_t>* keep_ = nullptr;  // during RewindTo
    std::shared_ptr<const std::vector<swf::ClipAction>> clipActions_;
    bool button_ = false;  // shows a button's up state
    int level_ = 0;        // of a root
    // Set for a text field, whose timeline is empty.
    std::unique_ptr<script::TextFieldState> text_;
    std::uint16_t textFontId_ = 0;  // the font of the field's tag
    std::string placedDigest_;      // what the field showed when it was placed
    std::string shapeDigest_;       // what textShape_ shows
    std::unique_ptr<RenderShape> textShape_;
    std::unique_ptr<script::Drawing> drawing_;
    std::unique_ptr<AttachedBitmap> bitmap_;
    // For the root, which no object places: what scripts set of its placement.
    DisplayObject rootPlace_;
    // The object that places this clip, or rootPlace_ for the root.
    DisplayObject& Placement() { return owner_ != nullptr ? *owner_ : rootPlace_; }
    const DisplayObject& Placement() const { return owner_ != nullptr ? *owner_ : rootPlace_; }
    // Out of the display list, its unload handlers still to run.
    bool unplaced_ = false;
};

}  // namespace stage

/*
 * Reads button definitions into a single frame of controls that place the up state's characters.
 * Both tag versions read their own header and then share ReadButtonRecords, which walks every
 * record but keeps only those flagged for the up state. The budget passed in accumulates across
 * calls, so its limits cover more than one button.
 */
#include "stage/read/Buttons.h"

#include <utility>

#include "stage/read/FilterRecords.h"
#include "stage/read/Tags.h"
#include "swf/Effects.h"
#include "swf/Limits.h"

namespace stage {

namespace {

constexpr std::uint8_t kStateUp = 0x01;
constexpr std::uint8_t kHasFilterList = 0x10;
constexpr std::uint8_t kHasBlendMode = 0x20;

// BUTTONRECORDs up to the end flag; version 2 records carry a colour transform, filters and
// a blend mode.
swf::Button ReadButtonRecords(SwfBitReader& in, SwfBudget& budget, std::uint16_t id,
                              bool version2) {
    swf::Button button;
    button.id = id;
    swf::Frame frame;
    while (!in.Failed()) {
        const std::uint8_t flags = in.U8();
        // A zero byte is the end flag, and also what U8 returns once the data runs out.
        if (flags == 0) {
            break;
        }
        // Records carry no length, so those of other states must still be read in full to reach
        // the next one.
        swf::Place place = ReadPlacedCharacter(in);
        if (version2) {
            place.hasCxform = true;
            swf::PlaceEffects& effects = swf::EditEffects(place);
            effects.cxform = ReadCxformWithAlpha(in);
            if ((flags & kHasFilterList) != 0) {
                effects.hasFilters = true;
                effects.filters = ReadFilterList(in);
                budget.filters += effects.filters.size();
            }
            if ((flags & kHasBlendMode) != 0) {
                effects.hasBlendMode = true;
                effects.blendMode = ReadBlendMode(in);
            }
        }
        // Counted for every record, kept or not. Reaching a limit exactly is allowed; one more
        // fails the reader.
        if (++budget.controlTags > swf::kMaxControlTags || budget.filters > swf::kMaxFilters) {
            in.Fail("too many button records");
            break;
        }
        // A record cut short by the end of the data is dropped rather than placed with zeroed
        // fields.
        if ((flags & kStateUp) != 0 && !in.Failed()) {
            swf::Control control;
            control.place = std::move(place);
            frame.controls.push_back(std::move(control));
        }
    }
    // Added even when no record was kept, so upState has one frame in every case.
    button.upState.frames.push_back(std::move(frame));
    return button;
}

}  // namespace

swf::Button ReadDefineButton(SwfBitReader& in, SwfBudget& budget) {
    const std::uint16_t id = in.U16();
    return ReadButtonRecords(in, budget, id, false);  // the actions that follow are not run
}

swf::Button ReadDefineButton2(SwfBitReader& in, SwfBudget& budget) {
    const std::uint16_t id = in.U16();
    in.U8();   // track as menu
    in.U16();  // offset of the actions, which are not run
    return ReadButtonRecords(in, budget, id, true);
}

// Changes a copy and returns it. The given transform replaces the one a control had; the two are
// not combined.
swf::Button WithButtonCxform(const swf::Button& button, const swf::Cxform& cxform) {
    swf::Button changed = button;
    for (swf::Frame& frame : changed.upState.frames) {
        for (swf::Control& control : frame.controls) {
            control.place.hasCxform = true;
            swf::EditEffects(control.place).cxform = cxform;
        }
    }
    return changed;
}

}  // namespace stage

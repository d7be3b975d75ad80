/*
 * Checks two stages of frame scripts: TimelineCommands turns a block of actions into a list of
 * commands for the clip itself, and a TimelineInstance carries them out as it enters frames. The
 * first tests feed raw action bytes and compare the lists. The later ones build small movies,
 * construct a root, which runs frame 1's actions at once, advance it and compare the frame, the
 * playing state and the display list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "stage/play/Timeline.h"
#include "stage/play/TimelineActions.h"
#include "stage/read/ActionTags.h"
#include "stage/read/SwfReader.h"
#include "tests/stage/SwfScriptBytes.h"

namespace stage {

namespace {

using Command = TimelineCommand;
using Kind = TimelineCommand::Kind;

// Lays the parts end to end without gaps, so jump offsets can be counted in bytes from the parts:
// JumpAction(1) passes over the one byte of StopAction.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Commands are compared whole, so a kind without a frame or label must carry frame 0 and an empty
// label. Frames are 0-based here.
Command Cmd(Kind kind, std::size_t frame = 0, const std::string& label = {}) {
    return Command{kind, frame, label};
}

std::vector<Command> CommandsOf(const Bytes& actions) {
    Bytes body = actions;
    // The zero byte is the action that ends a block.
    body.push_back(0);
    SwfBitReader in(body.data(), body.size());
    SwfBudget budget;
    const swf::ActionBlock block = ReadDoAction(in, budget);
    EXPECT_FALSE(in.Failed());
    return TimelineCommands(block);
}

TEST(TimelineActions, BlocksTellTheTimelineWhatToDo) {
    const Command stop = Cmd(Kind::Stop);
    const Command play = Cmd(Kind::Play);
    struct Case {
        const char* name;
        Bytes actions;
        std::vector<Command> expected;
    };
    // GotoFrame2 counts from 1, so 4 becomes frame 3, and with a bias 2 + 5 - 1 gives 6. Its flag
    // adds a play or a stop after the goto. When the frame is not known or belongs to another
    // clip, neither the goto nor that play comes out. A jump action is 5 bytes long, so an offset
    // of -5 leads back to the jump itself. Where a target is not known, the actions after it are
    // treated as another clip's and dropped.
    const Case cases[] = {
        {"stop", StopAction(), {stop}},
        {"next and previous",
         Join({NextFrameAction(), PrevFrameAction()}),
         {Cmd(Kind::NextFrame), Cmd(Kind::PrevFrame)}},
        {"gotoFrame is 0-based",
         Join({GotoFrameAction(3), PlayAction()}),
         {Cmd(Kind::GotoFrame, 3), play}},
        {"gotoFrame2 takes a 1-based number",
         Join({PushInteger(4), GotoFrame2Action(true)}),
         {Cmd(Kind::GotoFrame, 3), play}},
        {"scene bias is added",
         Join({PushInteger(2), GotoFrame2Action(false, 5)}),
         {Cmd(Kind::GotoFrame, 6), stop}},
        {"a string names a label",
         Join({PushString("intro"), GotoFrame2Action(true)}),
         {Cmd(Kind::GotoLabel, 0, "intro"), play}},
        {"a string of digits is a number",
         Join({PushString("3"), GotoFrame2Action(false)}),
         {Cmd(Kind::GotoFrame, 2), stop}},
        {"constants come from the pool",
         Join({ConstantPoolAction({"a", "end"}), PushConstant(1), GotoFrame2Action(false)}),
         {Cmd(Kind::GotoLabel, 0, "end"), stop}},
        {"another clip's frame is left alone",
         Join({PushString("clip:3"), GotoFrame2Action(true)}),
         {}},
        {"actions aimed at another clip",
         Join({SetTargetAction("clip"), StopAction(), SetTargetAction(""), PlayAction()}),
         {play}},
        {"gotoLabel", GotoLabelAction("end"), {Cmd(Kind::GotoLabel, 0, "end")}},
        {"a target from the stack",
         Join({PushString("clip"), SetTarget2Action(), StopAction(), PushString(""),
               SetTarget2Action(), PlayAction()}),
         {play}},
        {"a target not known", Join({ActionCode(0x1C), SetTarget2Action(), StopAction()}), {}},
        {"a function's code runs when called, not here",
         Join({DefineFunctionAction("f", 1), StopAction(), PlayAction()}),
         {play}},
        {"a with block's code runs on another object",
         Join({PushString("clip"), ActionCode(0x1C), WithAction(1), StopAction(), PlayAction()}),
         {play}},
        {"a jump passes over an action", Join({JumpAction(1), StopAction(), PlayAction()}), {play}},
        {"a true condition jumps",
         Join({PushInteger(1), IfAction(1), StopAction(), PlayAction()}),
         {play}},
        {"a false condition does not",
         Join({PushInteger(0), IfAction(1), StopAction(), PlayAction()}),
         {stop, play}},
        {"a condition not known ends the run",
         Join({PlayAction(), ActionCode(0x47), IfAction(1), StopAction()}),
         {play}},
        {"a computed frame is not guessed",
         Join({PushInteger(3), ActionCode(0x0B), GotoFrame2Action(true)}),
         {}},
        {"a jump to itself ends after a bounded number of steps",
         Join({PlayAction(), JumpAction(-5)}),
         {play}},
        {"a jump out of the block ends it", Join({JumpAction(100), StopAction()}), {}},
        {"unknown actions are passed over by their length",
         Join({ActionWithBody(0x83, {'a', 0, 'b', 0}), ActionCode(0x26), StopAction()}),
         {stop}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandsOf(c.actions), c.expected) << c.name;
    }
}

TEST(TimelineActions, ABlockCutShortKeepsTheActionsBeforeTheCut) {
    const Bytes actions = Join({StopAction(), ActionWithBody(0x81, {3, 0})});
    // Dropping the last byte leaves the second action one byte of the two its length announces,
    // and the block has no end byte either.
    const Bytes cut(actions.begin(), actions.end() - 1);
    SwfBitReader in(cut.data(), cut.size());
    SwfBudget budget;
    const swf::ActionBlock block = ReadDoAction(in, budget);
    // A short action ends the block quietly instead of failing the reader, and the Stop before it
    // still counts.
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(TimelineCommands(block), std::vector<Command>{Cmd(Kind::Stop)});
}

const swf::Rect kStage{0, 2000, 0, 2000};

// Four frames; frame f places character 10 + f at depth 1, and frame 3 adds depth 2.
// extra[f] are tags of frame f (1-based f - 1).
Bytes FourFrames(const std::vector<std::vector<Bytes>>& extra) {
    std::vector<Bytes> tags;
    for (std::uint16_t id = 10; id < 14; ++id) {
        tags.push_back(RectangleShape(id, {0, 100, 0, 100}, 0xFF0000FF));
    }
    for (std::uint16_t frame = 0; frame < 4; ++frame) {
        // A placement on a taken depth is refused, so depth 1 has to be cleared first; frame 1 has
        // nothing to clear.
        if (frame > 0) {
            tags.push_back(RemoveObject2(1));
        }
        tags.push_back(PlaceObject2(1, std::uint16_t(10 + frame)));
        // No later frame removes depth 2, so it is also there in the fourth frame and must go when
        // the timeline is taken back before the third.
        if (frame == 2) {
            tags.push_back(PlaceObject2(2, 10));
        }
        // The list may cover fewer than four frames; the rest get no tags. Added before ShowFrame,
        // the tags belong to this frame.
        if (frame < extra.size()) {
            tags.insert(tags.end(), extra[frame].begin(), extra[frame].end());
        }
        tags.push_back(ShowFrame());
    }
    tags.push_back(End());
    return Movie(kStage, tags);
}

TEST(TimelineActions, FramesShownAfterAdvancing) {
    struct Case {
        const char* name;
        std::vector<std::vector<Bytes>> extra;
        // Advance calls after construction, which has already entered frame 1; with 0 the
        // nextFrame case is on frame 2.
        int advances;
        std::size_t frame;  // 1-based
        bool playing;
    };
    // Five advances without actions go 2, 3, 4, 1, 2. A goto is carried out within the step that
    // meets it: one advance enters frame 2, whose goto to index 3 shows frame 4, and the next
    // advance wraps to 1. A goto with no play after it stops the clip, even when the label is
    // unknown and the frame stays. An index past the end, 9 here, shows the last frame. With two
    // blocks in a frame the later command wins.
    const Case cases[] = {
        {"no actions loop", {}, 5, 2, true},
        {"stop on the first frame", {{DoAction({StopAction()})}}, 3, 1, false},
        {"stop on the third frame", {{}, {}, {DoAction({StopAction()})}}, 10, 3, false},
        {"gotoAndPlay", {{}, {DoAction({GotoFrameAction(3), PlayAction()})}}, 1, 4, true},
        {"gotoAndPlay, then on", {{}, {DoAction({GotoFrameAction(3), PlayAction()})}}, 2, 1, true},
        {"gotoFrame alone stops", {{DoAction({GotoFrameAction(2)})}}, 4, 3, false},
        {"gotoLabel", {{DoAction({GotoLabelAction("end")})}, {}, {FrameLabel("end")}}, 5, 3, false},
        {"an unknown label stays", {{DoAction({GotoLabelAction("none")})}}, 2, 1, false},
        {"prevFrame", {{}, {DoAction({PrevFrameAction()})}}, 1, 1, false},
        {"nextFrame", {{DoAction({NextFrameAction()})}}, 0, 2, false},
        {"gotoFrame2 back",
         {{}, {}, {}, {DoAction({PushInteger(2), GotoFrame2Action(true)})}},
         3,
         2,
         true},
        {"gotoFrame2 back, then on",
         {{}, {}, {}, {DoAction({PushInteger(2), GotoFrame2Action(true)})}},
         4,
         3,
         true},
        {"gotoFrame2 by label",
         {{},
          {FrameLabel("two"), DoAction({StopAction()})},
          {},
          {DoAction({PushString("two"), GotoFrame2Action(true)})}},
         3,
         2,
         false},
        {"past the last frame", {{DoAction({GotoFrameAction(9)})}}, 1, 4, false},
        {"the target frame runs its actions",
         {{DoAction({GotoFrameAction(2), PlayAction()})}, {}, {DoAction({StopAction()})}},
         3,
         3,
         false},
        {"two blocks in one frame",
         {{DoAction({StopAction()}), DoAction({PlayAction()})}},
         1,
         2,
         true},
    };
    for (const Case& c : cases) {
        const SwfReadResult read = ReadSwf(FourFrames(c.extra));
        ASSERT_TRUE(read.Ok()) << c.name << ": " << read.error.message;
        DisplayBudget budget;
        TimelineInstance root(*read.movie, read.movie->timeline, budget, 0);
        for (int i = 0; i < c.advances; ++i) {
            root.Advance();
        }
        EXPECT_EQ(root.FrameIndex() + 1, c.frame) << c.name;
        EXPECT_EQ(root.Playing(), c.playing) << c.name;
        // The display list is the one of the frame shown, however it was reached.
        ASSERT_TRUE(root.Objects().contains(1)) << c.name;
        EXPECT_EQ(root.Objects().at(1).characterId, 10 + root.FrameIndex()) << c.name;
        EXPECT_EQ(root.Objects().contains(2), root.FrameIndex() >= 2) << c.name;
        // Objects dropped or replaced by a jump must have been given back to the budget.
        EXPECT_EQ(budget.liveObjects, root.Objects().size()) << c.name;
    }
}

TEST(TimelineActions, FramesThatGoToEachOtherEndTheFrameAndKeepPlaying) {
    // Indices 0 and 1 send the clip to each other, so entering either would go on without end
    // unless the jumps within one step are bounded.
    const SwfReadResult read =
        ReadSwf(FourFrames({{DoAction({GotoFrameAction(1), PlayAction()})},
                            {DoAction({GotoFrameAction(0), PlayAction()})}}));
    ASSERT_TRUE(read.Ok());
    DisplayBudget budget;
    TimelineInstance root(*read.movie, read.movie->timeline, budget, 0);
    root.Advance();
    // Which of the two frames the bound stops on is left open.
    EXPECT_LT(root.FrameIndex(), 2u);
    EXPECT_TRUE(root.Playing());
}

TEST(TimelineActions, ASpriteStopsOnItsOwnWhileTheRootPlays) {
    const SwfReadResult read = ReadSwf(
        Movie(kStage, {RectangleShape(10, {0, 100, 0, 100}, 0xFF0000FF),
                       RectangleShape(11, {0, 100, 0, 100}, 0x00FF00FF),
                       DefineSprite(5, {PlaceObject2(1, 10), ShowFrame(), RemoveObject2(1),
                                        PlaceObject2(1, 11), DoAction({StopAction()}), ShowFrame(),
                                        RemoveObject2(1), PlaceObject2(1, 10), ShowFrame()}),
                       PlaceObject2(1, 5), ShowFrame(), ShowFrame(), End()}));
    ASSERT_TRUE(read.Ok()) << read.error.message;
    DisplayBudget budget;
    TimelineInstance root(*read.movie, read.movie->timeline, budget, 0);
    // The root has two frames and goes back to the first on the second and fourth advance. That
    // frame places character 5 again, so the sprite is kept and its stop still holds.
    for (int i = 0; i < 5; ++i) {
        root.Advance();
    }
    EXPECT_TRUE(root.Playing());
    const TimelineInstance& sprite = *root.Objects().at(1).sprite;
    EXPECT_EQ(sprite.FrameIndex(), 1u);
    EXPECT_FALSE(sprite.Playing());
    EXPECT_EQ(sprite.Objects().at(1).characterId, 11);
}

TEST(TimelineActions, APlacementOverATakenDepthIsRefused) {
    const SwfReadResult read = ReadSwf(
        Movie(kStage, {RectangleShape(10, {0, 100, 0, 100}, 0xFF0000FF),
                       RectangleShape(11, {0, 100, 0, 100}, 0x00FF00FF), PlaceObject2(1, 10),
                       ShowFrame(), PlaceObject2(1, 11), ShowFrame(), End()}));
    ASSERT_TRUE(read.Ok()) << read.error.message;
    DisplayBudget budget;
    TimelineInstance root(*read.movie, read.movie->timeline, budget, 0);
    // The second frame places character 11 without removing 10. The frame is still entered; only
    // the placement is dropped.
    root.Advance();
    EXPECT_EQ(root.FrameIndex(), 1u);
    EXPECT_EQ(root.Objects().at(1).characterId, 10);
}

}  // namespace

}  // namespace stage

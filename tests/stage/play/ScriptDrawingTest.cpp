/*
 * Builds stack-machine scripts opcode by opcode, runs them in hand-made one-frame movies and
 * checks what they drew. The helpers push operands in the order the opcodes pop them, and a value
 * one helper leaves on the stack can be an argument of a later call. One test renders many kinds
 * of drawing into one picture and samples pixels; the other runs an endless script without
 * rendering and measures its drawing's memory.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <initializer_list>
#include <memory>
#include <string>

#include "stage/play/MoviePlayback.h"
#include "stage/play/ScriptStage.h"
#include "stage/play/Timeline.h"
#include "stage/read/SwfReader.h"
#include "tests/stage/HandMadeSwf.h"
#include "tests/stage/SwfScriptBytes.h"
#include "tests/stage/script/Assembler.h"

namespace stage {
namespace {

// Codes below 0x80 are single bytes in the SWF action format, with no length or body, so what they
// work on must already be on the stack.
constexpr std::uint8_t kGetVariable = 0x1C;
constexpr std::uint8_t kGetMember = 0x4E;
constexpr std::uint8_t kSetMember = 0x4F;
constexpr std::uint8_t kCallMethod = 0x52;
constexpr std::uint8_t kNewMethod = 0x53;
constexpr std::uint8_t kPop = 0x17;
constexpr std::uint8_t kInitArray = 0x42;
constexpr std::uint8_t kInitObject = 0x43;

// target[method](args...), its result dropped.
void Call(Assembler& as, const std::string& target, const std::string& method,
          std::initializer_list<double> args) {
    // CallMethod pops the name, the object, the argument count and then the arguments from the
    // first on, so the last argument is pushed first. lineStyle {4, 0x00FF00} goes down as
    // 0x00FF00, 4, 2, the object, "lineStyle".
    for (auto it = std::rbegin(args); it != std::rend(args); ++it) {
        as.Push(*it);
    }
    as.Push(double(args.size()))
        .Push(target)
        .Op(kGetVariable)
        .Push(method)
        .Op(kCallMethod)
        .Op(kPop);
}

// _root.createEmptyMovieClip(name, depth)
void NewClip(Assembler& as, const std::string& name, double depth) {
    as.Push(depth).Push(name).Push(2).Push("_root").Op(kGetVariable);
    as.Push("createEmptyMovieClip").Op(kCallMethod).Op(kPop);
}

// Pushes new flash.display.BitmapData(10, 10, false, color).
void NewBitmap(Assembler& as, double color) {
    // The 4 counts the constructor's arguments. The new object stays on the stack, ready to be an
    // argument of the caller's next call.
    as.Push(color).PushBool(false).Push(10).Push(10).Push(4).Push("flash").Op(kGetVariable);
    as.Push("display").Op(kGetMember).Push("BitmapData").Op(kNewMethod);
}

// A 100 x 100 stage whose first frame's script draws, and the picture after it.
QImage Drawn(const Assembler& script) {
    const Bytes file =
        Movie({0, 2000, 0, 2000}, {DoAction({script.Bytes()}), ShowFrame(), End()}, 24, 8);
    SwfReadResult read = ReadSwf(file.data(), file.size());
    EXPECT_TRUE(read.Ok());
    MoviePlayback playback(std::shared_ptr<const swf::Movie>(std::move(read.movie)));
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    playback.Render(image, RenderQuality::Low);
    return image;
}

TEST(ScriptDrawing, FillsStrokesGradientsAndBitmapsAreDrawnBeneathChildren) {
    Assembler as;
    // A red square from (10, 10) to (50, 50), closed by endFill.
    Call(as, "_root", "beginFill", {0xFF0000});
    Call(as, "_root", "moveTo", {10, 10});
    Call(as, "_root", "lineTo", {50, 10});
    Call(as, "_root", "lineTo", {50, 50});
    Call(as, "_root", "lineTo", {10, 50});
    Call(as, "_root", "endFill", {});
    // A green stroke 4 pixels wide down x = 70.
    Call(as, "_root", "lineStyle", {4, 0x00FF00});
    Call(as, "_root", "moveTo", {70, 10});
    Call(as, "_root", "lineTo", {70, 90});
    // A child above the root's drawing: a blue square over the red one's right half, its fill
    // left open.
    NewClip(as, "c", 2);
    Call(as, "c", "beginFill", {0x0000FF});
    Call(as, "c", "moveTo", {30, 10});
    Call(as, "c", "lineTo", {50, 10});
    Call(as, "c", "lineTo", {50, 50});
    Call(as, "c", "lineTo", {30, 50});
    // A black bitmap of 10 x 10 pixels attached in a clip moved to (80, 80).
    NewClip(as, "b", 3);
    as.Push("b").Op(kGetVariable).Push("_x").Push(80).Op(kSetMember);
    as.Push("b").Op(kGetVariable).Push("_y").Push(80).Op(kSetMember);
    // Depth 5 is attachBitmap's second argument, so it must lie beneath the bitmap.
    as.Push(5);
    NewBitmap(as, 0x000000);
    as.Push(2).Push("b").Op(kGetVariable).Push("attachBitmap").Op(kCallMethod).Op(kPop);
    // A band from black to white across x = 10 .. 50, y = 60 .. 70.
    as.Push("matrixType").Push("box").Push("x").Push(10).Push("y").Push(60).Push("w").Push(40);
    // Six name and value pairs; the object they make stays on the stack as beginGradientFill's
    // last argument.
    as.Push("h").Push(10).Push("r").Push(0).Push(6).Op(kInitObject);
    // InitArray takes the top value as element 0, so this is [0, 255], and the colours two lines
    // down are [0, 0xFFFFFF], black first.
    as.Push(255).Push(0).Push(2).Op(kInitArray);
    as.Push(100).Push(100).Push(2).Op(kInitArray);
    as.Push(0xFFFFFF).Push(0).Push(2).Op(kInitArray);
    as.Push("linear").Push(5).Push("_root").Op(kGetVariable).Push("beginGradientFill");
    as.Op(kCallMethod).Op(kPop);
    // With no arguments this ends the green stroke, which would otherwise outline the band and
    // colour the row at y = 70 checked below.
    Call(as, "_root", "lineStyle", {});
    Call(as, "_root", "moveTo", {10, 60});
    Call(as, "_root", "lineTo", {50, 60});
    Call(as, "_root", "lineTo", {50, 70});
    Call(as, "_root", "lineTo", {10, 70});
    Call(as, "_root", "endFill", {});
    // A square (10, 76) .. (30, 96) filled with a red bitmap, tiled.
    NewBitmap(as, 0xFF0000);
    as.Push(1).Push("_root").Op(kGetVariable).Push("beginBitmapFill").Op(kCallMethod).Op(kPop);
    Call(as, "_root", "moveTo", {10, 76});
    Call(as, "_root", "lineTo", {30, 76});
    Call(as, "_root", "lineTo", {30, 96});
    Call(as, "_root", "lineTo", {10, 96});
    Call(as, "_root", "endFill", {});
    // A clip with an opaque cyan background under a thin diagonal, (55, 80) .. (65, 90).
    NewClip(as, "o", 4);
    as.Push("o").Op(kGetVariable).Push("opaqueBackground").Push(0x00FFFF).Op(kSetMember);
    Call(as, "o", "lineStyle", {1, 0xFF0000});
    Call(as, "o", "moveTo", {55, 80});
    Call(as, "o", "lineTo", {65, 90});
    const QImage image = Drawn(as);
    // Pixel 11 is centred 1.5 into a band 40 wide, about 10 of 255, and pixel 48 is 38.5 in, about
    // 245.
    EXPECT_LT(qRed(image.pixel(11, 65)), 0x20);
    EXPECT_GT(qRed(image.pixel(48, 65)), 0xE0);
    EXPECT_EQ(image.pixel(30, 75) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(20, 30) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(40, 30) & 0xFFFFFF, 0x0000FFu) << "the child lies above";
    EXPECT_EQ(image.pixel(70, 50) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(image.pixel(60, 50) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(20, 70) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(85, 85) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(image.pixel(15, 90) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(35, 90) & 0xFFFFFF, 0xFFFFFFu);
    // The diagonal passes x = 57 near y = 82, so this pixel shows the clip's background; x = 52 is
    // outside the clip's bounds.
    EXPECT_EQ(image.pixel(57, 88) & 0xFFFFFF, 0x00FFFFu);
    EXPECT_EQ(image.pixel(52, 88) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(95, 95) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ScriptDrawing, DrawingWithoutEndStopsAtTheMemoryBudget) {
    Assembler body;
    Call(body, "_root", "lineTo", {10, 10});
    Assembler loop = body;
    // A jump is 5 bytes long and its offset counts from the byte after it, so going back by the
    // body's size plus 5 lands on the first byte of the body.
    loop.Jump(std::int16_t(-std::int16_t(body.Size()) - 5));
    const Bytes file =
        Movie({0, 2000, 0, 2000}, {DoAction({loop.Bytes()}), ShowFrame(), End()}, 24, 8);
    const SwfReadResult read = ReadSwf(file.data(), file.size());
    ASSERT_TRUE(read.Ok());
    ScriptSettings settings;
    settings.budget.memoryBytes = std::size_t{1} << 20;
    ScriptStage scripts(*read.movie, settings);
    DisplayBudget budget;
    TimelineInstance root(*read.movie, read.movie->timeline, budget, 0, &scripts);
    scripts.SetRoot(&root);
    // The script has no end of its own, so this returns only when a limit stops it; what it drew
    // until then is kept.
    scripts.RunQueue();
    ASSERT_NE(root.Drawn(), nullptr);
    EXPECT_LT(root.Drawn()->Bytes(), settings.budget.memoryBytes);
}

}  // namespace
}  // namespace stage

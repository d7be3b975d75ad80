/*
 * Assembles small action lists, runs them on script::Vm and compares the lines they trace with the
 * expected ones. Traces does this for a single run: it wraps the assembled bytes in a
 * script::Code, runs them against a RecordingStage and returns the recorded lines. Tests that run
 * two lists on one machine, or read its heap afterwards, build the machine themselves. Operands
 * are pushed before the action that uses them, so a call is laid down as arguments from last to
 * first, their count, then the name on top. The budget tests judge where a list was stopped by
 * what it had traced, or by the memory it held.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "stage/script/Convert.h"
#include "stage/script/Vm.h"
#include "tests/stage/script/Assembler.h"
#include "tests/stage/script/RecordingStage.h"

namespace {

using script::Value;

// The stage and the machine are new for each call, so variables and registers from one list can't
// reach the next test. The bytes are copied into a shared vector because script::Code refers to
// them by shared pointer plus a start and an end. To see state that outlives a run, build the
// machine in the test instead.
std::vector<std::string> Traces(int version, const Assembler& code,
                                const script::ScriptBudget& budget = {}) {
    RecordingStage stage;
    script::Vm vm(version, stage, budget);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(code.Bytes());
    vm.Run(script::Code{bytes, 0, bytes->size()}, nullptr);
    return stage.lines;
}

// Two operands, one action, one trace: the row's line is what Flash prints.
struct BinaryCase {
    int version;
    Value a;
    Value b;
    std::uint8_t action;
    std::string traced;
};

// Takes the assembler by value and hands back the extended one, so calls can be nested. The
// default branch serves the strings; a row holding another type of value would need a case of its
// own here.
Assembler PushValue(Assembler as, const Value& v) {
    switch (v.type()) {
        case Value::Type::Undefined:
            return as.PushUndefined();
        case Value::Type::Null:
            return as.PushNull();
        case Value::Type::Boolean:
            return as.PushBool(v.AsBoolean());
        case Value::Type::Number:
            return as.Push(v.AsNumber());
        default:
            return as.Push(v.AsString());
    }
}

// A row reads as a, action, b: the left operand is pushed first and the right one ends on top. The
// order matters for the rows that don't commute. With -1 and 28, for example, BitURShift takes the
// bits 0xFFFFFFFF and shifts them right by 28, leaving 15. Rows with equal operands and different
// versions mark where a conversion rule changes, so keep such pairs together when adding rows.
TEST(ScriptActions, BinaryActionsConvertAsTheMoviesVersionSays) {
    const double nan = std::nan("");
    const std::vector<BinaryCase> cases = {
        {8, Value(1.0), Value(2.0), 0x47, "3"},   // Add2
        {8, Value("1"), Value(2.0), 0x47, "12"},  // strings join
        {8, Value(), Value(1.0), 0x47, "NaN"},    // undefined is NaN from 7
        {6, Value(), Value(1.0), 0x47, "1"},      // and 0 before
        {6, Value(true), Value("a"), 0x47, "truea"},
        {8, Value(7.0), Value(2.0), 0x3F, "1"},         // Modulo
        {8, Value(1.0), Value(0.0), 0x0D, "Infinity"},  // Divide
        {4, Value(1.0), Value(0.0), 0x0D, "#ERROR#"},   // SWF 4 division by zero
        {4, Value(1.0), Value(1.0), 0x0E, "1"},         // SWF 4 Equals gives 1
        {5, Value(1.0), Value(1.0), 0x0E, "true"},
        {6, Value(nan), Value(nan), 0x49, "true"},  // NaN == NaN up to 6
        {7, Value(nan), Value(nan), 0x49, "false"},
        {7, Value(), Value::Null(), 0x49, "true"},
        {7, Value(), Value::Null(), 0x66, "false"},  // StrictEquals
        {7, Value("10"), Value(10.0), 0x49, "true"},
        {7, Value("a"), Value("b"), 0x48, "true"},       // Less2 on strings
        {7, Value("x"), Value(1.0), 0x48, "undefined"},  // NaN: undefined
        {7, Value(1.0), Value(2.0), 0x67, "false"},      // Greater
        {7, Value(-1.0), Value(28.0), 0x65, "15"},       // BitURShift
        {8, Value(-1.0), Value(0.0), 0x65, "-1"},        // signed up to SWF 8
        {9, Value(-1.0), Value(0.0), 0x65, "4294967295"},
        {7, Value(5.0), Value(1.0), 0x63, "10"},                // BitLShift
        {7, Value(6.0), Value(3.0), 0x60, "2"},                 // BitAnd
        {7, Value("ab"), Value("cd"), 0x21, "abcd"},            // StringAdd
        {7, Value("0x10"), Value(16.0), 0x49, "true"},          // hexadecimal strings
        {7, Value("010"), Value(8.0), 0x49, "true"},            // octal strings
        {7, Value(" 010"), Value(10.0), 0x49, "true"},          // a leading blank keeps decimal
        {7, Value("037777777777"), Value(-1.0), 0x49, "true"},  // octal wraps to 32 bits
        {7, Value("5 "), Value(5.0), 0x49, "false"},            // trailing blanks are NaN
        {4, Value("abc"), Value(0.0), 0x0E, "1"},               // SWF 4: no number is 0
        {4, Value(nan), Value(1.0), 0x0F, "1"},                 // and so is NaN
    };
    for (const BinaryCase& c : cases) {
        // The inner call runs first, so c.a lies beneath c.b when the action takes them.
        Assembler as = PushValue(PushValue(Assembler{}, c.a), c.b);
        as.Op(c.action).Trace();
        const auto lines = Traces(c.version, as);
        // One trace must give one line. This has to be an ASSERT, because the next check indexes
        // lines[0], which doesn't exist when the list stopped early.
        ASSERT_EQ(lines.size(), 1u) << int(c.action);
        EXPECT_EQ(lines[0], c.traced) << "SWF " << c.version << " action " << int(c.action);
    }
}

// Numbers print with up to 15 significant digits: 0.1 + 0.2 is stored slightly above 0.3, and the
// excess lies beyond the fifteenth digit. The rows also fix where exponents begin: 123456789012345
// is still written out while 1e15 is not, and 0.0001 is while 0.00001 is not. Minus zero loses its
// sign.
TEST(ScriptConversions, NumbersPrintAsFlashPrintsThem) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0.1 + 0.2, "0.3"},
        {1e15, "1e+15"},
        {123456789012345.0, "123456789012345"},
        {0.00001, "1e-5"},
        {0.0001, "0.0001"},
        {-0.0, "0"},
        {1.0 / 3, "0.333333333333333"},
        {std::nan(""), "NaN"},
        {-INFINITY, "-Infinity"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(script::NumberToString(number), text) << number;
    }
}

TEST(ScriptActions, VariablesFunctionsAndJumps) {
    // var x = 3; function f(a) { return a * 2; } trace(f(x)); and a loop counting to 3.
    Assembler body;
    // The function body is assembled apart so that Function can embed it as a whole. It reads a,
    // multiplies it by 2 and returns the product, which the caller finds on its stack.
    body.Push("a").Op(0x1C).Push(2.0).Op(0x0C).Op(0x3E);
    Assembler as;
    as.Push("x").Push(3.0).Op(0x1D);
    as.Function("f", {"a"}, body);
    // The call takes its operands from the top down: the name f, the count 1, then the argument x.
    // With x at 3 the function gives 6, the first line expected.
    as.Push("x").Op(0x1C).Push(1.0).Push("f").Op(0x3D).Trace();
    // i = 0; do { trace(i); i++ } while (i < 3)
    as.Push("i").Push(0.0).Op(0x1D);
    const std::size_t loop = as.Size();
    as.Push("i").Op(0x1C).Trace();
    // The name i is pushed twice: the lower one is kept for the store, the upper one is replaced
    // by its value, which is then increased.
    as.Push("i").Push("i").Op(0x1C).Op(0x50).Op(0x1D);
    as.Push("i").Op(0x1C).Push(3.0).Op(0x48);
    // A branch offset counts from the end of the branch's own record, which is five bytes long.
    // Size() is read before the record is appended, hence the + 5; without it the branch would
    // land five bytes past the loop's start, inside an action.
    as.If(std::int16_t(std::int64_t(loop) - std::int64_t(as.Size() + 5)));
    EXPECT_EQ(Traces(7, as), (std::vector<std::string>{"6", "0", "1", "2"}));
}

// The run must return by itself once the steps are used up, and the line traced before the loop
// must survive.
TEST(ScriptBudgets, AnEndlessLoopStopsAtTheFramesSteps) {
    script::ScriptBudget budget;
    budget.stepsPerFrame = 100000;
    Assembler as;
    // An offset of -5 leads back to the first byte of the five-byte jump itself. The trace lies
    // outside the loop, so "before" appears once however many steps are allowed.
    as.Push("before").Trace().Jump(-5);
    const auto lines = Traces(7, as, budget);
    EXPECT_EQ(lines, std::vector<std::string>{"before"});
}

TEST(ScriptBudgets, RecursionStopsWhereTheLimitCountsTheListItself) {
    // function f(n) { trace(n); f(n + 1); } f(1): the list and its calls make the levels, and
    // the list ends quietly at the limit.
    Assembler body;
    body.Push("n").Op(0x1C).Trace();
    // n + 1 is computed first and becomes the argument beneath the count and the name. The last
    // action drops the call's result, which this function has no use for.
    body.Push("n").Op(0x1C).Push(1.0).Op(0x47).Push(1.0).Push("f").Op(0x3D).Op(0x17);
    Assembler as;
    as.Function("f", {"n"}, body);
    as.Push(1.0).Push(1.0).Push("f").Op(0x3D).Op(0x17);
    // Not traced in either row: reaching the limit ends the whole list, not just the innermost
    // call. The check on lines.back() would fail if "after" were printed.
    as.Push("after").Trace();
    // The list itself takes one level, leaving limit - 1 for calls. With a limit of 5 the calls
    // print 1, 2, 3 and 4, so there are four lines and the last is "4".
    for (const auto& [limit, last] : {std::pair{256, "255"}, std::pair{5, "4"}}) {
        script::ScriptBudget budget;
        budget.maxCallDepth = limit;
        const auto lines = Traces(7, as, budget);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.size(), std::size_t(limit - 1)) << limit;
        EXPECT_EQ(lines.back(), last) << limit;
    }
}

// Both lists must run on the same machine, as the registers belong to it and not to a run; Traces
// would start the second list with a new one.
TEST(ScriptActions, FrameListsShareFourRegisters) {
    // Two lists in turn: a register stored by the first is read by the second.
    Assembler first;
    // Storing to a register leaves the value on the stack, so the last action has to drop it.
    first.Push(7.0).StoreRegister(3).Op(0x17);
    Assembler second;
    // Register 3 brings back the 7 from the first list. Register 4, which neither list has set,
    // reads as undefined.
    second.PushRegister(3).Trace().PushRegister(4).Trace();
    RecordingStage stage;
    script::Vm vm(7, stage);
    for (const Assembler* as : {&first, &second}) {
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(as->Bytes());
        vm.Run(script::Code{bytes, 0, bytes->size()}, nullptr);
    }
    EXPECT_EQ(stage.lines, (std::vector<std::string>{"7", "undefined"}));
}

// The step and time budgets are set far beyond what filling 1 MiB takes, so that neither ends the
// loop first. The machine is built here rather than in Traces because its heap is read after the
// run.
TEST(ScriptBudgets, ARunawayArrayStopsAtTheMemoryBudget) {
    // a = []; while (true) a.push("xxxxxxxx...");
    script::ScriptBudget budget;
    budget.memoryBytes = std::size_t{1} << 20;
    budget.stepsPerFrame = 100'000'000;
    budget.timePerFrame = std::chrono::seconds(60);  // the memory budget is what must stop it
    Assembler as;
    as.Push("a").Push(0.0).Op(0x42).Op(0x1D);
    const std::size_t loop = as.Size();
    // Calls a.push with one 64-character string and then drops the returned value. Without that
    // drop the operand stack would grow with each round as well as the array.
    as.Push(std::string(64, 'x')).Push(1.0).Push("a").Op(0x1C).Push("push").Op(0x52).Op(0x17);
    as.Jump(std::int16_t(std::int64_t(loop) - std::int64_t(as.Size() + 5)));
    RecordingStage stage;
    script::Vm vm(7, stage, budget);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(as.Bytes());
    vm.Run(script::Code{bytes, 0, bytes->size()}, nullptr);
    // The lower bound shows that the loop really filled memory before it stopped, and the upper
    // one that it stopped promptly: the heap may end at most 64 KiB over the budget, which is
    // 1114112 bytes here.
    EXPECT_GT(vm.heap.Used(), budget.memoryBytes / 2);
    EXPECT_LE(vm.heap.Used(), budget.memoryBytes + (std::size_t{64} << 10));
}

TEST(ScriptClasses, ArrayHolesAreNoOwnPropertiesUntilAMethodRewritesTheList) {
    // a = []; a[3] = "x"; then a.hasOwnProperty(i) for each row, with a.reverse() between.
    Assembler as;
    as.Push("a").Push(0.0).Op(0x42).Op(0x1D);
    as.Push("a").Op(0x1C).Push(3.0).Push("x").Op(0x4F);
    // Only appends code; the question is put when the list runs. Its place among the other
    // appended actions therefore decides whether it sees the array before or after the reversal.
    const auto hasOwn = [&as](double index) {
        as.Push(index).Push(1.0).Push("a").Op(0x1C).Push("hasOwnProperty").Op(0x52).Trace();
    };
    hasOwn(1);
    hasOwn(3);
    as.Push("a").Op(0x1C).Push("length").Op(0x4E).Trace();
    // Setting only a[3] makes the length 4 but leaves 0, 1 and 2 as holes, so index 1 is no
    // property at first. Reversing writes the slots back, and index 1 then counts as the array's
    // own although it never got a value from the script.
    as.Push(0.0).Push("a").Op(0x1C).Push("reverse").Op(0x52).Op(0x17);
    hasOwn(1);
    EXPECT_EQ(Traces(7, as), (std::vector<std::string>{"false", "true", "4", "true"}));
}

// The caught value reaches the catch block through the variable e, and the finally block runs
// after it. The second throw has no handler around it, so it ends the list and leaves a warning
// line carrying its value.
TEST(ScriptExceptions, TryCatchFinallyAndUncaughtThrows) {
    // try { throw "x"; } catch (e) { trace(e); } finally { trace("f"); }  then throw "late".
    Assembler tryBlock;
    tryBlock.Push("x").Op(0x2A);
    Assembler catchBlock;
    catchBlock.Push("e").Op(0x1C).Trace();
    Assembler finallyBlock;
    finallyBlock.Push("f").Trace();
    std::vector<std::uint8_t> body{3};
    // The record holds the three block sizes as 16-bit numbers, low byte first, in the order try,
    // catch, finally, followed by the zero-terminated name of the catch variable.
    for (std::size_t size : {tryBlock.Size(), catchBlock.Size(), finallyBlock.Size()}) {
        body.push_back(std::uint8_t(size));
        body.push_back(std::uint8_t(size >> 8));
    }
    body.insert(body.end(), {'e', 0});
    Assembler as;
    as.Record(0x8F, body);
    // The blocks' bytes follow the record and aren't counted in its length. They must come in the
    // same order as the sizes, since the sizes alone tell where one block ends and the next
    // begins.
    for (const Assembler* block : {&tryBlock, &catchBlock, &finallyBlock}) {
        for (std::uint8_t b : block->Bytes()) {
            as.Op(b);
        }
    }
    as.Push("late").Op(0x2A);
    EXPECT_EQ(Traces(7, as),
              (std::vector<std::string>{"x", "f", "Warning: Uncaught exception, late"}));
}

}  // namespace

// b = new flash.display.BitmapData(width, height); the constructor's answer stays on the stack.
void NewBitmap(Assembler& as, double width, double height) {
    as.Push("b").Push(height).Push(width).Push(2.0);
    as.Push("flash").Op(0x1C).Push("display").Op(0x4E).Push("BitmapData").Op(0x53).Op(0x1D);
}

// b.name(args...) with the arguments pushed last to first.
void CallBitmap(Assembler& as, const char* name, std::initializer_list<double> reversed) {
    for (double v : reversed) {
        as.Push(v);
    }
    as.Push(double(reversed.size())).Push("b").Op(0x1C).Push(name).Op(0x52);
}

// 2880 x 2880 is 8294400 pixels, or 33177600 bytes at four bytes each, about twice the 16 MiB
// allowed. Creating the bitmap still succeeds; the first write is what needs the memory and ends
// the list, so "written" is missing.
TEST(ScriptBitmaps, PixelsCountAgainstTheMemoryBudgetOnceWritten) {
    script::ScriptBudget budget;
    budget.memoryBytes = std::size_t{16} << 20;
    Assembler as;
    NewBitmap(as, 2880, 2880);
    as.Push("made").Trace();
    CallBitmap(as, "setPixel32", {0, 0, 0});
    as.Op(0x17).Push("written").Trace();
    EXPECT_EQ(Traces(8, as, budget), std::vector<std::string>{"made"});
}

// A colour is stored multiplied by its alpha and divided again on reading, which loses low bits.
// In 0x98765432 red is 118 and alpha 152: 118 * 152 / 255 is about 70.3, kept as 70, and 70 * 255
// / 152 is about 117.4, read as 117 or 0x75. Full alpha loses nothing, and zero alpha loses the
// whole colour.
TEST(ScriptBitmaps, ColoursReadBackAsPremultiplyingLeavesThem) {
    struct Row {
        double written;
        const char* read;
    };
    const Row rows[] = {
        {double(0xAABBCCDDu), "2864434396"},  // 0xAABBCCDC
        {double(0x98765432u), "2557826098"},  // 0x98755432
        {double(0xFF123456u), "4279383126"},
        {double(0x00123456u), "0"},
    };
    for (const Row& row : rows) {
        Assembler as;
        NewBitmap(as, 1, 1);
        CallBitmap(as, "setPixel32", {row.written, 0, 0});
        as.Op(0x17);
        CallBitmap(as, "getPixel32", {0, 0});
        as.Trace();
        EXPECT_EQ(Traces(8, as), std::vector<std::string>{row.read}) << row.read;
    }
}

// Version 9 refuses a side over 2880 and version 10 a side over 8191. Version 10 also limits the
// area: 4096 x 4096 is refused though both sides are within bounds. A side of zero is refused too.
TEST(ScriptBitmaps, SizesFollowThePlayersLimitsPerVersion) {
    struct Row {
        int version;
        double width, height;
        const char* made;
    };
    const Row rows[] = {
        {9, 2880, 2880, "object"},  {9, 2881, 1, "undefined"},     {10, 8191, 1, "object"},
        {10, 8192, 1, "undefined"}, {10, 4096, 4096, "undefined"}, {10, 0, 5, "undefined"},
    };
    for (const Row& row : rows) {
        Assembler as;
        NewBitmap(as, row.width, row.height);
        // A refused size doesn't stop the list: b is then undefined, and asking for its type tells
        // the two outcomes apart.
        as.Push("b").Op(0x1C).Op(0x44).Trace();
        EXPECT_EQ(Traces(row.version, as), std::vector<std::string>{row.made})
            << row.version << " " << row.width << "x" << row.height;
    }
}

namespace {

// new Class(args...).method(): the arguments are pushed last first, as compilers push them.
void TraceNewThenCall(Assembler& as, const char* cls, const std::vector<double>& numbers,
                      const std::string& text, const char* method) {
    // This zero is the argument count of the method call made at the end. It has to lie beneath
    // the constructor's operands, because the new object lands directly on top of it.
    as.Push(0.0);
    if (numbers.empty()) {
        as.Push(text).Push(1.0);
    } else {
        for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
            as.Push(*it);
        }
        as.Push(double(numbers.size()));
    }
    as.Push(cls).Op(0x40).Push(method).Op(0x52).Trace();
}

}  // namespace

// Printing gives a normal form, not the source text: attributes get double quotes, empty elements
// close themselves, comments vanish and CDATA turns into escaped text. An element left open, like
// b in the last row, is closed where its parent ends.
TEST(ScriptClasses, XmlTextParsesAndPrintsBack) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<a x=\"1\" y='&lt;'><b/>t&amp;u</a>", "<a x=\"1\" y=\"&lt;\"><b />t&amp;u</a>"},
        {"<?xml version=\"1.0\"?><r></r>", "<?xml version=\"1.0\"?><r />"},
        {"<!-- note --><p:q xmlns:p=\"u\"><![CDATA[<raw>]]></p:q>",
         "<p:q xmlns:p=\"u\">&lt;raw&gt;</p:q>"},
        {"<a><b></a>", "<a><b /></a>"},
    };
    for (const auto& [text, printed] : cases) {
        Assembler as;
        TraceNewThenCall(as, "XML", {}, text, "toString");
        EXPECT_EQ(Traces(7, as), std::vector<std::string>{printed}) << text;
    }
}

// Months count from 0 and days run over: February 30, 2000 is March 1. Years below 100 count from
// 1900, so 99 is 1999 and -1 is 1899. The odd results for NAN and INFINITY are sums with the
// lowest integer: -2147483648 + 1970 is -2147481678, and -2147483648 + 24 is -2147483624.
TEST(ScriptClasses, DatesCountInTheStagesLocalTime) {
    // The recording stage is at UTC: local and UTC fields agree.
    struct Case {
        std::vector<double> args;
        const char* method;
        std::string printed;
    };
    const std::vector<Case> cases = {
        {{0}, "toString", "Thu Jan 1 00:00:00 GMT+0000 1970"},
        {{2000, 1, 29}, "getDay", "2"},
        {{2000, 1, 30}, "getDate", "1"},
        {{99, 11, 31, 23, 59, 59, 999}, "getFullYear", "1999"},
        {{-1, 0}, "getFullYear", "1899"},
        // Flash reads no year, and an infinite time, as the lowest 32-bit integer.
        {{NAN, 0}, "getFullYear", "-2147481678"},
        {{INFINITY}, "getHours", "-2147483624"},
        {{INFINITY}, "toString", "Invalid Date"},
        // A day past any 32-bit count prints as the lowest one.
        {{1e300}, "toString", "Tue Dec -2147483648 08:24:36 GMT+0000 -2147481678"},
    };
    for (const Case& c : cases) {
        Assembler as;
        TraceNewThenCall(as, "Date", c.args, "", c.method);
        EXPECT_EQ(Traces(7, as), std::vector<std::string>{c.printed}) << c.method;
    }
}

// The script defines no function of its own; the levels come from conversions nested inside one
// addition. The depth limit must therefore count those as well as calls made by the script.
TEST(ScriptBudgets, AConverterThatConvertsItsOwnObjectEndsAtTheDepthLimit) {
    // o = new Object(); o.toString = String.prototype.toString; trace("a" + o); String's
    // toString on a plain object converts it again, so the conversion would never end.
    Assembler as;
    as.Push("o").Push(0.0).Push("Object").Op(0x40).Op(0x1D);
    as.Push("o").Op(0x1C).Push("toString");
    as.Push("String").Op(0x1C).Push("prototype").Op(0x4E).Push("toString").Op(0x4E).Op(0x4F);
    as.Push("before").Trace();
    // The last trace must not happen, while "before" shows that the setup ran and that the list
    // ended in this addition.
    as.Push("a").Push("o").Op(0x1C).Op(0x47).Trace();
    EXPECT_EQ(Traces(7, as), std::vector<std::string>{"before"});
}

// The enumeration leaves the names on the stack above a null. The loop takes one name per round
// and ends on the null, so the printed order is the order in which the names come off the stack.
TEST(ScriptActions, ForInMeetsTheNewestNameFirst) {
    // o = new Object(); o.a = o.b = o.c = 1; for (k in o) trace(k);
    Assembler as;
    as.Push("o").Push(0.0).Push("Object").Op(0x40).Op(0x1D);
    for (const char* n : {"a", "b", "c"}) {
        as.Push("o").Op(0x1C).Push(n).Push(1.0).Op(0x4F);
    }
    as.Push("o").Op(0x1C).Op(0x55);
    const std::size_t loop = as.Size();
    // The register keeps the name because the comparison with null uses up the copy on the stack.
    // The 11 bytes skipped at the end are the register push with 5, the trace with 1 and the jump
    // back with 5; adding an action to the loop body changes that number.
    as.StoreRegister(0).PushNull().Op(0x49).If(11).PushRegister(0).Trace();
    as.Jump(std::int16_t(std::int64_t(loop) - std::int64_t(as.Size() + 5)));
    EXPECT_EQ(Traces(7, as), (std::vector<std::string>{"c", "b", "a"}));
}

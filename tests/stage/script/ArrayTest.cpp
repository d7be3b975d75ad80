/*
 * Scripts are assembled action by action, run on a fresh script::Vm, and judged by the lines they
 * trace to a RecordingStage. The helpers share one convention: the array lives in the script
 * variable "a", and each helper leaves the stack ready for the next action. Besides the results of
 * array methods, the tests check the odd edges of 32-bit lengths and that a huge length doesn't
 * cost memory to match.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage/script/Vm.h"
#include "tests/stage/script/Assembler.h"
#include "tests/stage/script/RecordingStage.h"

namespace {

using script::Value;

struct ScriptRun {
    std::vector<std::string> lines;
    std::size_t heapUsed = 0;
};

ScriptRun RunScript(const Assembler& code) {
    RecordingStage stage;
    script::Vm vm(7, stage);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(code.Bytes());
    vm.Run(script::Code{bytes, 0, bytes->size()}, nullptr);
    // The heap is measured once the run has ended, so this is what the script left behind and not
    // its peak.
    return ScriptRun{stage.lines, vm.heap.Used()};
}

// a = [1, 2, 3, 4, 5]
Assembler& MakeFive(Assembler& as) {
    // The array action pops the count and then the elements, the first of them on top, so they are
    // pushed from 5 down to 1. The name waits beneath them for the assignment.
    as.Push("a");
    for (double v : {5.0, 4.0, 3.0, 2.0, 1.0}) {
        as.Push(v);
    }
    return as.Push(5.0).Op(0x42).Op(0x1D);
}

Assembler& PushA(Assembler& as) {
    return as.Push("a").Op(0x1C);
}

// a[name] = value
Assembler& SetA(Assembler& as, const std::string& name, const std::string& value) {
    return PushA(as).Push(name).Push(value).Op(0x4F);
}

// trace(a[name])
Assembler& TraceA(Assembler& as, const std::string& name) {
    return PushA(as).Push(name).Op(0x4E).Trace();
}

// Arguments stand in source order. The two texts are what trace prints for the call's result and
// for the array afterwards, with elements joined by commas.
struct MethodCase {
    std::string method;
    std::vector<Value> args;
    std::string returned;
    std::string after;
};

TEST(ScriptArrays, MethodsMoveElementsAsFlashDoes) {
    // Every case starts from 1,2,3,4,5. A negative start counts from the end, so splice(-2) begins
    // at index 3 and removes 4,5. A count past the end is clamped, as in splice(3, 9), and
    // slice(4, 1) gives nothing because its end lies before its start.
    const std::vector<MethodCase> cases = {
        {"splice", {Value(1.0), Value(2.0), Value("x")}, "2,3", "1,x,4,5"},
        {"splice", {Value(1.0), Value(0.0), Value("x"), Value("y")}, "", "1,x,y,2,3,4,5"},
        {"splice", {Value(-2.0)}, "4,5", "1,2,3"},
        {"splice", {Value(3.0), Value(9.0)}, "4,5", "1,2,3"},
        {"slice", {Value(1.0), Value(-1.0)}, "2,3,4", "1,2,3,4,5"},
        {"slice", {Value(4.0), Value(1.0)}, "", "1,2,3,4,5"},
        {"pop", {}, "5", "1,2,3,4"},
        {"push", {Value("x"), Value("y")}, "7", "1,2,3,4,5,x,y"},
        {"shift", {}, "1", "2,3,4,5"},
        {"unshift", {Value("x")}, "6", "x,1,2,3,4,5"},
        {"concat", {Value(6.0)}, "1,2,3,4,5,6", "1,2,3,4,5"},
        {"join", {Value("-")}, "1-2-3-4-5", "1,2,3,4,5"},
        {"sort", {Value(2.0)}, "5,4,3,2,1", "5,4,3,2,1"},  // DESCENDING
    };
    for (const MethodCase& c : cases) {
        Assembler as;
        MakeFive(as);
        // A call pops the method name, the object, the argument count and then the arguments, so
        // the last argument has to be pushed first.
        for (auto it = c.args.rbegin(); it != c.args.rend(); ++it) {
            if (it->IsNumber()) {
                as.Push(it->AsNumber());
            } else {
                as.Push(it->AsString());
            }
        }
        as.Push(double(c.args.size()));
        PushA(as).Push(c.method).Op(0x52).Trace();
        PushA(as).Trace();
        EXPECT_EQ(RunScript(as).lines, (std::vector<std::string>{c.returned, c.after})) << c.method;
    }
}

TEST(ScriptArrays, ArrayLikesGainTheirElementsAndLength) {
    // o = new Object(); Array.prototype.push.call(o, "x", "y"); trace(o.length); trace(o[1]);
    Assembler as;
    as.Push("o").Push(0.0).Push("Object").Op(0x40).Op(0x1D);
    // o lies on top of the arguments, so `call` takes it as the object to work on and push sees
    // just "x" and "y". The count of 3 includes o.
    as.Push("y").Push("x").Push("o").Op(0x1C).Push(3.0);
    as.Push("Array").Op(0x1C).Push("prototype").Op(0x4E).Push("push").Op(0x4E);
    // The result of the call isn't wanted, so 0x17 takes it off the stack.
    as.Push("call").Op(0x52).Op(0x17);
    as.Push("o").Op(0x1C).Push("length").Op(0x4E).Trace();
    as.Push("o").Op(0x1C).Push("1").Op(0x4E).Trace();
    EXPECT_EQ(RunScript(as).lines, (std::vector<std::string>{"2", "y"}));
}

TEST(ScriptArrays, ASparseArrayCostsItsElementsNotItsLength) {
    // Indices count in 32 bits: "4294967295" is -1, below the length, and stays a plain name;
    // the length then spans nearly 2^31 holes, and cutting it deletes only what was set.
    Assembler as;
    as.Push("a").Push(0.0).Op(0x42).Op(0x1D);
    SetA(as, "4294967295", "x");
    TraceA(as, "length");
    // The length becomes the index plus one, 2147483647, which is the largest signed 32-bit value.
    SetA(as, "2147483646", "y");
    TraceA(as, "length");
    // Cutting to 3 removes element 2147483646 but leaves "4294967295", which never counted as an
    // element.
    SetA(as, "length", "3");
    TraceA(as, "2147483646");
    TraceA(as, "4294967295");
    SetA(as, "2147483647", "z");  // one past the largest length: it wraps negative
    TraceA(as, "length");
    const ScriptRun run = RunScript(as);
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{"0", "2147483647", "undefined", "x", "-2147483648"}));
    // 1 MiB, far less than one slot for each of some 2^31 positions would take.
    EXPECT_LT(run.heapUsed, std::size_t{1} << 20);
}

TEST(ScriptArrays, AMethodOverAHugeLengthStopsAtTheMemoryBudget) {
    // a = []; a.length = 2147483647; trace("before"); trace(a.join()); trace("after")
    Assembler as;
    as.Push("a").Push(0.0).Op(0x42).Op(0x1D);
    PushA(as).Push("length").Push(2147483647.0).Op(0x4F);
    as.Push("before").Trace();
    // The argument count for join, which is called with none.
    as.Push(0.0);
    PushA(as).Push("join").Op(0x52).Trace();
    as.Push("after").Trace();
    const ScriptRun run = RunScript(as);
    // Neither the joined text nor "after" appears: running out of budget ends the whole script and
    // not just the call. The check below shows that the memory isn't still held afterwards.
    EXPECT_EQ(run.lines, std::vector<std::string>{"before"});
    EXPECT_LT(run.heapUsed, std::size_t{1} << 20);
}

}  // namespace

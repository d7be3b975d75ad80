/*
 * Checks the script side of text fields, the Selection object and style sheets against a stage
 * that holds a single field named "t". Most tests assemble bytecode with the small helpers, run it
 * through TracesWithField and compare the traced lines, so the order of the helper calls is the
 * order of the expected strings. FakeClip supplies just enough of a clip for this: a parent, one
 * child, a name, visibility and the text state. The test of StyledHtml calls the library directly
 * instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage/script/Classes.h"
#include "stage/script/Vm.h"
#include "tests/stage/script/Assembler.h"

namespace {

// A root clip holding one text field named "t", as far as the text classes reach them.
class FakeClip : public script::Clip {
public:
    FakeClip(FakeClip* parent, std::string name, bool text)
        : parent_(parent), name_(std::move(name)) {
        // The text state marks a clip as a text field: without it TextField() gives null and
        // IsMovieClip() is true.
        if (text) {
            text_ = std::make_unique<script::TextFieldState>();
        }
    }
    script::TextFieldState* TextField() override { return text_.get(); }
    Clip* Parent() override { return parent_; }
    std::vector<Clip*> Children() override {
        return child_ ? std::vector<Clip*>{child_.get()} : std::vector<Clip*>{};
    }
    // Names are compared exactly, whatever the flag says.
    Clip* ChildNamed(std::string_view name, bool) override {
        return child_ && child_->name_ == name ? child_.get() : nullptr;
    }
    const std::string& Name() override { return name_; }
    void SetName(const std::string& name) override { name_ = name; }
    int Depth() override { return 0; }
    bool IsMovieClip() override { return !text_; }
    int Version() override { return 8; }
    // Visibility is the one property kept; others read as 0 and writes to them are dropped.
    double Get(script::ClipProperty property) override {
        return property == script::ClipProperty::Visible ? visible_ : 0;
    }
    void Set(script::ClipProperty property, double value) override {
        if (property == script::ClipProperty::Visible) {
            visible_ = value;
        }
    }
    std::size_t CurrentFrame() override { return 0; }
    std::size_t TotalFrames() override { return 1; }
    void GotoFrame(std::size_t, bool) override {}
    bool GotoLabel(std::string_view, bool) override { return false; }
    void SetPlaying(bool) override {}
    bool Playing() override { return false; }
    bool FindLabel(std::string_view, std::size_t&) override { return false; }
    std::vector<script::Code> FrameActions(std::size_t) override { return {}; }
    Clip* Duplicate(const std::string&, int) override { return nullptr; }
    Clip* Attach(std::string_view, const std::string&, int) override { return nullptr; }
    Clip* CreateEmpty(const std::string&, int) override { return nullptr; }
    // There is room for one child. A second call destroys the field made before, along with its
    // text state, so pointers to it must not be kept. Depth and bounds are ignored.
    Clip* CreateText(const std::string& name, int, const script::ClipRect&) override {
        child_ = std::make_unique<FakeClip>(this, name, true);
        return child_.get();
    }
    bool Remove() override { return false; }
    void SwapDepths(int) override {}
    int NextHighestDepth() override { return 0; }
    Clip* AtDepth(int) override { return nullptr; }
    script::ClipRect Bounds(Clip*) override { return {}; }
    void LocalToGlobal(double&, double&) override {}
    void GlobalToLocal(double&, double&) override {}
    bool HitTestPoint(double, double, bool) override { return false; }

private:
    // Not owned: the parent holds this clip through child_ and so outlives it.
    FakeClip* parent_;
    std::string name_;
    std::unique_ptr<script::TextFieldState> text_;
    std::unique_ptr<FakeClip> child_;
    double visible_ = 1;
};

class OneFieldStage : public script::Stage {
public:
    // Makes the field once root is constructed, so scripts find "t" from the start.
    OneFieldStage() { root.CreateText("t", 0, {}); }
    void Trace(const std::string& line) override { lines.push_back(line); }
    double Milliseconds() override { return 0; }
    // Level 0 alone exists, which is why the field's path is traced as "_level0.t".
    script::Clip* Level(int level) override { return level == 0 ? &root : nullptr; }
    double StageWidth() override { return 550; }
    double StageHeight() override { return 400; }
    FakeClip root{nullptr, "", false};
    std::vector<std::string> lines;
};

// Action codes the tests write themselves. The operands are pushed first, and the action takes
// them from the stack and leaves its result there, if it has one.
constexpr std::uint8_t kGetVariable = 0x1C;
constexpr std::uint8_t kGetMember = 0x4E;
constexpr std::uint8_t kSetMember = 0x4F;
constexpr std::uint8_t kCallMethod = 0x52;
constexpr std::uint8_t kSetVariable = 0x1D;
constexpr std::uint8_t kNewMethod = 0x53;
constexpr std::uint8_t kNewObject = 0x40;
constexpr std::uint8_t kPop = 0x17;

// t[name] = value, as SetMember does it.
void SetField(Assembler& as, const std::string& name, const std::string& value) {
    as.Push("t").Op(kGetVariable).Push(name).Push(value).Op(kSetMember);
}

// Takes int literals as well, even 0: the conversion to double is preferred over building a string
// from a null pointer.
void SetField(Assembler& as, const std::string& name, double value) {
    as.Push("t").Op(kGetVariable).Push(name).Push(value).Op(kSetMember);
}

// GetMember wants the object below the name and leaves the value for Trace.
void TraceField(Assembler& as, const std::string& name) {
    as.Push("t").Op(kGetVariable).Push(name).Op(kGetMember).Trace();
}

// Selection[method](args...) with the arguments pushed by `push`, its result traced.
template <typename Push>
void TraceSelection(Assembler& as, const std::string& method, double count, Push push) {
    // `push` must put exactly `count` values on the stack, the last argument first; otherwise the
    // call would take its name or object from the wrong place.
    push(as);
    as.Push(count).Push("Selection").Op(kGetVariable).Push(method).Op(kCallMethod).Trace();
}

// Gives the lines traced by one run on a stage of its own, so tests share no field state.
std::vector<std::string> TracesWithField(const Assembler& code) {
    OneFieldStage stage;
    script::Vm vm(8, stage, {});
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(code.Bytes());
    // With the root as target, the plain variable name "t" finds its child.
    vm.Run(script::Code{bytes, 0, bytes->size()}, &stage.root);
    return stage.lines;
}

TEST(ScriptTextField, PropertiesKeepTheirValuesInRange) {
    Assembler as;
    // The limit is set before the text, so "abcdef" is cut to "abc" and the length reads 3.
    SetField(as, "maxChars", 3);
    SetField(as, "text", "abcdef");
    TraceField(as, "text");
    TraceField(as, "length");
    // A limit of 0 means no limit and reads back as null.
    SetField(as, "maxChars", 0);
    TraceField(as, "maxChars");
    // Words are matched without regard to case and read back in lower case. An unknown type leaves
    // "input" in place, while an unknown autoSize falls back to "none".
    SetField(as, "type", "INPUT");
    TraceField(as, "type");
    SetField(as, "type", "static");
    TraceField(as, "type");
    SetField(as, "autoSize", "Center");
    TraceField(as, "autoSize");
    SetField(as, "autoSize", "middle");
    TraceField(as, "autoSize");
    // Only the low 24 bits stay: -1 reads back as 0xFFFFFF, which is 16777215.
    SetField(as, "textColor", -1);
    TraceField(as, "textColor");
    TraceField(as, "variable");
    EXPECT_EQ(TracesWithField(as),
              (std::vector<std::string>{"abc", "3", "null", "input", "input", "center", "none",
                                        "16777215", "null"}));
}

TEST(ScriptTextField, FocusSelectsTheTextAndSelectionStaysInside) {
    Assembler as;
    SetField(as, "text", "hello");
    // With no field in focus the index is -1.
    TraceSelection(as, "getBeginIndex", 0, [](Assembler&) {});
    // Focus selects the whole text, so the end index read below is 5, the length of "hello".
    TraceSelection(as, "setFocus", 1, [](Assembler& a) { a.Push("t").Op(kGetVariable); });
    TraceSelection(as, "getFocus", 0, [](Assembler&) {});
    TraceSelection(as, "getEndIndex", 0, [](Assembler&) {});
    // Ends past the text and given in reverse are put back in order and inside it.
    TraceSelection(as, "setSelection", 2, [](Assembler& a) { a.Push(1.0).Push(99.0); });
    // The call above was setSelection(99, 1), since the first argument is pushed last. It comes
    // out as 1 to 5.
    TraceSelection(as, "getBeginIndex", 0, [](Assembler&) {});
    TraceSelection(as, "getEndIndex", 0, [](Assembler&) {});
    // replaceSel takes the place of the selection and leaves the caret after what it put.
    as.Push("X").Push(1.0).Push("t").Op(kGetVariable).Push("replaceSel").Op(kCallMethod).Op(0x17);
    // Characters 1 to 5 of "hello" gave way to "X", which leaves "hX" with the caret at 2.
    TraceField(as, "text");
    TraceSelection(as, "getCaretIndex", 0, [](Assembler&) {});
    // Hiding the focused field takes the focus away.
    SetField(as, "_visible", 0);
    TraceSelection(as, "getFocus", 0, [](Assembler&) {});
    EXPECT_EQ(TracesWithField(as),
              (std::vector<std::string>{"-1", "true", "_level0.t", "5", "undefined", "1", "5", "hX",
                                        "2", "null"}));
}

TEST(ScriptTextField, DrawingOptionsTakeOnlyTheirOwnWords) {
    Assembler as;
    TraceField(as, "antiAliasType");
    SetField(as, "antiAliasType", "advanced");
    // An unknown word is ignored, so "advanced" stays.
    SetField(as, "antiAliasType", "sharp");
    TraceField(as, "antiAliasType");
    SetField(as, "gridFitType", "subpixel");
    TraceField(as, "gridFitType");
    SetField(as, "sharpness", 500);
    TraceField(as, "sharpness");
    // Null as long as no restriction is set.
    TraceField(as, "restrict");
    SetField(as, "restrict", "a-z");
    TraceField(as, "restrict");
    EXPECT_EQ(TracesWithField(as),
              (std::vector<std::string>{"normal", "advanced", "subpixel", "500", "null", "a-z"}));
}

// s[method](text), its result traced.
void TraceSheetCall(Assembler& as, const std::string& method, const std::string& text) {
    // Passes exactly one argument, so getStyleNames below gets an empty string it has no need of.
    as.Push(text).Push(1.0).Push("s").Op(kGetVariable).Push(method).Op(kCallMethod).Trace();
}

// s.getStyle(name)[property], traced.
void TraceStyle(Assembler& as, const std::string& name, const std::string& property) {
    // The style object that getStyle returns stays on the stack and becomes the object of the
    // GetMember.
    as.Push(name).Push(1.0).Push("s").Op(kGetVariable).Push("getStyle").Op(kCallMethod);
    as.Push(property).Op(kGetMember).Trace();
}

TEST(ScriptStyleSheet, CssParsesWholeOrChangesNothing) {
    Assembler as;
    // s = new TextField.StyleSheet(): the class is a member of TextField, so NewMethod is used
    // with the object and the member name, not NewObject.
    as.Push("s").Push(0.0).Push("TextField").Op(kGetVariable).Push("StyleSheet");
    as.Op(kNewMethod).Op(kSetVariable);
    TraceSheetCall(as, "parseCSS", "/* head */ h1, .x { font-size: 12px; color:#FF0000 }");
    // A hyphenated CSS name is read in its joined form, font-size as fontSize.
    TraceStyle(as, ".x", "fontSize");
    TraceStyle(as, "h1", "color");  // a value runs to the brace that ends it
    // The last part has no braces, so the call returns false and the valid h1 rule before it is
    // not taken over either: the colour stays as it was.
    TraceSheetCall(as, "parseCSS", "h1 { color: blue } p: no rule");
    TraceStyle(as, "h1", "color");
    TraceSheetCall(as, "parseCSS", "h1 { font-style: italic }");  // h1 is replaced whole
    // The new h1 rule names no colour, and nothing of the old rule is merged in.
    TraceStyle(as, "h1", "color");
    // setStyle(".x", null) removes the style: getStyle then gives null and h1 is the only name
    // left.
    as.PushNull().Push(".x").Push(2.0).Push("s").Op(kGetVariable).Push("setStyle");
    as.Op(kCallMethod).Op(0x17);
    TraceSheetCall(as, "getStyle", ".x");
    TraceSheetCall(as, "getStyleNames", "");
    // Only objects that are no display objects are sheets.
    as.Push("t").Op(kGetVariable).Push("styleSheet").Push("s").Op(kGetVariable).Op(kSetMember);
    // The sheet object is accepted; the field itself, assigned next, is not, and the property then
    // reads undefined.
    TraceField(as, "styleSheet");
    as.Push("t").Op(kGetVariable).Push("styleSheet").Push("t").Op(kGetVariable).Op(kSetMember);
    TraceField(as, "styleSheet");
    EXPECT_EQ(TracesWithField(as), (std::vector<std::string>{
                                       "true", "12px", "#FF0000 ", "false", "#FF0000 ", "true",
                                       "undefined", "null", "h1", "[object Object]", "undefined"}));
}

TEST(ScriptStyleSheet, StyledElementsGainTheMarkupOfTheirStyle) {
    OneFieldStage stage;
    script::Vm vm(8, stage, {});
    script::Args none;
    // The constructor is reached as a member of TextField, the same way the bytecode test gets it.
    const script::Value ctor = vm.global->Get(vm, "TextField").AsObject()->Get(vm, "StyleSheet");
    const script::Value sheet = vm.Construct(ctor, none);
    script::Args css{
        script::Value("p { color: #0000FF } .big { font-size: 20px; font-weight: bold }"
                      ".right { text-align: right ; margin-left: 4 }")};
    vm.CallMethod(sheet, "parseCSS", css);
    // Selectors match tags in either case and classes by name, and an element takes the values of
    // both: p gives the colour, .big the size and the bold. "20px" is written as 20. An element
    // left open is closed at the end of the text, and a lone "<" stays as it is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a<span class=\"big\">b</span>",
         "a<font size=\"20\"><b><span class=\"big\">b</span></b></font>"},
        {"<P>x</P>", "<font color=\"#0000FF\"><P>x</P></font>"},
        {"<p class='big'>x", "<font color=\"#0000FF\" size=\"20\"><b><p class='big'>x</b></font>"},
        {"<span class=\"none\">x</span> 1 < 2", "<span class=\"none\">x</span> 1 < 2"},
        // Paragraphs take their alignment from the style unless they say their own.
        {"<p class=\"right\">x</p><p class=\"right\" align=\"center\">y</p>",
         "<textformat leftmargin=\"4\"><font color=\"#0000FF\"><p align=\"right\" "
         "class=\"right\">x</p></font></textformat><textformat leftmargin=\"4\"><font "
         "color=\"#0000FF\"><p class=\"right\" align=\"center\">y</p></font></textformat>"},
        // An unstyled element inside a styled one of its tag ends itself only.
        {"<p>a<p>b</p>c</p>",
         "<font color=\"#0000FF\"><p>a<font color=\"#0000FF\"><p>b</p></font>c</p></font>"},
        {"<span class=\"big\">a<span>b</span>c</span>",
         "<font size=\"20\"><b><span class=\"big\">a<span>b</span>c</span></b></font>"},
    };
    for (const auto& [html, styled] : cases) {
        EXPECT_EQ(script::StyledHtml(vm, sheet.AsObject(), html), styled) << html;
    }
}

// t.getTextFormat(begin, end)[name] traced; a negative end leaves it out.
void TraceFormat(Assembler& as, double begin, double end, const std::string& name) {
    // The end is pushed before the beginning because it is the second argument; left out, it
    // lowers the count to 1.
    if (end >= 0) {
        as.Push(end);
    }
    as.Push(begin).Push(end >= 0 ? 2.0 : 1.0).Push("t").Op(kGetVariable).Push("getTextFormat");
    as.Op(kCallMethod).Push(name).Op(kGetMember).Trace();
}

TEST(ScriptTextField, FormatsHoldPerCharacterAndNewTextTakesTheNewFormat) {
    Assembler as;
    SetField(as, "text", "abcd");
    // tf = new TextFormat("Arial", 20); tf.bold = true; t.setTextFormat(1, 3, tf)
    as.Push("tf").Push(20.0).Push("Arial").Push(2.0).Push("TextFormat").Op(kNewObject);
    as.Op(kSetVariable);
    as.Push("tf").Op(kGetVariable).Push("bold").PushBool(true).Op(kSetMember);
    // The pushes run from the last argument to the first: the format, end 3, begin 1, then their
    // count.
    as.Push("tf").Op(kGetVariable).Push(3.0).Push(1.0).Push(3.0).Push("t").Op(kGetVariable);
    as.Push("setTextFormat").Op(kCallMethod).Op(kPop);
    TraceFormat(as, 0, 4, "size");  // two sizes: null
    TraceFormat(as, 1, 3, "font");
    // Character 0 lies before the range and keeps the default font.
    TraceFormat(as, 0, -1, "font");
    // The end is exclusive: 1 to 3 covers "bc", so "d" at index 3 is not bold.
    TraceFormat(as, 3, -1, "bold");
    // The new text format is the default one until set; new text takes it.
    as.Push(0.0).Push("t").Op(kGetVariable).Push("getNewTextFormat").Op(kCallMethod);
    as.Push("size").Op(kGetMember).Trace();
    as.Push("tf").Op(kGetVariable).Push(1.0).Push("t").Op(kGetVariable);
    as.Push("setNewTextFormat").Op(kCallMethod).Op(kPop);
    // Setting the text again drops the old spans, and both characters take size 20 and bold from
    // tf.
    SetField(as, "text", "xy");
    TraceFormat(as, 0, 2, "size");
    TraceFormat(as, 0, 2, "bold");
    // textColor colours the whole text.
    SetField(as, "textColor", 255);
    TraceFormat(as, 0, 2, "color");
    EXPECT_EQ(TracesWithField(as), (std::vector<std::string>{"null", "Arial", "Times New Roman",
                                                             "false", "12", "20", "true", "255"}));
}

TEST(ScriptTextField, HtmlTextReadsMarkupOnlyInHtmlFields) {
    Assembler as;
    // In a field that is not HTML the markup is kept as plain text, tags included.
    SetField(as, "htmlText", "<b>a</b>");
    TraceField(as, "text");
    as.Push("t").Op(kGetVariable).Push("html").PushBool(true).Op(kSetMember);
    SetField(as, "htmlText", "<b>a</b>&amp;");
    TraceField(as, "text");
    // Character 0 is the "a" inside the b element.
    TraceFormat(as, 0, -1, "bold");
    // Reading gives the markup written anew from text and formats, not the string assigned: the
    // defaults are spelled out, only "a" stands in B, and "&" is escaped again.
    TraceField(as, "htmlText");
    EXPECT_EQ(TracesWithField(as),
              (std::vector<std::string>{
                  "<b>a</b>", "a&", "true",
                  "<P ALIGN=\"LEFT\"><FONT FACE=\"Times New Roman\" SIZE=\"12\" "
                  "COLOR=\"#000000\" LETTERSPACING=\"0\" KERNING=\"0\"><B>a</B>&amp;</FONT></P>"}));
}

}  // namespace

// TextField's formats: each unit of the text has a format of its own; htmlText reads and
// writes them as HTML, and the field's display object measures the text in them.
#include "stage/script/TextFieldFormats.h"

#include <algorithm>
#include <cmath>

#include "stage/script/Convert.h"
#include "stage/script/StringUnits.h"
#include "stage/script/TextFormatClass.h"
#include "stage/script/TextHtml.h"

namespace script {

namespace {

// Flash keeps this much space between a field's box and its text on every side, in pixels.
constexpr double kGutter = 2;

// Null for anything that is not a text field; the functions below then return undefined.
TextFieldState* Field(Vm& vm, const Value& self) {
    Clip* clip = vm.ClipOf(self);
    return clip != nullptr ? clip->TextField() : nullptr;
}

// Besides counting, this fits the spans to the current text, using newFormat for units that have
// none. Code that reads or changes spans calls it first, since a text change may have left them
// empty or of another length.
std::size_t Length(Vm& vm, TextFieldState& f) {
    const std::size_t length = UnitLength(f.text, vm.Version());
    FitSpans(f.spans, length, f.newFormat);
    return length;
}

// The unit index an argument names, within [0, length].
std::size_t Index(Vm& vm, const Value& v, std::size_t length) {
    const double n = ToInteger(ToNumber(vm, v));
    // The limit is applied before the cast, so large or infinite numbers stay in range. With a
    // length of 5, -2 gives 0 and 9 gives 5.
    return n <= 0 ? 0 : std::size_t(std::min(n, double(length)));
}

// getTextFormat(): the whole text; (i): one unit; (begin, end): a range.
Value GetTextFormat(Vm& vm, const Value& self, Args& args) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr) {
        return Value();
    }
    const std::size_t length = Length(vm, *f);
    // An empty text has no units to ask, so the format that new text would take is returned.
    if (length == 0) {
        return Value(NewTextFormatObject(vm, f->newFormat));
    }
    std::size_t begin = 0;
    std::size_t end = length;
    if (!args.empty() && !args[0].IsUndefined()) {
        begin = Index(vm, args[0], length);
        // A lone index covers one unit, and an index at the very end gives an empty range.
        end = args.size() > 1 && !args[1].IsUndefined() ? Index(vm, args[1], length)
                                                        : std::min(begin + 1, length);
    }
    // An end before the begin gives an empty range: (4, 1) is read as 4 to 4.
    return Value(NewTextFormatObject(vm, FormatOfRange(f->spans, begin, std::max(begin, end))));
}

// setTextFormat(format), (i, format) or (begin, end, format).
Value SetTextFormat(Vm& vm, const Value& self, Args& args) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr || args.empty()) {
        return Value();
    }
    // The format is the last argument in each of the call forms, so it is taken from the back and
    // the count decides how to read the rest.
    const Value& format = args.back();
    if (!format.IsObject()) {
        return Value();
    }
    const std::size_t length = Length(vm, *f);
    std::size_t begin = 0;
    std::size_t end = length;
    if (args.size() >= 2) {
        begin = Index(vm, args[0], length);
        end = args.size() >= 3 ? Index(vm, args[1], length) : std::min(begin + 1, length);
    }
    ApplyToRange(f->spans, begin, end, TextFormatFromObject(vm, format.AsObject()));
    // A new font or size changes how much room the text needs.
    FitAutoSize(vm.ClipOf(self));
    return Value();
}

Value GetNewTextFormat(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    return f != nullptr ? Value(NewTextFormatObject(vm, f->newFormat)) : Value();
}

Value SetNewTextFormat(Vm& vm, const Value& self, Args& args) {
    TextFieldState* f = Field(vm, self);
    if (f != nullptr && !args.empty() && args[0].IsObject()) {
        // Merged into the present format, not put in its place.
        f->newFormat.Apply(TextFormatFromObject(vm, args[0].AsObject()));
    }
    return Value();
}

Value GetHtmlText(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr) {
        return Value();
    }
    // With html off, the plain text is returned and no markup is written.
    if (!f->html) {
        return Value(f->text);
    }
    // Called for its effect on the spans, which must cover the text before they are written out.
    Length(vm, *f);
    return Value(WriteHtmlText(f->text, f->spans, f->newFormat, vm.Version()));
}

Value SetHtmlText(Vm& vm, const Value& self, Args& args) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr || args.empty()) {
        return Value();
    }
    const std::string html = ToString(vm, args[0]);
    // With html off, tags are not interpreted and stay in the text as ordinary characters.
    if (!f->html) {
        f->text = html;
        ResetFormats(*f);
    } else {
        // Parsing starts from the field's new text format. Text and spans are then replaced
        // together, because the spans describe exactly that text.
        FormattedText parsed = ParseHtmlText(html, f->newFormat, f->multiline, vm.Version());
        f->text = std::move(parsed.text);
        f->spans = std::move(parsed.spans);
    }
    // The new text may be shorter than the old one, so both selection ends are pulled back inside
    // it, counted in units.
    const std::size_t length = UnitLength(f->text, vm.Version());
    f->selectionBegin = std::min(f->selectionBegin, length);
    f->selectionEnd = std::min(f->selectionEnd, length);
    FitAutoSize(vm.ClipOf(self));
    return Value();
}

// textWidth and textHeight count whole pixels.
Value GetTextWidth(Vm& vm, const Value& self, Args&) {
    Clip* clip = vm.ClipOf(self);
    if (clip == nullptr || clip->TextField() == nullptr) {
        return Value();
    }
    // Rounds down, so a measured width of 12.7 reads as 12.
    return Value(std::floor(clip->MeasureText().width));
}

Value GetTextHeight(Vm& vm, const Value& self, Args&) {
    Clip* clip = vm.ClipOf(self);
    if (clip == nullptr || clip->TextField() == nullptr) {
        return Value();
    }
    return Value(std::floor(clip->MeasureText().height));
}

void Accessor(Vm& vm, const char* name, NativeCode get, NativeCode set) {
    vm.textFieldProto->DefineAccessor(vm, name, vm.NewFunction(get),
                                      set != nullptr ? vm.NewFunction(set) : nullptr, kDontEnum);
}

}  // namespace

Value SetTextColor(Vm& vm, const Value& self, Args& args) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr || args.empty()) {
        return Value();
    }
    f->textColor = std::uint32_t(ToInt32(ToNumber(vm, args[0]))) & 0xFFFFFF;
    // Only the colour is filled in, so applying this format leaves fonts, sizes and the rest of
    // the text's formatting alone.
    TextFormat color;
    color.color = f->textColor;
    // Length runs while the arguments are evaluated, so the spans already cover the text when
    // ApplyToRange starts on them.
    ApplyToRange(f->spans, 0, Length(vm, *f), color);
    f->newFormat.Apply(color);
    return Value();
}

// Leaves the spans empty; the next call to Length fills them from newFormat.
void ResetFormats(TextFieldState& field) {
    field.spans.clear();
}

void FitAutoSize(Clip* field) {
    TextFieldState* f = field != nullptr ? field->TextField() : nullptr;
    if (f == nullptr || f->autoSize == "none") {
        return;
    }
    const TextExtent extent = field->MeasureText();
    // The top edge stays put and the bottom follows the text, with a gutter above and below: 20
    // pixels of text make a box 24 high.
    f->box.yMax = f->box.yMin + extent.height + 2 * kGutter;
    // With word wrap the width decides where lines break, so it is an input here and only the
    // height may follow the text.
    if (f->wordWrap) {
        return;
    }
    const double width = extent.width + 2 * kGutter;
    // Has to be worked out before xMax is overwritten, as it compares the new width with the old.
    const double grown = width - (f->box.xMax - f->box.xMin);
    f->box.xMax = f->box.xMin + width;
    // Example: a box 100 wide around text of 56 becomes 60 wide, so grown is -40. "right" moves X
    // by +40 to hold the right edge, "center" moves it by +20, and "left" does not move it.
    const double shift = f->autoSize == "right" ? grown : f->autoSize == "center" ? grown / 2 : 0;
    if (shift != 0) {
        field->Set(ClipProperty::X, field->Get(ClipProperty::X) - shift);
    }
}

void InstallTextFieldFormats(Vm& vm) {
    vm.Method(vm.textFieldProto, "getTextFormat", GetTextFormat);
    vm.Method(vm.textFieldProto, "setTextFormat", SetTextFormat);
    vm.Method(vm.textFieldProto, "getNewTextFormat", GetNewTextFormat);
    vm.Method(vm.textFieldProto, "setNewTextFormat", SetNewTextFormat);
    Accessor(vm, "htmlText", GetHtmlText, SetHtmlText);
    Accessor(vm, "textWidth", GetTextWidth, nullptr);
    Accessor(vm, "textHeight", GetTextHeight, nullptr);
}

}  // namespace script

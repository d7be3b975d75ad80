// TextField.styleSheet. With a sheet on, a field takes whatever text it is given as HTML,
// styled by the sheet, and gives back the HTML as it was set. The field's own text and
// htmlText accessors do the rest: the sheet's accessors stand in front of them.
#include <cctype>
#include <initializer_list>

#include "stage/script/Classes.h"
#include "stage/script/ClipObject.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// An accessor that hands on to the one it stands in front of.
class StyledAccessor : public FunctionObject {
public:
    using Code = Value (*)(Vm& vm, const Value& self, Object* inner, Args& args);
    StyledAccessor(Object* proto, Code code, Object* inner)
        : FunctionObject(proto), code_(code), inner_(inner) {}
    Value Call(Vm& vm, const Value& self, Args& args) override {
        return code_(vm, self, inner_, args);
    }
    void TraceCells(Heap& heap) override {
        FunctionObject::TraceCells(heap);
        heap.Mark(inner_);
    }

private:
    Code code_;
    Object* inner_;
};

TextFieldState* Field(Vm& vm, const Value& self) {
    Clip* clip = vm.ClipOf(self);
    return clip != nullptr ? clip->TextField() : nullptr;
}

Value CallInner(Vm& vm, Object* inner, const Value& self, Args& args) {
    return inner != nullptr ? vm.Call(Value(inner), self, args) : Value();
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The value of an attribute in a tag's text ("span class='a'"), or nothing.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
    const std::string lower = Lower(tag);
    for (std::size_t at = lower.find(name); at != std::string::npos;
         at = lower.find(name, at + 1)) {
        std::size_t i = at + name.size();
        if (at == 0 || !std::isspace(static_cast<unsigned char>(lower[at - 1]))) {
            continue;
        }
        while (i < tag.size() && tag[i] == ' ') {
            ++i;
        }
        if (i >= tag.size() || tag[i] != '=') {
            continue;
        }
        ++i;
        while (i < tag.size() && tag[i] == ' ') {
            ++i;
        }
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            const std::size_t end = tag.find(tag[i], i + 1);
            return std::string(tag.substr(
                i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
        }
        const std::size_t end = tag.find(' ', i);
        return std::string(tag.substr(i, end == std::string_view::npos ? end : end - i));
    }
    return std::nullopt;
}

// A style's value without the blanks around it or a "px" after it, or nothing when the style
// has none.
std::optional<std::string> StyleValue(Vm& vm, Object* style, const char* name) {
    const Value v = style->Get(vm, name);
    if (v.IsUndefined()) {
        return std::nullopt;
    }
    std::string value = ToString(vm, v);
    const std::size_t first = value.find_first_not_of(" \t\r\n");
    value = first == std::string::npos
                ? std::string()
                : value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
    if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "px") {
        value.resize(value.size() - 2);
    }
    return value;
}

// The markup that sets a style's values in the field's own HTML, and the markup that ends it.
std::pair<std::string, std::string> StyleMarkup(Vm& vm, Object* style) {
    const auto text = [&](const char* name) { return StyleValue(vm, style, name); };
    // The attributes of one tag, from the style's values: CSS name, attribute name.
    const auto attributes = [&](std::initializer_list<std::pair<const char*, const char*>> map) {
        std::string out;
        for (const auto& [css, attribute] : map) {
            if (std::optional<std::string> value = text(css)) {
                out.append(" ").append(attribute).append("=\"").append(*value).append("\"");
            }
        }
        return out;
    };
    std::string open;
    std::string close;
    const std::string paragraph = attributes({{"marginLeft", "leftmargin"},
                                              {"marginRight", "rightmargin"},
                                              {"textIndent", "indent"},
                                              {"leading", "leading"}});
    if (!paragraph.empty()) {
        open += "<textformat" + paragraph + ">";
        close = "</textformat>" + close;
    }
    const std::string font = attributes({{"color", "color"},
                                         {"fontSize", "size"},
                                         {"fontFamily", "face"},
                                         {"letterSpacing", "letterspacing"},
                                         {"kerning", "kerning"}});
    if (!font.empty()) {
        open += "<font" + font + ">";
        close = "</font>" + close;
    }
    for (auto [name, value, tag] :
         {std::tuple{"fontWeight", "bold", "b"}, std::tuple{"fontStyle", "italic", "i"},
          std::tuple{"textDecoration", "underline", "u"}}) {
        if (text(name) == std::optional<std::string>(value)) {
            open += std::string("<") + tag + ">";
            close = std::string("</") + tag + ">" + close;
        }
    }
    return {open, close};
}

// The sheet's style for an element: its tag's, then its class's over it.
Object* ElementStyle(Vm& vm, Object* styles, const std::string& tag, std::string_view markup) {
    Object* merged = nullptr;
    auto take = [&](const std::string& name) {
        Object* style = styles->Get(vm, name).ObjectOrNull();
        if (style == nullptr) {
            return;
        }
        merged = merged != nullptr ? merged : vm.NewObject();
        for (const std::string& key : EnumerationKeys(vm, style)) {
            merged->Set(vm, key, style->Get(vm, key));
        }
    };
    take(tag);
    if (std::optional<std::string> name = Attribute(markup, "class")) {
        take("." + *name);
    }
    return merged;
}

}  // namespace

std::string StyledHtml(Vm& vm, Object* sheet, const std::string& html) {
    Object* styles = sheet->Get(vm, "_css").ObjectOrNull();
    if (styles == nullptr) {
        return html;
    }
    std::string out;
    std::vector<std::pair<std::string, std::string>> open;  // tag and the markup that ends it
    for (std::size_t i = 0; i < html.size();) {
        const std::size_t end = html[i] == '<' ? html.find('>', i) : std::string::npos;
        if (end == std::string::npos) {
            out.push_back(html[i++]);
            continue;
        }
        const std::string_view markup = std::string_view(html).substr(i + 1, end - i - 1);
        const bool closing = !markup.empty() && markup[0] == '/';
        std::size_t nameEnd = closing ? 1 : 0;
        while (nameEnd < markup.size() &&
               std::isalnum(static_cast<unsigned char>(markup[nameEnd]))) {
            ++nameEnd;
        }
        const std::string tag = Lower(markup.substr(closing ? 1 : 0, nameEnd - (closing ? 1 : 0)));
        const std::string_view whole = std::string_view(html).substr(i, end + 1 - i);
        i = end + 1;
        if (closing) {
            out += whole;
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (it->first == tag) {
                    out += it->second;
                    open.erase(std::next(it).base());
                    break;
                }
            }
            continue;
        }
        // Every element that may close is kept, so that an end tag ends its own element.
        Object* style = tag.empty() ? nullptr : ElementStyle(vm, styles, tag, markup);
        auto [begin, finish] =
            style != nullptr ? StyleMarkup(vm, style) : std::pair<std::string, std::string>();
        out += begin;
        const std::optional<std::string> align =
            style != nullptr ? StyleValue(vm, style, "textAlign") : std::nullopt;
        if ((tag == "p" || tag == "li") && align && !Attribute(markup, "align")) {
            out.append("<").append(markup.substr(0, nameEnd)).append(" align=\"");
            out.append(*align).append("\"").append(markup.substr(nameEnd)).append(">");
        } else {
            out += whole;
        }
        if (!tag.empty() && markup.back() != '/') {
            open.emplace_back(tag, std::move(finish));
        }
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        out += it->second;
    }
    return out;
}

namespace {

// htmlText set while a sheet is on: kept as it was given, and read as HTML in the sheet's
// styles whatever the field's html flag says.
Value SetHtmlText(Vm& vm, const Value& self, Object* inner, Args& args) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr || f->styleSheet == nullptr || args.empty()) {
        return CallInner(vm, inner, self, args);
    }
    const std::string html = ToString(vm, args[0]);
    Args styled{Value(StyledHtml(vm, f->styleSheet, html))};
    const bool flag = f->html;
    f->html = true;
    CallInner(vm, inner, self, styled);
    f->html = flag;
    f->styledHtml = html;
    return Value();
}

Value GetHtmlText(Vm& vm, const Value& self, Object* inner, Args& args) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr || f->styleSheet == nullptr) {
        return CallInner(vm, inner, self, args);
    }
    if (f->styledHtml) {
        return Value(*f->styledHtml);
    }
    const bool flag = f->html;
    f->html = true;
    const Value html = CallInner(vm, inner, self, args);
    f->html = flag;
    return html;
}

// With a sheet on, text is set as htmlText is.
Value SetText(Vm& vm, const Value& self, Object* inner, Args& args) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr || f->styleSheet == nullptr || args.empty()) {
        return CallInner(vm, inner, self, args);
    }
    Property* htmlText = vm.textFieldProto->FindOwn(vm, "htmlText");
    if (htmlText == nullptr || htmlText->setter == nullptr) {
        f->styledHtml = ToString(vm, args[0]);
        return CallInner(vm, inner, self, args);
    }
    return vm.Call(Value(htmlText->setter), self, args);
}

Value PassOn(Vm& vm, const Value& self, Object* inner, Args& args) {
    return CallInner(vm, inner, self, args);
}

Value GetStyleSheet(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    return f != nullptr && f->styleSheet != nullptr ? Value(f->styleSheet) : Value();
}

// Any object but a display object is taken as a sheet; anything else takes the sheet off.
Value SetStyleSheet(Vm& vm, const Value& self, Args& args) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr || args.empty()) {
        return Value();
    }
    Object* sheet = args[0].ObjectOrNull();
    f->styleSheet = dynamic_cast<ClipObject*>(sheet) == nullptr ? sheet : nullptr;
    if (f->styleSheet == nullptr) {
        f->styledHtml.reset();
    }
    return Value();
}

// Puts the sheet's accessors in front of the field's own accessor `name`, if it has one.
void StandInFront(Vm& vm, const char* name, StyledAccessor::Code get, StyledAccessor::Code set) {
    Property* own = vm.textFieldProto->FindOwn(vm, name);
    if (own == nullptr || own->getter == nullptr) {
        return;
    }
    Object* getter = vm.heap.Make<StyledAccessor>(vm.functionProto, get, own->getter);
    Object* setter = vm.heap.Make<StyledAccessor>(vm.functionProto, set, own->setter);
    vm.textFieldProto->DefineAccessor(vm, name, getter, setter, kDontEnum);
}

}  // namespace

void InstallTextFieldStyleSheet(Vm& vm) {
    vm.textFieldProto->DefineAccessor(vm, "styleSheet", vm.NewFunction(GetStyleSheet),
                                      vm.NewFunction(SetStyleSheet), kDontEnum);
    StandInFront(vm, "text", PassOn, SetText);
    StandInFront(vm, "htmlText", GetHtmlText, SetHtmlText);
}

}  // namespace script

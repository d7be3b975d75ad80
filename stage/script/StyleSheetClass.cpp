// TextField.StyleSheet: named styles, each an object of CSS properties, kept on the sheet's
// hidden `_css` object. Text fields read them when their HTML is set.
#include <cctype>
#include <cstdlib>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// Gives scripts the StyleSheet class, whose instances keep their styles in one hidden store object
// reached through Styles. CSS text loses its comments, is parsed into a list of Rule values, and
// only then becomes style objects in the store. Styles set or read by scripts are copied on the
// way in and out, so a script changes a stored style through setStyle and not through an object it
// holds. Loaded text takes the same route by way of the script-visible parse method, so a script
// can override that step. InstallStyleSheet needs the TextField class to be in the global object
// already.
constexpr char kStyles[] = "_css";

// Null comes back only when `self` is not an object. A sheet whose store is absent or is no object
// gets an empty one here, so even a read can create it.
Object* Styles(Vm& vm, const Value& self) {
    Object* sheet = self.ObjectOrNull();
    if (sheet == nullptr) {
        return nullptr;
    }
    Object* styles = sheet->Get(vm, kStyles).ObjectOrNull();
    if (styles == nullptr) {
        styles = vm.NewObject();
        sheet->Define(vm, kStyles, Value(styles), kDontEnum);
    }
    return styles;
}

// A new object with the enumerable properties of `from`.
Object* CopyOf(Vm& vm, Object* from) {
    Object* copy = vm.NewObject();
    std::vector<std::string> keys = EnumerationKeys(vm, from);
    // ActionScript 2 lists an object's newest properties first, so adding the keys back to front
    // lets the copy enumerate in the same order as the original. The copy is shallow: a property
    // that holds an object refers to the same object in both.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        copy->Set(vm, *it, from->Get(vm, *it));
    }
    return copy;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The result is a view into the caller's characters and must not outlive them. Text of nothing but
// blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// "font-size" as scripts name it: "fontSize".
std::string PropertyName(std::string_view css) {
    std::string name;
    bool upper = false;
    for (char c : css) {
        // The hyphen is dropped and marks the next letter for upper case, so "-x-y" becomes "XY".
        // Two hyphens in a row count as one, a trailing one vanishes, and the other letters keep
        // their case.
        if (c == '-') {
            upper = true;
            continue;
        }
        // std::toupper is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        name.push_back(upper ? char(std::toupper(static_cast<unsigned char>(c))) : c);
        upper = false;
    }
    return name;
}

// One block of the sheet: all its selectors share its properties. The strings are copies because
// the text ParseRules reads is a temporary in ParseCss, gone by the time the rules are used.
// Properties stay in source order, so the last of two with the same name wins when they are set.
struct Rule {
    std::vector<std::string> selectors;
    std::vector<std::pair<std::string, std::string>> properties;
};

// Text without its /* comments */.
std::string WithoutComments(std::string_view css) {
    std::string out;
    for (std::size_t i = 0; i < css.size(); ++i) {
        if (css.substr(i, 2) == "/*") {
            const std::size_t end = css.find("*/", i + 2);
            if (end == std::string_view::npos) {
                break;
            }
            i = end + 1;
            continue;
        }
        out.push_back(css[i]);
    }
    return out;
}

// Rules as "a, b { name: value; ... }". A value runs from its first non-blank character to
// the `;` or `}` that ends it. Text that is not such rules fails the whole sheet.
bool ParseRules(std::string_view css, std::vector<Rule>& rules) {
    std::size_t pos = 0;
    // Blank or empty text succeeds with no rules. After the last rule pos may equal the size,
    // which substr still accepts.
    while (!Trimmed(css.substr(pos)).empty()) {
        const std::size_t open = css.find('{', pos);
        const std::size_t close = css.find('}', pos);
        // A `}` ahead of the next `{` is a stray. When there is no `}` at all, close is npos, the
        // largest value, so that case falls through to the check below.
        if (open == std::string_view::npos || close < open) {
            return false;
        }
        // The block ends at the first `}`, so blocks do not nest. In "@media x { a { b: c } }" the
        // second `}` is left over, finds no `{` on the next round, and the whole sheet fails.
        const std::size_t end = css.find('}', open);
        if (end == std::string_view::npos) {
            return false;
        }
        Rule rule;
        std::string_view selectors = css.substr(pos, open - pos);
        // The `<=` lets one more round run after a trailing comma: "a," gives "a" and then an
        // empty selector, which fails the parse. A block with no selector fails the same way.
        for (std::size_t start = 0; start <= selectors.size();) {
            std::size_t comma = selectors.find(',', start);
            if (comma == std::string_view::npos) {
                comma = selectors.size();
            }
            const std::string_view selector = Trimmed(selectors.substr(start, comma - start));
            if (selector.empty()) {
                return false;
            }
            rule.selectors.emplace_back(selector);
            start = comma + 1;
        }
        std::string_view body = css.substr(open + 1, end - open - 1);
        // Here `<` is enough, because a trailing `;` is allowed and empty declarations are
        // skipped.
        for (std::size_t start = 0; start < body.size();) {
            std::size_t semicolon = body.find(';', start);
            if (semicolon == std::string_view::npos) {
                semicolon = body.size();
            }
            const std::string_view declaration = body.substr(start, semicolon - start);
            start = semicolon + 1;
            if (Trimmed(declaration).empty()) {
                continue;
            }
            const std::size_t colon = declaration.find(':');
            // With no colon this takes the whole declaration, and the check below rejects it. Only
            // the first colon splits, so a value may contain more of them.
            const std::string_view name = Trimmed(declaration.substr(0, colon));
            if (colon == std::string_view::npos || name.empty()) {
                return false;
            }
            std::string_view value = declaration.substr(colon + 1);
            // Only leading blanks go: "color: red }" stores "red " with its last space. Transform
            // trims values when it reads them.
            while (!value.empty() && IsBlank(value.front())) {
                value.remove_prefix(1);
            }
            rule.properties.emplace_back(PropertyName(name), std::string(value));
        }
        rules.push_back(std::move(rule));
        pos = end + 1;
    }
    return true;
}

// A style that is not an object, such as null, removes the name from the sheet.
void SetStyleCopy(Vm& vm, Object* styles, const std::string& name, const Value& style) {
    if (Object* from = style.ObjectOrNull()) {
        styles->Set(vm, name, Value(CopyOf(vm, from)));
    } else {
        styles->Delete(vm, name);
    }
}

Value Construct(Vm& vm, const Value& self, Args&) {
    if (Object* sheet = self.ObjectOrNull()) {
        sheet->Define(vm, kStyles, Value(vm.NewObject()), kDontEnum);
    }
    return Value();
}

Value SetStyle(Vm& vm, const Value& self, Args& args) {
    if (Object* styles = Styles(vm, self); styles != nullptr && !args.empty()) {
        SetStyleCopy(vm, styles, ToString(vm, args[0]), Arg(args, 1));
    }
    return Value();
}

Value GetStyle(Vm& vm, const Value& self, Args& args) {
    Object* styles = Styles(vm, self);
    if (styles == nullptr) {
        return Value::Null();
    }
    Object* style = styles->Get(vm, ToString(vm, Arg(args, 0))).ObjectOrNull();
    return style != nullptr ? Value(CopyOf(vm, style)) : Value::Null();
}

// Names come in the store's enumeration order. A `self` that is not an object gives an empty
// array, not null.
Value GetStyleNames(Vm& vm, const Value& self, Args&) {
    std::vector<Value> names;
    if (Object* styles = Styles(vm, self)) {
        for (std::string& name : EnumerationKeys(vm, styles)) {
            names.emplace_back(std::move(name));
        }
    }
    return Value(vm.NewArray(names));
}

// Swaps in a new store instead of emptying the old one, so anything still holding the old object
// keeps its styles.
Value Clear(Vm& vm, const Value& self, Args&) {
    if (Object* sheet = self.ObjectOrNull()) {
        sheet->Define(vm, kStyles, Value(vm.NewObject()), kDontEnum);
    }
    return Value();
}

// Adds the rules of the CSS text to the sheet, each selector's style replaced whole; nothing
// changes when the text does not parse.
Value ParseCss(Vm& vm, const Value& self, Args& args) {
    Object* styles = Styles(vm, self);
    // Rules collect in a local list first. A failed parse may leave some in it, but they are
    // dropped before the sheet is touched.
    std::vector<Rule> rules;
    if (styles == nullptr || !ParseRules(WithoutComments(ToString(vm, Arg(args, 0))), rules)) {
        return Value(false);
    }
    for (const Rule& rule : rules) {
        for (const std::string& selector : rule.selectors) {
            // Each selector gets an object of its own, so "a, b { ... }" does not tie the two
            // styles together. When a selector appears twice in the text, the later rule replaces
            // the earlier one: "a{color:red} a{font-size:9}" leaves only fontSize.
            Object* style = vm.NewObject();
            for (const auto& [name, value] : rule.properties) {
                style->Set(vm, name, Value(value));
            }
            styles->Set(vm, selector, Value(style));
        }
    }
    return Value(true);
}

// The loaded text goes through the sheet's own parse, then onLoad tells whether it parsed.
Value OnData(Vm& vm, const Value& self, Args& args) {
    // Undefined data skips the parse, and onLoad receives false.
    Args result{Value(false)};
    if (!Arg(args, 0).IsUndefined()) {
        Args text{args[0]};
        result[0] = Value(ToBoolean(vm, vm.CallMethod(self, "parse", text)));
    }
    vm.CallMethod(self, "onLoad", result);
    return Value();
}

// The TextFormat a style stands for.
Value Transform(Vm& vm, const Value&, Args& args) {
    Object* style = Arg(args, 0).ObjectOrNull();
    if (style == nullptr) {
        return Value::Null();
    }
    Args none;
    const Value format = vm.Construct(vm.global->Get(vm, "TextFormat"), none);
    Object* f = format.ObjectOrNull();
    if (f == nullptr) {
        return Value::Null();
    }
    // Trims here because the parser keeps trailing blanks. The std::string is made before the
    // temporary from ToString goes away, so no view is left dangling.
    const auto text = [&](const char* name) {
        return std::string(Trimmed(ToString(vm, style->Get(vm, name))));
    };
    // Only properties the style has are written, and the others stay as the new TextFormat left
    // them.
    const auto has = [&](const char* name) { return !style->Get(vm, name).IsUndefined(); };
    // Only "#" followed by hex digits is read as a colour: "#FF8000" gives 16744448, while a name
    // such as "red" leaves the colour unset.
    if (const std::string color = text("color"); color.size() > 1 && color[0] == '#') {
        f->Set(vm, "color", Value(double(std::strtoul(color.c_str() + 1, nullptr, 16))));
    }
    if (has("fontFamily")) {
        f->Set(vm, "font", Value(text("fontFamily")));
    }
    if (has("fontSize")) {
        f->Set(vm, "size", Value(ToNumber(vm, Value(text("fontSize")))));
    }
    if (has("fontWeight")) {
        // Any other word, such as "normal", sets false explicitly, which differs from leaving the
        // field unset. Italic, underline and kerning work alike.
        f->Set(vm, "bold", Value(text("fontWeight") == "bold"));
    }
    if (has("fontStyle")) {
        f->Set(vm, "italic", Value(text("fontStyle") == "italic"));
    }
    if (has("textDecoration")) {
        f->Set(vm, "underline", Value(text("textDecoration") == "underline"));
    }
    if (has("textAlign")) {
        f->Set(vm, "align", Value(text("textAlign")));
    }
    // Each pair holds the style's property name and the TextFormat field it fills, since the two
    // differ for margins and indent.
    for (auto [css, field] :
         {std::pair{"marginLeft", "leftMargin"}, std::pair{"marginRight", "rightMargin"},
          std::pair{"textIndent", "indent"}, std::pair{"letterSpacing", "letterSpacing"},
          std::pair{"leading", "leading"}}) {
        if (has(css)) {
            f->Set(vm, field, Value(ToNumber(vm, Value(text(css)))));
        }
    }
    if (has("kerning")) {
        f->Set(vm, "kerning", Value(text("kerning") == "true"));
    }
    return format;
}

}  // namespace

void InstallStyleSheet(Vm& vm) {
    Object* textField = vm.global->Get(vm, "TextField").ObjectOrNull();
    if (textField == nullptr) {
        return;
    }
    Object* proto = vm.NewObject();
    Object* ctor = vm.NewClass(proto, Construct);
    vm.Method(proto, "setStyle", SetStyle, 2);
    vm.Method(proto, "getStyle", GetStyle, 1);
    vm.Method(proto, "getStyleNames", GetStyleNames);
    vm.Method(proto, "clear", Clear);
    vm.Method(proto, "parseCSS", ParseCss, 1);
    // The same function under a second name. OnData calls "parse", so a script that replaces that
    // name changes loading but not parseCSS.
    vm.Method(proto, "parse", ParseCss, 1);
    vm.Method(proto, "load", LoadText, 1);
    vm.Method(proto, "onData", OnData, 1);
    vm.Method(proto, "transform", Transform, 1);
    textField->Define(vm, "StyleSheet", Value(ctor), kDontEnum);
    InstallTextFieldStyleSheet(vm);
}

}  // namespace script

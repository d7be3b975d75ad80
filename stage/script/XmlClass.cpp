/*
 * Implements the XML and XMLNode classes of movie scripts: a tree of nodes on the script heap, a
 * parser that fills it from text and a writer that turns it back into text. Scripts read and write
 * a node's links through GetSpecial and SetSpecial, while the native functions change the tree
 * through Insert and Detach, which keep parent links, child lists and the script-visible child
 * array in step. XmlParse empties the document, runs Parse over the text and stores the result as
 * status; NodeToString goes the other way through Write. InstallXml must run before nodes are
 * made, since it creates the prototypes they take by default.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "stage/script/ArrayObject.h"
#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// A document is also of this type: XmlConstruct makes an element without a name, and the missing
// name is what tells it from a real element.
constexpr int kElement = 1;
constexpr int kText = 3;

// One node of an XML tree. The tree's links live here; a script sees them as read-only
// properties, and the childNodes array is kept equal to the children after every change.
class XmlNode : public Object {
public:
    XmlNode(Object* proto, int type) : Object(proto, ObjectKind::Other), type(type) {}

    // Returns true when the name is one of the node's own properties and out has been set; false
    // leaves the name to the caller.
    bool GetSpecial(Vm& vm, std::string_view name, Value& out) override;
    bool SetSpecial(Vm& vm, std::string_view name, const Value& value) override;
    // The parent is marked as well as the children, so a script that holds one node keeps its
    // whole tree alive and the raw pointers between nodes stay valid.
    void TraceCells(Heap& heap) override {
        Object::TraceCells(heap);
        heap.Mark(parent);
        for (XmlNode* child : children) {
            heap.Mark(child);
        }
        heap.Mark(attributes);
        heap.Mark(childArray);
    }

    // Finds this node's index among its parent's children and adds step. For the first child, step
    // -1 gives -1 and so null; for the last of three, step 1 gives 3, which is past the end and
    // also null.
    XmlNode* Sibling(int step) const {
        if (parent == nullptr) {
            return nullptr;
        }
        const auto& list = parent->children;
        const auto at = std::find(list.begin(), list.end(), this) - list.begin() + step;
        return at >= 0 && at < std::int64_t(list.size()) ? list[std::size_t(at)] : nullptr;
    }
    // Rewrites the script's child array from children. Until a script has read childNodes there is
    // no array and nothing to do.
    void Synced(Vm& vm) {
        if (childArray != nullptr) {
            childArray->Assign(vm, std::vector<Value>(children.begin(), children.end()));
        }
    }
    // Takes the node, with its subtree, out of its parent; a root is left as it is. The parent's
    // array is rewritten after the erase, and the parent pointer is cleared last because both
    // steps before it still need it.
    void Detach(Vm& vm) {
        if (parent != nullptr) {
            auto& list = parent->children;
            list.erase(std::find(list.begin(), list.end(), this));
            parent->Synced(vm);
            parent = nullptr;
        }
    }
    // Climbs from this node to the root, so it answers whether node is this one or one of its
    // ancestors, not whether node lies below.
    bool Contains(const XmlNode* node) const {
        for (const XmlNode* at = this; at != nullptr; at = at->parent) {
            if (at == node) {
                return true;
            }
        }
        return false;
    }
    // Moves the child here from wherever it was. Detaching may shorten this very list, so the
    // index is clamped afterwards: appending a node that is already one of three children asks for
    // index 3, finds two left and inserts at 2. Callers must first rule out that child is this
    // node or an ancestor.
    void Insert(Vm& vm, XmlNode* child, std::size_t at) {
        child->Detach(vm);
        at = std::min(at, children.size());
        children.insert(children.begin() + std::ptrdiff_t(at), child);
        child->parent = this;
        Synced(vm);
    }

    int type;
    bool hasName = false;  // a document node has no name: null
    std::string name;
    // The text of a node that is not an element; elements report nodeValue as null.
    std::string value;
    // When set, the parent's children hold this node; Detach and Sibling count on finding it
    // there.
    XmlNode* parent = nullptr;
    std::vector<XmlNode*> children;
    // Null until the parser, a clone, a script's assignment or the first read of attributes
    // supplies an object.
    Object* attributes = nullptr;
    // Null until the first read of childNodes; after that the same array is refilled, so a
    // script's reference to it stays current.
    ArrayObject* childArray = nullptr;
};

// Null for anything that is not an XML node, so each native function below can be called on a
// foreign object and has to check.
XmlNode* NodeOf(const Value& v) {
    return dynamic_cast<XmlNode*>(v.ObjectOrNull());
}

Value NodeValue(XmlNode* node) {
    return node != nullptr ? Value(static_cast<Object*>(node)) : Value::Null();
}

std::string_view Prefix(const XmlNode* node) {
    const std::size_t colon = node->name.find(':');
    return colon == std::string::npos ? std::string_view()
                                      : std::string_view(node->name).substr(0, colon);
}

// An attribute named xmlns... declares a namespace; its prefix follows the first colon.
template <typename Match>
Value FindDeclaration(Vm& vm, XmlNode* node, Match match) {
    // Climbs from the node towards the root, so the nearest declaration that matches wins over
    // those further out.
    for (XmlNode* at = node; at != nullptr; at = at->parent) {
        if (at->attributes == nullptr) {
            continue;
        }
        for (const Property& p : at->attributes->Properties()) {
            if (p.name.rfind("xmlns", 0) != 0) {
                continue;
            }
            const std::size_t colon = p.name.find(':');
            const std::string prefix = colon == std::string::npos ? "" : p.name.substr(colon + 1);
            const std::string uri = ToString(vm, p.value);
            if (match(prefix, uri)) {
                // The match object both tests the pair and chooses which half is returned. With
                // prefix a declared as urn:x, ByPrefix for "a" gives "urn:x" and ByUri for "urn:x"
                // gives "a".
                return Value(match.wantPrefix ? prefix : uri);
            }
        }
    }
    return Value::Null();
}

struct ByPrefix {
    std::string wanted;
    bool wantPrefix = false;
    bool operator()(const std::string& prefix, const std::string&) const {
        return prefix == wanted;
    }
};

struct ByUri {
    std::string wanted;
    bool wantPrefix = true;
    bool operator()(const std::string&, const std::string& uri) const { return uri == wanted; }
};

bool XmlNode::GetSpecial(Vm& vm, std::string_view key, Value& out) {
    auto is = [&](const char* name) { return SameName(vm, key, name); };
    const bool element = type == kElement;
    if (is("nodeType")) {
        out = Value(type);
    } else if (is("nodeName")) {
        out = element && hasName ? Value(name) : Value::Null();
    } else if (is("nodeValue")) {
        out = element ? Value::Null() : Value(value);
    } else if (is("firstChild")) {
        out = NodeValue(children.empty() ? nullptr : children.front());
    } else if (is("lastChild")) {
        out = NodeValue(children.empty() ? nullptr : children.back());
    } else if (is("parentNode")) {
        out = NodeValue(parent);
    } else if (is("nextSibling")) {
        out = NodeValue(Sibling(1));
    } else if (is("previousSibling")) {
        out = NodeValue(Sibling(-1));
    } else if (is("childNodes")) {
        if (childArray == nullptr) {
            // The array has to be stored before Synced runs, because Synced skips a node without
            // one.
            childArray = static_cast<ArrayObject*>(vm.NewArray());
            Synced(vm);
        }
        out = Value(static_cast<Object*>(childArray));
    } else if (is("attributes")) {
        // Made on first read, so a script can set attributes on a node that had none.
        if (attributes == nullptr) {
            attributes = vm.NewObject();
        }
        out = Value(attributes);
    } else if (is("prefix")) {
        out = element && hasName ? Value(std::string(Prefix(this))) : Value::Null();
    } else if (is("localName")) {
        // Splits at the first colon, as Prefix does: "a:b:c" has the prefix "a" and the local name
        // "b:c".
        const std::size_t colon = name.find(':');
        out = element && hasName ? Value(colon == std::string::npos ? name : name.substr(colon + 1))
                                 : Value::Null();
    } else if (is("namespaceURI")) {
        // A name without a colon has the empty prefix, so it is looked up as a plain xmlns
        // declaration.
        out = element && hasName ? FindDeclaration(vm, this, ByPrefix{std::string(Prefix(this))})
                                 : Value::Null();
    } else {
        return false;
    }
    return true;
}

bool XmlNode::SetSpecial(Vm& vm, std::string_view key, const Value& v) {
    if (SameName(vm, key, "nodeName") && type == kElement) {
        // Assigning null or undefined takes the name away, after which Write puts out the children
        // without a tag around them.
        hasName = !v.IsNullish();
        name = hasName ? ToString(vm, v) : "";
        return true;
    }
    if (SameName(vm, key, "nodeValue") && type != kElement) {
        value = v.IsNullish() ? "" : ToString(vm, v);
        return true;
    }
    if (SameName(vm, key, "attributes")) {
        // A value that is not an object is dropped, yet the name still counts as handled.
        if (Object* o = v.ObjectOrNull()) {
            attributes = o;
        }
        return true;
    }
    // Writes to these names are accepted and ignored, which is what makes them read-only to
    // scripts.
    for (const char* name :
         {"nodeType", "firstChild", "lastChild", "parentNode", "nextSibling", "previousSibling",
          "childNodes", "prefix", "localName", "namespaceURI"}) {
        if (SameName(vm, key, name)) {
            return true;
        }
    }
    return false;
}

// Without a prototype given, the node gets the one InstallXml made for XMLNode; the new node has
// no parent, name or children.
XmlNode* NewNode(Vm& vm, int type, Object* proto = nullptr) {
    return vm.heap.Make<XmlNode>(proto != nullptr ? proto : vm.xmlNodeProto, type);
}

std::string Unescaped(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        for (const auto& [entity, c] : kEntities) {
            if (text.substr(i, entity.size()) == entity) {
                out.push_back(c);
                // Goes to the entity's last character, and the loop's own increment steps past it.
                // The output is never read again, so an escaped ampersand followed by "lt;" yields
                // those four characters and not a less-than sign. Unknown entities are copied as
                // they stand.
                i += entity.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Appends the node and its subtree to out, depth first. Recursion ends only because the tree has
// no cycles, which AppendChild and InsertBefore see to.
void Write(Vm& vm, XmlNode* node, std::string& out) {
    if (node->type != kElement) {
        out += XmlEscaped(node->value);
        return;
    }
    if (node->hasName) {
        out += "<" + node->name;
        if (node->attributes != nullptr) {
            std::vector<std::string> keys = EnumerationKeys(vm, node->attributes);
            // Attributes are written in the reverse of the order in which EnumerationKeys lists
            // them.
            std::reverse(keys.begin(), keys.end());
            for (const std::string& key : keys) {
                out += " " + key + "=\"" +
                       XmlEscaped(ToString(vm, node->attributes->Get(vm, key))) + "\"";
            }
        }
        if (node->children.empty()) {
            out += " />";
            return;
        }
        out += ">";
    }
    for (XmlNode* child : node->children) {
        Write(vm, child, out);
    }
    if (node->hasName) {
        out += "</" + node->name + ">";
    }
}

// XML.status values.
constexpr int kMalformedElement = -6;
constexpr int kUnterminatedAttribute = -8;
// Returned both when an end tag names another element than the open one and when the text runs out
// with elements still open.
constexpr int kUnclosedElement = -9;
constexpr int kUnopenedEnd = -10;
constexpr int kUnterminatedComment = -5;
constexpr int kUnterminatedCdata = -2;
constexpr int kUnterminatedDeclaration = -3;
constexpr int kUnterminatedDoctype = -4;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Parses text into the document's children; returns the status.
int Parse(Vm& vm, XmlNode* doc, std::string_view text, bool ignoreWhite) {
    // The innermost element whose end tag has not been read; new nodes go to the end of its
    // children. An early return leaves in the document what was inserted up to then.
    XmlNode* open = doc;
    std::size_t i = 0;
    auto addText = [&](std::string value) {
        // An empty string passes this test too, so an empty CDATA section is dropped under
        // ignoreWhite and otherwise becomes an empty text node.
        if (ignoreWhite && std::all_of(value.begin(), value.end(), IsSpace)) {
            return;
        }
        XmlNode* t = NewNode(vm, kText);
        t->value = std::move(value);
        open->Insert(vm, t, open->children.size());
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            // Without another tag, find gives npos and the minimum makes the rest of the text one
            // run.
            const std::size_t end = std::min(text.find('<', i), text.size());
            addText(Unescaped(text.substr(i, end - i)));
            i = end;
            continue;
        }
        const std::string_view rest = text.substr(i);
        // Comments and CDATA sections also begin with the two characters of the general
        // declaration test, so they must be tried before it. Comments leave no node.
        if (rest.rfind("<!--", 0) == 0) {
            const std::size_t end = text.find("-->", i + 4);
            if (end == std::string_view::npos) {
                return kUnterminatedComment;
            }
            i = end + 3;
        } else if (rest.rfind("<![CDATA[", 0) == 0) {
            const std::size_t end = text.find("]]>", i + 9);
            if (end == std::string_view::npos) {
                return kUnterminatedCdata;
            }
            // CDATA content is taken as it is, without replacing entities. The opening mark is
            // nine characters long: with i at 0 and the closing mark at 11, the content is the two
            // characters from 9.
            addText(std::string(text.substr(i + 9, end - i - 9)));
            i = end + 3;
        } else if (rest.rfind("<?", 0) == 0) {
            const std::size_t end = text.find("?>", i + 2);
            if (end == std::string_view::npos) {
                return kUnterminatedDeclaration;
            }
            // Kept whole, marks included, as a property of the document, where NodeToString finds
            // it again.
            doc->Set(vm, "xmlDecl", Value(std::string(text.substr(i, end + 2 - i))));
            i = end + 2;
        } else if (rest.rfind("<!", 0) == 0) {
            const std::size_t end = text.find('>', i + 2);
            if (end == std::string_view::npos) {
                return kUnterminatedDoctype;
            }
            doc->Set(vm, "docTypeDecl", Value(std::string(text.substr(i, end + 1 - i))));
            i = end + 1;
        } else if (rest.rfind("</", 0) == 0) {
            const std::size_t end = text.find('>', i);
            if (end == std::string_view::npos) {
                return kMalformedElement;
            }
            std::string_view name = text.substr(i + 2, end - i - 2);
            // Space between the name and the closing bracket is allowed, so it is cut before the
            // names are compared.
            while (!name.empty() && IsSpace(name.back())) {
                name.remove_suffix(1);
            }
            // Tested before stepping to the parent, so open never climbs above the document being
            // filled.
            if (open == doc) {
                return kUnopenedEnd;
            }
            if (name != open->name) {
                return kUnclosedElement;
            }
            open = open->parent;
            i = end + 1;
        } else {
            std::size_t p = i + 1;
            // A slash ends the name as well, so a self-closing tag without a space still gets its
            // plain name.
            while (p < text.size() && !IsSpace(text[p]) && text[p] != '>' && text[p] != '/') {
                ++p;
            }
            XmlNode* element = NewNode(vm, kElement);
            element->hasName = true;
            element->name = std::string(text.substr(i + 1, p - i - 1));
            element->attributes = vm.NewObject();
            bool closed = false;
            // Each turn skips space and then either ends the tag or reads one attribute; running
            // out of text inside the tag makes it malformed.
            for (;;) {
                while (p < text.size() && IsSpace(text[p])) {
                    ++p;
                }
                if (p >= text.size()) {
                    return kMalformedElement;
                }
                if (text[p] == '>') {
                    ++p;
                    break;
                }
                if (text.substr(p, 2) == "/>") {
                    p += 2;
                    closed = true;
                    break;
                }
                const std::size_t nameStart = p;
                while (p < text.size() && text[p] != '=' && !IsSpace(text[p]) && text[p] != '>') {
                    ++p;
                }
                const std::string attrName(text.substr(nameStart, p - nameStart));
                while (p < text.size() && IsSpace(text[p])) {
                    ++p;
                }
                // An attribute must have a value, and a quoted one, though space may stand on
                // either side of the equals sign.
                if (p >= text.size() || text[p] != '=') {
                    return kMalformedElement;
                }
                ++p;
                while (p < text.size() && IsSpace(text[p])) {
                    ++p;
                }
                if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) {
                    return kMalformedElement;
                }
                // Only the same kind of quote closes the value, so the other kind and angle
                // brackets may appear inside it.
                const std::size_t close = text.find(text[p], p + 1);
                if (close == std::string_view::npos) {
                    return kUnterminatedAttribute;
                }
                // When a tag repeats an attribute, the first value stays.
                if (!element->attributes->HasOwn(vm, attrName)) {
                    element->attributes->Set(vm, attrName,
                                             Value(Unescaped(text.substr(p + 1, close - p - 1))));
                }
                p = close + 1;
            }
            // The element joins the tree only once its tag has been read in full, so a malformed
            // tag adds nothing.
            open->Insert(vm, element, open->children.size());
            // A self-closed element never becomes the open one, as no end tag will follow to close
            // it.
            if (!closed) {
                open = element;
            }
            i = p;
        }
    }
    return open == doc ? 0 : kUnclosedElement;
}

Value XmlParse(Vm& vm, const Value& self, Args& args) {
    XmlNode* doc = NodeOf(self);
    if (doc == nullptr) {
        return Value();
    }
    // Detach clears each old child's parent link, so a node a script still holds becomes the root
    // of its own tree.
    while (!doc->children.empty()) {
        doc->children.back()->Detach(vm);
    }
    // Read through the object's properties, so a document that sets nothing itself gets the false
    // that InstallXml puts on the prototype.
    const bool ignoreWhite = ToBoolean(vm, doc->Get(vm, "ignoreWhite"));
    doc->Set(vm, "status", Value(Parse(vm, doc, ToString(vm, Arg(args, 0)), ignoreWhite)));
    return Value();
}

// The arguments are a type and then a name or text: type 1 takes the second as its name, and other
// types take it as their value. Without arguments the node stays as it was made.
Value NodeInit(Vm& vm, const Value& self, Args& args) {
    XmlNode* node = NodeOf(self);
    if (node != nullptr && !args.empty()) {
        node->type = int(ToNumber(vm, args[0]));
        if (node->type == kElement) {
            node->hasName = true;
            node->name = ToString(vm, Arg(args, 1));
        } else {
            node->value = ToString(vm, Arg(args, 1));
        }
    }
    return Value();
}

Value NodeConstruct(Vm& vm, const Value&, Args& args) {
    const Value node(static_cast<Object*>(NewNode(vm, kElement)));
    NodeInit(vm, node, args);
    return node;
}

Value XmlInit(Vm& vm, const Value& self, Args& args) {
    // Without text nothing is parsed and status is not set.
    if (!args.empty() && !args[0].IsUndefined()) {
        XmlParse(vm, self, args);
    }
    return Value();
}

Value XmlConstruct(Vm& vm, const Value&, Args& args) {
    // Made without a name, so it writes as its children alone, but with the XML prototype for
    // parseXML and the other document methods.
    const Value doc(static_cast<Object*>(NewNode(vm, kElement, vm.xmlProto)));
    XmlInit(vm, doc, args);
    return doc;
}

Value AppendChild(Vm& vm, const Value& self, Args& args) {
    XmlNode* node = NodeOf(self);
    XmlNode* child = NodeOf(Arg(args, 0));
    // Refuses to put a node under itself or under its own descendant, since the cycle would keep
    // Write and the climbs to the root from ending. A child that sits elsewhere is moved.
    if (node != nullptr && child != nullptr && !node->Contains(child)) {
        node->Insert(vm, child, node->children.size());
    }
    return Value();
}

// A node still in a tree is not moved: it must be removed first.
Value InsertBefore(Vm& vm, const Value& self, Args& args) {
    XmlNode* node = NodeOf(self);
    XmlNode* child = NodeOf(Arg(args, 0));
    XmlNode* before = NodeOf(Arg(args, 1));
    if (node == nullptr || child == nullptr || before == nullptr || before->parent != node ||
        child->parent != nullptr || node->Contains(child)) {
        return Value();
    }
    const auto& list = node->children;
    // The child has no parent here, so the detach inside Insert changes no list and the index
    // found for before still holds.
    node->Insert(vm, child,
                 std::size_t(std::find(list.begin(), list.end(), before) - list.begin()));
    return Value();
}

Value RemoveNode(Vm& vm, const Value& self, Args&) {
    if (XmlNode* node = NodeOf(self)) {
        node->Detach(vm);
    }
    return Value();
}

Value HasChildNodes(Vm&, const Value& self, Args&) {
    XmlNode* node = NodeOf(self);
    return Value(node != nullptr && !node->children.empty());
}

// The copy has no parent and gets an attributes object of its own, so setting an attribute on one
// node does not show on the other. A shallow copy leaves the children out.
XmlNode* Clone(Vm& vm, XmlNode* from, bool deep) {
    XmlNode* copy = NewNode(vm, from->type);
    copy->hasName = from->hasName;
    copy->name = from->name;
    copy->value = from->value;
    if (from->attributes != nullptr) {
        copy->attributes = vm.NewObject();
        for (const Property& p : from->attributes->Properties()) {
            copy->attributes->Set(vm, p.name, p.value);
        }
    }
    if (deep) {
        for (XmlNode* child : from->children) {
            copy->Insert(vm, Clone(vm, child, true), copy->children.size());
        }
    }
    return copy;
}

Value CloneNode(Vm& vm, const Value& self, Args& args) {
    XmlNode* node = NodeOf(self);
    return node != nullptr
               ? Value(static_cast<Object*>(Clone(vm, node, ToBoolean(vm, Arg(args, 0)))))
               : Value();
}

Value NodeToString(Vm& vm, const Value& self, Args&) {
    XmlNode* node = NodeOf(self);
    if (node == nullptr) {
        return Value("");
    }
    std::string out;
    // Only a nameless root puts its declarations first, the XML declaration before the doctype,
    // and skips those that were never set.
    if (node->parent == nullptr && !node->hasName) {
        for (const char* decl : {"xmlDecl", "docTypeDecl"}) {
            const Value v = node->Get(vm, decl);
            if (!v.IsUndefined()) {
                out += ToString(vm, v);
            }
        }
    }
    Write(vm, node, out);
    return Value(out);
}

Value NamespaceForPrefix(Vm& vm, const Value& self, Args& args) {
    XmlNode* node = NodeOf(self);
    return node != nullptr ? FindDeclaration(vm, node, ByPrefix{ToString(vm, Arg(args, 0))})
                           : Value::Null();
}

Value PrefixForNamespace(Vm& vm, const Value& self, Args& args) {
    XmlNode* node = NodeOf(self);
    return node != nullptr ? FindDeclaration(vm, node, ByUri{ToString(vm, Arg(args, 0))})
                           : Value::Null();
}

Value CreateElement(Vm& vm, const Value&, Args& args) {
    XmlNode* node = NewNode(vm, kElement);
    node->hasName = true;
    node->name = ToString(vm, Arg(args, 0));
    return Value(static_cast<Object*>(node));
}

Value CreateTextNode(Vm& vm, const Value&, Args& args) {
    XmlNode* node = NewNode(vm, kText);
    node->value = ToString(vm, Arg(args, 0));
    return Value(static_cast<Object*>(node));
}

// onData's default: the text parsed, then onLoad with whether there was any.
Value XmlOnData(Vm& vm, const Value& self, Args& args) {
    // Only undefined counts as a failed load; an empty string is parsed and reported as loaded.
    const bool loaded = !Arg(args, 0).IsUndefined();
    if (loaded) {
        XmlParse(vm, self, args);
        if (Object* o = self.ObjectOrNull()) {
            // Set before onLoad is called, so the handler already sees it.
            o->Set(vm, "loaded", Value(true));
        }
    }
    Args result{Value(loaded)};
    vm.CallMethod(self, "onLoad", result);
    return Value();
}

// Stands in for methods a script may call but that have no effect here.
Value Nothing(Vm&, const Value&, Args&) {
    return Value();
}

}  // namespace

// Escapes the same five characters that Unescaped restores, so text written and parsed again comes
// back the same. Each input character is looked at once, so the ampersands added here are not
// escaped in turn.
std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Fills the machine's current global object and prototypes. Native functions read the prototypes
// from the machine when called, so new nodes belong to the set that is in place at that moment.
void InstallXml(Vm& vm) {
    vm.xmlNodeProto = vm.NewObject();
    Object* nodeCtor = vm.NewClass(vm.xmlNodeProto, NodeInit, NodeConstruct);
    vm.Method(vm.xmlNodeProto, "appendChild", AppendChild);
    vm.Method(vm.xmlNodeProto, "insertBefore", InsertBefore);
    vm.Method(vm.xmlNodeProto, "removeNode", RemoveNode);
    vm.Method(vm.xmlNodeProto, "hasChildNodes", HasChildNodes);
    vm.Method(vm.xmlNodeProto, "cloneNode", CloneNode);
    vm.Method(vm.xmlNodeProto, "toString", NodeToString);
    vm.Method(vm.xmlNodeProto, "getNamespaceForPrefix", NamespaceForPrefix);
    vm.Method(vm.xmlNodeProto, "getPrefixForNamespace", PrefixForNamespace);
    vm.global->Define(vm, "XMLNode", Value(nodeCtor), kDontEnum);

    // Has the XMLNode prototype as its own, so documents inherit appendChild, toString and the
    // rest; that one must therefore exist first.
    vm.xmlProto = vm.heap.Make<Object>(vm.xmlNodeProto);
    Object* xmlCtor = vm.NewClass(vm.xmlProto, XmlInit, XmlConstruct);
    vm.Method(vm.xmlProto, "parseXML", XmlParse);
    vm.Method(vm.xmlProto, "createElement", CreateElement);
    vm.Method(vm.xmlProto, "createTextNode", CreateTextNode);
    vm.Method(vm.xmlProto, "load", LoadText);
    vm.Method(vm.xmlProto, "sendAndLoad", LoadText);
    vm.Method(vm.xmlProto, "send", Nothing);
    vm.Method(vm.xmlProto, "addRequestHeader", Nothing);
    vm.Method(vm.xmlProto, "onData", XmlOnData);
    // Defaults shared by all documents through the prototype, and hidden from enumeration.
    vm.xmlProto->Define(vm, "ignoreWhite", Value(false), kDontEnum);
    vm.xmlProto->Define(vm, "contentType", Value("application/x-www-form-urlencoded"), kDontEnum);
    vm.global->Define(vm, "XML", Value(xmlCtor), kDontEnum);
}

}  // namespace script

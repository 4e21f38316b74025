/*
 * Implements the nodes of an XML tree: building, copying, searching, editing and writing them out.
 * Resolved content lives in one string and all attributes in one packed block, so attribute access
 * is a walk over length-prefixed records with NextAttribute, and values are unescaped only when
 * they are read. AddChild sets a child's owner link and position, and RemoveChild renumbers the
 * siblings that follow, which lets NextSibling find its neighbour without a search. Teardown,
 * cloning, searching and writing use explicit work lists in place of recursion. The table of known
 * types is shared by the whole module, and flagged elements remove their pointers from it when
 * destroyed.
 */
#include "foundation/xml/XMLElement.h"

#include <cstdint>
#include <cstring>

#include "core/DebugOutput.h"
#include "foundation/text/TextFormat.h"
#include "foundation/xml/XML.h"
#include "foundation/xml/XMLKnownTypes.h"
#include "foundation/xml/XMLScan.h"
#include "platform/Time.h"

namespace Tamb::Strings {
namespace {

// Folds ASCII letters only and ignores the locale; other bytes pass through unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// One replacement pass: every case-insensitive occurrence of entity (lower case) becomes c.
void ReplaceEntity(std::string& text, std::string_view entity, char c) {
    // The text is compacted in place: out is the write position and i the read position. An entity
    // is longer than the character that replaces it, so out cannot overtake i and overwrite unread
    // input.
    std::size_t out = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool changed = false;
    while (i < n) {
        // The length test keeps text[i + k] inside the string. The '&' is already matched, so the
        // inner loop starts at 1.
        if (text[i] == '&' && n - i >= entity.size()) {
            bool match = true;
            for (std::size_t k = 1; k < entity.size(); ++k) {
                if (Lower(text[i + k]) != entity[k]) {
                    match = false;
                    break;
                }
            }
            if (match) {
                // Reading resumes behind the entity, so the character just written is not examined
                // again in this pass; a later pass does see it.
                text[out++] = c;
                i += entity.size();
                changed = true;
                continue;
            }
        }
        text[out++] = text[i++];
    }
    if (changed) {
        text.resize(out);
    }
}

// Appends one entity text ('&' ... ';', no other '&'): one of the five as its character, any
// other as written. Within such a text the five replacement passes can only match the whole.
void AppendEntity(Detail::PoolString& out, std::string_view entity) {
    struct Known {
        std::string_view text;
        char c;
    };
    static constexpr Known kKnown[] = {
        {"&lt;", '<'}, {"&amp;", '&'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'},
    };
    // Sizes are compared first, so the character loop can index both texts with the same i. A
    // reference outside the table, such as "&#65;", falls through to the append at the end.
    for (const Known& k : kKnown) {
        if (entity.size() != k.text.size()) {
            continue;
        }
        bool match = true;
        for (std::size_t i = 1; i < entity.size(); ++i) {
            if (Lower(entity[i]) != k.text[i]) {
                match = false;
                break;
            }
        }
        if (match) {
            out.push_back(k.c);
            return;
        }
    }
    out.append(entity);
}

}  // namespace

// A function-local static is built on first use, so other static initialisers may call this in any
// order. Callers get the table itself, not a copy.
std::map<std::string, XMLElement*>& KnownTypes() {
    static std::map<std::string, XMLElement*> table;
    return table;
}

void ForgetKnownType(const XMLElement* element) {
    // The table is keyed by name, so finding an element takes a full walk. It does not stop at the
    // first hit, because several names may map to the same element.
    for (auto& [name, definition] : KnownTypes()) {
        if (definition == element) {
            definition = nullptr;
        }
    }
}

std::string EscapeEntities(std::string_view text) {
    if (!HasSpecialChar(text)) {
        return std::string(text);
    }
    // The ampersand pass runs first, so one pass over the characters gives the same result as
    // five passes in a row.
    std::string out;
    // The 16 spare bytes cover a few entities without regrowing: '"' becomes six characters, so
    // three quotes add 15.
    out.reserve(text.size() + 16);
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
            case '\'':
                out += "&apos;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string UnescapeEntities(std::string_view text) {
    std::string out(text);
    if (out.find('&') == std::string::npos) {
        return out;
    }
    // Pass by pass, in this order: "&amp;gt;" ends up as '>'.
    ReplaceEntity(out, "&lt;", '<');
    // The order decides what a doubly escaped text becomes. "&amp;lt;" stops at "&lt;", because
    // the pass for '<' has already run, while references handled by the later passes are resolved
    // a second time.
    ReplaceEntity(out, "&amp;", '&');
    ReplaceEntity(out, "&gt;", '>');
    ReplaceEntity(out, "&apos;", '\'');
    ReplaceEntity(out, "&quot;", '"');
    return out;
}

std::string DateTimeNow() {
    const Platform::LocalTime now = Platform::GetLocalTime();
    std::string text = TextFormat("%01:4%-%02:2%-%03:2%T%04:2%:%05:2%:%06:2%")
                           .Add(now.year)
                           .Add(now.month)
                           .Add(now.day)
                           .Add(now.hour)
                           .Add(now.minute)
                           .Add(now.second)
                           .Render();
    // The sign is part of the format text, so the parts must come from the magnitude. An offset of
    // -210 minutes gives 3 and 30 behind a minus sign; zero takes the plus form.
    const int offset = now.standardOffsetMinutes;
    const int magnitude = offset < 0 ? -offset : offset;
    text += TextFormat(offset >= 0 ? "+%01:2%:%02:2%" : "-%01:2%:%02:2%")
                .Add(magnitude / 60)
                .Add(magnitude % 60)
                .Render();
    return text;
}

void* XMLElement::operator new(std::size_t size) {
    return Detail::AllocateBlock(size);
}

// The virtual destructor makes the language pass the size of the object's real type, even when
// deleting through a base pointer. FreeBlock needs that size to return the block to the list it
// was taken from.
void XMLElement::operator delete(void* block, std::size_t size) noexcept {
    Detail::FreeBlock(block, size);
}

XMLElement::XMLElement(std::string name, std::string content)
    : name_(std::move(name)), content_(std::string_view(content)) {}

// The copy takes over the parent link and index but is not entered in the parent's child list, so
// code that trusts index_ must also compare the pointer. knownType_ stays false: the table points
// at the source, not at the copy.
XMLElement::XMLElement(const XMLElement& other)
    : name_(other.name_),
      content_(other.content_),
      cdata_(other.cdata_),
      parent_(other.parent_),
      index_(other.index_),
      attributes_(other.attributes_),
      attributeCount_(other.attributeCount_) {
    for (const auto& child : other.children_) {
        AddChild(child->Clone(true));
    }
}

XMLElement& XMLElement::operator=(const XMLElement& other) {
    if (this == &other) {
        return *this;
    }
    // The element keeps its own place in its tree: its parent owns it, whatever the source's
    // parent is.
    std::vector<std::unique_ptr<XMLElement>> clones;
    // All clones are made before this element changes, so an allocation failure while cloning
    // leaves it as it was.
    clones.reserve(other.children_.size());
    for (const auto& child : other.children_) {
        clones.push_back(child->Clone(true));
    }
    name_ = other.name_;
    content_ = other.content_;
    cdata_ = other.cdata_;
    ClearChildren();
    // Must follow ClearChildren, which empties the attributes as well as the children.
    attributes_ = other.attributes_;
    attributeCount_ = other.attributeCount_;
    for (auto& clone : clones) {
        AddChild(std::move(clone));
    }
    return *this;
}

XMLElement::~XMLElement() {
    // The flag spares ordinary elements the walk over the whole table.
    if (knownType_) {
        ForgetKnownType(this);
    }
    // Deep trees are torn down with a work list, not recursion, so no document can exhaust the
    // stack.
    Children work = std::move(children_);
    // Each round takes one element off the list and moves its children onto it, so the element has
    // no children left when its own destructor runs at the end of the round. Nesting therefore
    // stays one level deep.
    while (!work.empty()) {
        std::unique_ptr<XMLElement> element = std::move(work.back());
        work.pop_back();
        for (auto& child : element->children_) {
            work.push_back(std::move(child));
        }
        // The moves leave null pointers behind. Without this clear, the element's destructor would
        // put them on its own work list and dereference them.
        element->children_.clear();
    }
}

std::string XMLElement::Content(bool form) const {
    if (!form) {
        return std::string(std::string_view(content_));
    }
    if (cdata_) {
        std::string out = "![CDATA[";
        out += content_;
        return out += "]]";
    }
    return EscapeEntities(content_);
}

// With resolve, plain runs are copied up to each '&' and the reference through the next ';' goes
// to AppendEntity. Text without '&' takes the short path and is stored as it is.
void XMLElement::SetContent(std::string_view text, bool resolve) {
    cdata_ = false;
    if (!resolve || text.find('&') == std::string_view::npos) {
        content_.assign(text);
        return;
    }
    // The result is built apart from content_, which is replaced only at the end, so text may be a
    // view into the current content while it is being read.
    Detail::PoolString out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        const std::size_t semicolon = text.find(';', amp);
        if (semicolon == std::string_view::npos) {
            break;  // an entity without its ';' is dropped with the rest of the text
        }
        const std::string_view entity = text.substr(amp, semicolon - amp + 1);
        if (entity.find('&', 1) == std::string_view::npos) {
            AppendEntity(out, entity);
        } else {
            // Further '&' inside an entity are ignored.
            std::string joined = "&";
            // Drops the inner ampersands before matching: "&a&mp;" joins to "&amp;" and yields
            // '&', while "&x&lt;" joins to "&xlt;", matches nothing and is kept in that form.
            for (char c : entity.substr(1)) {
                if (c != '&') {
                    joined.push_back(c);
                }
            }
            AppendEntity(out, joined);
        }
        // Output is not scanned again, so each reference is resolved once: "&amp;gt;" gives "&gt;"
        // here, whereas UnescapeEntities goes on to '>'.
        i = semicolon + 1;
    }
    content_ = std::move(out);
}

void XMLElement::SetCDATA(std::string_view text) {
    content_.assign(text);
    cdata_ = true;
}

// at must be 0 or a value left by an earlier call, since any other offset would read text bytes as
// a length. The views point into attributes_ and become invalid when the attributes change. For id
// with value 7 the record takes 4 + 2 + 4 + 1 = 11 bytes, so at moves from 0 to 11.
bool XMLElement::NextAttribute(std::size_t& at, std::string_view& name,
                               std::string_view& value) const {
    if (at >= attributes_.size()) {
        return false;
    }
    std::uint32_t length = 0;
    // Records follow one another without padding, so a length may sit at an unaligned address;
    // memcpy reads it where a pointer cast could not.
    std::memcpy(&length, attributes_.data() + at, sizeof length);
    name = std::string_view(attributes_.data() + at + 4, length);
    at += 4 + length;
    std::memcpy(&length, attributes_.data() + at, sizeof length);
    value = std::string_view(attributes_.data() + at + 4, length);
    at += 4 + length;
    return true;
}

std::string XMLElement::Attribute(std::string_view name) const {
    std::size_t at = 0;
    std::string_view key;
    std::string_view value;
    while (NextAttribute(at, key, value)) {
        if (key == name) {
            return UnescapeEntities(value);
        }
    }
    return {};
}

bool XMLElement::HasAttribute(std::string_view name) const {
    std::size_t at = 0;
    std::string_view key;
    std::string_view value;
    while (NextAttribute(at, key, value)) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

// Records vary in length, so an index is reached by stepping from the start, and the cost grows
// with the index. An index past the end gives an empty string.
std::string XMLElement::AttributeName(std::size_t index) const {
    std::size_t at = 0;
    std::string_view key;
    std::string_view value;
    for (std::size_t i = 0; NextAttribute(at, key, value); ++i) {
        if (i == index) {
            return std::string(key);
        }
    }
    return {};
}

std::string XMLElement::AttributeValue(std::size_t index) const {
    std::size_t at = 0;
    std::string_view key;
    std::string_view value;
    for (std::size_t i = 0; NextAttribute(at, key, value); ++i) {
        if (i == index) {
            return UnescapeEntities(value);
        }
    }
    return {};
}

void XMLElement::SetAttribute(std::string_view name, std::string_view value) {
    // Escaping happens here and not in SetEscapedAttribute, so a value that is already escaped
    // must not come through this method, or its ampersands would be escaped twice.
    SetEscapedAttribute(name, EscapeEntities(value));
}

void XMLElement::SetEscapedAttribute(std::string_view name, std::string_view value) {
    const auto appendLength = [](std::string& out, std::size_t n) {
        const auto length = static_cast<std::uint32_t>(n);
        out.append(reinterpret_cast<const char*>(&length), sizeof length);
    };
    // Look for the name, reading only the lengths until one matches in size.
    const char* data = attributes_.data();
    std::size_t at = 0;
    while (at < attributes_.size()) {
        std::uint32_t nameLength = 0;
        std::uint32_t valueLength = 0;
        std::memcpy(&nameLength, data + at, sizeof nameLength);
        const std::size_t valueAt = at + 4 + nameLength;
        std::memcpy(&valueLength, data + valueAt, sizeof valueLength);
        if (nameLength == name.size() && std::memcmp(data + at + 4, name.data(), nameLength) == 0) {
            std::string encoded;
            appendLength(encoded, value.size());
            encoded.append(value);
            // Only the value's length and bytes are exchanged, so the attribute keeps its position
            // and the count stays the same. For id with value 7 at offset 0, valueAt is 6; a new
            // value 42 replaces 5 bytes with 6 and later records shift by one.
            attributes_.replace(valueAt, 4 + valueLength, encoded);
            return;
        }
        at = valueAt + 4 + valueLength;
    }
    AppendEscapedAttribute(name, value);
}

// The 8 extra bytes are the two length fields. Duplicates are not looked for: a second record with
// the same name would be counted and written, but Attribute() would still return the first. The
// resize can move the block, so name and value must not point into attributes_.
void XMLElement::AppendEscapedAttribute(std::string_view name, std::string_view value) {
    const std::size_t at = attributes_.size();
    attributes_.resize(at + 8 + name.size() + value.size());
    PutAttribute(attributes_.data() + at, name, value);
    ++attributeCount_;
}

XMLElement* XMLElement::FirstChild() const {
    return children_.empty() ? nullptr : children_.front().get();
}

XMLElement* XMLElement::Child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

XMLElement* XMLElement::NextSibling() const {
    if (parent_ == nullptr) {
        return nullptr;
    }
    const auto& siblings = parent_->children_;
    // A copy carries its source's parent link without being one of its children.
    if (index_ >= siblings.size() || siblings[index_].get() != this) {
        return nullptr;
    }
    return index_ + 1 < siblings.size() ? siblings[index_ + 1].get() : nullptr;
}

// Keeps the rule the other methods rely on: children_[i] has this element as parent_ and i as
// index_. The returned pointer stays valid when the vector grows, because only the owning pointers
// move. A null child is ignored.
XMLElement* XMLElement::AddChild(std::unique_ptr<XMLElement> child) {
    if (!child) {
        return nullptr;
    }
    child->parent_ = this;
    child->index_ = children_.size();
    children_.push_back(std::move(child));
    return children_.back().get();
}

// The pointer comparison is needed besides the parent link, because a copy made by the copy
// constructor names the same parent and index without being owned there.
void XMLElement::RemoveChild(const XMLElement* child) {
    if (child == nullptr || child->parent_ != this || child->index_ >= children_.size() ||
        children_[child->index_].get() != child) {
        return;
    }
    // The position is saved first, since the erase destroys the child. Later siblings then move
    // down one place and need new indexes.
    const std::size_t at = child->index_;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::size_t i = at; i < children_.size(); ++i) {
        children_[i]->index_ = i;
    }
}

// The children go behind those the target already has, in their old order; attributes and content
// stay here. The target must not lie below this element, or a moved child would end up owned by
// its own descendant.
void XMLElement::MoveChildrenTo(XMLElement& target) {
    if (&target == this) {
        return;
    }
    Children moving = std::move(children_);
    children_.clear();
    for (auto& child : moving) {
        target.AddChild(std::move(child));
    }
}

void XMLElement::ClearChildren() {
    // The children are detached before they are destroyed, so this element already shows an empty
    // list while their destructors run.
    Children doomed = std::move(children_);
    children_.clear();
    attributes_.clear();
    attributeCount_ = 0;
    doomed.clear();
}

// Counts parent links, so a root has depth 0. A copy made by the copy constructor reports its
// source's depth because it carries the same link.
int XMLElement::Depth() const {
    int depth = 0;
    for (const XMLElement* e = parent_; e != nullptr; e = e->parent_) {
        ++depth;
    }
    return depth;
}

// Unlike the copy constructor, the result has no parent and is the root of its own tree. A shallow
// clone still carries content and attributes.
std::unique_ptr<XMLElement> XMLElement::Clone(bool deep) const {
    auto copyOne = [](const XMLElement& from) {
        auto e = std::make_unique<XMLElement>(from.name_);
        e->content_ = from.content_;
        e->cdata_ = from.cdata_;
        e->attributes_ = from.attributes_;
        e->attributeCount_ = from.attributeCount_;
        return e;
    };
    std::unique_ptr<XMLElement> root = copyOne(*this);
    if (!deep) {
        return root;
    }
    // Iterative, like the destructor: (source, copy) pairs whose children are still to copy.
    std::vector<std::pair<const XMLElement*, XMLElement*>> work{{this, root.get()}};
    while (!work.empty()) {
        // The pair is copied out and popped first, because adding to work may move its storage.
        const auto [from, to] = work.back();
        work.pop_back();
        // The children of one source are all added in a single run, so their order survives
        // although the work list is last in, first out.
        for (const auto& child : from->children_) {
            XMLElement* copy = to->AddChild(copyOne(*child));
            work.emplace_back(child.get(), copy);
        }
    }
    return root;
}

const XMLElement* XMLElement::FindElement(std::string_view name) const {
    std::vector<const XMLElement*> work{this};
    while (!work.empty()) {
        const XMLElement* e = work.back();
        work.pop_back();
        if (e->name_ == name) {
            return e;
        }
        // Pushing in reverse puts the first child on top of the stack, which gives document order:
        // for a holding b and d, with c inside b, the visits run a, b, c, d.
        for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it) {
            work.push_back(it->get());
        }
    }
    return nullptr;
}

XMLElement* XMLElement::FindElement(std::string_view name) {
    // as_const selects the const overload; a plain call would come back here without end. Casting
    // the result back is allowed because this element is not const.
    return const_cast<XMLElement*>(std::as_const(*this).FindElement(name));
}

std::string XMLElement::Write(int indent) const {
    std::string out;
    WriteTo(out, indent);
    return out;
}

void XMLElement::WriteTo(std::string& out, int indent) const {
    const std::string& newline = XML::Newline();
    if (indent < 0) {
        indent = 0;
    }
    auto indentation = [&](int depth) {
        // Depths 0 and 1 both start at the margin. With indent 2, depth 3 gets (3 - 1) * 2 = 4
        // spaces.
        if (depth > 1) {
            out.append(static_cast<std::size_t>(depth - 1) * static_cast<std::size_t>(indent), ' ');
        }
    };
    // Returns true only when children follow and the end tag is still owed; otherwise the element
    // is already written completely, with its newline.
    auto open = [&](const XMLElement& e, int depth) {
        indentation(depth);
        out.push_back('<');
        out += e.name_;
        if (!e.attributes_.empty()) {
            if (!e.name_.empty()) {
                out.push_back(' ');
            }
            bool first = true;
            std::size_t at = 0;
            std::string_view key;
            std::string_view value;
            while (e.NextAttribute(at, key, value)) {
                if (!first) {
                    out.push_back(' ');
                }
                first = false;
                out += key;
                out += "=\"";
                // Stored values are already escaped and go out unchanged, whereas content is held
                // resolved and is escaped below.
                out += value;
                out.push_back('"');
            }
        }
        if (e.children_.empty() && e.content_.empty()) {
            out += " />";
            out += newline;
            return false;
        }
        out.push_back('>');
        if (!e.content_.empty()) {
            out += EscapeEntities(e.content_);
        }
        if (!e.children_.empty()) {
            out += newline;
            return true;
        }
        out += "</";
        out += e.name_;
        out.push_back('>');
        out += newline;
        return false;
    };
    auto close = [&](const XMLElement& e, int depth) {
        indentation(depth);
        out += "</";
        out += e.name_;
        out.push_back('>');
        out += newline;
    };
    // Iterative so deep trees cannot exhaust the stack: (element, depth, next child index).
    struct Frame {
        const XMLElement* element;
        int depth;
        std::size_t next;
    };
    // The start depth comes from the element's place in its tree, so a subtree written alone keeps
    // the indentation it has within the whole document.
    const int depth = Depth();
    if (!open(*this, depth)) {
        return;
    }
    std::vector<Frame> work{{this, depth, 0}};
    while (!work.empty()) {
        // frame refers into work, and the push below may move that storage. The child, its depth
        // and the advanced index are therefore settled before the push, and frame is not used
        // after it.
        Frame& frame = work.back();
        if (frame.next == frame.element->children_.size()) {
            close(*frame.element, frame.depth);
            work.pop_back();
            continue;
        }
        const XMLElement& child = *frame.element->children_[frame.next++];
        const int childDepth = frame.depth + 1;
        if (open(child, childDepth)) {
            work.push_back({&child, childDepth, 0});
        }
    }
}

// Goes down by recursion, one call per tree level, and widens the prefix by two spaces each time.
// Attribute values appear in their stored, escaped form.
void XMLElement::Dump(const std::string& prefix) const {
    DebugPrint("%s", prefix.c_str());
    DebugPrint("Element %s (%llx)", name_.c_str(),
               static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)));
    if (!content_.empty()) {
        DebugPrint("   Content %s", content_.c_str());
    }
    std::size_t at = 0;
    std::string_view key;
    std::string_view value;
    while (NextAttribute(at, key, value)) {
        // The views are not null-terminated, so each is copied into a string before it is passed
        // to %s.
        DebugPrint(" %s=%s", std::string(key).c_str(), std::string(value).c_str());
    }
    DebugPrint("%s", "");
    for (const auto& child : children_) {
        child->Dump(prefix + "  ");
    }
    DebugPrint("%s", prefix.c_str());
    DebugPrint("/Element %s", name_.c_str());
}

}  // namespace Tamb::Strings

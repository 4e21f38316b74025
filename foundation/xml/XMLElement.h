// XMLElement: a node of the XML element tree.
//
// An element owns its children; the parent link is non-owning. Content is held with entity
// references resolved; attribute values are held escaped (EscapeEntities), so Attribute()
// unescapes them on the way out. Lookups never fail hard: a missing attribute reads as an empty
// string and a missing element as none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/xml/XMLPool.h"

namespace Tamb::Strings {

// The five special characters as entities ("&amp;", "&lt;", "&gt;", "&apos;", "&quot;").
// An already escaped entity is escaped again.
std::string EscapeEntities(std::string_view text);
// The five entities back to characters, in any letter case; other references stay as written.
std::string UnescapeEntities(std::string_view text);
// The current local time as xs:dateTime, e.g. "2026-12-16T07:30:00+01:00".
std::string DateTimeNow();

class XMLElement {
public:
    explicit XMLElement(std::string name = {}, std::string content = {});
    // Copies name, content, CDATA flag, parent link and attributes; children are deep clones.
    XMLElement(const XMLElement& other);
    XMLElement& operator=(const XMLElement& other);
    virtual ~XMLElement();

    // Elements and their storage come from the tree's block pool (a parse builds thousands).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The stored content; with form true the written form (CDATA section or escaped text).
    std::string Content(bool form = false) const;
    // Stores the text; with resolve, entity references are resolved first. Clears CDATA.
    void SetContent(std::string_view text, bool resolve = false);
    void SetCDATA(std::string_view text);
    bool IsCDATA() const { return cdata_; }

    // The unescaped value, empty when absent (case-sensitive names).
    std::string Attribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;
    std::size_t AttributeCount() const { return attributeCount_; }
    std::string AttributeName(std::size_t index) const;
    std::string AttributeValue(std::size_t index) const;
    void ClearAttributes() {
        attributes_.clear();
        attributeCount_ = 0;
    }
    // Stores the value escaped; replaces an existing value in place, else appends.
    void SetAttribute(std::string_view name, std::string_view value);

    XMLElement* Parent() const { return parent_; }
    XMLElement* FirstChild() const;
    std::size_t ChildCount() const { return children_.size(); }
    XMLElement* Child(std::size_t index) const;
    XMLElement* NextSibling() const;
    // Takes ownership; returns the child.
    XMLElement* AddChild(std::unique_ptr<XMLElement> child);
    // Deletes the child when it is one of this element's children.
    void RemoveChild(const XMLElement* child);
    void MoveChildrenTo(XMLElement& target);
    // Deletes all children and all attributes.
    void ClearChildren();
    int Depth() const;

    std::unique_ptr<XMLElement> Clone(bool deep) const;
    // Depth-first, pre-order, this element first; none when absent.
    XMLElement* FindElement(std::string_view name);
    const XMLElement* FindElement(std::string_view name) const;

    // The element and its subtree as XML text, indented by depth.
    std::string Write(int indent) const;
    // A debug listing through DebugPrint.
    void Dump(const std::string& prefix) const;

private:
    friend class XML;
    using Children = std::vector<std::unique_ptr<XMLElement>,
                                 Detail::PoolAllocator<std::unique_ptr<XMLElement>>>;

    void WriteTo(std::string& out, int indent) const;
    // Stores an already escaped value (the parser's path).
    void SetEscapedAttribute(std::string_view name, std::string_view value);
    // Appends an attribute known not to be present yet.
    void AppendEscapedAttribute(std::string_view name, std::string_view value);
    // Writes one attribute record at out; returns the end of the record.
    static char* PutAttribute(char* out, std::string_view name, std::string_view value) {
        const auto nameLength = static_cast<std::uint32_t>(name.size());
        const auto valueLength = static_cast<std::uint32_t>(value.size());
        std::memcpy(out, &nameLength, 4);
        CopyShort(out + 4, name.data(), name.size());
        out += 4 + name.size();
        std::memcpy(out, &valueLength, 4);
        CopyShort(out + 4, value.data(), value.size());
        return out + 4 + value.size();
    }
    // Names and values are mostly a few bytes long, where two overlapping moves of a fixed size
    // beat a call into memcpy.
    static void CopyShort(char* out, const char* in, std::size_t n) {
        if (n > 16) {
            std::memcpy(out, in, n);
        } else if (n >= 8) {
            CopyEnds<std::uint64_t>(out, in, n);
        } else if (n >= 4) {
            CopyEnds<std::uint32_t>(out, in, n);
        } else if (n > 0) {
            out[0] = in[0];
            out[n / 2] = in[n / 2];
            out[n - 1] = in[n - 1];
        }
    }
    // The first and the last word of n bytes, sizeof(Word) <= n <= 2 * sizeof(Word).
    template <class Word>
    static void CopyEnds(char* out, const char* in, std::size_t n) {
        Word head = 0;
        Word tail = 0;
        std::memcpy(&head, in, sizeof head);
        std::memcpy(&tail, in + n - sizeof tail, sizeof tail);
        std::memcpy(out, &head, sizeof head);
        std::memcpy(out + n - sizeof tail, &tail, sizeof tail);
    }
    // Steps through the attributes from offset at (start at 0); false after the last one.
    bool NextAttribute(std::size_t& at, std::string_view& name, std::string_view& value) const;

    std::string name_;
    Detail::PoolString content_;
    bool cdata_ = false;
    bool knownType_ = false;  // entered in the schema type table, which must forget it on delete
    XMLElement* parent_ = nullptr;
    std::size_t index_ = 0;  // position in the parent's children
    // All attributes in one block, in order: per attribute a 32-bit name length, the name, a
    // 32-bit value length and the stored value. One allocation per element instead of one per
    // string.
    Detail::PoolString attributes_;
    std::uint32_t attributeCount_ = 0;
    Children children_;
};

}  // namespace Tamb::Strings

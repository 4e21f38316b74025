// XML: a document of the engine's own forgiving XML dialect, with its parser and writer.
//
// Every text data file is read through it (configuration, asset project, GUI documents,
// registry files). It is not a general XML parser: text is 8-bit, a UTF-16LE file (FF FE) is
// narrowed on load, only the five predefined entities are known, and problems are reported
// through DebugPrint with a false result. The document owns its tree; lookups return borrowed
// pointers. Files are written with the module-wide header line and line break (CR LF).
//
// Schema mode (a constructor flag; the game never uses it) checks element names against types
// taken from xs: schema elements.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/io/IOStream.h"
#include "foundation/xml/XMLElement.h"

namespace Tamb::Strings {

class XML {
public:
    explicit XML(bool schemaMode = false);
    XML(const XML&) = delete;
    XML& operator=(const XML&) = delete;
    ~XML();

    bool Load(const std::string& fileName);
    // Reads the whole stream from its position, closes it and parses.
    bool Load(IO::IIOStream& stream);
    // Clears the document and parses length bytes; false for a missing buffer.
    bool Parse(const char* buffer, std::size_t length);
    bool Save(const std::string& fileName) const;
    bool Save(IO::IIOStream& stream) const;
    // Empty without elements; otherwise header line, comments and elements.
    std::string ToString(int indent) const;

    // Deletes all top-level elements and the declaration; the comments stay.
    void Clear();
    XMLElement* FirstElement() const;
    XMLElement* FindElement(std::string_view name) const;
    // The container owning the top-level elements (its name is empty).
    XMLElement& Root() { return root_; }
    const XMLElement& Root() const { return root_; }
    XMLElement* AddElement(std::unique_ptr<XMLElement> element);
    // Under parent; without one under the current top element, or as the new top element.
    XMLElement* InsertElement(XMLElement* parent, std::unique_ptr<XMLElement> element);

    void AddComment(std::string text) { comments_.push_back(std::move(text)); }
    std::size_t CommentCount() const { return comments_.size(); }
    std::string Comment(std::size_t index) const;
    void RemoveComment(std::size_t index);

    const XMLElement& Declaration() const { return declaration_; }
    bool IsSchemaMode() const { return schemaMode_; }
    void DumpTree() const;

    // Module-wide header line and line break used by every document's writer.
    static void SetHeader(const std::string& text);
    static void SetNewline(const std::string& text);
    static const std::string& Header();
    static const std::string& Newline();

    // Schema support.
    bool IncludeSchema(const std::string& path);
    bool IsKnownType(const XMLElement* element) const;
    static XMLElement* FindKnownType(const std::string& name);
    static std::unique_ptr<XMLElement> CreateElementFromType(const std::string& name);

private:
    bool ParseBuffer(const char* data, std::size_t length);
    bool Scan(const char* data, std::size_t length);
    bool ParseTag(std::string_view tag);
    void AddKnownType(XMLElement* element);
    // Places a new element; false only when an included schema fails.
    bool PlaceElement(std::unique_ptr<XMLElement> element, bool emptyTag);
    // The open element's content becomes its content and the pending text, resolved.
    void AppendPendingToContent();

    // An attribute of the tag being parsed: name and value with their quotes stripped, and
    // whether the value holds a character that is stored as an entity.
    struct AttributeText {
        std::string_view name;
        std::string_view value;
        bool special;
    };
    struct AttributeSpan {
        std::size_t begin;
        std::size_t end;
    };
    // The common form: a name, then name='value' or name="value" pairs separated by spaces.
    // False when the tag holds anything else; SplitTag then walks it in full.
    bool SplitPlainTag(std::string_view tag, std::string_view& name);
    // Any tag, character by character; false with the message when an attribute is malformed
    // or a quote is left open.
    bool SplitTag(std::string_view tag, std::string_view& name);
    // Stores the split attributes in the new element.
    void StoreAttributes(XMLElement& element) const;

    XMLElement root_;
    XMLElement declaration_;
    XMLElement* open_ = nullptr;
    XMLElement* top_ = nullptr;
    std::unique_ptr<XMLElement> pendingTop_;  // the top element while a load builds it
    int loadDepth_ = 0;
    bool schemaMode_ = false;
    std::string pending_;
    const char* text_ = nullptr;  // the buffer being scanned; searches in a tag may read back to it
    std::vector<AttributeSpan> spans_;           // reused by every tag
    std::vector<AttributeText> attributeTexts_;  // the current tag's attributes
    std::vector<std::string> comments_;
};

}  // namespace Tamb::Strings

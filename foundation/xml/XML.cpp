/*
 * Turns 8-bit XML text into a tree of XMLElement objects and writes such trees back. Load and
 * Parse clear the document and go through ParseBuffer to Scan, which cuts the text at angle
 * brackets and hands tags to ParseTag; that splits name and attributes, then opens, closes or
 * attaches elements. open_ is the element being filled, pending_ the character data gathered for
 * it. A new top element waits in pendingTop_ and joins root_ after the whole scan has succeeded.
 * Known types, included paths, header line and line break are shared by all documents.
 */
#include "foundation/xml/XML.h"

#include <cstring>
#include <set>

#include "core/DebugOutput.h"
#include "foundation/io/FileStream.h"
#include "foundation/text/StringUtils.h"
#include "foundation/xml/XMLKnownTypes.h"
#include "foundation/xml/XMLScan.h"

namespace Tamb::Strings {
namespace {

std::string& HeaderLine() {
    static std::string header = "<?xml version='1.0' encoding='ISO-8859-1'?>";
    return header;
}

std::string& LineBreak() {
    static std::string newline = "\r\n";
    return newline;
}

// Paths enter this set after a successful load, so a schema that failed can be tried again.
std::set<std::string>& IncludedSchemas() {
    static std::set<std::string> included;
    return included;
}

// Schemas being loaded right now; an include cycle counts as already included.
std::set<std::string>& SchemasInProgress() {
    static std::set<std::string> loading;
    return loading;
}

// The constructor registers these with a null definition: the names pass the check in ParseTag,
// but there is no element behind them to build from.
constexpr const char* kSchemaNames[] = {
    "xml",
    "xs:schema",
    "xs:include",
    "xs:element",
    "xs:attribute",
    "xs:attributeGroup",
    "xs:anyAttribute",
    "xs:annotation",
    "xs:documentation",
    "xs:restriction",
    "xs:extension",
    "xs:pattern",
    "xs:complexContent",
    "xs:simpleContent",
    "xs:complexType",
    "xs:simpleType",
    "xs:any",
    "xs:sequence",
    "xs:length",
    "xs:enumeration",
    "xs:totalDigits",
    "xs:fractionDigits",
    "xs:minInclusive",
    "xs:maxInclusive",
    "xs:minLength",
    "xs:maxLength",
};

// Only spaces are cut at the front. At the end "abc\r\n  " becomes "abc", while "abc\r\n\r\n"
// keeps one line break, because the runs are not repeated. A line break followed by indentation
// between two tags therefore shrinks to nothing.
void TrimPending(std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    // Trailing spaces, then line feeds, then carriage returns, each run once.
    std::size_t end = text.size();
    while (end > first && text[end - 1] == ' ') {
        --end;
    }
    while (end > first && text[end - 1] == '\n') {
        --end;
    }
    while (end > first && text[end - 1] == '\r') {
        --end;
    }
    // The end is cut first, since it is an index into the text before its front is erased.
    text.resize(end);
    text.erase(0, first);
}

// Unlike TrimPending this treats tabs and line breaks as blank wherever they stand; Scan uses it
// to accept such text after the last tag.
bool IsBlankText(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Whether "!--" occurs anywhere in the tag.
bool HasCommentMark(std::string_view tag, const char* floor) {
    const char* const end = tag.data() + tag.size();
    // Requiring three remaining characters keeps p[1] and p[2] inside the tag and also ends the
    // loop when FindAny returns end for no match.
    for (const char* p = Detail::FindAny<'!'>(tag.data(), end, floor); end - p >= 3;
         p = Detail::FindAny<'!'>(p + 1, end, floor)) {
        if (p[1] == '-' && p[2] == '-') {
            return true;
        }
    }
    return false;
}

// A pair of quotation marks, then a pair of apostrophes, enclosing the whole text.
inline std::string_view StripQuotes(std::string_view text) {
    // The size test keeps a lone quote from counting as both ends. The order matters: "'a'" in
    // quotation marks loses both pairs and gives a, but apostrophes around quotation marks lose
    // only the apostrophes.
    if (text.size() > 1 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    if (text.size() > 1 && text.front() == '\'' && text.back() == '\'') {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

}  // namespace

XML::XML(bool schemaMode) : schemaMode_(schemaMode) {
    if (schemaMode_) {
        for (const char* name : kSchemaNames) {
            KnownTypes().emplace(name, nullptr);
        }
    }
}

XML::~XML() = default;

void XML::SetHeader(const std::string& text) {
    HeaderLine() = text;
}

void XML::SetNewline(const std::string& text) {
    LineBreak() = text;
}

const std::string& XML::Header() {
    return HeaderLine();
}

const std::string& XML::Newline() {
    return LineBreak();
}

void XML::Clear() {
    // top_ and open_ are borrowed pointers into the tree deleted here, so they have to be reset
    // along with it.
    root_.ClearChildren();
    declaration_ = XMLElement();
    top_ = nullptr;
    open_ = nullptr;
}

bool XML::Load(const std::string& fileName) {
    IO::FileStream stream(fileName, IO::kModeRead);
    return Load(stream);
}

bool XML::Load(IO::IIOStream& stream) {
    // Clearing comes before the stream check, so a failed load leaves no old elements behind.
    Clear();
    if (!stream.IsGood()) {
        return false;
    }
    const std::int64_t size = stream.GetSize();
    // A size of zero or less gives an empty buffer. That still parses successfully, into a
    // document without elements.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    const std::size_t got = buffer.empty() ? 0 : stream.ReadBlock(buffer.data(), buffer.size());
    // Only what actually arrived is parsed.
    buffer.resize(got);
    stream.Close();
    return ParseBuffer(buffer.data(), buffer.size());
}

bool XML::Parse(const char* buffer, std::size_t length) {
    Clear();
    if (buffer == nullptr) {
        return false;
    }
    return ParseBuffer(buffer, length);
}

bool XML::Save(const std::string& fileName) const {
    // Nothing to write: leave an existing file alone instead of truncating it.
    if (root_.ChildCount() == 0) {
        return false;
    }
    IO::FileStream stream(fileName, IO::kModeWrite);
    return Save(stream);
}

bool XML::Save(IO::IIOStream& stream) const {
    if (root_.ChildCount() == 0 || !stream.IsGood()) {
        return false;
    }
    const std::string text = ToString(2);
    // A short write counts as failure; the part already written stays in the stream.
    return stream.WriteBlock(text.data(), text.size()) == text.size();
}

std::string XML::ToString(int indent) const {
    if (root_.ChildCount() == 0) {
        return {};
    }
    // The shared header line is written here, not the declaration_ taken from a loaded file.
    // Comments follow in one block ahead of the elements, since their place in the tree is not
    // recorded.
    std::string out = Header() + Newline();
    for (const std::string& comment : comments_) {
        out += "<!-- " + comment + " -->" + Newline();
    }
    for (const XMLElement* e = root_.FirstChild(); e != nullptr; e = e->NextSibling()) {
        e->WriteTo(out, indent);
    }
    return out;
}

XMLElement* XML::FirstElement() const {
    return root_.FirstChild();
}

XMLElement* XML::FindElement(std::string_view name) const {
    for (XMLElement* e = root_.FirstChild(); e != nullptr; e = e->NextSibling()) {
        if (XMLElement* found = e->FindElement(name)) {
            return found;
        }
    }
    return nullptr;
}

// Goes straight under root_ without touching top_ or the known types; a later InsertElement
// without a parent will not land below this element.
XMLElement* XML::AddElement(std::unique_ptr<XMLElement> element) {
    return root_.AddChild(std::move(element));
}

XMLElement* XML::InsertElement(XMLElement* parent, std::unique_ptr<XMLElement> element) {
    if (!element) {
        return nullptr;
    }
    // Registration needs the raw pointer, so it comes before the element is moved away. The object
    // itself stays where it is, which keeps the registered pointer usable after the move.
    if (schemaMode_) {
        AddKnownType(element.get());
    }
    if (parent != nullptr) {
        return parent->AddChild(std::move(element));
    }
    // The first insert without a parent sets top_ and later ones become its children. ParseBuffer
    // and Clear reset top_, so the first such insert after a load starts another top-level
    // element.
    if (top_ != nullptr) {
        return top_->AddChild(std::move(element));
    }
    top_ = element.get();
    if (loadDepth_ == 0) {
        root_.AddChild(std::move(element));
    } else {
        pendingTop_ = std::move(element);
    }
    return top_;
}

// An index past the end gives an empty string, the same result as an empty comment; CommentCount
// tells them apart.
std::string XML::Comment(std::size_t index) const {
    return index < comments_.size() ? comments_[index] : std::string();
}

// Later comments move down by one, so several removals should run from the highest index to the
// lowest. An index past the end is ignored.
void XML::RemoveComment(std::size_t index) {
    if (index < comments_.size()) {
        comments_.erase(comments_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void XML::DumpTree() const {
    DebugPrint("XML-Tree-Dump:\n============\n");
    root_.Dump("");
}

// Sets up and tears down the state of one scan. The tag views made during the scan point into
// data, so nothing may keep them after the return; text_ is reset for the same reason.
bool XML::ParseBuffer(const char* data, std::size_t length) {
    open_ = nullptr;
    top_ = nullptr;
    pendingTop_.reset();
    ++loadDepth_;
    std::string narrowed;
    if (length > 1 && static_cast<unsigned char>(data[0]) == 0xFF &&
        static_cast<unsigned char>(data[1]) == 0xFE) {
        // Two bytes of mark, then two per character, of which the low one comes first and is kept.
        // FF FE 3C 00 61 00 3E 00 has length 8, so 3 units, read at offsets 2, 4 and 6: "<a>". An
        // odd last byte is dropped.
        const std::size_t units = (length - 2) / 2;
        narrowed.resize(units);
        for (std::size_t i = 0; i < units; ++i) {
            narrowed[i] = data[2 + 2 * i];
        }
        data = narrowed.data();
        length = narrowed.size();
    }
    const bool ok = Scan(data, length);
    text_ = nullptr;
    --loadDepth_;
    open_ = nullptr;
    // On failure the half-built top element is destroyed by the reset below and does not reach
    // root_.
    if (ok && pendingTop_) {
        root_.AddChild(std::move(pendingTop_));
    }
    pendingTop_.reset();
    top_ = nullptr;
    pending_.clear();
    return ok;
}

// A small state machine: outside a tag, inside one, or inside a CDATA section, where inTag stays
// true so that the section reaches ParseTag as one tag. tagStart is the offset just after '<'. In
// "<a>x</a>" the first tag is "a" from offset 1, then "x" goes to pending_, and the second tag is
// "/a" from offset 5.
bool XML::Scan(const char* data, std::size_t n) {
    text_ = data;
    pending_.clear();
    bool inTag = false;
    bool inCData = false;
    std::size_t tagStart = 0;
    std::size_t i = 0;
    while (i < n) {
        if (inCData) {
            const void* hit = std::memchr(data + i, ']', n - i);
            // Leaving with inTag still set makes the check after the loop report the unfinished
            // section.
            if (hit == nullptr) {
                i = n;
                break;
            }
            i = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
            // The pair "]]" ends the section. Stepping on by one lands on the second bracket, and
            // the normal tag branch then runs to the '>' that completes the tag. A single ']' is
            // just stepped over.
            if (i + 1 < n && data[i + 1] == ']') {
                inCData = false;
            }
            ++i;
            continue;
        }
        if (!inTag) {
            // Everything up to the next '<' is character data ('>' included).
            const auto stop =
                static_cast<std::size_t>(Detail::FindAny<'<'>(data + i, data + n, data) - data);
            pending_.append(data + i, stop - i);
            if (stop == n) {
                break;
            }
            inTag = true;
            tagStart = stop + 1;
            i = stop + 1;
            continue;
        }
        const char c = data[i];
        // An exclamation mark has this meaning only directly after '<'; further inside a tag it is
        // ordinary text.
        if (c == '!' && i == tagStart) {
            if (n - i >= 8 && std::memcmp(data + i, "![CDATA[", 8) == 0) {
                inCData = true;
                i += 8;
                continue;
            }
            // A declaration or comment: skipped unparsed, brackets nesting.
            int brackets = 0;
            std::size_t j = i;
            // The bracket count lets a declaration with an internal part in [ ] contain '>'
            // without ending there. pending_ is not cleared, so in "a<!-- x -->b" the text on both
            // sides joins to "ab".
            for (; j < n; ++j) {
                if (data[j] == '[') {
                    ++brackets;
                } else if (data[j] == ']') {
                    --brackets;
                } else if (data[j] == '>' && brackets == 0) {
                    break;
                }
            }
            inTag = false;
            if (j == n) {
                comments_.emplace_back(data + tagStart, n - tagStart);
                i = n;
                break;
            }
            i = j + 1;
            continue;
        }
        // Quotes are not tracked here, so a '<' or '>' in an attribute value has to be written as
        // an entity.
        if (c != '<' && c != '>') {
            // Jump to the next '>' or '<', whichever comes first.
            i = static_cast<std::size_t>(Detail::FindAny<'<', '>'>(data + i, data + n, data) -
                                         data);
            continue;
        }
        if (c == '<') {
            const std::string text(data + tagStart, i - tagStart);
            DebugPrint("Parse Error: Tag not closed %s", text.c_str());
            return false;
        }
        // c is '>': the tag is complete.
        inTag = false;
        const std::string_view tag(data + tagStart, i - tagStart);
        if (!ParseTag(tag)) {
            const std::string text(tag);
            DebugPrint("Error parsing tag (%s)", text.c_str());
            return false;
        }
        pending_.clear();
        ++i;
    }
    // A file cut off inside a tag is broken, not complete.
    if (inTag) {
        const std::string text(data + tagStart, n - tagStart);
        DebugPrint("Parse Error: Tag not closed %s", text.c_str());
        return false;
    }
    // open_ is null again only when every opened element was closed; "<a>" alone fails here.
    if (open_ == nullptr && IsBlankText(pending_)) {
        return true;
    }
    DebugPrint("TempTag Content is not empty");
    return false;
}

// Takes the text between the angle brackets. The markers are peeled off first ('?' at both ends, a
// leading or a trailing '/'), then the rest is split into name and attributes. Returning false
// stops the whole load.
bool XML::ParseTag(std::string_view tag) {
    if (tag.empty()) {
        DebugPrint("XML::ParseTag empty tag");
        return false;
    }
    if (tag.size() > 2 && HasCommentMark(tag, text_)) {
        return true;
    }
    TrimPending(pending_);
    const bool instruction = tag.front() == '?';
    if (instruction) {
        // "?xml version='1.0'?" becomes "xml version='1.0'". A lone "?" becomes empty and then
        // fails the signature test.
        tag = tag.size() >= 2 ? tag.substr(1, tag.size() - 2) : std::string_view();
        if (tag.substr(0, 3) != "xml") {
            DebugPrint("XML::ParseTag no xml signature");
            return false;
        }
    }
    const bool closing = !tag.empty() && tag.front() == '/';
    if (closing) {
        tag.remove_prefix(1);
    }
    const bool emptyTag = !tag.empty() && tag.back() == '/';
    if (emptyTag) {
        tag.remove_suffix(1);
    }
    if (tag.substr(0, 8) == "![CDATA[") {
        // Ten is the eight characters of the opening mark plus the closing "]]". "![CDATA[abc]]"
        // has 13 characters, so 3 are content, starting at offset 8.
        if (tag.size() < 10 || tag.substr(tag.size() - 2) != "]]") {
            DebugPrint("XML::ParseTag CDATA not closed correctly");
            return false;
        }
        if (open_ == nullptr) {
            DebugPrint("XML::ParseTag CDATA without enclosing element");
            return false;
        }
        open_->SetCDATA(tag.substr(8, tag.size() - 10));
        return true;
    }

    std::string_view name;
    // The fast split gives up without a message; SplitTag then starts afresh, clearing whatever
    // attributes were collected, and reports real errors.
    if (!SplitPlainTag(tag, name) && !SplitTag(tag, name)) {
        return false;
    }
    // A closing tag of the open element is checked like any tag but never kept, so it is not
    // built.
    const bool closesOpen = closing && open_ != nullptr;
    std::unique_ptr<XMLElement> element;
    if (!closesOpen) {
        element = std::make_unique<XMLElement>(std::string(name));
        if (!attributeTexts_.empty()) {
            StoreAttributes(*element);
        }
    }
    if (schemaMode_ && KnownTypes().count(std::string(name)) == 0) {
        DebugPrint("Unknown element type %s", std::string(name).c_str());
        return false;
    }
    if (instruction && element) {
        // The declaration is copied out and does not become part of the tree, nor does it change
        // open_.
        declaration_ = *element;
        return true;
    }
    if (closesOpen) {
        if (name != open_->Name()) {
            DebugPrint("mismatching closed tag! (%s != %s)", open_->Name().c_str(),
                       std::string(name).c_str());
            return false;
        }
        // Content set from CDATA is not extended by text that follows it, and text of nothing but
        // spaces is ignored.
        if (!open_->IsCDATA() && pending_.find_first_not_of(' ') != std::string::npos) {
            AppendPendingToContent();
        }
        pending_.clear();
        // The top element has no parent while it waits in pendingTop_, so closing it makes open_
        // null, which Scan requires at the end.
        open_ = open_->Parent();
        return true;
    }
    return PlaceElement(std::move(element), emptyTag);
}

// For "item id='7' t="a&amp;b"" the name is item and the pairs are id with 7 and t with a&amp;b,
// the second marked special because of its '&'. Name and values are views into the tag, not
// copies.
bool XML::SplitPlainTag(std::string_view tag, std::string_view& name) {
    attributeTexts_.clear();
    const char* p = tag.data();
    const char* const end = p + tag.size();
    const char* stop = Detail::FindAny<' ', '"', '\''>(p, end, text_);
    if (stop == end) {
        name = tag;
        return true;
    }
    // A quote before the first space, or a leading space, is not the common form.
    if (*stop != ' ' || stop == p) {
        return false;
    }
    name = std::string_view(p, static_cast<std::size_t>(stop - p));
    p = stop;
    for (;;) {
        while (p != end && *p == ' ') {
            ++p;
        }
        if (p == end) {
            return true;
        }
        const char* const equals = Detail::FindAny<'=', ' ', '"', '\''>(p, end, text_);
        // The length test runs first: it covers a failed search, where equals is end, and
        // guarantees that equals[1] can be read.
        if (end - equals < 2 || *equals != '=') {
            return false;
        }
        // One search finds the closing quote or, before it, a character stored as an entity.
        const char quote = equals[1];
        const char* close = nullptr;
        if (quote == '\'') {
            close = Detail::FindAny<'\'', '&', '<', '>', '"'>(equals + 2, end, text_);
        } else if (quote == '"') {
            close = Detail::FindAny<'"', '&', '<', '>', '\''>(equals + 2, end, text_);
        } else {
            return false;
        }
        // The search stopped at a character that needs an entity, so a second search from there
        // finds the real closing quote.
        const bool special = close != end && *close != quote;
        if (special) {
            close = quote == '\'' ? Detail::FindAny<'\''>(close + 1, end, text_)
                                  : Detail::FindAny<'"'>(close + 1, end, text_);
        }
        // After the closing quote only a space or the end may follow; "a='1'b='2'" is left to
        // SplitTag.
        if (close == end || (close + 1 != end && close[1] != ' ')) {
            return false;
        }
        const std::string_view value(equals + 2, static_cast<std::size_t>(close - equals - 2));
        // Such a value loses the apostrophes as well; the full walk strips both pairs.
        if (quote == '"' && value.size() > 1 && value.front() == '\'' && value.back() == '\'') {
            return false;
        }
        attributeTexts_.push_back(
            {std::string_view(p, static_cast<std::size_t>(equals - p)), value, special});
        p = close + 1;
    }
}

// In "a  b=1 c='x y'" the name is a and the spans are 3 to 6 and 7 to 14, end excluded. Quoted
// parts are jumped over whole, so the space in 'x y' does not split. Values without quotes are
// accepted too.
bool XML::SplitTag(std::string_view tag, std::string_view& name) {
    // Split at runs of spaces outside quotes: the name, then one attribute text per run.
    attributeTexts_.clear();
    bool haveName = false;
    std::vector<AttributeSpan>& attributes = spans_;
    attributes.clear();
    char quote = 0;
    std::size_t segment = 0;
    std::size_t i = 0;
    const std::size_t n = tag.size();
    while (i < n) {
        const char c = tag[i];
        const char* const begin = tag.data();
        if (c == '"' || c == '\'') {
            const char* close = c == '"' ? Detail::FindAny<'"'>(begin + i + 1, begin + n)
                                         : Detail::FindAny<'\''>(begin + i + 1, begin + n);
            // The rest of the tag still becomes the last attribute. The open quote is reported
            // after the loop over the spans, so a missing '=' is reported first.
            if (close == begin + n) {
                quote = c;
                break;
            }
            i = static_cast<std::size_t>(close - begin) + 1;
            continue;
        }
        if (c != ' ') {
            i = static_cast<std::size_t>(Detail::FindAny<' ', '"', '\''>(begin + i, begin + n) -
                                         begin);
            continue;
        }
        const std::size_t run = i;
        while (i < n && tag[i] == ' ') {
            ++i;
        }
        if (!haveName) {
            name = tag.substr(0, run);
            haveName = true;
        } else {
            attributes.push_back({segment, run});
        }
        segment = i;
    }
    if (!haveName) {
        // With trailing spaces segment equals n, and no empty attribute is added.
        name = tag;
    } else if (segment < n) {
        attributes.push_back({segment, n});
    }
    for (const AttributeSpan& span : attributes) {
        // The search runs past the span to the end of the tag in order to tell the two errors
        // apart: no '=' at all, or one belonging to a later attribute. In "a b c='1'" the span of
        // b ends at 3 but the '=' is at 5.
        const auto equals = static_cast<std::size_t>(
            Detail::FindAny<'='>(tag.data() + span.begin, tag.data() + tag.size()) - tag.data());
        if (equals == tag.size()) {
            DebugPrint("no param set (kein '=') ");
            return false;
        }
        if (equals >= span.end) {
            DebugPrint("no param set ('=' zuweit weg)");
            return false;
        }
        // The first '=' divides the text, so further ones belong to the value.
        const std::string_view value = StripQuotes(tag.substr(equals + 1, span.end - equals - 1));
        attributeTexts_.push_back({StripQuotes(tag.substr(span.begin, equals - span.begin)), value,
                                   HasSpecialChar(value)});
    }
    if (quote != 0) {
        DebugPrint("Parse error - no closing '\"'");
        return false;
    }
    return true;
}

void XML::StoreAttributes(XMLElement& element) const {
    // Records are written straight into the element's block, sized once for the tag; stored
    // names and values are pieces of the tag text unless they need escaping.
    Detail::PoolString& block = element.attributes_;
    std::size_t bound = 0;
    for (const AttributeText& a : attributeTexts_) {
        bound += 8 + a.name.size() + a.value.size();
    }
    block.resize(bound);
    std::size_t used = 0;
    for (auto it = attributeTexts_.begin(); it != attributeTexts_.end(); ++it) {
        const std::string_view key = it->name;
        // Repeated names are found on the tag text, so new names append without a search.
        bool repeated = false;
        for (auto seen = attributeTexts_.begin(); seen != it; ++seen) {
            // The key.empty() test comes before the access to the first character, which an empty
            // name does not have.
            if (seen->name.size() == key.size() && (key.empty() || seen->name[0] == key[0]) &&
                std::memcmp(seen->name.data(), key.data(), key.size()) == 0) {
                repeated = true;
                break;
            }
        }
        if (!repeated && !it->special) {
            // PutAttribute returns the position behind the record it wrote, which gives the new
            // fill level. It sees only the block, so the count is raised here.
            used = static_cast<std::size_t>(
                XMLElement::PutAttribute(block.data() + used, key, it->value) - block.data());
            ++element.attributeCount_;
            continue;
        }
        // Resolving before escaping keeps entities from doubling: a&amp;b becomes a&b and then
        // a&amp;b again.
        const std::string stored =
            it->special ? EscapeEntities(UnescapeEntities(it->value)) : std::string(it->value);
        // The element's own methods work on the block as it stands, so the unused room is cut off
        // before the call. Afterwards the full bound is added again, enough for whatever
        // attributes remain.
        block.resize(used);
        if (repeated) {
            element.SetEscapedAttribute(key, stored);
        } else {
            element.AppendEscapedAttribute(key, stored);
        }
        used = block.size();
        block.resize(used + bound);
    }
    block.resize(used);
}

// Called before a child is opened and when the element closes, so in "a <b></b> c" the content is
// first "a", then "ac"; ParseTag trimmed each piece, so no space is left at the seam.
void XML::AppendPendingToContent() {
    XMLElement& e = *open_;
    // The text is resolved together with the content it joins; most elements have none yet.
    if (e.content_.empty()) {
        e.SetContent(pending_, true);
    } else {
        Detail::PoolString joined = e.content_;
        joined += pending_;
        e.SetContent(joined, true);
    }
}

// Under an open element the new one becomes its child; otherwise it becomes the top element. An
// empty tag leaves open_ alone, since no closing tag will follow.
bool XML::PlaceElement(std::unique_ptr<XMLElement> element, bool emptyTag) {
    XMLElement* placed = nullptr;
    if (open_ != nullptr) {
        if (!emptyTag) {
            AppendPendingToContent();
            pending_.clear();
        }
        if (schemaMode_) {
            AddKnownType(element.get());
        }
        placed = open_->AddChild(std::move(element));
        if (!emptyTag) {
            open_ = placed;
        }
    } else {
        if (schemaMode_) {
            AddKnownType(element.get());
        }
        pendingTop_ = std::move(element);
        placed = top_ = pendingTop_.get();
        if (!emptyTag) {
            open_ = placed;
        }
    }
    // The attributes are complete once the opening tag is read, so the include is loaded here. Its
    // elements go into root_ at once and stand ahead of the top element, which is added when the
    // scan ends.
    if (placed->Name() == "xs:include") {
        const std::string location = placed->Attribute("schemaLocation");
        if (!location.empty() && !IncludeSchema(AppendPath("", location))) {
            DebugPrint("xs::include (%s) failed", location.c_str());
            return false;
        }
    }
    return true;
}

// Only named xs:element and xs:simpleType elements are registered. The map borrows the pointer,
// and a later definition with the same name replaces the earlier one.
void XML::AddKnownType(XMLElement* element) {
    if (element == nullptr ||
        (element->Name() != "xs:element" && element->Name() != "xs:simpleType")) {
        return;
    }
    const std::string name = element->Attribute("name");
    if (name.empty()) {
        return;
    }
    DebugPrint("AddKnownType %s", name.c_str());
    KnownTypes()[name] = element;
    element->knownType_ = true;
}

// Outside schema mode the answer is true even for a null element.
bool XML::IsKnownType(const XMLElement* element) const {
    if (!schemaMode_) {
        return true;
    }
    return element != nullptr && KnownTypes().count(element->Name()) != 0;
}

// Null means either an unknown name or a built-in one without a definition; CreateElementFromType
// searches the map itself to tell them apart.
XMLElement* XML::FindKnownType(const std::string& name) {
    const auto found = KnownTypes().find(name);
    return found == KnownTypes().end() ? nullptr : found->second;
}

namespace {

// The value of the first xs:enumeration in document order below the element.
std::string FirstEnumeration(const XMLElement* type) {
    // A null type is expected, since FindKnownType returns one for unknown names; the result is
    // then empty.
    const XMLElement* found = type != nullptr ? type->FindElement("xs:enumeration") : nullptr;
    return found != nullptr ? found->Attribute("value") : std::string();
}

// Builds a sample from a definition: xs:element adds a child, xs:attribute sets an attribute, and
// other elements such as xs:sequence are passed through with the same target. If a holds an
// element b and an attribute k whose type lists "on" and "off", the result is a with k="on" and
// the child b.
void FillFromDefinition(XMLElement& target, const XMLElement& definition, int depth) {
    // Recursive type definitions would never end; no real schema nests this deep.
    constexpr int kMaxDepth = 64;
    if (depth > kMaxDepth) {
        return;
    }
    for (const XMLElement* child = definition.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        if (child->Name() == "xs:element") {
            XMLElement* added =
                target.AddChild(std::make_unique<XMLElement>(child->Attribute("name")));
            FillFromDefinition(*added, *child, depth + 1);
        } else if (child->Name() == "xs:attribute") {
            const XMLElement* type = XML::FindKnownType(child->Attribute("type"));
            // The attribute is set even when its type is unknown or has no enumeration, with an
            // empty value.
            target.SetAttribute(child->Attribute("name"), FirstEnumeration(type));
        } else {
            FillFromDefinition(target, *child, depth + 1);
        }
    }
}

}  // namespace

// The caller owns the result. An unknown name gives null, a built-in name a bare element without
// children.
std::unique_ptr<XMLElement> XML::CreateElementFromType(const std::string& name) {
    const auto found = KnownTypes().find(name);
    if (found == KnownTypes().end()) {
        return nullptr;
    }
    auto element = std::make_unique<XMLElement>(name);
    if (found->second != nullptr) {
        FillFromDefinition(*element, *found->second, 0);
    }
    return element;
}

// Returns true without loading when the path was included before, by whichever document, or is
// being loaded further up the call chain; the second case is what ends a cycle.
bool XML::IncludeSchema(const std::string& path) {
    if (IncludedSchemas().count(path) != 0 || SchemasInProgress().count(path) != 0) {
        return true;
    }
    SchemasInProgress().insert(path);
    XML schema(false);
    const bool ok = schema.Load(path);
    // Removed before the result is tested, so that a failed load does not leave the path marked as
    // in progress.
    SchemasInProgress().erase(path);
    if (!ok) {
        return false;
    }
    IncludedSchemas().insert(path);
    // The local document is destroyed on return, so its elements must change owner before that.
    schema.root_.MoveChildrenTo(root_);
    return true;
}

}  // namespace Tamb::Strings

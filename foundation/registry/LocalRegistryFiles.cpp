// LocalRegistry persistence: the binary form (entry count, then length-prefixed key and value
// strings in key order) and the XML form (dotted keys as nested elements below "Registry").
#include <memory>
#include <string_view>
#include <vector>

#include "core/DebugOutput.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/IOStream.h"
#include "foundation/registry/LocalRegistry.h"
#include "foundation/xml/XML.h"

namespace Tamb {

namespace {

using Tamb::IO::kModeRead;
using Tamb::IO::kModeWrite;

using Tamb::Strings::XMLElement;

XMLElement* FindChild(XMLElement& parent, const std::string& name) {
    for (XMLElement* child = parent.FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child->Name() == name) {
            return child;
        }
    }
    return nullptr;
}

// Whether every part of the dotted key can be written as an element name that reads back as
// the same element: no characters the tag reader splits at or treats as markup.
bool IsWritableKey(std::string_view key) {
    std::size_t start = 0;
    while (start <= key.size()) {
        std::size_t dot = key.find('.', start);
        if (dot == std::string_view::npos) {
            dot = key.size();
        }
        const std::string_view part = key.substr(start, dot - start);
        if (part.find_first_of(" <>/=\"'") != std::string_view::npos ||
            part.find("!--") != std::string_view::npos ||
            (!part.empty() && (part.front() == '!' || part.front() == '?'))) {
            return false;
        }
        start = dot + 1;
    }
    return true;
}

// Stores every element below root in document order under its dotted path. Iterative, so a
// deeply nested file cannot exhaust the stack.
void StoreElements(LocalRegistry& registry, XMLElement& root) {
    std::vector<std::string> openKeys;  // keys of the ancestors of node below root
    XMLElement* node = root.FirstChild();
    while (node != nullptr) {
        std::string key = openKeys.empty() ? node->Name() : openKeys.back() + "." + node->Name();
        registry.SetString(key, node->Content(false));
        if (XMLElement* child = node->FirstChild()) {
            openKeys.push_back(std::move(key));
            node = child;
            continue;
        }
        while (node != nullptr && node->NextSibling() == nullptr) {
            if (openKeys.empty()) {
                node = nullptr;
            } else {
                openKeys.pop_back();
                node = node->Parent();
            }
        }
        if (node != nullptr) {
            node = node->NextSibling();
        }
    }
}

}  // namespace

bool LocalRegistry::Save(const std::string& fileName) const {
    Tamb::IO::FileStream stream;
    if (!stream.Open(fileName, kModeWrite)) {
        return false;
    }
    const bool saved = SaveToStream(stream);
    stream.Close();
    return saved;
}

bool LocalRegistry::SaveToStream(Tamb::IO::IIOStream& stream) const {
    if (!stream.IsGood()) {
        return false;
    }
    stream.WriteU32(static_cast<std::uint32_t>(values_.size()));
    for (const auto& [key, value] : values_) {
        stream.WriteString(key);
        stream.WriteString(value);
    }
    return true;
}

bool LocalRegistry::Load(const std::string& fileName) {
    Clear();
    Tamb::IO::FileStream stream;
    if (!stream.Open(fileName, kModeRead)) {
        return false;
    }
    const bool loaded = ReadEntries(stream);
    stream.Close();
    return loaded;
}

bool LocalRegistry::LoadFromStream(Tamb::IO::IIOStream& stream) {
    Clear();
    if (!stream.IsGood()) {
        return false;
    }
    return ReadEntries(stream);
}

bool LocalRegistry::ReadEntries(Tamb::IO::IIOStream& stream) {
    const std::uint32_t count = stream.ReadU32();
    // A truncated file loads as far as it goes; stopping at the end of the data also keeps a
    // corrupt count from spinning through billions of empty reads.
    for (std::uint32_t i = 0; i < count && !stream.IsEOF(); ++i) {
        std::string key;
        std::string value;
        stream.ReadString(key);
        if (stream.IsEOF()) {
            break;
        }
        stream.ReadString(value);
        if (stream.IsEOF()) {
            break;
        }
        values_.insert_or_assign(std::move(key), std::move(value));
    }
    return true;
}

bool LocalRegistry::SaveXML(const std::string& fileName) const {
    Tamb::Strings::XML document(false);
    XMLElement* root = document.AddElement(std::make_unique<XMLElement>("Registry", ""));
    for (const auto& [key, value] : values_) {
        if (!IsWritableKey(key)) {
            // Written out, such a name would make the whole file unreadable.
            DebugPrint("LocalRegistry::SaveXML key not saved, not usable as element name (%s)",
                       key.c_str());
            continue;
        }
        XMLElement* current = root;
        std::string_view rest = key;
        std::size_t dot;
        while ((dot = rest.find('.')) != std::string_view::npos) {
            const std::string part(rest.substr(0, dot));
            rest.remove_prefix(dot + 1);
            if (part.empty()) {
                continue;
            }
            XMLElement* child = FindChild(*current, part);
            if (child == nullptr) {
                child = current->AddChild(std::make_unique<XMLElement>(part, ""));
            }
            current = child;
        }
        if (!rest.empty()) {
            current->AddChild(std::make_unique<XMLElement>(std::string(rest), value));
        }
    }
    return document.Save(fileName);
}

bool LocalRegistry::LoadXML(const std::string& fileName) {
    Clear();
    Tamb::Strings::XML document(false);
    if (!document.Load(fileName)) {
        return false;
    }
    XMLElement* root = document.FindElement("Registry");
    if (root == nullptr) {
        return false;
    }
    StoreElements(*this, *root);
    return true;
}

}  // namespace Tamb

/*
 * Loads asset elements from a project document into one table per type and answers lookups by name
 * or by index. LoadProject clones each element into a name-ordered map, then rebuilds a vector of
 * pointers into that map; index lookups go through the vector, name lookups search the map. An
 * index is a position in name order, so a later load can shift it and it has to be looked up
 * again. Values start at 0 and are set from outside through SetAssetValue, and ReleaseAll reports
 * those not yet set back to 0.
 */
#include "assets/XAssetLoader.h"

#include <cstring>

#include "assets/AssetTypes.h"
#include "core/DebugOutput.h"
#include "foundation/xml/XML.h"
#include "foundation/xml/XMLElement.h"

namespace Vantor::Asset {

using Tamb::Strings::XMLElement;

XAssetLoader::XAssetLoader() {
    // The debug settings of this unit must outlive the process-wide loader, whose destruction
    // still reports: create them first so they are destroyed after it.
    DebugSetPrefix("");
}

XAssetLoader::~XAssetLoader() {
    ReleaseAll();
}

XAssetLoader& XAssetLoader::Instance() {
    static XAssetLoader loader;
    return loader;
}

bool XAssetLoader::LoadProject(const std::string& fileName) {
    Tamb::Strings::XML document(false);
    if (!document.Load(fileName)) {
        return false;
    }
    XMLElement* project = document.FindElement("AssetProject");
    if (project == nullptr) {
        return false;
    }
    for (XMLElement* group = project->FirstChild(); group != nullptr;
         group = group->NextSibling()) {
        if (group->Name() != "AssetGroup") {
            continue;
        }
        const AssetType type = AssetTypeFromText(group->Attribute("Type"));
        if (type == kAssetNone) {
            continue;
        }
        for (XMLElement* asset = group->FirstChild(); asset != nullptr;
             asset = asset->NextSibling()) {
            // The table is created only once a group has a child, so an empty group leaves no
            // trace. Further groups of the same type add to the same table, but the first group's
            // element remains the one returned for index -1.
            TypeTable& table = types_[type];
            if (!table.group) {
                table.group = group->Clone(true);
            }
            const std::string name = asset->Attribute("Name");
            Entry& entry = table.assets[name];
            // A repeated name, in this project or from an earlier load, lets the last element win.
            // Its value starts again at 0, so a value for the new element has to be parked anew.
            if (entry.element) {
                DebugError("Asset Info was already allocated! (%lx) for %s",
                           static_cast<unsigned long>(
                               reinterpret_cast<std::uintptr_t>(entry.element.get())),
                           name.c_str());
                entry.element.reset();
            }
            // The document is local to this call and ends with it, so the entry needs a copy of
            // its own.
            entry.element = asset->Clone(true);
            entry.value = 0;
        }
    }
    // New names move positions: with A and C loaded, C has index 1, and once B arrives it has
    // index 2. The stored pointers hold between loads because inserting into a map does not move
    // its existing entries.
    for (auto& [type, table] : types_) {
        table.byIndex.clear();
        table.byIndex.reserve(table.assets.size());
        for (auto& asset : table.assets) {
            table.byIndex.push_back(&asset.second);
        }
    }
    return true;
}

void XAssetLoader::ReleaseAll() {
    for (auto& [type, table] : types_) {
        table.group.reset();
        for (auto& [name, entry] : table.assets) {
            if (entry.value != 0) {
                DebugError("Asset %s is still allocated!", name.c_str());
            }
            entry.element.reset();
        }
    }
    // Entries and the index vectors pointing at them go together, so no index pointer outlives its
    // entry.
    types_.clear();
}

// Bounds check shared by the index lookups: an unknown type, a negative index or one past the end
// gives null, which the callers turn into 0, null, an empty text or no action.
XAssetLoader::Entry* XAssetLoader::EntryAt(int type, int index) {
    auto it = types_.find(type);
    if (it == types_.end() || index < 0 ||
        static_cast<std::size_t>(index) >= it->second.byIndex.size()) {
        return nullptr;
    }
    return it->second.byIndex[static_cast<std::size_t>(index)];
}

AssetValueType XAssetLoader::AssetValue(int type, int index) {
    const Entry* entry = EntryAt(type, index);
    return entry == nullptr ? 0 : entry->value;
}

// A result of 0 means either no such asset or one whose value is not set; AssetIndex tells the two
// apart. The search uses find because operator[] would create an entry that byIndex does not hold.
AssetValueType XAssetLoader::AssetValue(int type, const std::string& name) {
    auto it = types_.find(type);
    if (it == types_.end()) {
        return 0;
    }
    auto asset = it->second.assets.find(name);
    return asset == it->second.assets.end() ? 0 : asset->second.value;
}

int XAssetLoader::AssetCount(int type) {
    auto it = types_.find(type);
    return it == types_.end() ? 0 : static_cast<int>(it->second.assets.size());
}

XMLElement* XAssetLoader::AssetElement(int type, int index) {
    if (index == -1) {
        auto it = types_.find(type);
        return it == types_.end() ? nullptr : it->second.group.get();
    }
    Entry* entry = EntryAt(type, index);
    return entry == nullptr ? nullptr : entry->element.get();
}

void XAssetLoader::SetAssetValue(int type, int index, AssetValueType value) {
    if (Entry* entry = EntryAt(type, index)) {
        entry->value = value;
    }
}

std::string XAssetLoader::AssetAttributeText(int type, int index, const std::string& attribute) {
    const Entry* entry = EntryAt(type, index);
    if (entry == nullptr || !entry->element) {
        return std::string();
    }
    return entry->element->Attribute(attribute);
}

const char* XAssetLoader::AssetAttribute(int type, int index, const std::string& attribute) {
    return StoreAttribute(AssetAttributeText(type, index, attribute));
}

const char* XAssetLoader::StoreAttribute(const std::string& text) {
    // A new block is taken only when the text and its terminator do not fit, doubling from the
    // current size: 600 characters need 601 bytes, so 256 grows to 512 and then 1024.
    if (!attribute_ || text.size() + 1 > attributeCapacity_) {
        std::size_t capacity = attributeCapacity_ == 0 ? 256 : attributeCapacity_;
        while (capacity < text.size() + 1) {
            capacity *= 2;
        }
        if (attribute_) {
            retiredAttributes_.push_back(std::move(attribute_));
        }
        attribute_ = std::make_unique<char[]>(capacity);
        attributeCapacity_ = capacity;
    }
    std::memcpy(attribute_.get(), text.data(), text.size());
    attribute_[text.size()] = '\0';
    return attribute_.get();
}

int XAssetLoader::AssetIndex(int type, const std::string& name) {
    auto it = types_.find(type);
    if (it == types_.end()) {
        return -1;
    }
    auto asset = it->second.assets.find(name);
    if (asset == it->second.assets.end()) {
        return -1;
    }
    // The distance is counted node by node, so the cost grows with the position. It agrees with
    // byIndex because both follow the map's order.
    return static_cast<int>(std::distance(it->second.assets.begin(), asset));
}

}  // namespace Vantor::Asset

// A minimal asset loader for plug-in tests: assets given as (type, name, attributes), values
// stored as the real loader stores them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "assets/IAssetLoader.h"

namespace PluginTest {

class FakeAssetLoader : public Tamb::Service::ServiceImpl<Vantor::Asset::IAssetLoader> {
public:
    using Attributes = std::map<std::string, std::string>;

    // Assets of a type must be added in ascending name order (index order).
    void Add(int type, const std::string& name, Attributes attributes) {
        // The name is stored as the attribute "Name", which AssetIndex compares against; it
        // replaces a "Name" passed in. The value starts at 0, meaning that nothing has been built
        // for the asset yet.
        attributes["Name"] = name;
        assets_[type].push_back({std::move(attributes), 0});
    }

    // Nothing is loaded from a project; the assets are the ones given to Add.
    bool LoadProject(const std::string&) override { return false; }
    void ReleaseAll() override { assets_.clear(); }
    Vantor::Asset::AssetValueType AssetValue(int type, int index) override {
        Entry* entry = Find(type, index);
        return entry != nullptr ? entry->value : 0;
    }
    Vantor::Asset::AssetValueType AssetValue(int type, const std::string& name) override {
        // An unknown name becomes index -1, which Find refuses, so the result is 0 just as for an
        // asset without a value.
        return AssetValue(type, AssetIndex(type, name));
    }
    int AssetCount(int type) override {
        // Looking up with find keeps a mere question from creating an empty entry for the type.
        const auto found = assets_.find(type);
        return found != assets_.end() ? static_cast<int>(found->second.size()) : 0;
    }
    Tamb::Strings::XMLElement* AssetElement(int, int) override { return nullptr; }
    void SetAssetValue(int type, int index, Vantor::Asset::AssetValueType value) override {
        // A value for an unknown asset is dropped silently.
        if (Entry* entry = Find(type, index)) {
            entry->value = value;
        }
    }
    const char* AssetAttribute(int type, int index, const std::string& attribute) override {
        // The text is copied into a member so that the returned pointer outlives this call. The
        // next AssetAttribute call overwrites it, whatever asset it asks for.
        buffer_ = AssetAttributeText(type, index, attribute);
        return buffer_.c_str();
    }
    // A missing asset and a missing attribute both give an empty string, so callers cannot tell
    // them apart.
    std::string AssetAttributeText(int type, int index, const std::string& attribute) override {
        Entry* entry = Find(type, index);
        if (entry == nullptr) {
            return {};
        }
        const auto found = entry->attributes.find(attribute);
        return found != entry->attributes.end() ? found->second : std::string();
    }
    int AssetIndex(int type, const std::string& name) override {
        const auto found = assets_.find(type);
        if (found == assets_.end()) {
            return -1;
        }
        // The search runs from the front, so the first of two assets with the same name wins.
        for (std::size_t i = 0; i < found->second.size(); ++i) {
            if (found->second[i].attributes["Name"] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    struct Entry {
        Attributes attributes;
        Vantor::Asset::AssetValueType value;
    };
    // The pointer leads into the type's vector: a later Add of the same type may move the entries,
    // and ReleaseAll destroys them. Use it at once and do not keep it.
    Entry* Find(int type, int index) {
        const auto found = assets_.find(type);
        // Negative indexes are ruled out before the cast to an unsigned type below.
        if (found == assets_.end() || index < 0 ||
            index >= static_cast<int>(found->second.size())) {
            return nullptr;
        }
        return &found->second[static_cast<std::size_t>(index)];
    }

    std::map<int, std::vector<Entry>> assets_;
    std::string buffer_;
};

}  // namespace PluginTest

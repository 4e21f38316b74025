// XAssetLoader: reads the asset project (an XML file of "AssetGroup" elements inside an
// "AssetProject") and keeps, per asset type and name, a private deep copy of each asset's
// element plus the value some other part parks for it. It creates no run-time object itself.
//
// One process-wide instance (Instance(), engine code only), published as "AssetLoader" by the
// framework; plug-ins reach it through the environment. Destruction performs ReleaseAll.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/IAssetLoader.h"

namespace Vantor::Asset {

class XAssetLoader : public Tamb::Service::ServiceImpl<IAssetLoader> {
public:
    XAssetLoader();
    ~XAssetLoader() override;
    XAssetLoader(const XAssetLoader&) = delete;
    XAssetLoader& operator=(const XAssetLoader&) = delete;

    // The process-wide loader, created on first use.
    static XAssetLoader& Instance();

    bool LoadProject(const std::string& fileName) override;
    void ReleaseAll() override;
    AssetValueType AssetValue(int type, int index) override;
    AssetValueType AssetValue(int type, const std::string& name) override;
    int AssetCount(int type) override;
    Tamb::Strings::XMLElement* AssetElement(int type, int index) override;
    void SetAssetValue(int type, int index, AssetValueType value) override;
    const char* AssetAttribute(int type, int index, const std::string& attribute) override;
    std::string AssetAttributeText(int type, int index, const std::string& attribute) override;
    int AssetIndex(int type, const std::string& name) override;

private:
    struct Entry {
        std::unique_ptr<Tamb::Strings::XMLElement> element;
        AssetValueType value = 0;
    };
    struct TypeTable {
        std::map<std::string, Entry> assets;  // byte-wise name order
        std::vector<Entry*> byIndex;          // the same entries, rebuilt after each load
        std::unique_ptr<Tamb::Strings::XMLElement> group;
    };

    Entry* EntryAt(int type, int index);
    const char* StoreAttribute(const std::string& text);

    std::map<int, TypeTable> types_;
    // The shared attribute text. It only ever grows into a new block; earlier blocks are kept
    // until the loader dies, so a pointer held past the next call reads stale text, never freed
    // memory.
    std::unique_ptr<char[]> attribute_;
    std::size_t attributeCapacity_ = 0;
    std::vector<std::unique_ptr<char[]>> retiredAttributes_;
};

}  // namespace Vantor::Asset

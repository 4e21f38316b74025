// IAssetLoader: the asset loader as the rest of the engine and the plug-ins see it, through
// the service "AssetLoader". Every operation is virtual, in a fixed slot order after the eight
// of IService, so it works across the plug-in boundary (a plug-in has its own copy of every
// singleton and must never reach the loader another way).
//
// Assets are addressed by type code (AssetTypes.h) and name, or by index: index i is the i-th
// asset of the type in ascending byte order of the names. Values are pointer-sized integers
// parked by whoever built the asset's run-time object; the loader never creates, copies or
// deletes them. Elements returned stay owned by the loader.
#pragma once

#include <cstdint>
#include <string>

#include "core/Service.h"

namespace Tamb::Strings {
class XMLElement;
}

namespace Vantor::Asset {

using AssetValueType = std::intptr_t;

class IAssetLoader : public Tamb::Service::IService {
public:
    // Adds the project's assets; a name already present is replaced. False (nothing stored)
    // when the file is missing, not well formed or has no "AssetProject" element.
    virtual bool LoadProject(const std::string& fileName) = 0;
    // Forgets every asset, reporting those whose value is still set.
    virtual void ReleaseAll() = 0;
    virtual AssetValueType AssetValue(int type, int index) = 0;
    virtual AssetValueType AssetValue(int type, const std::string& name) = 0;
    virtual int AssetCount(int type) = 0;
    // The asset's element, or with index -1 the type's group element; none when absent.
    virtual Tamb::Strings::XMLElement* AssetElement(int type, int index) = 0;
    virtual void SetAssetValue(int type, int index, AssetValueType value) = 0;
    // The named attribute of the asset's element, empty when absent. The text lives in one
    // buffer shared by all calls and is valid until the next call.
    virtual const char* AssetAttribute(int type, int index, const std::string& attribute) = 0;
    // The same as an owned copy, for callers that keep the text.
    virtual std::string AssetAttributeText(int type, int index, const std::string& attribute) = 0;
    // The index of the named asset, -1 when absent.
    virtual int AssetIndex(int type, const std::string& name) = 0;
};

}  // namespace Vantor::Asset

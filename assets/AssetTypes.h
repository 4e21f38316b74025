// Asset type codes: the "Type" text of an asset group and the number every caller uses.
// The texts are compared exactly (case-sensitive, "Layered Map" with its space); code 0 means
// no type and is never stored.
#pragma once

#include <string_view>

namespace Vantor::Asset {

enum AssetType : int {
    kAssetNone = 0,
    kAssetImage = 1,
    kAssetImageSection = 2,
    kAssetAnimation = 3,
    kAssetSound = 4,
    kAssetFont = 5,
    kAssetTextbase = 6,
    kAssetMesh = 7,
    kAssetSpline = 8,
    kAssetGUIComponent = 9,
    kAssetTileset = 10,
    kAssetLayeredMap = 11,
    kAssetParameterTable = 12,
    kAssetValueTable = 13,
};

// The code of a group's "Type" text; kAssetNone when the text names no type.
inline AssetType AssetTypeFromText(std::string_view text) {
    constexpr std::string_view kTexts[] = {
        "",        "Image",       "ImageSection",   "Animation",  "Sound",
        "Font",    "Textbase",    "Mesh",           "Spline",     "GUIComponent",
        "Tileset", "Layered Map", "ParameterTable", "ValueTable",
    };
    for (int code = 1; code < static_cast<int>(std::size(kTexts)); ++code) {
        if (text == kTexts[code]) {
            return static_cast<AssetType>(code);
        }
    }
    return kAssetNone;
}

}  // namespace Vantor::Asset

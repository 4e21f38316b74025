// The values the plug-ins park in the asset loader for the types they build (Image,
// ImageSection, Font, Sound). Each is an object whose first member is what the framework's
// lookups hand out; the plug-in that creates one deletes it and sets the value back to 0 when
// it is released. Header only, so a plug-in needs no engine library for it.
#pragma once

#include "plugins/contracts/IFont.h"
#include "plugins/contracts/RenderRecords.h"

namespace Vantor {
struct XSoundSample;
}

namespace Vantor::Asset {

struct XImageAssetValue {
    X2dTexture* image = nullptr;
};

struct XSectionAssetValue {
    ImageSection section;
};

struct XFontAssetValue {
    Tamb::Interface::IFont* font = nullptr;
};

struct XSoundAssetValue {
    XSoundSample* sound = nullptr;
};

}  // namespace Vantor::Asset

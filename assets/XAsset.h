// Asset records: the run-time objects the framework builds from the asset elements of the
// types it owns, parked in the asset loader as the asset's value (a pointer to XAsset) and
// deleted by the framework at release through the virtual destructor.
//
// Data(kind) hands out a record's payload by kind name, compared without regard to case.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "assets/XAnimation.h"
#include "assets/XSpline.h"

namespace Vantor::Asset {

class XAsset {
public:
    XAsset() = default;
    XAsset(const XAsset&) = default;
    XAsset& operator=(const XAsset&) = default;

    virtual bool Clear() = 0;
    virtual void* Data(const std::string& kind) = 0;
    virtual ~XAsset() = default;
};

class XAssetSpline : public XAsset {
public:
    // Clears nothing.
    bool Clear() override { return false; }
    // "Spline": the spline.
    void* Data(const std::string& kind) override;

    XSpline spline;
};

class XAssetAnimation : public XAsset {
public:
    // Clears nothing.
    bool Clear() override { return false; }
    // "Animation": the animation; "AnimationID": the id as a pointer-sized integer.
    void* Data(const std::string& kind) override;

    XAnimation animation;
    int animationId = 0;  // index of the animation's copy in the framework's list
};

class XAssetTileset : public XAsset {
public:
    bool Clear() override {
        tiles.clear();
        return false;
    }
    void* Data(const std::string&) override { return nullptr; }

    std::vector<XTile> tiles;
};

class XAssetValueList : public XAsset {
public:
    bool Clear() override {
        values.clear();
        return false;
    }
    void* Data(const std::string&) override { return nullptr; }

    std::map<std::string, std::string> values;  // parameter name to value text
};

class XAssetValueTable : public XAsset {
public:
    bool Clear() override {
        values.clear();
        return false;
    }
    void* Data(const std::string&) override { return nullptr; }

    std::vector<std::string> values;
};

}  // namespace Vantor::Asset

// AssetRecords: the framework's side of the asset project. BuildAssets turns the elements of
// the types the framework owns (splines, animations, tile sets, parameter and value tables)
// into records parked in the asset loader, and loads the text base into the database;
// ReleaseAssets deletes them again. The lookups read records and the values the plug-ins park
// for images, sections, fonts and sounds.
//
// Every lookup finds the loader through the environment's "AssetLoader" service at each call,
// reports a missing asset or loader with DebugError and returns an empty result, so the game
// keeps running with invisible or silent assets. The framework owns one AssetRecords for the
// whole run; the animation list it keeps is indexed by the animation ids of the records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/XAnimation.h"
#include "assets/XSpline.h"
#include "plugins/contracts/RenderRecords.h"

namespace Tamb::Database {
class Database;
}
namespace Tamb::Interface {
class IFont;
}
namespace Vantor {
struct XSoundSample;
}
namespace Vantor::Asset {
class IAssetLoader;
}

namespace Tamb::Gamebase {

class AssetRecords {
public:
    // loader: the loader BuildAssets publishes as "AssetLoader"; none means the process-wide
    // XAssetLoader.
    explicit AssetRecords(Vantor::Asset::IAssetLoader* loader = nullptr);
    AssetRecords(const AssetRecords&) = delete;
    AssetRecords& operator=(const AssetRecords&) = delete;
    ~AssetRecords() = default;

    // Publishes the loader as "AssetLoader" and, when an asset project was named, builds the
    // records and loads the text base (the "File" of the first Textbase asset, resolved against
    // the data folder) into database. False only when no loader can be found.
    bool BuildAssets(const std::string& assetProjectFile, Tamb::Database::Database& database);
    // Deletes the records, sets their values back to 0, withdraws "AssetLoader" and empties
    // the loader.
    void ReleaseAssets();

    // Parameter tables (type 12): the parameter's value, empty when absent.
    std::string ParameterList(const std::string& listName, const std::string& key) const;
    // Value tables (type 13).
    std::string ValueList(const std::string& tableName, int index) const;
    int ValueListInt(const std::string& tableName, int index) const;
    int ValueTableCount(const std::string& tableName) const;

    // A copy of the image section; an empty section when missing.
    Vantor::ImageSection Section(const std::string& name) const;
    // A copy of the animation; an empty animation when missing.
    Vantor::Asset::XAnimation Animation(const std::string& name) const;
    // (animation id, 0, 0); id 0 when missing.
    Vantor::Asset::XAnimationPos AnimationPos(const std::string& name) const;
    // The section of the position's frame (frame 0 when the frame index is out of range).
    Vantor::ImageSection SectionAt(const Vantor::Asset::XAnimationPos& position) const;

    // Borrowed from the plug-in that built them; none (and no report) when missing.
    Vantor::X2dTexture* ImageAsset(const std::string& name) const;
    Tamb::Interface::IFont* Font(const std::string& name) const;
    Vantor::XSoundSample* Sound(const std::string& name) const;
    // A copy of the spline; an empty spline (no report) when missing.
    Vantor::Asset::XSpline Spline(const std::string& name) const;

    const std::vector<Vantor::Asset::XAnimation>& Animations() const { return animations_; }

private:
    Vantor::Asset::IAssetLoader* loader_;
    std::vector<Vantor::Asset::XAnimation> animations_;
};

}  // namespace Tamb::Gamebase

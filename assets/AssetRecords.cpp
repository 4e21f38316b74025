/*
 * Turns asset descriptions held by a loader service into typed records and answers lookups by
 * name. BuildAssets publishes the loader, then creates an object for each spline, animation,
 * tileset, parameter table and value table and stores its address in the loader as an integer. The
 * lookups find the loader again through the environment and turn that integer back into a pointer,
 * so they work only between BuildAssets and ReleaseAssets. ReleaseAssets deletes those objects;
 * images, sections, fonts and sounds have values of other kinds and are left to the loader.
 */
#include "assets/AssetRecords.h"

#include <memory>

#include "assets/AssetTypes.h"
#include "assets/AssetValues.h"
#include "assets/XAsset.h"
#include "assets/XAssetLoader.h"
#include "core/AppPath.h"
#include "core/DebugOutput.h"
#include "core/Environment.h"
#include "foundation/database/Database.h"
#include "foundation/io/FileStream.h"
#include "foundation/text/StringUtils.h"
#include "foundation/xml/XMLElement.h"

namespace Tamb::Gamebase {

using namespace Vantor::Asset;
using Tamb::Strings::XMLElement;

namespace {

constexpr const char* kServiceName = "AssetLoader";

// Looked up afresh on each call. The result is null both when no service is registered and when
// the registered one is not an asset loader.
IAssetLoader* FindLoader() {
    return dynamic_cast<IAssetLoader*>(Tamb::Service::GlobalEnvironment().GetService(kServiceName));
}

// The record parked as the value of an asset of a type the framework builds.
template <class Record>
Record* RecordOf(AssetValueType value) {
    return value == 0 ? nullptr : dynamic_cast<Record*>(reinterpret_cast<XAsset*>(value));
}

// Taking the base pointer matters: the address of a derived object may differ from that of its
// XAsset part, and the readers cast back to XAsset.
AssetValueType ValueOf(XAsset* record) {
    return reinterpret_cast<AssetValueType>(record);
}

// Ownership passes from the unique_ptr to the loader's value slot, and ReleaseAssets deletes the
// record later. A slot still at 0 makes the delete do nothing.
void Park(IAssetLoader& loader, int type, int index, std::unique_ptr<XAsset> record) {
    // A record left from an earlier build would otherwise be lost.
    delete reinterpret_cast<XAsset*>(loader.AssetValue(type, index));
    loader.SetAssetValue(type, index, ValueOf(record.release()));
}

void LoadTextbase(IAssetLoader& loader, Tamb::Database::Database& database) {
    // Without a textbase asset the database keeps its contents, while a file that cannot be opened
    // empties it. Only the first textbase is read.
    if (loader.AssetCount(kAssetTextbase) == 0) {
        return;
    }
    const std::string file = loader.AssetAttributeText(kAssetTextbase, 0, "File");
    // The name is passed as an argument to "%s", so a percent sign in it is not taken as a format
    // code.
    Tamb::IO::FileStream stream(AppPath("%s", file.c_str()), Tamb::IO::kModeRead);
    if (stream.IsGood()) {
        database.Load(stream);
    } else {
        database.Clear();
    }
}

}  // namespace

// Without a loader of its own, the object uses the shared instance.
AssetRecords::AssetRecords(IAssetLoader* loader)
    : loader_(loader != nullptr ? loader : &XAssetLoader::Instance()) {}

// The loader is published even when no project file is named, and that case counts as success. The
// file name is only tested for being empty; the counts and elements come from the loader, which
// must already have them.
bool AssetRecords::BuildAssets(const std::string& assetProjectFile,
                               Tamb::Database::Database& database) {
    Tamb::Service::GlobalEnvironment().SetService(kServiceName, loader_);
    if (assetProjectFile.empty()) {
        return true;
    }
    // The build goes through the registered service, as the lookups do, so both work on the same
    // loader.
    IAssetLoader* found = FindLoader();
    if (found == nullptr) {
        return false;
    }
    IAssetLoader& loader = *found;

    LoadTextbase(loader, database);

    for (int i = 0; i < loader.AssetCount(kAssetSpline); ++i) {
        auto record = std::make_unique<XAssetSpline>();
        record->spline.Load(loader.AssetElement(kAssetSpline, i));
        Park(loader, kAssetSpline, i, std::move(record));
    }

    // Positions refer to animations by their index in this list, so a rebuild has to start again
    // from 0.
    animations_.clear();
    for (int i = 0; i < loader.AssetCount(kAssetAnimation); ++i) {
        auto record = std::make_unique<XAssetAnimation>();
        if (const XMLElement* element = loader.AssetElement(kAssetAnimation, i)) {
            for (auto* child = element->FirstChild(); child; child = child->NextSibling()) {
                if (child->Name() == "Frame") {
                    // Frames keep the order of the elements, and that order is what the frame
                    // number in an XAnimationPos counts.
                    record->animation.frames.push_back(
                        {child->Attribute("Section"),
                         Tamb::Strings::ToFloat(child->Attribute("Length"))});
                }
            }
        }
        // The animation is kept twice: in the record for lookups by name, and here for lookups by
        // number. The id is the new last index, so the first animation gets 0 and the third gets
        // 2. An asset without an element still adds an empty entry.
        animations_.push_back(record->animation);
        record->animationId = static_cast<int>(animations_.size()) - 1;
        Park(loader, kAssetAnimation, i, std::move(record));
    }

    for (int i = 0; i < loader.AssetCount(kAssetTileset); ++i) {
        auto record = std::make_unique<XAssetTileset>();
        if (const XMLElement* element = loader.AssetElement(kAssetTileset, i)) {
            for (auto* child = element->FirstChild(); child; child = child->NextSibling()) {
                if (child->Name() == "Tile") {
                    // Tiles are stored in element order, each with its section name and its type
                    // read as a decimal number.
                    record->tiles.push_back(
                        {child->Attribute("Section"),
                         static_cast<int>(Tamb::Strings::ToInt(child->Attribute("Type"), 10))});
                }
            }
        }
        Park(loader, kAssetTileset, i, std::move(record));
    }

    for (int i = 0; i < loader.AssetCount(kAssetParameterTable); ++i) {
        auto record = std::make_unique<XAssetValueList>();
        if (const XMLElement* element = loader.AssetElement(kAssetParameterTable, i)) {
            for (std::size_t a = 0; a < element->AttributeCount(); ++a) {
                const std::string name = element->AttributeName(a);
                // "Name" identifies the table itself, so it is not stored as a parameter. An
                // element with Name="Enemy" and Speed="5" yields the single entry Speed.
                if (name != "Name") {
                    record->values[name] = element->AttributeValue(a);
                }
            }
        }
        Park(loader, kAssetParameterTable, i, std::move(record));
    }

    for (int i = 0; i < loader.AssetCount(kAssetValueTable); ++i) {
        auto record = std::make_unique<XAssetValueTable>();
        if (const XMLElement* element = loader.AssetElement(kAssetValueTable, i)) {
            for (auto* child = element->FirstChild(); child; child = child->NextSibling()) {
                // Every child adds one value whatever its tag, so a child's position is the index
                // ValueList expects.
                record->values.push_back(child->Content(false));
            }
        }
        Park(loader, kAssetValueTable, i, std::move(record));
    }
    return true;
}

// The types listed must match those BuildAssets parks. Adding a new record type there without
// adding it here would leak its records, and adding a type whose values are not XAsset objects
// would delete the wrong thing.
void AssetRecords::ReleaseAssets() {
    IAssetLoader* loader = FindLoader();
    if (loader == nullptr) {
        return;
    }
    for (int type :
         {kAssetSpline, kAssetAnimation, kAssetTileset, kAssetParameterTable, kAssetValueTable}) {
        for (int i = 0; i < loader->AssetCount(type); ++i) {
            delete reinterpret_cast<XAsset*>(loader->AssetValue(type, i));
            // Clearing the slot leaves the loader no pointer to a deleted record, neither in
            // ReleaseAll nor in a later build, where Park deletes what it finds.
            loader->SetAssetValue(type, i, 0);
        }
    }
    // With the service gone, later lookups report a missing loader, and a second call of this
    // method returns early.
    Tamb::Service::GlobalEnvironment().RemoveService(kServiceName);
    loader->ReleaseAll();
}

// A missing loader or table is logged, but an unknown key quietly gives an empty string, so
// optional parameters cause no messages.
std::string AssetRecords::ParameterList(const std::string& listName, const std::string& key) const {
    IAssetLoader* loader = FindLoader();
    if (loader == nullptr) {
        DebugError("Framework::ParameterList Missing AssetLoader Service");
        return std::string();
    }
    auto* list = RecordOf<XAssetValueList>(loader->AssetValue(kAssetParameterTable, listName));
    if (list == nullptr) {
        DebugError("Framework::ParameterList ValueList %s not found", listName.c_str());
        return std::string();
    }
    auto it = list->values.find(key);
    return it == list->values.end() ? std::string() : it->second;
}

std::string AssetRecords::ValueList(const std::string& tableName, int index) const {
    IAssetLoader* loader = FindLoader();
    if (loader == nullptr) {
        DebugError("Framework::ValueList Missing AssetLoader Service");
        return std::string();
    }
    auto* table = RecordOf<XAssetValueTable>(loader->AssetValue(kAssetValueTable, tableName));
    if (table == nullptr) {
        DebugError("Framework::ValueList ValueList %s not found", tableName.c_str());
        return std::string();
    }
    // An index outside the table is not logged. With three values, indices 0 to 2 are valid, and
    // -1 or 3 give an empty string.
    if (index < 0 || static_cast<std::size_t>(index) >= table->values.size()) {
        return std::string();
    }
    return table->values[static_cast<std::size_t>(index)];
}

// Parses the text from ValueList as a decimal number. A missing table or a bad index arrives here
// as empty text, so the caller cannot tell it from an empty entry.
int AssetRecords::ValueListInt(const std::string& tableName, int index) const {
    return static_cast<int>(Tamb::Strings::ToUInt(ValueList(tableName, index), 10));
}

// Returns 0 for an unknown table, so a loop bounded by this count does nothing.
int AssetRecords::ValueTableCount(const std::string& tableName) const {
    IAssetLoader* loader = FindLoader();
    if (loader == nullptr) {
        DebugError("Framework::ValueTableCount Missing AssetLoader Service");
        return 0;
    }
    auto* table = RecordOf<XAssetValueTable>(loader->AssetValue(kAssetValueTable, tableName));
    if (table == nullptr) {
        DebugError("Framework::ValueTableCount ValueList %s not found", tableName.c_str());
        return 0;
    }
    return static_cast<int>(table->values.size());
}

Vantor::ImageSection AssetRecords::Section(const std::string& name) const {
    IAssetLoader* loader = FindLoader();
    if (loader == nullptr) {
        DebugError("CXFrameApp2d::Section No loader registered");
        return Vantor::ImageSection();
    }
    const AssetValueType value = loader->AssetValue(kAssetImageSection, name);
    if (value == 0) {
        DebugError("CXFrameApp2d::Section Section not found (%s)", name.c_str());
        return Vantor::ImageSection();
    }
    // Section values are plain structures and not XAsset records, so RecordOf cannot check them.
    // The cast depends on asking the loader for exactly this asset type.
    return reinterpret_cast<const XSectionAssetValue*>(value)->section;
}

XAnimation AssetRecords::Animation(const std::string& name) const {
    IAssetLoader* loader = FindLoader();
    if (loader == nullptr) {
        DebugError("CXFrameApp2d::Animation Missing AssetLoader Service");
        return XAnimation();
    }
    auto* record = RecordOf<XAssetAnimation>(loader->AssetValue(kAssetAnimation, name));
    if (record == nullptr) {
        DebugError("CXFrameApp2d::Animation Animation %s not found", name.c_str());
        return XAnimation();
    }
    // The caller receives a copy, which remains usable after the record has been deleted.
    return record->animation;
}

// Gives the animation's number with the other two members at zero. SectionAt can then find the
// frames by index, without another search by animation name.
XAnimationPos AssetRecords::AnimationPos(const std::string& name) const {
    IAssetLoader* loader = FindLoader();
    if (loader == nullptr) {
        DebugError("CXFrameApp2d::AnimationPos Missing AssetLoader Service");
        return XAnimationPos();
    }
    auto* record = RecordOf<XAssetAnimation>(loader->AssetValue(kAssetAnimation, name));
    if (record == nullptr) {
        DebugError("CXFrameApp2d::AnimationPos Animation %s not found", name.c_str());
        return XAnimationPos();
    }
    return XAnimationPos{record->animationId, 0, 0};
}

Vantor::ImageSection AssetRecords::SectionAt(const XAnimationPos& position) const {
    if (position.animation >= 0 &&
        static_cast<std::size_t>(position.animation) < animations_.size()) {
        const auto& frames = animations_[static_cast<std::size_t>(position.animation)].frames;
        if (!frames.empty()) {
            // A frame number out of range falls back to the first frame: with three frames, 3 or
            // -1 shows frame 0. The image section itself is still looked up by name, so it is
            // resolved anew on each call.
            const bool inside =
                position.frame >= 0 && static_cast<std::size_t>(position.frame) < frames.size();
            return Section(frames[inside ? static_cast<std::size_t>(position.frame) : 0].section);
        }
    }
    return Section(std::string());
}

// Unlike Section, this logs nothing: a missing loader and an unknown name both give null, which
// the caller has to test for.
Vantor::X2dTexture* AssetRecords::ImageAsset(const std::string& name) const {
    IAssetLoader* loader = FindLoader();
    const AssetValueType value = loader == nullptr ? 0 : loader->AssetValue(kAssetImage, name);
    return value == 0 ? nullptr : reinterpret_cast<const XImageAssetValue*>(value)->image;
}

Tamb::Interface::IFont* AssetRecords::Font(const std::string& name) const {
    IAssetLoader* loader = FindLoader();
    const AssetValueType value = loader == nullptr ? 0 : loader->AssetValue(kAssetFont, name);
    // The cast must match the asset type asked for, since font values carry no type that could be
    // checked here.
    return value == 0 ? nullptr : reinterpret_cast<const XFontAssetValue*>(value)->font;
}

Vantor::XSoundSample* AssetRecords::Sound(const std::string& name) const {
    IAssetLoader* loader = FindLoader();
    const AssetValueType value = loader == nullptr ? 0 : loader->AssetValue(kAssetSound, name);
    // Follows the same pattern as fonts and images, with the structure that belongs to sound
    // values.
    return value == 0 ? nullptr : reinterpret_cast<const XSoundAssetValue*>(value)->sound;
}

XSpline AssetRecords::Spline(const std::string& name) const {
    IAssetLoader* loader = FindLoader();
    const AssetValueType value = loader == nullptr ? 0 : loader->AssetValue(kAssetSpline, name);
    // Splines are records built by this class, so they go through the checked RecordOf, which also
    // turns the value 0 into null. A failed lookup gives a default XSpline without a message.
    auto* record = RecordOf<XAssetSpline>(value);
    return record == nullptr ? XSpline() : record->spline;
}

}  // namespace Tamb::Gamebase

/*
 * Loads the images, image sections and fonts the asset loader lists and publishes them as values
 * in the loader's slots. Build goes through the three kinds in that order and hands each value to
 * Park, which stores its address with the loader and keeps ownership here. Release takes the
 * addresses back before the values are dropped; Build and the destructor both call it.
 */
#include "plugins/common/RendererAssets.h"

#include <map>
#include <set>
#include <string>

#include "assets/AssetTypes.h"
#include "assets/AssetValues.h"
#include "assets/IAssetLoader.h"
#include "core/DebugOutput.h"
#include "platform/File.h"
#include "plugins/common/AssetText.h"
#include "plugins/common/RendererBase.h"

namespace Vantor::Plugin {
namespace {

using Asset::IAssetLoader;

// Once per file and process: which asset file could not be read and why. The reason is the
// file's absence or what the image code said while it failed (its "not found" for a sheet it
// could not decode is not passed on: the file is there).
void ReportUnreadable(const char* who, const char* kind, const std::string& name,
                      const std::string& file, const std::string& path,
                      const Tamb::Debug::CaptureScope& capture) {
    // Keyed by path alone: an image and a font naming the same unreadable file give one warning,
    // worded for whichever failed first.
    static std::set<std::string> reported;
    if (!reported.insert(path).second) {
        return;
    }
    std::string reason;
    if (!Platform::FileExists(path)) {
        reason = "the file is missing";
    } else {
        for (const std::string& message : capture.Messages()) {
            if (message.find("not found") == std::string::npos) {
                reason = message;
                break;
            }
        }
        reason = reason.empty() ? "the file is not a readable image"
                                : "the file is not a readable image (" + reason + ")";
    }
    DebugWarning("%s: cannot read %s %s (%s asset %s): %s", who, kind, file.c_str(), kind,
                 name.c_str(), reason.c_str());
}

// Null without an environment, which is the state after Release, so callers test the result.
IAssetLoader* LoaderOf(Tamb::IEnvironment* environment) {
    if (environment == nullptr) {
        return nullptr;
    }
    return static_cast<IAssetLoader*>(environment->GetService("AssetLoader"));
}

}  // namespace

// Release asks the environment for the loader again, so the environment given to Build must still
// be alive here unless Release has already run.
RendererAssets::~RendererAssets() {
    Release();
}

// Moves the value into values_ and gives the loader only its address as an integer. parked_
// remembers slot and address so Release can recognise its own entries. Without a loader the value
// is destroyed on return.
template <class Value>
void RendererAssets::Park(int type, int index, std::unique_ptr<Value> value) {
    IAssetLoader* loader = LoaderOf(environment_);
    if (loader == nullptr) {
        return;
    }
    std::shared_ptr<Value> owned(std::move(value));
    const auto raw = reinterpret_cast<std::intptr_t>(owned.get());
    loader->SetAssetValue(type, index, raw);
    parked_.push_back({type, index, raw});
    values_.push_back(std::move(owned));
}

void RendererAssets::Build(Tamb::IEnvironment* environment, RendererBase& renderer) {
    // Release must come first, as it finds the old loader through environment_, which the next
    // line replaces. Park reads the new environment_, so it is set before any loading.
    Release();
    environment_ = environment;
    IAssetLoader* loader = LoaderOf(environment);
    if (loader == nullptr) {
        return;
    }
    const char* who = renderer.GetRendererName();

    // Sections refer to images by name, which is why the images are loaded first. A failed image
    // never enters the map, and of two with the same name the later one loaded stays.
    std::map<std::string, X2dTexture*> images;
    for (int i = 0; i < loader->AssetCount(Asset::kAssetImage); ++i) {
        const std::string name = loader->AssetAttributeText(Asset::kAssetImage, i, "Name");
        const std::string file = loader->AssetAttributeText(Asset::kAssetImage, i, "File");
        const auto key =
            AssetColourKey(loader->AssetAttributeText(Asset::kAssetImage, i, "ColourKey"));
        const std::string path = AssetFilePath(file);
        // Opened before the load so the messages given during it are at hand for ReportUnreadable;
        // each asset gets its own scope.
        Tamb::Debug::CaptureScope capture;
        X2dTexture* texture =
            renderer.LoadTexture(path.c_str(), ImageFormat::A8R8G8B8, key.value_or(0));
        if (texture == nullptr) {
            ReportUnreadable(who, "image", name, file, path, capture);
            continue;
        }
        images[name] = texture;
        auto value = std::make_unique<Asset::XImageAssetValue>();
        value->image = texture;
        Park(Asset::kAssetImage, i, std::move(value));
    }

    for (int i = 0; i < loader->AssetCount(Asset::kAssetImageSection); ++i) {
        const auto attribute = [&](const char* attributeName) {
            return loader->AssetAttributeText(Asset::kAssetImageSection, i, attributeName);
        };
        X2dTexture* texture = nullptr;
        const std::string image = attribute("Image");
        const std::string file = attribute("File");
        // Image wins over File: a name that is not in the map gives no texture even when a File is
        // present.
        if (!image.empty()) {
            const auto found = images.find(image);
            texture = found != images.end() ? found->second : nullptr;
        } else if (!file.empty()) {
            const auto key = AssetColourKey(attribute("ColourKey"));
            texture = renderer.LoadTexture(AssetFilePath(file).c_str(), ImageFormat::A8R8G8B8,
                                           key.value_or(0));
        }
        // Unlike a failed image or font, a section without a texture is still built and published,
        // with a null texture passed to Make.
        if (texture == nullptr) {
            DebugPrint("%s: ImageSection asset %s has no image", who, attribute("Name").c_str());
        }
        auto value = std::make_unique<Asset::XSectionAssetValue>();
        value->section =
            ImageSection::Make(texture, AssetInt(attribute("X"), 0), AssetInt(attribute("Y"), 0),
                               AssetInt(attribute("W"), -1), AssetInt(attribute("H"), -1));
        Park(Asset::kAssetImageSection, i, std::move(value));
    }

    for (int i = 0; i < loader->AssetCount(Asset::kAssetFont); ++i) {
        const auto attribute = [&](const char* attributeName) {
            return loader->AssetAttributeText(Asset::kAssetFont, i, attributeName);
        };
        const std::string path = AssetFilePath(attribute("File"));
        const int flags = AssetInt(attribute("Flags"), 0);
        const std::uint32_t key = AssetColourKey(attribute("ColourKey")).value_or(0);
        Tamb::Debug::CaptureScope capture;
        // Only the exact text Letters picks the letter font; an absent or different Layout goes to
        // LoadFont.
        IFont* font = attribute("Layout") == "Letters"
                          ? renderer.LoadLetterFont(path.c_str(), flags, key)
                          : renderer.LoadFont(path.c_str(), flags, key);
        if (font == nullptr) {
            ReportUnreadable(who, "font", attribute("Name"), attribute("File"), path, capture);
            continue;
        }
        auto value = std::make_unique<Asset::XFontAssetValue>();
        value->font = font;
        Park(Asset::kAssetFont, i, std::move(value));
    }
}

// Slots are cleared while the values still exist, so the loader is not left with addresses of
// destroyed objects. environment_ is dropped last because the loader is found through it, and a
// second call in a row finds nothing to do.
void RendererAssets::Release() {
    IAssetLoader* loader = LoaderOf(environment_);
    if (loader != nullptr) {
        for (const Parked& parked : parked_) {
            // Only our own values: the project may have been reloaded meanwhile.
            if (loader->AssetValue(parked.type, parked.index) == parked.value) {
                loader->SetAssetValue(parked.type, parked.index, 0);
            }
        }
    }
    parked_.clear();
    values_.clear();
    environment_ = nullptr;
}

}  // namespace Vantor::Plugin

// The controls' look from the asset project: colours from the ParameterTable "GUI.Look",
// face pictures from image sections named "GUI.<Control>.<Part>". Entries the project lacks,
// and colours that are not numbers, leave the look as it was.
#include <cstdlib>
#include <cstring>
#include <optional>

#include "assets/AssetTypes.h"
#include "assets/AssetValues.h"
#include "assets/IAssetLoader.h"
#include "core/Environment.h"
#include "gui/controls/ControlLook.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {
namespace {

using Vantor::Asset::IAssetLoader;

constexpr const char* kLookTable = "GUI.Look";

// "0xRRGGBB" is opaque; "0xAARRGGBB" (eight digits) keeps its alpha; decimal is opaque.
std::optional<std::uint32_t> ParseColour(const std::string& text) {
    const char* begin = text.c_str();
    if (*begin == '\0' || *begin == '-' || *begin == ' ') {
        return std::nullopt;
    }
    char* end = nullptr;
    const unsigned long long value = std::strtoull(begin, &end, 0);
    if (end == begin || *end != '\0' || value > 0xFFFFFFFFull) {
        return std::nullopt;
    }
    const bool hex = std::strncmp(begin, "0x", 2) == 0 || std::strncmp(begin, "0X", 2) == 0;
    const bool withAlpha = hex && std::strlen(begin + 2) == 8;
    const auto colour = static_cast<std::uint32_t>(value);
    return withAlpha ? colour : colour | 0xFF000000u;
}

}  // namespace

void ControlLook::Read(IAssetLoader& loader) {
    using Vantor::Asset::kAssetImageSection;
    using Vantor::Asset::kAssetParameterTable;
    const int table = loader.AssetIndex(kAssetParameterTable, kLookTable);
    if (table >= 0) {
        const struct {
            const char* key;
            std::uint32_t ControlLook::*colour;
        } kColours[] = {
            {"Face", &ControlLook::face},     {"FaceHot", &ControlLook::faceHot},
            {"Frame", &ControlLook::frame},   {"Focus", &ControlLook::focus},
            {"Text", &ControlLook::text},     {"TextDim", &ControlLook::textDim},
            {"Accent", &ControlLook::accent}, {"Panel", &ControlLook::panel},
            {"Shadow", &ControlLook::shadow},
        };
        for (const auto& entry : kColours) {
            if (auto colour = ParseColour(
                    loader.AssetAttributeText(kAssetParameterTable, table, entry.key))) {
                this->*entry.colour = *colour;
            }
        }
    }
    const struct {
        const char* name;
        std::string ControlLook::*section;
    } kSections[] = {
        {"GUI.Button.Face", &ControlLook::buttonFace},
        {"GUI.Button.FaceHot", &ControlLook::buttonFaceHot},
        {"GUI.Panel.Face", &ControlLook::panelFace},
    };
    for (const auto& entry : kSections) {
        if (loader.AssetIndex(kAssetImageSection, entry.name) >= 0) {
            this->*entry.section = entry.name;
        }
    }
}

void CControl::DrawFace(Vantor::X2dRenderer& renderer, const Rect& rect, const std::string& section,
                        std::uint32_t fill, std::uint32_t outline) {
    const Vantor::ImageSection* picture = nullptr;
    if (!section.empty()) {
        // The renderer builds the sections and frees them when it stops: look them up each time.
        auto* loader = dynamic_cast<IAssetLoader*>(
            Tamb::Service::GlobalEnvironment().GetService("AssetLoader"));
        const auto value =
            loader != nullptr ? loader->AssetValue(Vantor::Asset::kAssetImageSection, section) : 0;
        if (value != 0) {
            picture = &reinterpret_cast<const Vantor::Asset::XSectionAssetValue*>(value)->section;
        }
    }
    // The fill stays beneath: a picture may be partly see-through.
    DrawBox(renderer, rect, fill, outline);
    if (picture == nullptr || picture->IsEmpty() || rect.Width() <= 2 || rect.Height() <= 2) {
        return;
    }
    renderer.DrawSectionScaled(rect.left + 1, rect.top + 1, rect.Width() - 2, rect.Height() - 2,
                               *picture);
}

}  // namespace Tamb::Gui
